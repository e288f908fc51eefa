// The sentence korva prints about what a repair kept and lost.
#include "cli/recovery_statement.h"

#include <gtest/gtest.h>

namespace korva::cli {
namespace {

struct StatementCase {
  const char* name;
  KorvaRecoverySummary summary;  // sourceBytes, skippedBytes, skippedStretches, messages, intact
  const char* statement;
  bool mostlyLost;
};

const StatementCase kCases[] = {
    {"intact",
     {812'000, 0, 0, 1'234, 1, 0},
     "Recovered 1,234 messages. The file was intact.",
     false},
    // Every byte used, but something (a CRC, a header size) was wrong.
    {"repaired without loss",
     {812'000, 0, 0, 1'234, 0, 0},
     "Recovered 1,234 messages; nothing was skipped.",
     false},
    {"skipped in several places",
     {812'000, 5'120, 3, 1'234, 0, 0},
     "Recovered 1,234 messages; skipped 5,120 of 812,000 bytes (1%) in 3 places.",
     false},
    {"skipped in one place",
     {2'000, 12, 1, 1, 0, 0},
     "Recovered 1 message; skipped 12 of 2,000 bytes (1%) in one place.",
     false},
    // A single byte is still said, and not as "0%".
    {"a trace skipped",
     {4'000'000'000, 1, 1, 7, 0, 0},
     "Recovered 7 messages; skipped 1 of 4,000,000,000 bytes (1%) in one place.",
     false},
    {"just under half",
     {1'001, 500, 2, 40, 0, 0},
     "Recovered 40 messages; skipped 500 of 1,001 bytes (50%) in 2 places.",
     false},
    {"exactly half",
     {1'000, 500, 2, 40, 0, 0},
     "Recovered 40 messages; skipped 500 of 1,000 bytes (50%) in 2 places. Most of the file "
     "could not be recovered.",
     true},
    // What was kept is not rounded away to "100%".
    {"nearly all",
     {1'000'000, 999'990, 1'500, 2, 0, 0},
     "Recovered 2 messages; skipped 999,990 of 1,000,000 bytes (99%) in 1,500 places. Most of the "
     "file could not be recovered.",
     true},
    {"nothing recovered",
     {3'000, 3'000, 1, 0, 0, 0},
     "Recovered 0 messages; skipped 3,000 of 3,000 bytes (100%) in one place.",
     true},
};

TEST(RecoveryStatement, SaysWhatWasKeptAndLost) {
  for (const StatementCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecoveryStatement(c.summary), c.statement);
    EXPECT_EQ(MostlyLost(c.summary), c.mostlyLost);
  }
}

TEST(RecoveryStatement, GroupsThousandsWithCommas) {
  EXPECT_EQ(GroupedNumber(0), "0");
  EXPECT_EQ(GroupedNumber(999), "999");
  EXPECT_EQ(GroupedNumber(1'000), "1,000");
  EXPECT_EQ(GroupedNumber(18'446'744'073'709'551'615u), "18,446,744,073,709,551,615");
}

}  // namespace
}  // namespace korva::cli
