/*
 * Builds the program's language table from the candidate rows of the language data, using ICU to
 * turn each row's Culture tag into a locale and from that into ISO codes and display names.
 * LanguageTable computes the table once, and the combo-box helpers store each entry's LangStr as
 * item data so a selection maps back to its entry. The user's default language comes from LC_ALL,
 * LC_MESSAGES or LANG through uloc_getLCID and is matched against the table. The instance part
 * keeps one current TLangInfo, and its LangStr and URLStr decide file names, resource images and
 * localized web addresses.
 */
#include "frontend/framework/app_lang.h"

#include <unicode/uloc.h>

#include <QComboBox>
#include <QPixmap>
#include <array>
#include <cstdlib>

#include "frontend/framework/app_paths.h"
#include "frontend/framework/lang_table_data.h"

namespace korva::front {
namespace {

// Keeps the low ten bits of an identifier; for example 2052 & 0x3FF and 1028 & 0x3FF are both 4,
// so those two identifiers match in the second pass of GetUserDefaultLangStr.
constexpr uint32_t kPrimaryLanguageMask = 0x3FF;
// A name that needs more UTF-16 units makes ICU report a buffer overflow, which IcuName treats as
// no name.
constexpr int kNameCapacity = 256;

// The ICU locale id of a candidate ("sr_Cyrl_CS"); empty when not a candidate.
QByteArray IcuLocaleOf(uint32_t langId) {
  const TLangData* row = FindLangData(langId);
  if (!row) return {};
  std::array<char, ULOC_FULLNAME_CAPACITY> id{};
  UErrorCode status = U_ZERO_ERROR;
  // Converts the row's language tag into ICU's own locale id; any ICU failure yields an empty id,
  // which every caller treats as "not a candidate".
  uloc_forLanguageTag(row->Culture, id.data(), static_cast<int32_t>(id.size()), nullptr, &status);
  return U_FAILURE(status) ? QByteArray() : QByteArray(id.data());
}

using TIcuNameFunction = int32_t (*)(const char*, const char*, UChar*, int32_t, UErrorCode*);

// A name ICU really has: its stand-in (the bare code) counts as none.
QString IcuName(TIcuNameFunction function, const QByteArray& locale, const QByteArray& displayIn) {
  if (locale.isEmpty()) return {};
  std::array<UChar, kNameCapacity> name{};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = function(locale.constData(), displayIn.constData(), name.data(),
                                  static_cast<int32_t>(name.size()), &status);
  // ICU sets U_USING_DEFAULT_WARNING when it has no name and returns the code instead; returning
  // empty lets callers fall back to English or drop the language.
  if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0) return {};
  // The length is clamped so that fromUtf16 never reads past the buffer.
  return QString::fromUtf16(name.data(), std::min<int32_t>(length, kNameCapacity));
}

QString IsoLanguageOf(uint32_t langId) {
  const QByteArray locale = IcuLocaleOf(langId);
  if (locale.isEmpty()) return {};
  std::array<char, ULOC_LANG_CAPACITY> language{};
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLanguage(locale.constData(), language.data(), static_cast<int32_t>(language.size()),
                   &status);
  return U_FAILURE(status) ? QString() : QString::fromLatin1(language.data());
}

QString IsoCountryOf(uint32_t langId) {
  const QByteArray locale = IcuLocaleOf(langId);
  if (locale.isEmpty()) return {};
  std::array<char, ULOC_COUNTRY_CAPACITY> country{};
  UErrorCode status = U_ZERO_ERROR;
  uloc_getCountry(locale.constData(), country.data(), static_cast<int32_t>(country.size()),
                  &status);
  return U_FAILURE(status) ? QString() : QString::fromLatin1(country.data());
}

// "/language-COUNTRY" for the two Chinese variants, with their own fallbacks.
QString LanguageAndCountryPart(uint32_t langId, const QString& language, const QString& country) {
  const QString iso639 = IsoLanguageOf(langId);
  const QString iso3166 = IsoCountryOf(langId);
  // ICU's codes take precedence, and the given literals are used only when ICU yields nothing, so
  // 2052 gives "/zh-CN" either way when ICU agrees.
  return QLatin1Char('/') + (iso639.isEmpty() ? language : iso639) + QLatin1Char('-') +
         (iso3166.isEmpty() ? country : iso3166);
}

// "de_CH.UTF-8@euro" -> "de_CH": the parts ICU reads a Windows identifier from.
QByteArray LocaleWithoutCodeset(QByteArray locale) {
  // The codeset is cut first and then the modifier, so "sr_RS@latin" loses its "@latin" even when
  // no '.' is present.
  const qsizetype cut = locale.indexOf('.');
  if (cut >= 0) locale.truncate(cut);
  const qsizetype modifier = locale.indexOf('@');
  if (modifier >= 0) locale.truncate(modifier);
  return locale;
}

QByteArray UserLocaleVariable() {
  // Checked in this order so that LC_ALL overrides the others; a variable set to an empty string
  // counts as unset.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return QByteArray(value);
  }
  return {};
}

}  // namespace

