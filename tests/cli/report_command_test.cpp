// End-to-end: `korva report` on fixture files.
#include <gtest/gtest.h>

#include "tests/cli/korva_process.h"
#include "tests/cli/ride_fixture.h"
#include "tests/support/test_files.h"

namespace korva::test {
namespace {

// Each test runs the built binary in its own work directory, with a separate folder for temporary
// files.
class KorvaReportTest : public ::testing::Test {
 protected:
  KorvaRun Run(const std::vector<std::string>& args) {
    return RunKorva(args, work.path(), temp.path());
  }
  TemporaryDirectory work;
  TemporaryDirectory temp;
};

// An intact ride's report goes to stdout with LF-only lines, including a newline at the end, and
// no repaired copy is written.
TEST_F(KorvaReportTest, PrintsTheReportOfAGoodFileWithoutWritingAnything) {
  WriteFile(work / "ride.fit", MakeRide(3));
  const KorvaRun run = Run({"report", "ride.fit"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("Message 0 (0) - File ID: type=4")) << run.out;
  EXPECT_NE(run.out.find("Message 3 (20) - "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  EXPECT_TRUE(run.out.ends_with("\n")) << "the last line is ended too";
  EXPECT_FALSE(std::filesystem::exists(work / "ride_fixed.fit"));
}

TEST_F(KorvaReportTest, ShowsWhatItCanOfADamagedFileAndSaysSo) {
  WriteFile(work / "cut.fit", MakeRide(40));
  // Cutting the file to 200 bytes breaks the ride. The report still shows what comes before the
  // cut, while the exit code and the stderr error say the file is damaged.
  std::filesystem::resize_file(work / "cut.fit", 200);
  const KorvaRun run = Run({"report", "cut.fit"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("Message 0 (0) - File ID"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("korva: cut.fit: "), std::string::npos) << run.err;
}

TEST_F(KorvaReportTest, NamesAFileThatCannotBeRead) {
  std::filesystem::create_directory(work / "folder.fit");
  const struct {
    const char* file;
    const char* reason;
  } cases[] = {{"gone.fit", "No such file or directory"}, {"folder.fit", "Is a directory"}};
  // A file that cannot be read gives exactly one stderr line with the system's own reason, for a
  // missing path or a directory, and nothing on stdout.
  for (const auto& c : cases) {
    const KorvaRun run = Run({"report", c.file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, std::string("korva: ") + c.file + ": " + c.reason + "\n");
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace korva::test
