#include "frontend/framework/ini_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <optional>
#include <ostream>

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace korva::front {
namespace {

const QString kDefault = QStringLiteral("<default>");

enum class Encoding { Utf8, Utf8Bom, Utf16LeBom };

QByteArray Encode(const QString& text, Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8:
      return text.toUtf8();
    case Encoding::Utf8Bom:
      return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf16LeBom:
      return QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom).encode(text);
  }
  return {};
}

class IniFileTest : public ::testing::Test {
 protected:
  QString Write(const QByteArray& bytes) {
    const QString path = dir_.filePath(QStringLiteral("lang.ini"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
  }
  QTemporaryDir dir_;
};

struct ReadCase {
  const char* name;
  QString file;
  QString section;
  QString key;
  std::optional<QString> expected;  // nullopt: the reader's default
};

class IniReadStringTest : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniReadStringTest, ReturnsProfileValue) {
  const ReadCase& c = GetParam();
  const TIniFile ini(Write(c.file.toUtf8()));
  EXPECT_EQ(ini.ReadString(c.section, c.key, kDefault), c.expected.value_or(kDefault));
}

const QString kLong3000 = QString(3000, u'x');
const QString kExact2047 = QString(2047, u'y');

INSTANTIATE_TEST_SUITE_P(
    Rules, IniReadStringTest,
    ::testing::Values(
        ReadCase{"Plain", "[MainForm]\nSRepairTabCaption=Reparieren\n", "MainForm",
                 "SRepairTabCaption", "Reparieren"},
        ReadCase{"NamesIgnoreCase", "[mainform]\nsrepairtabcaption=Reparieren\n", "MainForm",
                 "SRepairTabCaption", "Reparieren"},
        ReadCase{"NonAsciiNamesIgnoreCase", QStringLiteral("[Über]\nÄNDERN=1\n"),
                 QStringLiteral("über"), QStringLiteral("ändern"), "1"},
        ReadCase{"BlanksAroundNamesAndValue", "[ S ]\n \t K \t= \t a b \t\n", "S", "K", "a b"},
        ReadCase{"DoubleQuotesKeepBlanks", "[S]\nK=\"  Time consumed:  \"\n", "S", "K",
                 "  Time consumed:  "},
        ReadCase{"OnlyOnePairRemoved", "[S]\nK=\"\"x\" y \"z\"\"\n", "S", "K", "\"x\" y \"z\""},
        ReadCase{"SingleQuotesRemoved", "[S]\nK='%s'\n", "S", "K", "%s"},
        ReadCase{"QuotesInsideBlanksRemoved", "[S]\nK=  \"v\"  \n", "S", "K", "v"},
        ReadCase{"MismatchedQuotesKept", "[S]\nK=\"x'\n", "S", "K", "\"x'"},
        ReadCase{"LoneQuoteKept", "[S]\nK=\"\n", "S", "K", "\""},
        ReadCase{"QuoteOnlyAtStartKept", "[S]\nK=\"a\" b\n", "S", "K", "\"a\" b"},
        ReadCase{"EmptyValueIsNotMissing", "[S]\nK=\n", "S", "K", ""},
        ReadCase{"EmptyQuotedValue", "[S]\nK=\"\"\n", "S", "K", ""},
        ReadCase{"BlankValue", "[S]\nK=   \n", "S", "K", ""},
        ReadCase{"MissingKey", "[S]\nOther=v\n", "S", "K", std::nullopt},
        ReadCase{"MissingSection", "[S]\nK=v\n", "T", "K", std::nullopt},
        ReadCase{"KeyOfAnotherSection", "[S]\nA=1\n[T]\nK=v\n", "S", "K", std::nullopt},
        ReadCase{"KeyBeforeAnySection", "K=v\n[S]\n", "S", "K", std::nullopt},
        ReadCase{"FirstDuplicateWins", "[S]\nK=first\nk=second\n", "S", "K", "first"},
        ReadCase{"RepeatedSectionContinues", "[S]\nA=1\n[T]\n[s]\nK=v\n", "S", "K", "v"},
        ReadCase{"LineWithoutEqualsIgnored", "[S]\nK\nK=v\n", "S", "K", "v"},
        ReadCase{"OnlyLineWithoutEquals", "[S]\nK\n", "S", "K", std::nullopt},
        ReadCase{"CommentIgnored", "[S]\n;K=comment\n  ; K=indented\nK=v\n", "S", "K", "v"},
        ReadCase{"CommentedSectionIgnored", ";[S]\n;K=v\n", "S", "K", std::nullopt},
        ReadCase{"EqualsInsideValue", "[S]\nK=a=b\n", "S", "K", "a=b"},
        ReadCase{"CrLfLineEnds", "[S]\r\nK=v\r\nL=w\r\n", "S", "K", "v"},
        ReadCase{"CrOnlyLineEnds", "[S]\rK=v\rL=w", "S", "L", "w"},
        ReadCase{"NoFinalLineEnd", "[S]\nK=v", "S", "K", "v"},
        ReadCase{"UnclosedSectionHeader", "[S\nK=v\n", "S", "K", "v"},
        ReadCase{"EmptyKeyIgnored", "[S]\n=v\n", "S", "", std::nullopt},
        ReadCase{"LongValueCut", "[S]\nK=" + kLong3000 + "\n", "S", "K", kLong3000.first(2047)},
        ReadCase{"ValueAtCapKept", "[S]\nK=" + kExact2047 + "\n", "S", "K", kExact2047},
        ReadCase{"QuotesRemovedBeforeCut", "[S]\nK=\"" + kExact2047 + "\"\n", "S", "K",
                 kExact2047}),
    [](const ::testing::TestParamInfo<ReadCase>& param) { return param.param.name; });

struct EncodingCase {
  const char* name;
  Encoding encoding;
};

class IniEncodingTest : public IniFileTest, public ::testing::WithParamInterface<EncodingCase> {};

// The first section header sits right after the byte-order mark, where a mark read as text would
// hide it.
TEST_P(IniEncodingTest, ReadsNonAsciiTextAndFirstSection) {
  const QString text = QStringLiteral("[Größe]\r\nK=Größe € 漢字 😀\r\n");
  const TIniFile ini(Write(Encode(text, GetParam().encoding)));
  EXPECT_EQ(ini.ReadString(QStringLiteral("größe"), QStringLiteral("k"), kDefault),
            QStringLiteral("Größe € 漢字 😀"));
}

INSTANTIATE_TEST_SUITE_P(Encodings, IniEncodingTest,
                         ::testing::Values(EncodingCase{"Utf8", Encoding::Utf8},
                                           EncodingCase{"Utf8Bom", Encoding::Utf8Bom},
                                           EncodingCase{"Utf16LeBom", Encoding::Utf16LeBom}),
                         [](const ::testing::TestParamInfo<EncodingCase>& param) {
                           return param.param.name;
                         });

TEST_F(IniFileTest, Utf16WithOddTrailingByteReadsWhatIsWhole) {
  const TIniFile ini(Write(Encode(QStringLiteral("[S]\nK=v\n"), Encoding::Utf16LeBom) + "\x41"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), kDefault),
            QStringLiteral("v"));
}

