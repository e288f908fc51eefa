#include "cli/report_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/test_files.h"

namespace korva::cli {
namespace {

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

TEST(ReadReport, ReadsWithLfAndDeleteRemovesTheFile) {
  test::TemporaryDirectory dir;
  const std::string path = (dir / "KORVA0.LOG").string();
  test::WriteFile(path, {'A', '\r', '\n', 'B', '\r', '\n'});
  EXPECT_EQ(ReadReport(path), "A\nB\n");
  DeleteReport(path);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(ReadReport(path), std::nullopt);
  DeleteReport(path);  // already gone: no harm
}

}  // namespace
}  // namespace korva::cli
