// The language table and the choice of a language: the 95 entries in order
// with their codes and web-address parts, names from ICU, the default from the
// user's locale, the combo box and the file names.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <array>

#include "frontend/framework/app_lang.h"

namespace korva::front {
namespace {

struct TExpectedEntry {
  uint32_t LangID;
  const char* Code;
  const char* URLPart;
};

// The table as the program must build it: order, codes and web-address parts.
constexpr std::array<TExpectedEntry, 95> kExpected{{
    {1033, "ENU", ""},    {3082, "ESN", "/es"},    {12, "FRA", "/fr"},      {7, "DEU", "/de"},
    {16, "ITA", "/it"},   {22, "PIG", "/pt"},      {1049, "RUS", "/ru"},    {1041, "JPN", "/ja"},
    {1042, "KOR", "/ko"}, {2052, "CHS", "/zh-CN"}, {1055, "TRK", "/tr"},    {1026, "BGR", "/bg"},
    {1029, "CSY", "/cs"}, {1030, "DAN", "/da"},    {1032, "ELL", "/el"},    {1061, "ETI", "/et"},
    {1035, "FIN", "/fi"}, {1038, "HUN", "/hu"},    {1057, "IND", "/id"},    {1063, "LTH", "/lt"},
    {1062, "LVI", "/lv"}, {1043, "NLD", "/nl"},    {1044, "NOR", "/no"},    {1045, "PLK", "/pl"},
    {1048, "ROM", "/ro"}, {1051, "SKY", "/sk"},    {1060, "SLV", "/sl"},    {1053, "SVE", "/sv"},
    {1058, "UKR", "/uk"}, {1078, "AFK", "/af"},    {1118, "AMH", "/am"},    {1025, "ARA", "/ar"},
    {1101, "ASM", ""},    {1068, "AZE", "/az"},    {1059, "BEL", "/be"},    {1093, "BNG", "/bn"},
    {5146, "BSB", "/bs"}, {1027, "CAT", "/ca"},    {1028, "CHT", "/zh-TW"}, {1155, "COS", "/co"},
    {1106, "CYM", "/cy"}, {1125, "DIV", ""},       {1069, "EUQ", "/eu"},    {1065, "FAR", "/fa"},
    {1124, "FPO", "/tl"}, {1122, "FYN", "/fy"},    {1169, "GLA", "/gd"},    {1110, "GLC", "/gl"},
    {1095, "GUJ", "/gu"}, {1128, "HAU", "/ha"},    {1037, "HEB", "/iw"},    {1081, "HIN", "/hi"},
    {1050, "HRV", "/hr"}, {1067, "HYE", "/hy"},    {1136, "IBO", "/ig"},    {60, "IRE", "/ga"},
    {1039, "ISL", "/is"}, {1079, "KAT", "/ka"},    {1099, "KDI", "/kn"},    {1107, "KHM", "/km"},
    {1159, "KIN", ""},    {1087, "KKZ", "/kk"},    {1088, "KYR", "/ky"},    {1108, "LAO", "/lo"},
    {1134, "LBX", "/lb"}, {1102, "MAR", "/mr"},    {1071, "MKI", "/mk"},    {1082, "MLT", "/mt"},
    {1104, "MNN", "/mn"}, {1153, "MRI", "/mi"},    {1086, "MSL", "/ms"},    {1100, "MYM", "/ml"},
    {1121, "NEP", "/ne"}, {1132, "NSO", ""},       {1096, "ORI", ""},       {1094, "PAN", "/pa"},
    {1123, "PAS", "/ps"}, {1103, "SAN", ""},       {1115, "SIN", "/si"},    {1052, "SQI", "/sq"},
    {3098, "SRB", "/sr"}, {1089, "SWK", "/sw"},    {1064, "TAJ", "/tg"},    {1097, "TAM", "/ta"},
    {1098, "TEL", "/te"}, {1054, "THA", "/th"},    {1092, "TTT", ""},       {1090, "TUK", ""},
    {1152, "UIG", ""},    {1056, "URD", "/ur"},    {1091, "UZB", "/uz"},    {1066, "VIT", "/vi"},
    {1076, "XHO", "/xh"}, {1130, "YOR", "/yo"},    {1077, "ZUL", "/zu"},
}};

// Looks an entry up by its code through GetLangInfoFromStr. entryByCodeIsExactOrTheFirst shows the
// match is case-sensitive and that an unknown or empty code falls back to the first table entry,
// ENU, so every row here passes an upper-case code.
TLangInfo EntryOf(const QString& code) {
  return TAppLang::GetLangInfoFromStr(code);
}

}  // namespace

// Qt Test runs each private slot as a test. initTestCase runs once before all of them, and a slot
// with a _data twin runs once for each row added there.
class LangTableTest : public QObject {
  Q_OBJECT