TEST_F(IniFileTest, Utf16WithoutMarkIsNotReadAsUtf16) {
  const QByteArray bytes = QStringEncoder(QStringEncoder::Utf16LE).encode(u"[S]\nK=v\n");
  const TIniFile ini(Write(bytes));
  EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), kDefault), kDefault);
}

TEST_F(IniFileTest, MissingFileGivesDefaultsAndNoPairs) {
  const TIniFile ini(dir_.filePath(QStringLiteral("absent.ini")));
  EXPECT_FALSE(ini.exists());
  EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), kDefault), kDefault);
  EXPECT_TRUE(ini.ReadSectionPairs(QStringLiteral("S")).isEmpty());
}

TEST_F(IniFileTest, EmptyFileExists) {
  const TIniFile ini(Write({}));
  EXPECT_TRUE(ini.exists());
  EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), kDefault), kDefault);
}

TEST_F(IniFileTest, SectionPairsInFileOrderWithProfileValues) {
  const TIniFile ini(
      Write("[Other]\nX=1\n"
            "[standardresstrings]\n"
            "MSG_BTN_YES = &Ja \n"
            "; MSG_BTN_NO=comment\n"
            "Broken line\n"
            "MSG_CAP_ERROR=\"  Fehler  \"\n"
            "msg_btn_yes=second\n"
            "MSG_BTN_OK=\n"
            "[Other]\nY=2\n"));
  const QStringList expected = {QStringLiteral("MSG_BTN_YES=&Ja"),
                                QStringLiteral("MSG_CAP_ERROR=  Fehler  "),
                                QStringLiteral("MSG_BTN_OK=")};
  EXPECT_EQ(ini.ReadSectionPairs(QStringLiteral("StandardResStrings")), expected);
  EXPECT_EQ(ini.ReadSectionPairs(QStringLiteral("Other")),
            QStringList({QStringLiteral("X=1"), QStringLiteral("Y=2")}));
  EXPECT_TRUE(ini.ReadSectionPairs(QStringLiteral("Missing")).isEmpty());
}

}  // namespace
}  // namespace korva::front
