#include "frontend/framework/catalogue_format.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <limits>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace korva::front {
namespace {

struct FormatCase {
  const char* name;
  QString format;
  QVariantList args;
  QString expected;
  QLocale::Language language = QLocale::English;
};

class FormatCatalogueTextTest : public ::testing::TestWithParam<FormatCase> {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(GetParam().language)); }
  void TearDown() override { QLocale::setDefault(saved_); }
  QLocale saved_;
};

TEST_P(FormatCatalogueTextTest, Formats) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatCatalogueText(c.format, c.args), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Placeholders, FormatCatalogueTextTest,
    ::testing::Values(
        FormatCase{"UnsignedAndPercent", "%u%% completed", {42u}, "42% completed"},
        FormatCase{"UnsignedFromNonNegativeInt", "%u%% completed", {100}, "100% completed"},
        FormatCase{"UnsignedRejectsNegative", "%u%% completed", {-1}, "% completed"},
        FormatCase{"Decimal", "%d file(s) found", {-3}, "-3 file(s) found"},
        FormatCase{"DecimalExtremes",
                   "%d %d",
                   {std::numeric_limits<qlonglong>::min(), std::numeric_limits<qulonglong>::max()},
                   "-9223372036854775808 18446744073709551615"},
        FormatCase{"ByteSizedNumbers",
                   "%u %d",
                   {QVariant::fromValue<quint8>(200), QVariant::fromValue<qint8>(-5)},
                   "200 -5"},
        FormatCase{"TextsInOrder",
                   "Warning 3: Free spaces on drive '%s' may not be enough for '%s'!",
                   {QStringLiteral("C:"), QStringLiteral("x.fit")},
                   "Warning 3: Free spaces on drive 'C:' may not be enough for 'x.fit'!"},
        FormatCase{"InsertedTextNotExpandedAgain", "%s %d", {QStringLiteral("%d%%"), 5}, "%d%% 5"},
        FormatCase{"MissingArguments", "'%s' has %d of %.0n", {}, "'' has  of "},
        FormatCase{"TooManyArguments", "%d", {1, 2}, "1"},
        FormatCase{"NumberForText", "[%s]", {5}, "[]"},
        FormatCase{"TextForNumber", "[%d][%u][%.0n]", {"1", "2", "3"}, "[][][]"},
        FormatCase{"DoubleForDecimal", "[%d]", {1.5}, "[]"},
        FormatCase{"WrongKindStillUsesItsPosition", "%d %s", {"x", "y"}, " y"},
        FormatCase{"InvalidVariant", "[%s][%d]", {QVariant(), QVariant()}, "[][]"},
        FormatCase{"GroupedEnglish", "%.0n bytes", {qlonglong(1234567)}, "1,234,567 bytes"},
        FormatCase{"GroupedGerman",
                   "%.0n Bytes",
                   {qlonglong(1234567)},
                   "1.234.567 Bytes",
                   QLocale::German},
        FormatCase{"GroupedCLocaleStillGroups", "%.0n", {1234567}, "1,234,567", QLocale::C},
        FormatCase{"GroupedSmall", "%.0n", {999u}, "999"},
        FormatCase{"GroupedNegative", "%.0n", {-1234}, "-1,234"},
        FormatCase{"GroupedUnsigned64",
                   "%.0n",
                   {std::numeric_limits<qulonglong>::max()},
                   "18,446,744,073,709,551,615"},
        FormatCase{"GroupedDoubleRounded", "%.0n", {1234.6}, "1,235"},
        FormatCase{"DownloadProgressLine",
                   "Download file from %s ...<BR><BR><B>%.0n bytes downloaded</B>",
                   {QStringLiteral("https://example.org/setup.exe"), qlonglong(10485760)},
                   "Download file from https://example.org/setup.exe ...<BR><BR><B>10,485,760 "
                   "bytes downloaded</B>"},
        FormatCase{"DoublePercentBeforeLetter", "%%d", {7}, "%d"},
        FormatCase{
            "UnknownSequenceKeptWithoutUsingArgument", "%x %5d %.2n %s", {"a"}, "%x %5d %.2n a"},
        FormatCase{"TrailingPercent", "100%", {}, "100%"},
        FormatCase{"NoPlaceholders", "Plain text", {1}, "Plain text"}),
    [](const ::testing::TestParamInfo<FormatCase>& param) { return param.param.name; });

struct StripCase {
  const char* caption;
  const char* plain;
};

TEST(StripAccessKeysTest, DropsMarkersAndUnescapesAmpersands) {
  const StripCase cases[] = {
      {"&Repair", "Repair"},
      {"Save &Log", "Save Log"},
      {"A&&B", "A&B"},
      {"&&&x", "&x"},
      {"x&", "x"},
      {"&&", "&"},
      {"", ""},
      {"Plain", "Plain"},
      {"&&&&", "&&"},
      {"Op&en", "Open"},
  };
  for (const StripCase& c : cases) {
    EXPECT_EQ(StripAccessKeys(QString::fromUtf8(c.caption)), QString::fromUtf8(c.plain))
        << c.caption;
  }
}

}  // namespace
}  // namespace korva::front