 private slots:
  // Pins LC_ALL to US English so names and defaults taken from the environment do not depend on
  // the machine running the tests. interfaceLanguageFromTheEnvironment puts this value back after
  // each of its rows.
  void initTestCase() { qputenv("LC_ALL", "en_US.UTF-8"); }

  // Builds the table from every candidate identifier with an English display locale and checks
  // each position against kExpected. A reordered, dropped or recoded candidate therefore fails
  // here. The native name only has to be non-empty, and its code is the failure message.
  void tableKeepsAll95CandidatesInOrder() {
    const TLangInfoArray table =
        TAppLang::InitLangInfoArray(TAppLang::CandidateLangIds(), QStringLiteral("en_US"));
    // A failing QCOMPARE returns from the slot, so the loop below never indexes past the 95 rows
    // of kExpected.
    QCOMPARE(table.size(), qsizetype{95});
    for (qsizetype i = 0; i < table.size(); ++i) {
      const TExpectedEntry& expected = kExpected[static_cast<size_t>(i)];
      QCOMPARE(table[i].LangID, expected.LangID);
      QCOMPARE(table[i].LangStr, QString::fromLatin1(expected.Code));
      QCOMPARE(table[i].URLStr, QString::fromLatin1(expected.URLPart));
      QVERIFY2(!table[i].NativeLangName.isEmpty(), expected.Code);
    }
  }

  // InitLangInfoArray must skip identifiers it has no entry for rather than add placeholders, so
  // three unknown identifiers give an empty table instead of three blank rows.
  void unknownIdentifiersAreLeftOut() {
    const std::array<uint32_t, 3> ids{1031, 0x7F7F, 1036};  // not candidates in between
    const TLangInfoArray table = TAppLang::InitLangInfoArray(ids, QStringLiteral("en_US"));
    QCOMPARE(table.size(), qsizetype{0});
  }

  // Each row gives a code, its name in its own language, its English name and the combo caption.
  // The caption is the native name with the English name in parentheses and no space, or the name
  // alone when both are the same, as for ENU.
  void namesComeFromTheLocaleData_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("native");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("caption");
    QTest::newRow("English") << "ENU"
                             << "English"
                             << "English"
                             << "English";
    QTest::newRow("German") << "DEU"
                            << "Deutsch"
                            << "German"
                            << "Deutsch(German)";
    QTest::newRow("French") << "FRA"
                            << "français"
                            << "French"
                            << "français(French)";
    QTest::newRow("Japanese") << "JPN"
                              << "日本語"
                              << "Japanese"
                              << "日本語(Japanese)";
    // SRB's native name is expected in Cyrillic script, so its table entry must resolve to the
    // Cyrillic form of the language.
    QTest::newRow("Serbian Cyrillic") << "SRB"
                                      << "српски"
                                      << "Serbian"
                                      << "српски(Serbian)";
  }
  // LangStr is compared as well, so the lookup must return the matching entry and not the ENU
  // fallback, whose names would differ anyway.
  void namesComeFromTheLocaleData() {
    QFETCH(QString, code);
    QFETCH(QString, native);
    QFETCH(QString, english);
    QFETCH(QString, caption);
    const TLangInfo info = EntryOf(code);
    QCOMPARE(info.LangStr, code);
    QCOMPARE(info.NativeLangName, native);
    QCOMPARE(info.EngLangName, english);
    // LangComboCaption is built only from the two names stored in the entry, so it matches what
    // the combo box later shows.
    QCOMPARE(TAppLang::LangComboCaption(info), caption);
  }

