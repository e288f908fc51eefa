// The fixed file's name, the valid extensions, the command line and the file
// dialogs' filters.
#include <QTest>
#include <optional>

#include "frontend/framework/command_line.h"
#include "frontend/framework/file_filters.h"
#include "frontend/product/free_space.h"
#include "frontend/product/output_names.h"

namespace korva::front::test {

class NamesTest : public QObject {
  Q_OBJECT

 private slots:
  // Room for the source and 1 % more, compared with >=.
  void freeSpaceBoundaries() {
    // available is empty when the drive gives no answer; enough is the expected result of
    // EnoughSpaceForOutput.
    struct Case {
      const char* name;
      std::optional<qint64> available;
      qint64 source;
      bool enough;
    };
    // The need is the source size plus one hundredth of it: 10000 needs 10100. For 99 bytes the
    // hundredth rounds down to 0, so 99 free bytes do; a drive with no answer counts as enough.
    const Case cases[] = {
        {"exactly the size and 1 %", 10100, 10000, true},
        {"one byte short", 10099, 10000, false},
        {"empty source on a full drive", 0, 0, true},
        {"a source below 100 bytes needs its own size", 99, 99, true},
        {"drive that does not answer", std::nullopt, 10000, true},
    };
    // A loop rather than a data function, so each case's name becomes its failure message.
    for (const Case& c : cases)
      QVERIFY2(EnoughSpaceForOutput(c.available, c.source) == c.enough, c.name);
  }

  void fixedFileNamePutsFixedBeforeTheExtensionOfTheLastNamePart_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    // Only the last path part's extension counts: a dot in a folder name is no extension, a name
    // that is only an extension gets _fixed in front of it, and a bare trailing dot stays after
    // _fixed.
    const std::pair<const char*, const char*> cases[] = {
        {"/rides/run.fit", "/rides/run_fixed.fit"},
        {"/data.old/run", "/data.old/run_fixed"},
        {"run", "run_fixed"},
        {"a.b.FIT", "a.b_fixed.FIT"},
        {".fit", "_fixed.fit"},
        {"/x/run.", "/x/run_fixed."},
    };
    for (const auto& [source, expected] : cases) {
      QTest::newRow(source) << QString::fromUtf8(source) << QString::fromUtf8(expected);
    }
  }

  void fixedFileNamePutsFixedBeforeTheExtensionOfTheLastNamePart() {
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QCOMPARE(FixedFileName(source), expected);
  }

  void hasValidExtensionComparesTheWholeExtensionIgnoringCase_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("valid");
    QTest::addColumn<bool>("expected");
    // Valid is a semicolon list whose entries are trimmed and compared without case against the
    // file name's whole extension, so .fitx misses .fit and empty entries match nothing.
    const struct {
      const char* File;
      const char* Valid;
      bool Expected;
    } cases[] = {
        {"/out/run.fit", ".fit", true},
        {"/out/run.FIT", ".fit", true},
        {"/out/run.Fit", ".fit", true},
        {"/out/run.fitx", ".fit", false},
        {"/out/run", ".fit", false},
        {"/dir.fit/run", ".fit", false},
        {"/out/run.fit2", " .fit ; .FIT2 ", true},
        {"/out/run.txt", ".fit;;", false},
    };
    for (const auto& c : cases) {
      QTest::newRow(c.File) << QString::fromUtf8(c.File) << QString::fromUtf8(c.Valid)
                            << c.Expected;
    }
  }

  void hasValidExtensionComparesTheWholeExtensionIgnoringCase() {
    QFETCH(QString, file);
    QFETCH(QString, valid);
    QFETCH(bool, expected);
    QCOMPARE(HasValidExtension(file, valid), expected);
  }

  void parseCommandLineTakesTheFirstNonSwitchAndSwitchesInAnyCaseWithEitherPrefix_data() {
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("openFixed");
    QTest::addColumn<bool>("exit");
    // -x and -OE are no switches the parser knows and neither becomes the source; a path starting
    // with / is still taken as the source although / also marks switches, and it need not exist.
    const struct {
      QStringList Parameters;
      QString Source;
      bool OpenFixed;
      bool Exit;
    } cases[] = {
        {{"ride.fit"}, "ride.fit", false, false},
        {{"-O", "ride.fit", "/e"}, "ride.fit", true, true},
        {{"/o"}, "", true, false},
        {{"-x", "a.fit", "b.fit"}, "a.fit", false, false},
        {{"/tmp/no-such-folder/ride.fit", "-E"}, "/tmp/no-such-folder/ride.fit", false, true},
        {{"-OE"}, "", false, false},
        {{}, "", false, false},
    };
    for (const auto& c : cases) {
      // An empty list gets a readable row name, as QTest needs one for each row.
      const QString name =
          c.Parameters.isEmpty() ? QStringLiteral("(no parameters)") : c.Parameters.join(u' ');
      QTest::newRow(qPrintable(name)) << c.Parameters << c.Source << c.OpenFixed << c.Exit;
    }
  }

  void parseCommandLineTakesTheFirstNonSwitchAndSwitchesInAnyCaseWithEitherPrefix() {
    QFETCH(QStringList, parameters);
    QFETCH(QString, source);
    QFETCH(bool, openFixed);
    QFETCH(bool, exit);
    const TCommandLine line = ParseCommandLine(parameters);
    // HasParameters only tells whether any argument was given, an unknown switch included.
    QCOMPARE(line.HasParameters, !parameters.isEmpty());
    QCOMPARE(line.Source, source);
    QCOMPARE(line.OpenFixed, openFixed);
    QCOMPARE(line.ExitAfterRepair, exit);
  }

  void fileFiltersTurnCatalogueFiltersIntoQtFiltersAndDefaultExtensions() {
    // Catalogue filters alternate description and pattern, all joined by |; Qt wants each
    // description with its patterns in parentheses.
    const QString standard = QStringLiteral("Garmin FIT files (*.fit)|*.fit|All files (*.*)|*.*");
    QCOMPARE(QtNameFilters(standard), QStringList({"Garmin FIT files (*.fit)", "All files (*.*)"}));
    // Filter indexes count from 1; a pattern of *.* or * gives no default extension, and neither
    // does an index past the last filter.
    QCOMPARE(DefaultExtensionForFilter(standard, 1), "fit");
    QCOMPARE(DefaultExtensionForFilter(standard, 2), "");
    QCOMPARE(DefaultExtensionForFilter(standard, 3), "");
    QCOMPARE(FilterIndexOf(standard, "All files (*.*)"), 2);
    // An unknown description falls back to the first filter.
    QCOMPARE(FilterIndexOf(standard, "unknown"), 1);

    const QString translated = QStringLiteral("FIT-Dateien|*.fit;*.FIT|Alle|*");
    // A description without patterns gets them appended, the ; between them turned into a blank;
    // the default extension comes from the first pattern.
    QCOMPARE(QtNameFilters(translated), QStringList({"FIT-Dateien (*.fit *.FIT)", "Alle (*)"}));
    QCOMPARE(DefaultExtensionForFilter(translated, 1), "fit");
    QCOMPARE(DefaultExtensionForFilter(translated, 2), "");
  }
};

}  // namespace korva::front::test

QTEST_GUILESS_MAIN(korva::front::test::NamesTest)
#include "names_test.moc"
