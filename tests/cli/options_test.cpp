/*
 * Table-driven tests of ParseCommandLine: accepted command lines with the Options they must give,
 * the recovery mode each repair line selects, and rejected lines with a phrase their error must
 * contain. The accepted syntax is GNU style: options anywhere, short clusters, values attached or
 * separate, unambiguous long prefixes and "--". SCOPED_TRACE names the arguments of any failing
 * case.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korva::cli {
namespace {

// One accepted command line and the Options it must produce.
struct GoodCase {
  std::vector<std::string> args;
  Command command;
  std::vector<std::string> files;
  std::optional<std::string> output;
  std::optional<std::string> lang;
  // The rows write these as false/true or 0/1 alike.
  bool quiet, json, force, noReport;
};

// Each row gives args, command, files, output and lang, then quiet, json, force and noReport in
// that order; "-" stays a file operand, not an option.
const GoodCase kGoodCases[] = {
    {{"repair", "a.fit"}, Command::kRepair, {"a.fit"}, {}, {}, false, false, false, false},
    {{"repair", "a.fit", "b.fit"}, Command::kRepair, {"a.fit", "b.fit"}, {}, {}, 0, 0, 0, 0},
    {{"repair", "-o", "x.fit", "a.fit"}, Command::kRepair, {"a.fit"}, "x.fit", {}, 0, 0, 0, 0},
    {{"repair", "-ox.fit", "a.fit"}, Command::kRepair, {"a.fit"}, "x.fit", {}, 0, 0, 0, 0},
    {{"repair", "--output=x.fit", "a.fit"}, Command::kRepair, {"a.fit"}, "x.fit", {}, 0, 0, 0, 0},
    {{"repair", "a.fit", "--output", "x.fit"},
     Command::kRepair,
     {"a.fit"},
     "x.fit",
     {},
     0,
     0,
     0,
     0},
    // Options before the subcommand and after the operands alike.
    {{"-q", "repair", "a.fit", "-f"}, Command::kRepair, {"a.fit"}, {}, {}, true, 0, true, 0},
    // A cluster whose last option takes the value from the next argument.
    {{"repair", "-qfo", "x.fit", "a.fit"}, Command::kRepair, {"a.fit"}, "x.fit", {}, 1, 0, 1, 0},
    {{"repair", "--json", "--no-report", "a.fit"}, Command::kRepair, {"a.fit"}, {}, {}, 0, 1, 0, 1},
    {{"repair", "--lang", "de", "a.fit"}, Command::kRepair, {"a.fit"}, {}, "de", 0, 0, 0, 0},
    {{"repair", "--lang=0x0407", "a.fit"}, Command::kRepair, {"a.fit"}, {}, "0x0407", 0, 0, 0, 0},
    // Unambiguous prefixes of long options.
    {{"repair", "--fo", "--qu", "--no", "a.fit"}, Command::kRepair, {"a.fit"}, {}, {}, 1, 0, 1, 1},
    // "--" ends the options: what follows is a file even when it looks like one.
    {{"repair", "--", "-q", "--json"}, Command::kRepair, {"-q", "--json"}, {}, {}, 0, 0, 0, 0},
    {{"repair", "-"}, Command::kRepair, {"-"}, {}, {}, 0, 0, 0, 0},
    {{"report", "a.fit"}, Command::kReport, {"a.fit"}, {}, {}, 0, 0, 0, 0},
    {{"--help"}, Command::kHelp, {}, {}, {}, 0, 0, 0, 0},
    {{"help"}, Command::kHelp, {}, {}, {}, 0, 0, 0, 0},
    // Help wins even over a broken command line.
    {{"repair", "--bogus", "-h"}, Command::kHelp, {}, {}, {}, 0, 0, 0, 0},
    {{"--version"}, Command::kVersion, {}, {}, {}, 0, 0, 0, 0},
};

TEST(ParseCommandLine, AcceptsGnuStyleCommandLines) {
  for (const GoodCase& c : kGoodCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ParseResult result = ParseCommandLine(c.args);
    ASSERT_TRUE(result.options) << result.error;
    const Options& o = *result.options;
    EXPECT_EQ(o.command, c.command);
    // Help and version fix only the command; their other fields are not compared, since "repair
    // --bogus -h" must still give help.
    if (c.command == Command::kHelp || c.command == Command::kVersion) continue;
    EXPECT_EQ(o.files, c.files);
    EXPECT_EQ(o.output, c.output);
    EXPECT_EQ(o.lang, c.lang);
    EXPECT_EQ(o.quiet, c.quiet);
    EXPECT_EQ(o.json, c.json);
    EXPECT_EQ(o.force, c.force);
    EXPECT_EQ(o.noReport, c.noReport);
  }
}

TEST(ParseCommandLine, RepairsDeeplyUnlessStandardIsAsked) {
  const struct {
    std::vector<std::string> args;
    // Deep is the default and --deep only restates it; --standard, as the prefix "--stand" or
    // repeated, selects standard.
    RecoveryMode mode;
  } cases[] = {
      {{"repair", "a.fit"}, RecoveryMode::kDeep},
      {{"repair", "--deep", "a.fit"}, RecoveryMode::kDeep},
      {{"repair", "--standard", "a.fit"}, RecoveryMode::kStandard},
      {{"repair", "a.fit", "--stand"}, RecoveryMode::kStandard},
      {{"repair", "--standard", "--standard", "a.fit"}, RecoveryMode::kStandard},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ParseResult result = ParseCommandLine(c.args);
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(result.options->mode, c.mode);
  }
}

struct BadCase {
  std::vector<std::string> args;
  std::string errorPart;  // the message must say what is wrong
};

// Each row must fail with a phrase naming the problem: an -o with two inputs, an empty --output=
// value, --deep against a later "--sta" that resolves to --standard, and options that do not apply
// to report.
const BadCase kBadCases[] = {
    {{}, "no command"},
    {{"fix", "a.fit"}, "unknown command 'fix'"},
    {{"repair"}, "no files"},
    {{"repair", "-o", "x.fit", "a.fit", "b.fit"}, "exactly one input"},
    {{"repair", "a.fit", "-o"}, "requires an argument -- 'o'"},
    {{"repair", "a.fit", "--output"}, "'--output' requires an argument"},
    {{"repair", "-x", "a.fit"}, "invalid option -- 'x'"},
    {{"repair", "--bogus", "a.fit"}, "unrecognized option '--bogus'"},
    {{"repair", "--json=yes", "a.fit"}, "doesn't allow an argument"},
    {{"report"}, "no file"},
    {{"report", "a.fit", "b.fit"}, "exactly one file"},
    {{"report", "-o", "x", "a.fit"}, "'--output' does not apply"},
    {{"repair", "--output=", "a.fit"}, "empty"},
    {{"repair", "--standard", "--deep", "a.fit"}, "'--deep' and '--standard' exclude each other"},
    {{"repair", "--deep", "a.fit", "--sta"}, "'--deep' and '--standard' exclude each other"},
    {{"report", "--standard", "a.fit"}, "'--standard' does not apply"},
};

TEST(ParseCommandLine, RejectsUnusableCommandLinesWithAReason) {
  for (const BadCase& c : kBadCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ParseResult result = ParseCommandLine(c.args);
    // A rejected line gives no options, only an error text.
    EXPECT_FALSE(result.options);
    // Only a phrase is matched, so the wording around it may change.
    EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace korva::cli
