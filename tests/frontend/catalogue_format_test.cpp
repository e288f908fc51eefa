/*
 * Table-driven checks of FormatCatalogueText and StripAccessKeys. Each formats row holds a format
 * string, its arguments, the expected text and a locale language. The formats slot makes that
 * language the default locale for the row and restores the previous default afterwards. The rows
 * fix the behaviour of %u, %d, %s, %.0n and %%, how missing, extra and mismatched arguments turn
 * into empty text, and which sequences stay literal. The access-key rows fix how single and
 * doubled ampersands are handled.
 */
#include "frontend/framework/catalogue_format.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTest>
#include <limits>

namespace korva::front {
namespace {

// The language is passed as an int because the column is declared int; formats casts it back to
// QLocale::Language.
void AddFormatRow(const char* name, const QString& format, const QVariantList& args,
                  const QString& expected, QLocale::Language language = QLocale::English) {
  QTest::newRow(name) << format << args << expected << int(language);
}

}  // namespace

class CatalogueFormatTest : public QObject {
  Q_OBJECT

 private slots:
  void formats_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("language");
    AddFormatRow("UnsignedAndPercent", "%u%% completed", {42u}, "42% completed");
    AddFormatRow("UnsignedFromNonNegativeInt", "%u%% completed", {100}, "100% completed");
    // A negative value for %u gives empty text, not a wrapped unsigned number.
    AddFormatRow("UnsignedRejectsNegative", "%u%% completed", {-1}, "% completed");
    AddFormatRow("Decimal", "%d file(s) found", {-3}, "-3 file(s) found");
    AddFormatRow("DecimalExtremes", "%d %d",
                 {std::numeric_limits<qlonglong>::min(), std::numeric_limits<qulonglong>::max()},
                 "-9223372036854775808 18446744073709551615");
    AddFormatRow("ByteSizedNumbers", "%u %d",
                 {QVariant::fromValue<quint8>(200), QVariant::fromValue<qint8>(-5)}, "200 -5");
    AddFormatRow("TextsInOrder", "Warning 3: Free spaces on drive '%s' may not be enough for '%s'!",
                 {QStringLiteral("C:"), QStringLiteral("x.fit")},
                 "Warning 3: Free spaces on drive 'C:' may not be enough for 'x.fit'!");
    AddFormatRow("InsertedTextNotExpandedAgain", "%s %d", {QStringLiteral("%d%%"), 5}, "%d%% 5");
    // With no arguments, every placeholder becomes empty text while the literal parts are kept.
    AddFormatRow("MissingArguments", "'%s' has %d of %.0n", {}, "'' has  of ");
    AddFormatRow("TooManyArguments", "%d", {1, 2}, "1");
    AddFormatRow("NumberForText", "[%s]", {5}, "[]");
    AddFormatRow("TextForNumber", "[%d][%u][%.0n]", {"1", "2", "3"}, "[][][]");
    AddFormatRow("DoubleForDecimal", "[%d]", {1.5}, "[]");
    // The mismatched %d still uses up the first argument, so %s takes the second: "x" is dropped
    // and " y" remains.
    AddFormatRow("WrongKindStillUsesItsPosition", "%d %s", {"x", "y"}, " y");
    AddFormatRow("InvalidVariant", "[%s][%d]", {QVariant(), QVariant()}, "[][]");
    AddFormatRow("GroupedEnglish", "%.0n bytes", {qlonglong(1234567)}, "1,234,567 bytes");
    AddFormatRow("GroupedGerman", "%.0n Bytes", {qlonglong(1234567)}, "1.234.567 Bytes",
                 QLocale::German);
    // Numbers are grouped with commas even when the default locale is C.
    AddFormatRow("GroupedCLocaleStillGroups", "%.0n", {1234567}, "1,234,567", QLocale::C);
    AddFormatRow("GroupedSmall", "%.0n", {999u}, "999");
    AddFormatRow("GroupedNegative", "%.0n", {-1234}, "-1,234");
    AddFormatRow("GroupedUnsigned64", "%.0n", {std::numeric_limits<qulonglong>::max()},
                 "18,446,744,073,709,551,615");
    AddFormatRow("GroupedDoubleRounded", "%.0n", {1234.6}, "1,235");
    AddFormatRow("DownloadProgressLine",
                 "Download file from %s ...<BR><BR><B>%.0n bytes downloaded</B>",
                 {QStringLiteral("https://example.org/setup.exe"), qlonglong(10485760)},
                 "Download file from https://example.org/setup.exe ...<BR><BR><B>10,485,760 "
                 "bytes downloaded</B>");
    AddFormatRow("DoublePercentBeforeLetter", "%%d", {7}, "%d");
    // Sequences with a width, or a precision other than %.0n, stay as written and take no
    // argument, so %s receives "a", the first argument.
    AddFormatRow("UnknownSequenceKeptWithoutUsingArgument", "%x %5d %.2n %s", {"a"},
                 "%x %5d %.2n a");
    AddFormatRow("TrailingPercent", "100%", {}, "100%");
    AddFormatRow("NoPlaceholders", "Plain text", {1}, "Plain text");
  }

  // Grouping follows the program's default locale, so each row sets its own and puts the
  // previous one back.
  void formats() {
    QFETCH(QString, format);
    QFETCH(QVariantList, args);
    QFETCH(QString, expected);
    QFETCH(int, language);
    // A default-constructed QLocale copies the current default, which is saved before it is
    // replaced.
    const QLocale saved;
    QLocale::setDefault(QLocale(static_cast<QLocale::Language>(language)));
    // The guard restores the locale even when a failing QCOMPARE returns early.
    const auto restore = qScopeGuard([&saved] { QLocale::setDefault(saved); });
    QCOMPARE(FormatCatalogueText(format, args), expected);
  }

  void stripAccessKeysDropsMarkersAndUnescapesAmpersands_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("plain");
    // A doubled ampersand becomes one literal & and a single one is dropped as a marker. For
    // example, "&&&x" reads as "&&" then "&x", which gives "&x".
    const struct {
      const char* caption;
      const char* plain;
    } cases[] = {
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
    for (const auto& c : cases) {
      // The empty caption gets a readable row name instead of an empty one.
      QTest::newRow(*c.caption ? c.caption : "(empty)")
          << QString::fromUtf8(c.caption) << QString::fromUtf8(c.plain);
    }
  }

  void stripAccessKeysDropsMarkersAndUnescapesAmpersands() {
    QFETCH(QString, caption);
    QFETCH(QString, plain);
    QCOMPARE(StripAccessKeys(caption), plain);
  }
};

}  // namespace korva::front

QTEST_GUILESS_MAIN(korva::front::CatalogueFormatTest)
#include "catalogue_format_test.moc"
