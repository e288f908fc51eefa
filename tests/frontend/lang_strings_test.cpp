#include "frontend/framework/lang_strings.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "frontend/framework/ini_file.h"
#include "tests/frontend/compare_case.h"

namespace korva::front {
namespace {

QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}
QString DefaultOf(const TLangEntry& entry) {
  return Utf8(entry.Default);
}

// Matches the key exactly and with letter case. When nothing matches it records a failure and
// returns the first entry, so callers still get a reference.
const TLangEntry& EntryFor(const char* key) {
  for (const TLangEntry& entry : LangCatalogue()) {
    if (QLatin1String(entry.Key) == QLatin1String(key)) return entry;
  }
  QTest::qFail(qPrintable(QStringLiteral("no catalogue entry ") + Utf8(key)), __FILE__, __LINE__);
  return LangCatalogue().front();
}

// The three legal-notice pieces share one member; the others own theirs.
bool IsCopyrightPiece(const TLangEntry& entry) {
  // A piece is recognised by the member it writes, not by its key.
  return &TLangStrings::SCopyrightNotice == entry.Member;
}

// The default notice is the three defaults joined in order 1, 2, 3 with nothing between them.
QString CopyrightDefault() {
  return DefaultOf(EntryFor("SCopyrightNotice1")) + DefaultOf(EntryFor("SCopyrightNotice2")) +
         DefaultOf(EntryFor("SCopyrightNotice3"));
}

TLangStrings Filled(const QString& text) {
  TLangStrings strings;
  for (const TLangEntry& entry : LangCatalogue()) strings.*(entry.Member) = text;
  strings.StandardResStrings = QStringList{text};
  return strings;
}

// Every entry but the one named keeps its default; the pack keeps its English texts.
void ExpectDefaultsExcept(const TLangStrings& strings, const char* changedKey) {
  for (const TLangEntry& entry : LangCatalogue()) {
    if (IsCopyrightPiece(entry) || QLatin1String(entry.Key) == QLatin1String(changedKey)) continue;
    KORVA_COMPARE_CASE(strings.*(entry.Member), DefaultOf(entry), entry.Key);
  }
  QCOMPARE(strings.SCopyrightNotice, CopyrightDefault());
  QCOMPARE(strings.StandardResStrings, EnglishStandardResStringList());
}

// What a file with a value for every key holds for an entry: it tells which loader read it.
QString FileValue(const TLangEntry& entry) {
  if (IsCopyrightPiece(entry)) {
    return QStringLiteral("file SCopyrightNotice1file SCopyrightNotice2file SCopyrightNotice3");
  }
  return QStringLiteral("file ") + Utf8(entry.Key);
}
bool ProductOnly(const TLangEntry& entry) {
  // These keys are read only by ReadProductStrings.
  static const QSet<QString> keys = {"SOpenFilter",
                                     "SSaveFilter",
                                     "SOpenFixedFileOption",
                                     "SDeepRecoveryOption",
                                     "SStatusPartlyRecovered",
                                     "SchkDeepRecoveryHint",
                                     "SRecoveredIntact",
                                     "SRecoveredNothingSkipped",
                                     "SRecoveredSkippedOnePlace",
                                     "SRecoveredSkipped",
                                     "SRepairSuccessTitle",
                                     "SRepairSuccessReport",
                                     "SShowReparationReport",
                                     "SReportCutNote",
                                     "SRepairPartlyTitle",
                                     "SRepairPartSkippedReport",
                                     "SRepairMostlyLostReport"};
  return keys.contains(Utf8(entry.Key));
}
bool ReadByBoth(const TLangEntry& entry) {
  // These two hints are read by both ReadFrameworkStrings and ReadProductStrings.
  return Utf8(entry.Key) == u"StxtDstFileHint" || Utf8(entry.Key) == u"SbtnDstMoreHint";
}

// The shipped English language file is written from the built-in defaults; with
// KORVA_WRITE_LANG_INI set (build target korva_lang_ini) its tests rewrite it first.
QString ShippedPath() {
  return QStringLiteral(KORVA_ENGLISH_LANG_FILE);
}
bool RewriteShippedFileWhenAsked() {
  // When the variable is unset there is nothing to write, and the tests go on to check the file as
  // it is.
  if (!qEnvironmentVariableIsSet("KORVA_WRITE_LANG_INI")) return true;
  QFile out(ShippedPath());
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // The rewrite succeeds only if every byte of the default text was written.
  return out.write(DefaultLangIniText()) == DefaultLangIniText().size();
}

}  // namespace

