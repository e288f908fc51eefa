#include "cli/repair_plan.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/test_files.h"

namespace korva::cli {
namespace {

namespace fs = std::filesystem;

TEST(PlanRepairs, RefusesARunThatWouldWriteOverOneOfItsInputs) {
  test::TemporaryDirectory dir;
  const auto path = [&](const std::string& name) { return (dir / name).string(); };
  test::WriteFile(path("a.fit"), {1});
  test::WriteFile(path("a_fixed.fit"), {2});
  fs::create_directory(path("sub"));
  fs::create_hard_link(path("a.fit"), path("hard.fit"));
  fs::create_symlink(dir.path(), path("linkdir"));

  const struct {
    std::vector<std::string> files;
    std::optional<std::string> output;
    const char* error;  // part of the refusal; empty when the run may start
  } cases[] = {
      {{path("a.fit"), path("b.fit")}, {}, ""},
      {{path("a.fit")}, path("x.fit"), ""},
      // The second input is the first one's output, existing or not.
      {{path("a.fit"), path("a_fixed.fit")}, {}, "is the input file '"},
      {{path("b.fit"), path("b_fixed.fit")}, {}, "is the input file '"},
      {{path("a_fixed.fit"), path("a.fit")}, {}, "is the input file '"},
      // The same file under another name: by path, by link, by inode.
      {{path("a.fit")}, path("sub/../a.fit"), "is that input file itself"},
      {{path("a.fit")}, path("linkdir/a.fit"), "is that input file itself"},
      {{path("a.fit")}, path("hard.fit"), "is that input file itself"},
      {{path("new.fit")}, path("sub/../new.fit"), "is that input file itself"},
      // Two inputs, one output.
      {{path("a.fit"), path("sub/../a.fit")}, {}, "would both be repaired to"},
  };
  for (const auto& c : cases) {
    Options options;
    options.command = Command::kRepair;
    options.files = c.files;
    options.output = c.output;
    const RepairPlan plan = PlanRepairs(options);
    EXPECT_NE(plan.error.find(c.error), std::string::npos)
        << ::testing::PrintToString(c.files) << ": " << plan.error;
    EXPECT_EQ(plan.error.empty(), *c.error == '\0') << ::testing::PrintToString(c.files);
    if (plan.error.empty()) {
      EXPECT_EQ(plan.repairs.size(), c.files.size());
    }
  }
}

}  // namespace
}  // namespace korva::cli
