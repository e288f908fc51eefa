/*
 * Checks RefusalBeforeRepair, the test run before a repair starts, against real files in a fresh
 * temporary folder for each test. The cases cover the source reached by other names, existing
 * outputs with and without force, directories, FIFOs, devices and links as destinations, and names
 * that are not UTF-8. Each expectation looks for the destination as the caller spelled it plus a
 * short reason inside the refusal text.
 */
#include "cli/file_checks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/test_files.h"

namespace korva::cli {
namespace {

namespace fs = std::filesystem;

class RefusalBeforeRepairTest : public ::testing::Test {
 protected:
  // The source only has to exist here; its three bytes play no part in any expectation.
  void SetUp() override { test::WriteFile(source, {1, 2, 3}); }
  std::string Path(const char* name) const { return (dir / name).string(); }

  test::TemporaryDirectory dir;
  // Initialised after dir because members are built in declaration order, so Path already sees the
  // temporary folder.
  std::string source = Path("run.fit");
};

TEST_F(RefusalBeforeRepairTest, AllowsANewDestination) {
  EXPECT_EQ(RefusalBeforeRepair(source, Path("run_fixed.fit"), false), std::nullopt);
  // A missing source is the engine's to report, with its own reason.
  EXPECT_EQ(RefusalBeforeRepair(Path("gone.fit"), Path("gone_fixed.fit"), false), std::nullopt);
}

TEST_F(RefusalBeforeRepairTest, RefusesTheSourceItselfEvenWithForce) {
  fs::create_hard_link(source, Path("hard.fit"));
  fs::create_symlink(source, Path("soft.fit"));
  // All four destinations reach the source's own file: its name, a hard link, a symbolic link and
  // a path with a "." component. A refusal is expected for each, so comparing the name strings
  // alone would not pass.
  for (const std::string& destination :
       {source, Path("hard.fit"), Path("soft.fit"), (dir.path() / "." / "run.fit").string()}) {
    // force is true: even --force must not let the output replace its own input.
    const auto refusal = RefusalBeforeRepair(source, destination, true);
    ASSERT_TRUE(refusal) << destination;
    EXPECT_NE(refusal->find("is the input file itself"), std::string::npos);
    // The refusal quotes the destination as given, not a resolved path.
    EXPECT_NE(refusal->find(destination), std::string::npos);
  }
}

TEST_F(RefusalBeforeRepairTest, RefusesAnExistingOutputUnlessForced) {
  const std::string output = Path("run_fixed.fit");
  test::WriteFile(output, {9});
  const auto refusal = RefusalBeforeRepair(source, output, false);
  ASSERT_TRUE(refusal);
  EXPECT_NE(refusal->find("'" + output + "' already exists"), std::string::npos);
  // With force the same existing output is accepted, to be replaced.
  EXPECT_EQ(RefusalBeforeRepair(source, output, true), std::nullopt);

  // A dangling link is an existing name too: replacing it needs --force.
  fs::create_symlink(Path("nowhere"), Path("dangling.fit"));
  EXPECT_TRUE(RefusalBeforeRepair(source, Path("dangling.fit"), false));
}

TEST_F(RefusalBeforeRepairTest, RefusesWhatIsNotARegularFileEvenWithForce) {
  fs::create_directory(Path("dir.fit"));
  ASSERT_EQ(mkfifo(Path("fifo.fit").c_str(), 0600), 0);
  test::WriteFile(Path("real.fit"), {7});
  fs::create_symlink(Path("real.fit"), Path("link.fit"));
  // Each case pairs a destination with the reason its refusal must state right after the quoted
  // name.
  const struct {
    std::string destination;
    const char* reason;
  } cases[] = {
      {Path("dir.fit"), "is a directory"},
      {Path("fifo.fit"), "is a FIFO"},
      {"/dev/null", "is a device"},
      // A rename would replace the link, not write where it points.
      {Path("link.fit"), "is a symbolic link"},
      {"/dev/stdout", "is a symbolic link"},
  };
  for (const auto& c : cases) {
    // force is true throughout, so none of these refusals is the "already exists" kind.
    const auto refusal = RefusalBeforeRepair(source, c.destination, true);
    ASSERT_TRUE(refusal) << c.destination;
    EXPECT_NE(refusal->find("'" + c.destination + "' " + c.reason), std::string::npos) << *refusal;
  }
}

TEST_F(RefusalBeforeRepairTest, RefusesNamesThatAreNotUtf8) {
  // A lone 0xFF byte never occurs in UTF-8, so the name is refused whether it is the source or the
  // destination.
  EXPECT_TRUE(RefusalBeforeRepair(Path("bad\xff.fit"), Path("x.fit"), false));
  EXPECT_TRUE(RefusalBeforeRepair(source, Path("bad\xff.fit"), false));
  // Multibyte letters are accepted in both the folder and the file part.
  EXPECT_TRUE(IsUtf8Name("läufe/früh.fit"));
}

}  // namespace
}  // namespace korva::cli
