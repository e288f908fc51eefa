#pragma once
// The interface languages: the table of the 95 languages the program offers,
// the choice of a default from the user's locale, the language combo box and
// the current language with the file names and web addresses that follow
// from it.

#include <QString>
#include <QVector>
#include <cstdint>
#include <span>

class QComboBox;
class QPixmap;

namespace korva::front {

struct TLangInfo {
  uint32_t LangID = 0;        // Windows language identifier, what the engine receives
  QString LangStr;            // three-letter code: settings, file and resource names
  QString URLStr;             // language part of web addresses: empty or "/" + tag
  QString NativeLangName;     // the name in the language itself
  QString LocalizedLangName;  // the name in the user's interface language, no region
  QString EngLangName;        // the English name
};

using TLangInfoArray = QVector<TLangInfo>;

// The English (United States) code, the fallback wherever a code is missing.
inline const QString kFallbackLangStr = QStringLiteral("ENU");

// The web host that LocalizeURL puts the language part after.
inline const QString kProductWebHost = QStringLiteral("www.korvafit.example");

class TAppLang {
 public:
  // --- about one language identifier ---
  // "PIG" for 22, the code of the language data otherwise, "ENU" when unknown.
  static QString GetLangStr(uint32_t langId);
  static QString GetURLStr(uint32_t langId);
  static QString GetNativeLangName(uint32_t langId);
  // In the user's interface language, cut before its first "(" and trimmed.
  static QString GetLocalizedLangName(uint32_t langId);
  static QString GetEngLangName(uint32_t langId);
  // The same with the interface language given as an ICU locale ("de", "en_US").
  static QString GetLocalizedLangName(uint32_t langId, const QString& displayLocale);

  // --- the table ---
  // The 95 candidate identifiers in the order the table keeps.
  static std::span<const uint32_t> CandidateLangIds();
  // One entry per candidate whose localized and English names are known.
  static TLangInfoArray InitLangInfoArray(std::span<const uint32_t> langIds);
  static TLangInfoArray InitLangInfoArray(std::span<const uint32_t> langIds,
                                          const QString& displayLocale);
  // The program-wide table, built on first use from the candidates.
  static const TLangInfoArray& LanguageTable();
  // The entry whose code equals langStr exactly, else the table's first.
  static TLangInfo GetLangInfoFromStr(const QString& langStr);

  // --- the user's default ---
  // The user's interface language: the first of LC_ALL, LC_MESSAGES, LANG that
  // is set, as a Windows identifier; 0 when it names no language.
  static uint32_t GetUserDefaultUILanguage();
  // The ICU locale of the user's interface language ("en_US" for C or POSIX).
  static QString UserDisplayLocale();
  static QString GetUserDefaultLangStr();
  // Exact identifier first, then the same primary language, else "ENU".
  static QString GetUserDefaultLangStr(uint32_t uiLangId);

  // --- the combo box ---
  // "Native" when both names agree, else "Native(Localized)".
  static QString LangComboCaption(const TLangInfo& info);
  static void InitLangComboBox(QComboBox* cmbLang);
  static QString GetLangComboBoxStr(const QComboBox* cmbLang);
  static void SetLangComboBoxStr(QComboBox* cmbLang, const QString& langStr);
  static TLangInfo GetLangComboBoxInfo(const QComboBox* cmbLang);

  // --- the current language ---
  const TLangInfo& CurLangInfo() const { return FCurLangInfo; }
  void SetCurLangInfo(const TLangInfo& info) { FCurLangInfo = info; }

  // Lang/<program>_<code>.ini and Help/<program>_<code>.html, found below
  // dataRoot first; the "ENU" name when the file for the code is missing.
  QString GetLangIniFileName(const QString& dataRoot = {}) const;
  QString GetHelpFileName(const QString& dataRoot = {}) const;
  // The image resource resName + "_" + code, else resName + "_ENU"; a null
  // picture when neither exists.
  QPixmap LoadResourceImage(const QString& resName) const;
  // Every occurrence of the product's host followed by the language part.
  QString LocalizeURL(const QString& url) const;

 private:
  TLangInfo FCurLangInfo;
};

}  // namespace korva::front