QString TAppLang::GetLangStr(uint32_t langId) {
  if (langId == 22) return QStringLiteral("PIG");
  const TLangData* row = FindLangData(langId);
  return row ? QString::fromLatin1(row->Code) : kFallbackLangStr;
}

QString TAppLang::GetURLStr(uint32_t langId) {
  // An empty result means that LocalizeURL leaves the host unchanged.
  switch (langId) {
    case 1033:  // English (United States) is the site's own language
    // Languages without pages of their own.
    case 1090:
    case 1092:
    case 1096:
    case 1101:
    case 1103:
    case 1125:
    case 1132:
    case 1152:
    case 1159:
      return {};
    // These cases return fixed parts instead of the ISO code that ICU would give.
    case 1037:
      return QStringLiteral("/iw");
    case 1044:
      return QStringLiteral("/no");
    case 1124:
      return QStringLiteral("/tl");
    case 2052:
      return LanguageAndCountryPart(langId, QStringLiteral("zh"), QStringLiteral("CN"));
    case 1028:
      return LanguageAndCountryPart(langId, QStringLiteral("zh"), QStringLiteral("TW"));
    default:
      break;
  }
  // All other candidates get "/" + ICU's language code, and an empty string when ICU has none.
  const QString iso639 = IsoLanguageOf(langId);
  return iso639.isEmpty() ? QString() : QLatin1Char('/') + iso639;
}

QString TAppLang::GetNativeLangName(uint32_t langId) {
  const QByteArray locale = IcuLocaleOf(langId);
  // The locale is passed twice, so the language is named in its own language.
  const QString native = IcuName(&uloc_getDisplayLanguage, locale, locale);
  // A few languages have no locale data of their own (Corsican): their
  // English name stands in.
  return native.isEmpty() ? GetEngLangName(langId) : native;
}

QString TAppLang::GetLocalizedLangName(uint32_t langId) {
  return GetLocalizedLangName(langId, UserDisplayLocale());
}

QString TAppLang::GetLocalizedLangName(uint32_t langId, const QString& displayLocale) {
  // uloc_getDisplayName adds the region in parentheses, which is cut below, so "German
  // (Switzerland)" becomes "German".
  QString name = IcuName(&uloc_getDisplayName, IcuLocaleOf(langId), displayLocale.toLatin1());
  // A display language without a name for it still names it in English.
  if (name.isEmpty()) name = IcuName(&uloc_getDisplayName, IcuLocaleOf(langId), "en");
  const qsizetype region = name.indexOf(QLatin1Char('('));
  if (region >= 0) name.truncate(region);
  while (name.endsWith(QLatin1Char(' '))) name.chop(1);
  return name;
}

QString TAppLang::GetEngLangName(uint32_t langId) {
  return IcuName(&uloc_getDisplayLanguage, IcuLocaleOf(langId), "en");
}

std::span<const uint32_t> TAppLang::CandidateLangIds() {
  // Filled once on the first call; the returned span refers to this static vector, which lives
  // until the program ends.
  static const std::vector<uint32_t> ids = [] {
    std::vector<uint32_t> list;
    for (const TLangData& row : LangCandidates()) list.push_back(row.LangID);
    return list;
  }();
  return ids;
}

TLangInfoArray TAppLang::InitLangInfoArray(std::span<const uint32_t> langIds) {
  return InitLangInfoArray(langIds, UserDisplayLocale());
}

TLangInfoArray TAppLang::InitLangInfoArray(std::span<const uint32_t> langIds,
                                           const QString& displayLocale) {
  TLangInfoArray table;
  table.reserve(static_cast<qsizetype>(langIds.size()));
  for (const uint32_t id : langIds) {
    TLangInfo info;
    info.LangID = id;
    info.LangStr = GetLangStr(id);
    info.URLStr = GetURLStr(id);
    info.NativeLangName = GetNativeLangName(id);
    info.LocalizedLangName = GetLocalizedLangName(id, displayLocale);
    info.EngLangName = GetEngLangName(id);
    // A language the locale data does not know is not offered.
    if (!info.LocalizedLangName.isEmpty() && !info.EngLangName.isEmpty()) table.push_back(info);
  }
  // Frees the capacity reserved for any candidates that were dropped.
  table.squeeze();
  return table;
}

const TLangInfoArray& TAppLang::LanguageTable() {
  // Built with the display locale in effect at the first call; a later change of the locale
  // variables does not rebuild it.
  static const TLangInfoArray table = InitLangInfoArray(CandidateLangIds());
  return table;
}

