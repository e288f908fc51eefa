/*
 * Tests the report-file helpers against real files in a fresh TemporaryDirectory. ToLfLineEnds
 * must turn CR, CRLF and LF endings into LF. StreamReport must give that same converted text
 * whatever block size it reads with. OpenReport must refuse links, FIFOs, directories, hard-linked
 * files and missing paths, each with a problem text. DeleteReport must remove a file and accept
 * being called again.
 */
#include "cli/report_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/test_files.h"

namespace korva::cli {
namespace {

namespace fs = std::filesystem;

// In "\r\r\n" the lone CR and the CRLF pair become one LF each, giving two; text without an ending
// gets none added.
TEST(ToLfLineEnds, TurnsEveryLineEndIntoLf) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"a\r\nb\r\n", "a\nb\n"}, {"a\nb", "a\nb"}, {"a\rb\r", "a\nb\n"},
      {"\r\r\n", "\n\n"},       {"", ""},         {"no end", "no end"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToLfLineEnds(c.text), c.expected);
}

TEST(StreamReport, GivesTheSameTextWhereverTheBlocksEnd) {
  test::TemporaryDirectory dir;
  const std::string text = "Message 0\r\nMessage 1\r\n\r\nlone\rend\r";
  test::WriteFile(dir / "KORVA0.LOG", std::vector<uint8_t>(text.begin(), text.end()));
  // Every block size puts a boundary somewhere else, between CR and LF too.
  for (size_t blockSize = 1; blockSize <= text.size() + 1; ++blockSize) {
    // Opened anew on each pass, so every block size reads from the file's start.
    OpenedReport report = OpenReport((dir / "KORVA0.LOG").string());
    ASSERT_TRUE(report.fd) << report.problem;
    std::string streamed;
    size_t blocks = 0;
    EXPECT_TRUE(StreamReport(
        report.fd.get(),
        [&](std::string_view block) {
          // Collapsing CRLF only shortens text, so no handed-on block may exceed the block size.
          EXPECT_LE(block.size(), blockSize);
          streamed += block;
          ++blocks;
        },
        blockSize));
    // The final lone CR becomes LF too, so a CR held back at a block's end must still come out
    // once the file ends.
    EXPECT_EQ(streamed, "Message 0\nMessage 1\n\nlone\nend\n") << "block size " << blockSize;
    // Ceiling division: the text is 33 bytes, so block size 4 needs at least (33 + 3) / 4 = 9
    // blocks.
    EXPECT_GE(blocks, (text.size() + blockSize - 1) / blockSize) << "read in blocks, not whole";
  }
}

TEST(OpenReport, OpensOnlyAPlainFileOfThisUser) {
  test::TemporaryDirectory dir;
  const auto path = [&](const char* name) { return (dir / name).string(); };
  test::WriteFile(path("KORVA0.LOG"), {'A', '\r', '\n'});
  test::WriteFile(path("secret"), {'S'});
  fs::create_symlink(path("secret"), path("KORVA1.LOG"));
  // Opening a FIFO for reading can block until a writer appears; the case below expects OpenReport
  // to reject it without that wait.
  ASSERT_EQ(mkfifo(path("KORVA2.LOG").c_str(), 0600), 0);
  fs::create_directory(path("KORVA3.LOG"));
  test::WriteFile(path("KORVA4.LOG"), {'B'});
  // The hard link gives KORVA4.LOG a second name, which the case below expects to be refused as
  // "other names".
  fs::create_hard_link(path("KORVA4.LOG"), path("other"));

  const struct {
    const char* name;
    const char* problem;  // empty when the report is to be opened
  } cases[] = {
      {"KORVA0.LOG", ""},
      {"KORVA1.LOG", "symbolic link"},
      {"KORVA2.LOG", "not a regular file"},  // and opening it did not wait for a writer
      {"KORVA3.LOG", "not a regular file"},
      {"KORVA4.LOG", "other names"},
      {"KORVA5.LOG", "No such file"},
  };
  for (const auto& c : cases) {
    const OpenedReport report = OpenReport(path(c.name));
    // A descriptor must exist exactly when the expected problem is empty.
    EXPECT_EQ(static_cast<bool>(report.fd), *c.problem == '\0') << c.name;
    EXPECT_NE(report.problem.find(c.problem), std::string::npos)
        << c.name << ": " << report.problem;
  }
}

TEST(DeleteReport, RemovesTheFileAndToleratesItsAbsence) {
  test::TemporaryDirectory dir;
  const std::string path = (dir / "KORVA0.LOG").string();
  test::WriteFile(path, {'A'});
  DeleteReport(path);
  EXPECT_FALSE(fs::exists(path));
  // A second call on a path already gone must not fail the test.
  DeleteReport(path);  // already gone: no harm
}

}  // namespace
}  // namespace korva::cli