class LangStringsTest : public QObject {
  Q_OBJECT

 private:
  // The file gets a language file's name, and each call overwrites it.
  QString Write(const QByteArray& bytes) {
    const QString path = FDir->filePath(QStringLiteral("KorvaFront_DEU.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      QTest::qFail("cannot write the test file", __FILE__, __LINE__);
    }
    file.write(bytes);
    return path;
  }
  TLangStrings Load(const QByteArray& bytes) {
    // Starting from "<stale>" shows that the loader sets every member and does not merely keep
    // values that happen to equal the defaults.
    TLangStrings strings = Filled(QStringLiteral("<stale>"));
    LoadAllLangStrings(Write(bytes), strings);
    return strings;
  }
  QString Absent() const { return FDir->filePath(QStringLiteral("absent.ini")); }
  // Each entry gets its own header line, so a section is repeated many times. This relies on the
  // reader continuing a repeated section.
  TIniFile WriteEveryKey() {
    QByteArray text;
    for (const TLangEntry& entry : LangCatalogue()) {
      text += QByteArray("[") + entry.Section + "]\n" + entry.Key + "=file " + entry.Key + "\n";
    }
    return TIniFile(Write(text));
  }

  std::unique_ptr<QTemporaryDir> FDir;

 private slots:
  void init() { FDir = std::make_unique<QTemporaryDir>(); }
  void cleanup() { FDir.reset(); }

  // Names are lowered because the reader matches them regardless of case, so two entries differing
  // only in case would read the same value.
  void catalogueSectionAndKeyPairsAreUnique() {
    QSet<QString> seen;
    for (const TLangEntry& entry : LangCatalogue()) {
      const QString id = Utf8(entry.Section).toLower() + u'/' + Utf8(entry.Key).toLower();
      KORVA_VERIFY_CASE(!seen.contains(id), entry.Key);
      seen.insert(id);
    }
  }

  // Texts whose quotes, escapes, blanks or placeholders are easy to get wrong.
  void catalogueDelicateDefaultsAreExact_data() {
    // Raw bytes are compared so that every quote, blank and escape must match exactly.
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("text");
    const struct {
      const char* key;
      const char* text;
    } cases[] = {
        {"SGaugePercentCompleted", "%u%% completed"},
        {"SConsumedTimePromptLabel", "Time consumed:  "},
        {"SConsumedTimeLabel", R"x("%d day(s)" h "hour(s)" n "minute(s) ")x"},
        {"SConsumedTime",
         R"x("Consumed time: %d day(s)" h "hour(s)" n "minute(s)" s "second(s)" z "millisecond(s).")x"},
        {"SBatchConsumedTime",
         R"x("Batch repair consumed time: %d day(s)" h "hour(s)" n "minute(s)" s "second(s)" z )x"
         R"x("millisecond(s).")x"},
        {"SCurSearchDirPrompt", "Current search in: "},
        {"SOpenFilter", "Garmin FIT files (*.fit)|*.fit|All files (*.*)|*.*"},
        {"SSearchFileFilter", "Garmin FIT files (*.fit)|*.fit"},
        {"SDownloadProgress", "Download file from %s ...<BR><BR><B>%.0n bytes downloaded</B>"},
        {"SRepairSrcFile", "File to be repaired: '%s'; File size: %.0n bytes"},
        {"SSrcFileNotExistError", "'%s' does not exist! Please select an existing file!"},
        {"MSG_CAP_INFORMATION", "Information"},
    };
    for (const auto& c : cases) QTest::newRow(c.key) << QByteArray(c.key) << QByteArray(c.text);
  }

  void catalogueDelicateDefaultsAreExact() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, text);
    QCOMPARE(QByteArray(EntryFor(key.constData()).Default), text);
  }

  void catalogueCopyrightDefaultHoldsTheYearPlaceholder() {
    QVERIFY(DefaultOf(EntryFor("SCopyright")).contains(QStringLiteral("%d")));
  }

  // An absent file brings every member back to its default and the pack back to English, replacing
  // the stale marker.
  void missingFileGivesEveryDefaultAndEnglishPack() {
    TLangStrings strings = Filled(QStringLiteral("<stale>"));
    LoadAllLangStrings(Absent(), strings);
    ExpectDefaultsExcept(strings, "");
  }

  void oneTranslatedKeyChangesOnlyThatText() {
    const TLangStrings strings = Load("[MainForm]\nSRepairTabCaption=Reparieren\n");
    QCOMPARE(strings.SRepairTabCaption, QStringLiteral("Reparieren"));
    ExpectDefaultsExcept(strings, "SRepairTabCaption");
  }

  void emptyValueGivesEmptyText() {
    // An empty value in the file gives empty text, not the default.
    const TLangStrings strings = Load("[MainForm]\nSRepairTabCaption=\n");
    QCOMPARE(strings.SRepairTabCaption, QString());
    ExpectDefaultsExcept(strings, "SRepairTabCaption");
  }

  void namesAreFoundWithoutLetterCase() {
    const TLangStrings strings = Load("[mainform]\nsrepairtabcaption=Reparieren\n");
    QCOMPARE(strings.SRepairTabCaption, QStringLiteral("Reparieren"));
  }

  // The file lists piece 3 before piece 1 and leaves out piece 2. The joined notice follows
  // catalogue order, with piece 2's default in the middle. The quotes keep the blank after "C1".
  // Loading twice into the same strings gives the same text, so the notice is rebuilt rather than
  // appended to.
  void copyrightPiecesJoinInOrderAndReloadDoesNotRepeat() {
    const QString path =
        Write("[MainForm]\nSCopyrightNotice3=\"C3.\"\nSCopyrightNotice1=\"C1 \"\n");
    const QString expected =
        QStringLiteral("C1 ") + DefaultOf(EntryFor("SCopyrightNotice2")) + QStringLiteral("C3.");
    TLangStrings strings;
    LoadAllLangStrings(path, strings);
    QCOMPARE(strings.SCopyrightNotice, expected);
    LoadAllLangStrings(path, strings);
    QCOMPARE(strings.SCopyrightNotice, expected);
  }

  // The framework loader reads every entry except the product ones and leaves the pack alone.
  void loaderSplitFrameworkReadsAllButTheProductKeys() {
    const TIniFile file = WriteEveryKey();
    TLangStrings strings = Filled(QStringLiteral("<untouched>"));
    ReadFrameworkStrings(&file, strings);
    for (const TLangEntry& entry : LangCatalogue()) {
      const QString expected =
          ProductOnly(entry) ? QStringLiteral("<untouched>") : FileValue(entry);
      KORVA_COMPARE_CASE(strings.*(entry.Member), expected, entry.Key);
    }
    QCOMPARE(strings.StandardResStrings, QStringList{QStringLiteral("<untouched>")});
  }

  // The product loader reads its own keys plus the two shared hints and nothing else.
  void loaderSplitProductReadsOnlyItsKeysAndTheSharedHints() {
    const TIniFile file = WriteEveryKey();
    TLangStrings strings = Filled(QStringLiteral("<untouched>"));
    ReadProductStrings(&file, strings);
    for (const TLangEntry& entry : LangCatalogue()) {
      const bool read = ProductOnly(entry) || ReadByBoth(entry);
      KORVA_COMPARE_CASE(strings.*(entry.Member),
                         read ? FileValue(entry) : QStringLiteral("<untouched>"), entry.Key);
    }
  }

  // With no file object, every loader leaves its target unchanged and does not fall back to
  // English, even for the pack.
  void noFileObjectChangesNothing() {
    TLangStrings strings = Filled(QStringLiteral("<untouched>"));
    ReadFrameworkStrings(nullptr, strings);
    ReadProductStrings(nullptr, strings);
    ReadStandardResStrings(nullptr, strings.StandardResStrings, EnglishStandardResStringList());
    for (const TLangEntry& entry : LangCatalogue()) {
      KORVA_COMPARE_CASE(strings.*(entry.Member), QStringLiteral("<untouched>"), entry.Key);
    }
    QCOMPARE(strings.StandardResStrings, QStringList{QStringLiteral("<untouched>")});
  }

  void standardResStringsReplacesThePackTextsAsAWhole_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");  // empty: the English list
    // A single key replaces the whole list, with no merge into the English pack.
    QTest::newRow("OneKeyNoMerge")
        << QByteArray("[StandardResStrings]\nMSG_BTN_YES=&Ja\n") << QStringList{"MSG_BTN_YES=&Ja"};
    // The section is found in lower case. Each value is trimmed or unquoted as ReadString would do
    // it, and an empty value is kept.
    QTest::newRow("FileOrderAndProfileValues")
        << QByteArray(
               "[standardresstrings]\nMSG_CAP_ERROR = Fehler \nMSG_BTN_NO=\"&Nein\"\n"
               "MSG_BTN_OK=\n")
        << QStringList{"MSG_CAP_ERROR=Fehler", "MSG_BTN_NO=&Nein", "MSG_BTN_OK="};
    // A section holding only a comment counts as absent and gives the English list.
    QTest::newRow("EmptySection") << QByteArray(
                                         "[StandardResStrings]\n; nothing\n[MainForm]\nX=1\n")
                                  << QStringList{};
    QTest::newRow("MissingSection")
        << QByteArray("[MainForm]\nSRepairTabCaption=Reparieren\n") << QStringList{};
  }

  void standardResStringsReplacesThePackTextsAsAWhole() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    // The old list's "OLD=stale" must not survive in any row.
    QStringList strings = {QStringLiteral("OLD=stale")};
    const TIniFile ini(Write(file));
    ReadStandardResStrings(&ini, strings, EnglishStandardResStringList());
    QCOMPARE(strings, expected.isEmpty() ? EnglishStandardResStringList() : expected);
  }

  void missingFileGivesTheEnglishPack() {
    QStringList strings = {QStringLiteral("OLD=stale")};
    const TIniFile file(Absent());
    ReadStandardResStrings(&file, strings, EnglishStandardResStringList());
    QCOMPARE(strings, EnglishStandardResStringList());
  }

  void fullLoadReadsMessageCaptionAndProductTexts() {
    // The pack's MSG_CAP_INFORMATION also fills the member of that name. The pack list holds only
    // the file's pairs, and the English list is kept apart in EnglishStandardResStrings.
    const TLangStrings strings = Load(
        "[StandardResStrings]\nMSG_CAP_INFORMATION=Hinweis\nMSG_BTN_YES=&Ja\n"
        "[ResultMsgForm]\nSRepairSuccessTitle=Erfolgreich!\n");
    QCOMPARE(strings.MSG_CAP_INFORMATION, QStringLiteral("Hinweis"));
    QCOMPARE(strings.SRepairSuccessTitle, QStringLiteral("Erfolgreich!"));
    QCOMPARE(strings.StandardResStrings,
             QStringList({"MSG_CAP_INFORMATION=Hinweis", "MSG_BTN_YES=&Ja"}));
    QCOMPARE(strings.EnglishStandardResStrings, EnglishStandardResStringList());
  }

  void globalCataloguePackTextFromCurrentListThenEnglish() {
    // The program-wide catalogue comes back as it was, whatever the outcome.
    const TLangStrings saved = LangStrings();
    // The guard restores the global catalogue even when a failed QCOMPARE returns early.
    const auto restore = qScopeGuard([&saved] { MutableLangStrings() = saved; });
    MutableLangStrings().StandardResStrings = {"MSG_BTN_YES=&Ja", "MSG_CAP_ERROR=Fehler=Achtung"};
    // The key matches without letter case, and the value is everything after the first "=", so
    // "Fehler=Achtung" comes back whole.
    QCOMPARE(StandardResString(QStringLiteral("msg_btn_yes")), QStringLiteral("&Ja"));
    QCOMPARE(StandardResString(QStringLiteral("MSG_CAP_ERROR")), QStringLiteral("Fehler=Achtung"));
    // MSG_BTN_NO is not in the current list, so its text comes from the English pack. A bare
    // prefix such as "MSG_BTN" matches nothing and gives empty text.
    QCOMPARE(StandardResString(QStringLiteral("MSG_BTN_NO")), QStringLiteral("&No"));
    QCOMPARE(StandardResString(QStringLiteral("MSG_BTN")), QString());
    QCOMPARE(StandardResString(QStringLiteral("NO_SUCH_KEY")), QString());
  }

  // Every English line needs a non-empty key and value and a key not seen before. The dialog keys
  // must all be present, and the information caption must equal the catalogue default.
  void englishPackHoldsTheDialogKeysOnceWithTheCatalogueCaption() {
    QSet<QString> keys;
    for (const QString& line : EnglishStandardResStringList()) {
      const qsizetype equals = line.indexOf(u'=');
      KORVA_VERIFY_CASE(equals > 0, line);
      KORVA_VERIFY_CASE(!line.sliced(equals + 1).isEmpty(), line);
      KORVA_VERIFY_CASE(!keys.contains(line.first(equals)), line);
      keys.insert(line.first(equals));
    }
    for (const char* key :
         {"MSG_BTN_YES", "MSG_BTN_NO", "MSG_BTN_OK", "MSG_BTN_CANCEL", "MSG_BTN_YESTOALL",
          "MSG_BTN_NOTOALL", "MSG_BTN_ABORT", "MSG_BTN_RETRY", "MSG_BTN_IGNORE", "MSG_BTN_HELP",
          "MSG_CAP_WARNING", "MSG_CAP_ERROR", "MSG_CAP_INFORMATION", "MSG_CAP_CONFIRM"}) {
      KORVA_VERIFY_CASE(keys.contains(Utf8(key)), key);
    }
    QVERIFY(EnglishStandardResStringList().contains(QStringLiteral("MSG_CAP_INFORMATION=") +
                                                    DefaultOf(EntryFor("MSG_CAP_INFORMATION"))));
  }

  // When asked, the file is rewritten first. It is then compared byte for byte, so any edit to the
  // defaults fails until the file is rebuilt.
  void shippedEnglishFileIsWhatTheDefaultsWrite() {
    QVERIFY2(RewriteShippedFileWhenAsked(), "cannot write " KORVA_ENGLISH_LANG_FILE);
    QFile file(ShippedPath());
    QVERIFY2(file.open(QIODevice::ReadOnly), "missing " KORVA_ENGLISH_LANG_FILE);
    QVERIFY2(file.readAll() == DefaultLangIniText(),
             "out of date: rebuild the target korva_lang_ini");
  }

  // Every entry must read back through TIniFile as its default. A full load from the file must
  // also match a load from an absent file, which uses only the built-in defaults.
  void shippedEnglishFileReadsBackToEveryDefault() {
    QVERIFY2(RewriteShippedFileWhenAsked(), "cannot write " KORVA_ENGLISH_LANG_FILE);
    const TIniFile file(ShippedPath());
    QVERIFY(file.exists());
    for (const TLangEntry& entry : LangCatalogue()) {
      KORVA_COMPARE_CASE(
          file.ReadString(Utf8(entry.Section), Utf8(entry.Key), QStringLiteral("<missing>")),
          DefaultOf(entry), entry.Key);
    }
    TLangStrings fromFile;
    TLangStrings builtIn;
    LoadAllLangStrings(ShippedPath(), fromFile);
    // The path lies inside a temporary folder and names no file, so only the built-in defaults are
    // loaded.
    LoadAllLangStrings(QTemporaryDir().filePath(QStringLiteral("absent.ini")), builtIn);
    for (const TLangEntry& entry : LangCatalogue()) {
      KORVA_COMPARE_CASE(fromFile.*(entry.Member), builtIn.*(entry.Member), entry.Key);
    }
    QCOMPARE(fromFile.StandardResStrings, EnglishStandardResStringList());
  }

  // The file must begin with the mark and hold every catalogue section exactly once. Each section
  // must list its keys in catalogue order, or in pack order for StandardResStrings, and every line
  // must have one of the allowed shapes.
  void shippedEnglishFileHoldsNothingElse() {
    QVERIFY2(RewriteShippedFileWhenAsked(), "cannot write " KORVA_ENGLISH_LANG_FILE);
    QFile raw(ShippedPath());
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // Lines are split on "\n" only; the generated text is checked elsewhere in this class to hold
    // no "\r".
    const QStringList lines = QString::fromUtf8(bytes.sliced(3)).split(u'\n');
    QSet<QString> sections;
    for (const TLangEntry& entry : LangCatalogue()) sections.insert(Utf8(entry.Section));
    QSet<QString> seenSections;
    const TIniFile file(ShippedPath());
    for (const QString& line : lines) {
      if (!line.startsWith(u'[')) continue;
      // Section names are compared with exact letter case against the catalogue's names.
      const QString section = line.sliced(1, line.indexOf(u']') - 1);
      KORVA_VERIFY_CASE(sections.contains(section), line);
      KORVA_VERIFY_CASE(!seenSections.contains(section), line);
      seenSections.insert(section);
    }
    QCOMPARE(seenSections, sections);
    for (const QString& section : sections) {
      QStringList expectedKeys;
      if (section == u"StandardResStrings") {
        for (const QString& pair : EnglishStandardResStringList()) {
          expectedKeys += pair.first(pair.indexOf(u'='));
        }
      } else {
        for (const TLangEntry& entry : LangCatalogue()) {
          if (Utf8(entry.Section) == section) expectedKeys += Utf8(entry.Key);
        }
      }
      QStringList keys;
      for (const QString& pair : file.ReadSectionPairs(section))
        keys += pair.first(pair.indexOf(u'='));
      // ReadSectionPairs keeps file order, so this comparison also fixes the order of the keys.
      KORVA_COMPARE_CASE(keys, expectedKeys, section);
    }
    // Only section headers, pairs, comments and blank lines.
    const QRegularExpression shape(QStringLiteral(R"x(^(\[\w+\]|\w+=.*|;.*|)$)x"));
    for (const QString& line : lines) {
      KORVA_VERIFY_CASE(shape.match(line).hasMatch(), line);
    }
  }

  // Only values that need quotes get them. A plain caption stays bare, trailing blanks are quoted,
  // and a value that already starts and ends with quotes gains one more pair, so the reader's
  // single-pair removal gives the text back.
  void defaultLangIniTextStartsWithUtf8MarkAndQuotesOnlyWhatNeedsIt() {
    const QByteArray text = DefaultLangIniText();
    QVERIFY(text.startsWith("\xEF\xBB\xBF"));
    QVERIFY(text.contains("\nSRepairTabCaption=&Repair\n"));
    QVERIFY(text.contains("\nSConsumedTimePromptLabel=\"Time consumed:  \"\n"));
    QVERIFY(text.contains(R"x(
SConsumedTimeLabel=""%d day(s)" h "hour(s)" n "minute(s) ""
)x"));
    QVERIFY(!text.contains('\r'));
  }
};

}  // namespace korva::front

// The strings and loaders need no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(korva::front::LangStringsTest)
#include "lang_strings_test.moc"