  // GetLocalizedLangName names a language in a given display locale. 1049 under "de" gives the
  // German word, and 2052, the CHS entry, gives plain "Chinese" with no script or region added.
  void localizedNameFollowsTheDisplayLanguageWithoutRegion() {
    QCOMPARE(TAppLang::GetLocalizedLangName(1033, QStringLiteral("en_US")),
             QStringLiteral("English"));
    QCOMPARE(TAppLang::GetLocalizedLangName(1049, QStringLiteral("de")),
             QStringLiteral("Russisch"));
    QCOMPARE(TAppLang::GetLocalizedLangName(2052, QStringLiteral("en")), QStringLiteral("Chinese"));
  }

  // GetLangStr maps an identifier to its code, and an identifier with no entry, such as 0x7F7F,
  // gives ENU instead of an empty string.
  void langStrOfIdentifiers() {
    QCOMPARE(TAppLang::GetLangStr(22), QStringLiteral("PIG"));
    QCOMPARE(TAppLang::GetLangStr(1049), QStringLiteral("RUS"));
    QCOMPARE(TAppLang::GetLangStr(0x7F7F), QStringLiteral("ENU"));
  }

  // "deu" misses because matching is case-sensitive, and, like an empty string, it falls back to
  // the first entry, whose identifier is 1033.
  void entryByCodeIsExactOrTheFirst() {
    QCOMPARE(EntryOf(QStringLiteral("DEU")).LangID, 7u);
    QCOMPARE(EntryOf(QStringLiteral("deu")).LangID, 1033u);
    QCOMPARE(EntryOf(QString()).LangID, 1033u);
  }

  // The rows trace how the default code is chosen. An exact identifier match wins, as with 3082
  // and 1028. Otherwise the first table entry sharing the primary language is taken, so 3076 gets
  // CHS because CHS comes before CHT. When no entry shares it, as for 1146 and 0, the result is
  // ENU.
  void defaultLanguageFromTheInterfaceLanguage_data() {
    QTest::addColumn<uint>("uiLangId");
    QTest::addColumn<QString>("code");
    QTest::newRow("Swiss German by primary language") << 2055u << "DEU";
    QTest::newRow("Brazilian Portuguese") << 1046u << "PIG";
    QTest::newRow("Mapudungun, no entry shares it") << 1146u << "ENU";
    QTest::newRow("Spanish exact") << 3082u << "ESN";
    QTest::newRow("Mexican Spanish") << 2058u << "ESN";
    QTest::newRow("Taiwan exact before China") << 1028u << "CHT";
    QTest::newRow("Hong Kong takes the first Chinese") << 3076u << "CHS";
    QTest::newRow("British English") << 2057u << "ENU";
    QTest::newRow("unknown") << 0u << "ENU";
  }
  // This overload takes the interface language explicitly, so these rows never read or change the
  // environment.
  void defaultLanguageFromTheInterfaceLanguage() {
    QFETCH(uint, uiLangId);
    QFETCH(QString, code);
    QCOMPARE(TAppLang::GetUserDefaultLangStr(uiLangId), code);
  }

