// Whole repairs of small damaged fixtures: what comes out, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fit_builder.h"
#include "tests/support/fit_checks.h"
#include "tests/support/repair_runner.h"
#include "tests/support/test_files.h"

namespace korva::test {
namespace {

namespace fs = std::filesystem;

// local 0: file_id-like (6-byte data messages), local 1: record-like (6 bytes).
FitBuilder& Activity(FitBuilder& fit, int records = 3) {
  // Each call adds two definitions, one data message for local 0, and the records, so a built file
  // holds records + 3 messages; with the default 3 records that is 6.
  fit.Definition(0, 0, {{0, 1, 0x00}, {4, 4, 0x86}}).Data(0, {4, 1, 2, 3, 4});
  fit.Definition(1, 20, {{253, 4, 0x86}, {3, 1, 0x02}});
  for (int i = 0; i < records; ++i)
    fit.Data(1, Join({U32(1000 + static_cast<uint32_t>(i)), {static_cast<uint8_t>(100 + i)}}));
  return fit;
}

Bytes Chain(const Bytes& a, const Bytes& b) {
  Bytes out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// count is the expected FinishedCount, and a result of 1 is expected exactly when it is nonzero.
struct RepairCase {
  std::string name;
  Bytes input;
  Bytes expected;  // empty: no destination is written
  uint32_t count;
};

// gtest prints a failing case by its name instead of its bytes.
void PrintTo(const RepairCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<RepairCase> Cases() {
  std::vector<RepairCase> cases;
  {
    FitBuilder fit;
    Activity(fit);
    cases.push_back({"intact 14-byte header", fit.Build(), fit.Build(), 6});
  }
  {
    // An intact file with the 12-byte header also comes back unchanged.
    FitBuilder fit(12, 0x10, 1234);
    Activity(fit);
    cases.push_back({"intact 12-byte header", fit.Build(), fit.Build(), 6});
  }
  {
    FitBuilder fit;
    Activity(fit);
    // Build(false) leaves the header CRC uncomputed; the repair fills it in, giving the normally
    // built file.
    cases.push_back({"header CRC not computed is filled in", fit.Build(false), fit.Build(), 6});
  }
  {
    FitBuilder whole;
    Activity(whole, 3);
    Bytes input = whole.Build();
    // Dropping the 2-byte CRC and the last 3 bytes cuts the third record. The output equals a
    // fresh two-record build with 5 messages.
    input.resize(input.size() - 2 - 3);  // CRC gone, last record cut
    FitBuilder kept;
    Activity(kept, 2);
    cases.push_back({"truncated inside the last message", input, kept.Build(), 5});
  }
  {
    FitBuilder damaged;
    damaged.Definition(1, 20, {{253, 4, 0x86}, {3, 1, 0x02}})
        .Data(1, Join({U32(1), {1}}))
        .Raw({0x4F, 0xFF, 0xFF})  // garbage that is neither data nor definition
        .Data(1, Join({U32(2), {2}}))
        .Definition(0, 0, {{0, 1, 0x00}})
        .Data(0, {4});
    FitBuilder kept;
    kept.Definition(1, 20, {{253, 4, 0x86}, {3, 1, 0x02}})
        .Data(1, Join({U32(1), {1}}))
        .Definition(0, 0, {{0, 1, 0x00}})
        .Data(0, {4});
    cases.push_back(
        {"garbage ends the run until the next definition", damaged.Build(), kept.Build(), 4});
  }
  {
    FitBuilder fit;
    Activity(fit);
    Bytes input = fit.Build();
    // With the signature damaged, the repair writes a header with the values given to own, and the
    // messages pass through unchanged.
    input[9] = 'X';  // signature lost
    FitBuilder own(14, 0x20, 21141);
    Activity(own);
    cases.push_back({"lost header gets the repair's own", input, own.Build(), 6});
  }
  {
    FitBuilder fit(12, 0x10, 777);
    Activity(fit);
    Bytes input = fit.Build();
    // The size byte is damaged while the signature survives. The output gets a 14-byte header
    // carrying the input's other two header values.
    input[0] = 0x40;  // size byte damaged, signature intact
    FitBuilder expected(14, 0x10, 777);
    Activity(expected);
    cases.push_back({"damaged header size byte", input, expected.Build(), 6});
  }
  {
    FitBuilder fit(14, 0x35, 2000);  // major version 3 cannot be right
    Activity(fit);
    FitBuilder expected(14, 0x20, 2000);
    Activity(expected);
    cases.push_back({"protocol major above 2 becomes 2.0", fit.Build(), expected.Build(), 6});
  }
  {
    // Counts add up per file: 2 + 3 and 4 + 3 give 12.
    FitBuilder a, b(12);
    Activity(a, 2);
    Activity(b, 4);
    cases.push_back(
        {"two chained files", Chain(a.Build(), b.Build()), Chain(a.Build(), b.Build()), 12});
  }
  {
    FitBuilder first, second;
    Activity(first, 1);
    // The second file opens with a data message of local 1, which only the first file defined, so
    // that message is dropped. The count is 4 from the first file and 2 from the second.
    second.Data(1, Join({U32(5), {5}}));  // uses a definition of the first file only
    second.Definition(0, 0, {{0, 1, 0x00}, {1, 1, 0x02}}).Data(0, {7, 8});
    FitBuilder secondKept;
    secondKept.Definition(0, 0, {{0, 1, 0x00}, {1, 1, 0x02}}).Data(0, {7, 8});
    cases.push_back({"definitions do not carry into the next file",
                     Chain(first.Build(), second.Build()), Chain(first.Build(), secondKept.Build()),
                     6});
  }
  {
    FitBuilder damaged;
    damaged.Definition(0, 0, {{0, 1, 0x00}})
        .Data(0, {1})
        .Data(2, {9, 9})  // local type 2 was never defined
        .Data(0, {2})
        .Definition(1, 20, {{3, 1, 0x02}})
        .Data(1, {3});
    FitBuilder kept;
    kept.Definition(0, 0, {{0, 1, 0x00}})
        .Data(0, {1})
        .Definition(1, 20, {{3, 1, 0x02}})
        .Data(1, {3});
    cases.push_back({"undefined local type ends the run", damaged.Build(), kept.Build(), 4});
  }
  {
    // The data message carries a valid-looking definition of local type 2.
    const Bytes fake = {0x42, 0, 0, 20, 0, 1, 3, 1, 0x02};
    // The 12-byte field of the local 0 data message holds these 9 definition-shaped bytes plus
    // three 0xFF bytes. The expected output keeps the fake bytes as a definition of local 2 in
    // place of that data message and drops the 0xFF bytes, for 4 messages.
    FitBuilder damaged;
    damaged.Definition(0, 0, {{0, 12, 0x0D}})
        .Data(0, Join({fake, {0xFF, 0xFF, 0xFF}}))
        .Definition(1, 20, {{3, 1, 0x02}})
        .Data(1, {3});
    FitBuilder kept;
    kept.Definition(0, 0, {{0, 12, 0x0D}}).Raw(fake).Definition(1, 20, {{3, 1, 0x02}}).Data(1, {3});
    cases.push_back({"definition-shaped bytes inside data", damaged.Build(), kept.Build(), 4});
  }
  // 3000 bytes of 0xEE yield no message, so the result is 0 and no destination file is written.
  cases.push_back({"nothing recoverable", Bytes(3000, 0xEE), {}, 0});
  return cases;
}

class RepairCases : public ::testing::TestWithParam<RepairCase> {
 protected:
  TemporaryDirectory dir_;
  ScopedTempDirEnv tmp_;
};

TEST_P(RepairCases, OutputIsExactlyWhatTheRulesKeep) {
  const RepairCase& c = GetParam();
  WriteFile(dir_ / "in.fit", c.input);
  const RepairRun run = RunRepairEntry(dir_ / "in.fit", dir_ / "in_fixed.fit");

  EXPECT_EQ(run.result, c.count ? 1 : 0);
  EXPECT_EQ(run.FinishedCount(), c.count);
  // Every progress value stays within 0 to 100.
  for (uint32_t p : run.Progress()) EXPECT_LE(p, 100u);
  if (c.expected.empty()) {
    EXPECT_FALSE(fs::exists(dir_ / "in_fixed.fit"));
    return;
  }
  const Bytes out = ReadFile(dir_ / "in_fixed.fit");
  EXPECT_EQ(CheckFitChain(out), "");
  EXPECT_TRUE(out == c.expected) << "output of " << out.size() << " bytes, expected "
                                 << c.expected.size();
  EXPECT_EQ(ReadFile(dir_ / "in.fit"), c.input) << "the source must never change";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RepairCases, ::testing::ValuesIn(Cases()),
                         [](const auto& testInfo) {
                           std::string name = testInfo.param.name;
                           // Test names may hold only letters, digits and underscores, so every
                           // other character of the case name becomes '_'.
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

class CountLines : public ::testing::TestWithParam<std::pair<int, std::vector<std::string>>> {};

// A log line is sent after each hundred recovered messages, plus one for the final total unless it
// equals the last hundred. 99 records plus the definition make 100 messages and one line. 200
// records make 201 messages and three lines. A file with only the definition gives a total of 1.
TEST_P(CountLines, OneLinePerHundredAndTheRest) {
  TemporaryDirectory dir;
  ScopedTempDirEnv tmp;
  FitBuilder fit;
  fit.Definition(0, 20, {{3, 1, 0x02}});
  for (int i = 0; i < GetParam().first; ++i) fit.Data(0, {static_cast<uint8_t>(i)});
  WriteFile(dir / "in.fit", fit.Build());
  const RepairRun run = RunRepairEntry(dir / "in.fit", dir / "out.fit");
  std::vector<std::string> lines = run.Texts(MSG_LOG_LINE);
  // The first log line is the start line, which the expected lists leave out.
  lines.erase(lines.begin());  // "Analyzing the source file ..."
  EXPECT_EQ(lines, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, CountLines,
    ::testing::Values(
        std::make_pair(99, std::vector<std::string>{"Total count of recovered messages: 100."}),
        std::make_pair(199, std::vector<std::string>{"Total count of recovered messages: 100.",
                                                     "Total count of recovered messages: 200."}),
        std::make_pair(200, std::vector<std::string>{"Total count of recovered messages: 100.",
                                                     "Total count of recovered messages: 200.",
                                                     "Total count of recovered messages: 201."}),
        std::make_pair(0, std::vector<std::string>{"Total count of recovered messages: 1."})));

}  // namespace
}  // namespace korva::test