TLangInfo TAppLang::GetLangInfoFromStr(const QString& langStr) {
  const TLangInfoArray& table = LanguageTable();
  for (const TLangInfo& info : table)
    if (info.LangStr == langStr) return info;
  // An unknown code yields the first entry, and an empty table yields a default TLangInfo with
  // LangID 0.
  return table.isEmpty() ? TLangInfo{} : table.first();
}

uint32_t TAppLang::GetUserDefaultUILanguage() {
  const QByteArray locale = LocaleWithoutCodeset(UserLocaleVariable());
  if (locale.isEmpty()) return 0;
  // uloc_getLCID returns 0 for a locale it cannot map, which matches the documented 0 for "no
  // language".
  return uloc_getLCID(locale.constData());
}

QString TAppLang::UserDisplayLocale() {
  const QByteArray locale = LocaleWithoutCodeset(UserLocaleVariable());
  // "C" and "POSIX" name no language, so English (United States) is used for display.
  if (locale.isEmpty() || locale == "C" || locale == "POSIX") return QStringLiteral("en_US");
  return QString::fromLatin1(locale);
}

QString TAppLang::GetUserDefaultLangStr() {
  return GetUserDefaultLangStr(GetUserDefaultUILanguage());
}

QString TAppLang::GetUserDefaultLangStr(uint32_t uiLangId) {
  const TLangInfoArray& table = LanguageTable();
  // The exact pass comes first so that an earlier table entry sharing only the primary bits does
  // not shadow the exact regional match.
  for (const TLangInfo& info : table)
    if (info.LangID == uiLangId) return info.LangStr;
  for (const TLangInfo& info : table)
    if ((info.LangID & kPrimaryLanguageMask) == (uiLangId & kPrimaryLanguageMask))
      return info.LangStr;
  return kFallbackLangStr;
}

QString TAppLang::LangComboCaption(const TLangInfo& info) {
  if (info.LocalizedLangName == info.NativeLangName) return info.NativeLangName;
  // No space is put before "(", for example "Deutsch(German)".
  return info.NativeLangName + QLatin1Char('(') + info.LocalizedLangName + QLatin1Char(')');
}

void TAppLang::InitLangComboBox(QComboBox* cmbLang) {
  // Clearing first keeps a repeated call from adding the items twice.
  cmbLang->clear();
  // Each item carries its entry's code; the table itself never changes.
  for (const TLangInfo& info : LanguageTable())
    cmbLang->addItem(LangComboCaption(info), info.LangStr);
}

QString TAppLang::GetLangComboBoxStr(const QComboBox* cmbLang) {
  // The data is the LangStr stored by InitLangComboBox; with no selection the first table code, or
  // "ENU", is returned.
  if (cmbLang->currentIndex() >= 0) return cmbLang->currentData().toString();
  const TLangInfoArray& table = LanguageTable();
  return table.isEmpty() ? kFallbackLangStr : table.first().LangStr;
}

void TAppLang::SetLangComboBoxStr(QComboBox* cmbLang, const QString& langStr) {
  // Selecting item 0 first makes an unknown code leave the first item selected instead of the
  // previous choice.
  if (cmbLang->count() > 0) cmbLang->setCurrentIndex(0);
  for (int i = 0; i < cmbLang->count(); ++i) {
    if (cmbLang->itemData(i).toString() == langStr) {
      cmbLang->setCurrentIndex(i);
      return;
    }
  }
}

TLangInfo TAppLang::GetLangComboBoxInfo(const QComboBox* cmbLang) {
  return GetLangInfoFromStr(GetLangComboBoxStr(cmbLang));
}

QString TAppLang::GetLangIniFileName(const QString& dataRoot) const {
  // Before SetCurLangInfo, LangStr is empty, so the wanted name "<program>_.ini" is normally
  // absent and LanguageFilePath falls back to the "ENU" file.
  return LanguageFilePath(QStringLiteral("Lang"), FCurLangInfo.LangStr, QStringLiteral("ini"),
                          dataRoot);
}

QString TAppLang::GetHelpFileName(const QString& dataRoot) const {
  return LanguageFilePath(QStringLiteral("Help"), FCurLangInfo.LangStr, QStringLiteral("html"),
                          dataRoot);
}

QPixmap TAppLang::LoadResourceImage(const QString& resName) const {
  for (const QString& code : {FCurLangInfo.LangStr, kFallbackLangStr}) {
    // For example, resName "banner" with code "ENU" loads ":/banner_ENU".
    const QPixmap image(QStringLiteral(":/") + resName + QLatin1Char('_') + code);
    if (!image.isNull()) return image;
  }
  return {};
}

QString TAppLang::LocalizeURL(const QString& url) const {
  QString localized = url;
  // Every occurrence is replaced; with URLStr "/de", kProductWebHost + "/buy" becomes
  // kProductWebHost + "/de/buy".
  return localized.replace(kProductWebHost, kProductWebHost + FCurLangInfo.URLStr,
                           Qt::CaseSensitive);
}

}  // namespace korva::front