  // The rows show that LC_ALL wins when set, even as "C" over a German LANG, and that its codeset
  // suffix is ignored. LANG is used when LC_ALL is empty, and a language with no table entry
  // yields ENU.
  void interfaceLanguageFromTheEnvironment_data() {
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("code");
    QTest::newRow("Swiss German with codeset")
        << QByteArray("de_CH.UTF-8") << QByteArray() << "DEU";
    QTest::newRow("LANG when LC_ALL is empty")
        << QByteArray() << QByteArray("pt_BR.UTF-8") << "PIG";
    QTest::newRow("C locale") << QByteArray("C") << QByteArray("de_DE") << "ENU";
    QTest::newRow("Mapudungun") << QByteArray("arn_CL") << QByteArray() << "ENU";
  }
  void interfaceLanguageFromTheEnvironment() {
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lang);
    QFETCH(QString, code);
    // Saves the three variables so each row can restore them. The restore comes before QCOMPARE,
    // because a failing compare returns from the slot and would leave this row's values for the
    // tests after it.
    const QByteArray savedAll = qgetenv("LC_ALL");
    const QByteArray savedMessages = qgetenv("LC_MESSAGES");
    const QByteArray savedLang = qgetenv("LANG");
    qputenv("LC_ALL", lcAll);
    // Cleared so a value inherited from the shell cannot decide the result in place of LC_ALL or
    // LANG.
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", lang);
    // The overload without an argument derives the interface language from the environment
    // variables set just above.
    const QString chosen = TAppLang::GetUserDefaultLangStr();
    qputenv("LC_ALL", savedAll);
    qputenv("LC_MESSAGES", savedMessages);
    qputenv("LANG", savedLang);
    QCOMPARE(chosen, code);
  }

  // InitLangComboBox adds one item per table entry in table order, so index 3 holds DEU's caption.
  // An unknown code in SetLangComboBoxStr selects index 0, and with nothing selected (index -1)
  // GetLangComboBoxStr still answers ENU.
  void comboBoxSelectsByCode() {
    QComboBox combo;
    TAppLang::InitLangComboBox(&combo);
    QCOMPARE(combo.count(), int(TAppLang::LanguageTable().size()));
    QCOMPARE(combo.itemText(3), QStringLiteral("Deutsch(German)"));
    TAppLang::SetLangComboBoxStr(&combo, QStringLiteral("FRA"));
    QCOMPARE(TAppLang::GetLangComboBoxStr(&combo), QStringLiteral("FRA"));
    QCOMPARE(TAppLang::GetLangComboBoxInfo(&combo).LangID, 12u);
    TAppLang::SetLangComboBoxStr(&combo, QStringLiteral("XYZ"));
    QCOMPARE(combo.currentIndex(), 0);
    combo.setCurrentIndex(-1);
    QCOMPARE(TAppLang::GetLangComboBoxStr(&combo), QStringLiteral("ENU"));
  }

  // LocalizeURL inserts the current entry's prefix right after the host, but only when the host
  // equals kProductWebHost in the same case. An upper-cased host or another host comes back
  // unchanged, and ENU's empty prefix leaves the address as it was.
  void localizeUrl_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("localized");
    const QString host = kProductWebHost;
    QTest::newRow("German") << "DEU"
                            << "https://" + host + "/page/"
                            << "https://" + host + "/de/page/";
    QTest::newRow("English unchanged") << "ENU"
                                       << "https://" + host + "/page/"
                                       << "https://" + host + "/page/";
    QTest::newRow("Chinese") << "CHS"
                             << "https://" + host + "/"
                             << "https://" + host + "/zh-CN/";
    QTest::newRow("host in other case") << "DEU"
                                        << "https://" + host.toUpper() + "/page/"
                                        << "https://" + host.toUpper() + "/page/";
    QTest::newRow("other host") << "FRA"
                                << "https://other.example/"
                                << "https://other.example/";
  }
  void localizeUrl() {
    QFETCH(QString, code);
    QFETCH(QString, url);
    QFETCH(QString, localized);
    // TAppLang keeps the current entry, and LocalizeURL and the file-name methods read it, so
    // SetCurLangInfo must be called first.
    TAppLang lang;
    lang.SetCurLangInfo(EntryOf(code));
    QCOMPARE(lang.LocalizeURL(url), localized);
  }

  // The language file name uses the current code when that file exists under Lang and the ENU file
  // otherwise, as FRA shows. The help name is ENU even though no help file exists.
  void languageAndHelpFilesFallBackToEnglish() {
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Lang")));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Help")));
    // Only the files' existence matters. Each QFile is closed when it is destroyed at the end of
    // its iteration.
    for (const char* name : {"Lang/KorvaFront_DEU.ini", "Lang/KorvaFront_ENU.ini"}) {
      QFile file(QDir(root.path()).filePath(QString::fromLatin1(name)));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    TAppLang lang;
    lang.SetCurLangInfo(EntryOf(QStringLiteral("DEU")));
    QCOMPARE(lang.GetLangIniFileName(root.path()), root.path() + "/Lang/KorvaFront_DEU.ini");
    // No help file at all: the English name all the same.
    QCOMPARE(lang.GetHelpFileName(root.path()), root.path() + "/Help/KorvaFront_ENU.html");
    lang.SetCurLangInfo(EntryOf(QStringLiteral("FRA")));
    QCOMPARE(lang.GetLangIniFileName(root.path()), root.path() + "/Lang/KorvaFront_ENU.ini");
  }
};

}  // namespace korva::front

QTEST_MAIN(korva::front::LangTableTest)
#include "lang_table_test.moc"
