// The fixed file's name, the valid extensions, the command line and the file
// dialogs' filters.
#include <gtest/gtest.h>

#include "frontend/framework/command_line.h"
#include "frontend/framework/file_filters.h"
#include "frontend/product/output_names.h"
#include "tests/frontend/front_fixture.h"

namespace korva::front::test {
namespace {

TEST(FixedFileName, PutsFixedBeforeTheExtensionOfTheLastNamePart) {
  const std::pair<QString, QString> cases[] = {
      {"/rides/run.fit", "/rides/run_fixed.fit"},
      {"/data.old/run", "/data.old/run_fixed"},
      {"run", "run_fixed"},
      {"a.b.FIT", "a.b_fixed.FIT"},
      {".fit", "_fixed.fit"},
      {"/x/run.", "/x/run_fixed."},
  };
  for (const auto& [source, expected] : cases) EXPECT_EQ(FixedFileName(source), expected);
}

TEST(HasValidExtension, ComparesTheWholeExtensionIgnoringCase) {
  const struct {
    QString File;
    QString Valid;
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
  for (const auto& c : cases) EXPECT_EQ(HasValidExtension(c.File, c.Valid), c.Expected) << c.File;
}

TEST(ParseCommandLine, TakesTheFirstNonSwitchAndSwitchesInAnyCaseWithEitherPrefix) {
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
    const TCommandLine line = ParseCommandLine(c.Parameters);
    EXPECT_EQ(line.HasParameters, !c.Parameters.isEmpty());
    EXPECT_EQ(line.Source, c.Source) << c.Parameters.join(' ').toStdString();
    EXPECT_EQ(line.OpenFixed, c.OpenFixed) << c.Parameters.join(' ').toStdString();
    EXPECT_EQ(line.ExitAfterRepair, c.Exit) << c.Parameters.join(' ').toStdString();
  }
}

TEST(FileFilters, TurnCatalogueFiltersIntoQtFiltersAndDefaultExtensions) {
  const QString standard = QStringLiteral("Garmin FIT files (*.fit)|*.fit|All files (*.*)|*.*");
  EXPECT_EQ(QtNameFilters(standard), QStringList({"Garmin FIT files (*.fit)", "All files (*.*)"}));
  EXPECT_EQ(DefaultExtensionForFilter(standard, 1), "fit");
  EXPECT_EQ(DefaultExtensionForFilter(standard, 2), "");
  EXPECT_EQ(DefaultExtensionForFilter(standard, 3), "");
  EXPECT_EQ(FilterIndexOf(standard, "All files (*.*)"), 2);
  EXPECT_EQ(FilterIndexOf(standard, "unknown"), 1);

  const QString translated = QStringLiteral("FIT-Dateien|*.fit;*.FIT|Alle|*");
  EXPECT_EQ(QtNameFilters(translated), QStringList({"FIT-Dateien (*.fit *.FIT)", "Alle (*)"}));
  EXPECT_EQ(DefaultExtensionForFilter(translated, 1), "fit");
  EXPECT_EQ(DefaultExtensionForFilter(translated, 2), "");
}

}  // namespace
}  // namespace korva::front::test
