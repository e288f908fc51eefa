#include "frontend/framework/lang_strings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <ostream>

#include "frontend/framework/ini_file.h"

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace korva::front {
namespace {

QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}
QString DefaultOf(const TLangEntry& entry) {
  return Utf8(entry.Default);
}

const TLangEntry& EntryFor(const char* key) {
  for (const TLangEntry& entry : LangCatalogue()) {
    if (QLatin1String(entry.Key) == QLatin1String(key)) return entry;
  }
  ADD_FAILURE() << "no catalogue entry " << key;
  return LangCatalogue().front();
}

// The three legal-notice pieces share one member; the others own theirs.
bool IsCopyrightPiece(const TLangEntry& entry) {
  return &TLangStrings::SCopyrightNotice == entry.Member;
}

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

class LangStringsTest : public ::testing::Test {
 protected:
  QString Write(const QByteArray& bytes) {
    const QString path = dir_.filePath(QStringLiteral("KorvaFront_DEU.ini"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
  }
  TLangStrings Load(const QByteArray& bytes) {
    TLangStrings strings = Filled(QStringLiteral("<stale>"));
    LoadAllLangStrings(Write(bytes), strings);
    return strings;
  }
  QString Absent() const { return dir_.filePath(QStringLiteral("absent.ini")); }

  QTemporaryDir dir_;
};

// Every entry but the one named keeps its default; the pack keeps its English texts.
void ExpectDefaultsExcept(const TLangStrings& strings, const char* changedKey) {
  for (const TLangEntry& entry : LangCatalogue()) {
    if (IsCopyrightPiece(entry) || QLatin1String(entry.Key) == QLatin1String(changedKey)) continue;
    EXPECT_EQ(strings.*(entry.Member), DefaultOf(entry)) << entry.Key;
  }
  EXPECT_EQ(strings.SCopyrightNotice, CopyrightDefault());
  EXPECT_EQ(strings.StandardResStrings, EnglishStandardResStringList());
}

TEST(LangCatalogueTest, SectionAndKeyPairsAreUnique) {
  QSet<QString> seen;
  for (const TLangEntry& entry : LangCatalogue()) {
    const QString id = Utf8(entry.Section).toLower() + u'/' + Utf8(entry.Key).toLower();
    EXPECT_FALSE(seen.contains(id)) << entry.Key;
    seen.insert(id);
  }
}

// Texts whose quotes, escapes, blanks or placeholders are easy to get wrong.
TEST(LangCatalogueTest, DelicateDefaultsAreExact) {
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
  for (const auto& c : cases) EXPECT_STREQ(EntryFor(c.key).Default, c.text) << c.key;
  EXPECT_TRUE(DefaultOf(EntryFor("SCopyright")).contains(QStringLiteral("%d")));
}

TEST_F(LangStringsTest, MissingFileGivesEveryDefaultAndEnglishPack) {
  TLangStrings strings = Filled(QStringLiteral("<stale>"));
  LoadAllLangStrings(Absent(), strings);
  ExpectDefaultsExcept(strings, "");
}

TEST_F(LangStringsTest, OneTranslatedKeyChangesOnlyThatText) {
  const TLangStrings strings = Load("[MainForm]\nSRepairTabCaption=Reparieren\n");
  EXPECT_EQ(strings.SRepairTabCaption, QStringLiteral("Reparieren"));
  ExpectDefaultsExcept(strings, "SRepairTabCaption");
}

TEST_F(LangStringsTest, EmptyValueGivesEmptyText) {
  const TLangStrings strings = Load("[MainForm]\nSRepairTabCaption=\n");
  EXPECT_EQ(strings.SRepairTabCaption, QString());
  ExpectDefaultsExcept(strings, "SRepairTabCaption");
}

TEST_F(LangStringsTest, NamesAreFoundWithoutLetterCase) {
  const TLangStrings strings = Load("[mainform]\nsrepairtabcaption=Reparieren\n");
  EXPECT_EQ(strings.SRepairTabCaption, QStringLiteral("Reparieren"));
}

TEST_F(LangStringsTest, CopyrightPiecesJoinInOrderAndReloadDoesNotRepeat) {
  const QString path = Write("[MainForm]\nSCopyrightNotice3=\"C3.\"\nSCopyrightNotice1=\"C1 \"\n");
  const QString expected =
      QStringLiteral("C1 ") + DefaultOf(EntryFor("SCopyrightNotice2")) + QStringLiteral("C3.");
  TLangStrings strings;
  LoadAllLangStrings(path, strings);
  EXPECT_EQ(strings.SCopyrightNotice, expected);
  LoadAllLangStrings(path, strings);
  EXPECT_EQ(strings.SCopyrightNotice, expected);
}

// A file with a value for every key tells which loader reads which entry.
class LoaderSplitTest : public LangStringsTest {
 protected:
  void SetUp() override {
    QByteArray text;
    for (const TLangEntry& entry : LangCatalogue()) {
      text += QByteArray("[") + entry.Section + "]\n" + entry.Key + "=file " + entry.Key + "\n";
    }
    file_.emplace(Write(text));
  }
  static QString FileValue(const TLangEntry& entry) {
    if (IsCopyrightPiece(entry)) {
      return QStringLiteral("file SCopyrightNotice1file SCopyrightNotice2file SCopyrightNotice3");
    }
    return QStringLiteral("file ") + Utf8(entry.Key);
  }
  static bool ProductOnly(const TLangEntry& entry) {
    static const QSet<QString> keys = {"SOpenFilter",          "SSaveFilter",
                                       "SOpenFixedFileOption", "SRepairSuccessTitle",
                                       "SRepairSuccessReport", "SShowReparationReport"};
    return keys.contains(Utf8(entry.Key));
  }
  static bool ReadByBoth(const TLangEntry& entry) {
    return Utf8(entry.Key) == u"StxtDstFileHint" || Utf8(entry.Key) == u"SbtnDstMoreHint";
  }
  std::optional<TIniFile> file_;
};

TEST_F(LoaderSplitTest, FrameworkReadsAllButTheProductKeys) {
  TLangStrings strings = Filled(QStringLiteral("<untouched>"));
  ReadFrameworkStrings(&*file_, strings);
  for (const TLangEntry& entry : LangCatalogue()) {
    const QString expected = ProductOnly(entry) ? QStringLiteral("<untouched>") : FileValue(entry);
    EXPECT_EQ(strings.*(entry.Member), expected) << entry.Key;
  }
  EXPECT_EQ(strings.StandardResStrings, QStringList{QStringLiteral("<untouched>")});
}

TEST_F(LoaderSplitTest, ProductReadsOnlyItsKeysAndTheSharedHints) {
  TLangStrings strings = Filled(QStringLiteral("<untouched>"));
  ReadProductStrings(&*file_, strings);
  for (const TLangEntry& entry : LangCatalogue()) {
    const bool read = ProductOnly(entry) || ReadByBoth(entry);
    EXPECT_EQ(strings.*(entry.Member), read ? FileValue(entry) : QStringLiteral("<untouched>"))
        << entry.Key;
  }
}

TEST_F(LangStringsTest, NoFileObjectChangesNothing) {
  TLangStrings strings = Filled(QStringLiteral("<untouched>"));
  ReadFrameworkStrings(nullptr, strings);
  ReadProductStrings(nullptr, strings);
  ReadStandardResStrings(nullptr, strings.StandardResStrings, EnglishStandardResStringList());
  for (const TLangEntry& entry : LangCatalogue()) {
    EXPECT_EQ(strings.*(entry.Member), QStringLiteral("<untouched>")) << entry.Key;
  }
  EXPECT_EQ(strings.StandardResStrings, QStringList{QStringLiteral("<untouched>")});
}

struct PackCase {
  const char* name;
  QByteArray file;
  QStringList expected;  // empty: the English list
};

class StandardResStringsTest : public LangStringsTest,
                               public ::testing::WithParamInterface<PackCase> {};

TEST_P(StandardResStringsTest, ReplacesThePackTextsAsAWhole) {
  const PackCase& c = GetParam();
  QStringList strings = {QStringLiteral("OLD=stale")};
  const TIniFile file(Write(c.file));
  ReadStandardResStrings(&file, strings, EnglishStandardResStringList());
  EXPECT_EQ(strings, c.expected.isEmpty() ? EnglishStandardResStringList() : c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, StandardResStringsTest,
    ::testing::Values(
        PackCase{"OneKeyNoMerge", "[StandardResStrings]\nMSG_BTN_YES=&Ja\n", {"MSG_BTN_YES=&Ja"}},
        PackCase{"FileOrderAndProfileValues",
                 "[standardresstrings]\nMSG_CAP_ERROR = Fehler \nMSG_BTN_NO=\"&Nein\"\n"
                 "MSG_BTN_OK=\n",
                 {"MSG_CAP_ERROR=Fehler", "MSG_BTN_NO=&Nein", "MSG_BTN_OK="}},
        PackCase{"EmptySection", "[StandardResStrings]\n; nothing\n[MainForm]\nX=1\n", {}},
        PackCase{"MissingSection", "[MainForm]\nSRepairTabCaption=Reparieren\n", {}}),
    [](const ::testing::TestParamInfo<PackCase>& param) { return param.param.name; });

TEST_F(LangStringsTest, MissingFileGivesTheEnglishPack) {
  QStringList strings = {QStringLiteral("OLD=stale")};
  const TIniFile file(Absent());
  ReadStandardResStrings(&file, strings, EnglishStandardResStringList());
  EXPECT_EQ(strings, EnglishStandardResStringList());
}

TEST_F(LangStringsTest, FullLoadReadsMessageCaptionAndProductTexts) {
  const TLangStrings strings = Load(
      "[StandardResStrings]\nMSG_CAP_INFORMATION=Hinweis\nMSG_BTN_YES=&Ja\n"
      "[ResultMsgForm]\nSRepairSuccessTitle=Erfolgreich!\n");
  EXPECT_EQ(strings.MSG_CAP_INFORMATION, QStringLiteral("Hinweis"));
  EXPECT_EQ(strings.SRepairSuccessTitle, QStringLiteral("Erfolgreich!"));
  EXPECT_EQ(strings.StandardResStrings,
            QStringList({"MSG_CAP_INFORMATION=Hinweis", "MSG_BTN_YES=&Ja"}));
  EXPECT_EQ(strings.EnglishStandardResStrings, EnglishStandardResStringList());
}

// Restores the program-wide catalogue after a test changes it.
class GlobalCatalogueTest : public ::testing::Test {
 protected:
  void TearDown() override { MutableLangStrings() = saved_; }
  TLangStrings saved_ = LangStrings();
};

TEST_F(GlobalCatalogueTest, PackTextFromCurrentListThenEnglish) {
  MutableLangStrings().StandardResStrings = {"MSG_BTN_YES=&Ja", "MSG_CAP_ERROR=Fehler=Achtung"};
  EXPECT_EQ(StandardResString(QStringLiteral("msg_btn_yes")), QStringLiteral("&Ja"));
  EXPECT_EQ(StandardResString(QStringLiteral("MSG_CAP_ERROR")), QStringLiteral("Fehler=Achtung"));
  EXPECT_EQ(StandardResString(QStringLiteral("MSG_BTN_NO")), QStringLiteral("&No"));
  EXPECT_EQ(StandardResString(QStringLiteral("MSG_BTN")), QString());
  EXPECT_EQ(StandardResString(QStringLiteral("NO_SUCH_KEY")), QString());
}

TEST(EnglishPackTest, HoldsTheDialogKeysOnceWithTheCatalogueCaption) {
  QSet<QString> keys;
  for (const QString& line : EnglishStandardResStringList()) {
    const qsizetype equals = line.indexOf(u'=');
    ASSERT_GT(equals, 0) << line.toStdString();
    EXPECT_FALSE(line.sliced(equals + 1).isEmpty()) << line.toStdString();
    EXPECT_FALSE(keys.contains(line.first(equals))) << line.toStdString();
    keys.insert(line.first(equals));
  }
  for (const char* key :
       {"MSG_BTN_YES", "MSG_BTN_NO", "MSG_BTN_OK", "MSG_BTN_CANCEL", "MSG_BTN_YESTOALL",
        "MSG_BTN_NOTOALL", "MSG_BTN_ABORT", "MSG_BTN_RETRY", "MSG_BTN_IGNORE", "MSG_BTN_HELP",
        "MSG_CAP_WARNING", "MSG_CAP_ERROR", "MSG_CAP_INFORMATION", "MSG_CAP_CONFIRM"}) {
    EXPECT_TRUE(keys.contains(Utf8(key))) << key;
  }
  EXPECT_TRUE(EnglishStandardResStringList().contains(QStringLiteral("MSG_CAP_INFORMATION=") +
                                                      DefaultOf(EntryFor("MSG_CAP_INFORMATION"))));
}

// The shipped English language file is written from the built-in defaults; with
// KORVA_WRITE_LANG_INI set (build target korva_lang_ini) the test rewrites it first.
class ShippedEnglishFile : public ::testing::Test {
 protected:
  static QString Path() { return QStringLiteral(KORVA_ENGLISH_LANG_FILE); }
  void SetUp() override {
    if (qEnvironmentVariableIsSet("KORVA_WRITE_LANG_INI")) {
      QFile out(Path());
      ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(DefaultLangIniText());
    }
  }
};

TEST_F(ShippedEnglishFile, IsWhatTheDefaultsWrite) {
  QFile file(Path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing " << KORVA_ENGLISH_LANG_FILE;
  EXPECT_TRUE(file.readAll() == DefaultLangIniText())
      << "out of date: rebuild the target korva_lang_ini";
}

TEST_F(ShippedEnglishFile, ReadsBackToEveryDefault) {
  const TIniFile file(Path());
  ASSERT_TRUE(file.exists());
  for (const TLangEntry& entry : LangCatalogue()) {
    EXPECT_EQ(file.ReadString(Utf8(entry.Section), Utf8(entry.Key), QStringLiteral("<missing>")),
              DefaultOf(entry))
        << entry.Key;
  }
  TLangStrings fromFile;
  TLangStrings builtIn;
  LoadAllLangStrings(Path(), fromFile);
  LoadAllLangStrings(QTemporaryDir().filePath(QStringLiteral("absent.ini")), builtIn);
  for (const TLangEntry& entry : LangCatalogue()) {
    EXPECT_EQ(fromFile.*(entry.Member), builtIn.*(entry.Member)) << entry.Key;
  }
  EXPECT_EQ(fromFile.StandardResStrings, EnglishStandardResStringList());
}

TEST_F(ShippedEnglishFile, HoldsNothingElse) {
  QFile raw(Path());
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QByteArray bytes = raw.readAll();
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const QStringList lines = QString::fromUtf8(bytes.sliced(3)).split(u'\n');
  QSet<QString> sections;
  for (const TLangEntry& entry : LangCatalogue()) sections.insert(Utf8(entry.Section));
  QSet<QString> seenSections;
  const TIniFile file(Path());
  for (const QString& line : lines) {
    if (!line.startsWith(u'[')) continue;
    const QString section = line.sliced(1, line.indexOf(u']') - 1);
    EXPECT_TRUE(sections.contains(section)) << line.toStdString();
    EXPECT_FALSE(seenSections.contains(section)) << line.toStdString();
    seenSections.insert(section);
  }
  EXPECT_EQ(seenSections, sections);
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
    EXPECT_EQ(keys, expectedKeys) << section.toStdString();
  }
  // Only section headers, pairs, comments and blank lines.
  const QRegularExpression shape(QStringLiteral(R"x(^(\[\w+\]|\w+=.*|;.*|)$)x"));
  for (const QString& line : lines) {
    EXPECT_TRUE(shape.match(line).hasMatch()) << line.toStdString();
  }
}

TEST(DefaultLangIniTextTest, StartsWithUtf8MarkAndQuotesOnlyWhatNeedsIt) {
  const QByteArray text = DefaultLangIniText();
  ASSERT_TRUE(text.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(text.contains("\nSRepairTabCaption=&Repair\n"));
  EXPECT_TRUE(text.contains("\nSConsumedTimePromptLabel=\"Time consumed:  \"\n"));
  EXPECT_TRUE(text.contains(R"x(
SConsumedTimeLabel=""%d day(s)" h "hour(s)" n "minute(s) ""
)x"));
  EXPECT_FALSE(text.contains('\r'));
}

}  // namespace
}  // namespace korva::front
