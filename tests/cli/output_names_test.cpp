/*
 * Checks DefaultOutputName against a table of paths. "_fixed" goes before the last dot of the
 * final path component, or at its end when it has no dot, and the folder, extension case and
 * non-ASCII letters are kept as they are.
 */
#include "cli/output_names.h"

#include <gtest/gtest.h>

namespace korva::cli {
namespace {

TEST(DefaultOutputName, InsertsFixedBeforeTheExtensionOfTheLastComponent) {
  const struct {
    const char* source;
    const char* expected;
  } cases[] = {
      {"run.fit", "run_fixed.fit"},
      {"a/b.FIT", "a/b_fixed.FIT"},
      {"/abs/path/ride.fit", "/abs/path/ride_fixed.fit"},
      {"ride", "ride_fixed"},
      // A dot in a folder name is not an extension.
      {"dir.old/run", "dir.old/run_fixed"},
      {"archive.tar.fit", "archive.tar_fixed.fit"},
      {"trailing.", "trailing_fixed."},
      {".fit", "_fixed.fit"},
      {"dir/", "dir/_fixed"},
      {"läufe/früh.fit", "läufe/früh_fixed.fit"},
  };
  // Each failure message is tagged with its source path, so a mismatch names its own case.
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultOutputName(c.source), c.expected) << c.source;
  }
}

}  // namespace
}  // namespace korva::cli
