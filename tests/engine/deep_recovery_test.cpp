// Deep recovery through the entry point: intact files come back unchanged,
// damage is skipped and the records after it kept, and every message written
// is a copy of one of the source, in order.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "tests/support/fit_builder.h"
#include "tests/support/fit_checks.h"
#include "tests/support/repair_runner.h"
#include "tests/support/test_files.h"

namespace korva::test {
namespace {

namespace fs = std::filesystem;

// Records with timestamps (local 1), as devices write them.
void Records(FitBuilder& fit, uint32_t first, int count) {
  for (int i = 0; i < count; ++i)
    fit.Data(1, Join({U32(first + static_cast<uint32_t>(i)),
                      {static_cast<uint8_t>(60 + i % 50)},
                      U16(static_cast<uint16_t>(i * 7))}));
}

FitBuilder& Ride(FitBuilder& fit, int records = 30) {
  fit.Definition(0, 0, {{0, 1, 0x00}, {4, 4, 0x86}}).Data(0, {4, 1, 2, 3, 4});
  fit.Definition(1, 20, {{253, 4, 0x86}, {3, 1, 0x02}, {6, 2, 0x84}});
  Records(fit, 1000000000, records);
  return fit;
}

Bytes Insert(Bytes b, size_t at, const Bytes& what) {
  b.insert(b.begin() + static_cast<long>(at), what.begin(), what.end());
  return b;
}

// Forty 10-byte records: timestamp, a zero byte, and a distance that, read one
// field out of step, would pass for a run of timestamps.
constexpr size_t kEqualRecordsStart = 14 + 15;
constexpr size_t kEqualRecordLength = 10;
Bytes EqualTimedRecords() {
  FitBuilder fit;
  fit.Definition(0, 20, {{253, 4, 0x86}, {3, 1, 0x02}, {5, 4, 0x86}});
  for (uint32_t i = 0; i < 40; ++i)
    fit.Data(0, Join({U32(1000000000 + i), {0}, U32(0x20000000 + 3 * i)}));
  return fit.Build();
}

struct DeepCase {
  std::string name;
  Bytes input;
  Bytes expected;                    // exact output, or empty to check only the guarantees
  uint32_t count;                    // messages expected
  std::vector<std::string> skipped;  // "Skipped ..." log lines expected
};

void PrintTo(const DeepCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<DeepCase> Cases() {
  std::vector<DeepCase> cases;
  FitBuilder ride;
  Ride(ride);
  const Bytes intact = ride.Build();
  const size_t recordsStart = 14 + 12 + 6 + 15;  // header, two definitions, file_id data
  const size_t recordLength = 8;

  cases.push_back({"intact file comes back unchanged", intact, intact, 33, {}});
  cases.push_back({"zero header CRC is filled in", ride.Build(false), intact, 33, {}});
  {
    FitBuilder twelve(12, 0x10, 100), second;
    Ride(twelve, 5);
    Ride(second, 7);
    Bytes chain = twelve.Build();
    const Bytes b = second.Build();
    chain.insert(chain.end(), b.begin(), b.end());
    cases.push_back({"chained files with a 12-byte header", chain, chain, 8 + 10, {}});
  }
  {
    // A legal definition without fields: its data messages are the header byte alone.
    FitBuilder fit;
    Ride(fit, 3).Definition(2, 78, {}).Data(2, {}).Data(2, {});
    Records(fit, 1000000100, 3);
    cases.push_back(
        {"zero-field definitions are kept", fit.Build(), fit.Build(), 3 + 3 + 3 + 3, {}});
  }
  {
    // A data message whose bytes look like a definition of local type 1.
    FitBuilder fit;
    fit.Definition(0, 0, {{0, 12, 0x0D}}).Data(0, {0x41, 0, 0, 20, 0, 1, 3, 1, 0x02, 1, 2, 3});
    fit.Definition(1, 20, {{253, 4, 0x86}, {3, 1, 0x02}, {6, 2, 0x84}});
    Records(fit, 1000000000, 10);
    cases.push_back(
        {"definition-shaped bytes inside data change nothing", fit.Build(), fit.Build(), 13, {}});
  }
  {
    FitBuilder fit;
    Ride(fit, 2).Definition(3, 207, {{0, 16, 0x0D}, {3, 1, 0x02}}).Data(3, Bytes(17, 0));
    Records(fit, 1000000002, 2);
    cases.push_back({"one all-zero message is a real one", fit.Build(), fit.Build(), 9, {}});
  }
  {
    // Outside a trusted file (garbage follows) a zero-field definition and an
    // all-zero developer id, each in step with the records around them.
    FitBuilder fit;
    Ride(fit, 3).Definition(2, 78, {}).Data(2, {}).Data(2, {});
    fit.Definition(3, 207, {{0, 16, 0x0D}, {3, 1, 0x02}}).Data(3, Bytes(17, 0));
    Records(fit, 1000000003, 6);
    const Bytes clean = fit.Build();
    const size_t at = clean.size() - 2 - 3 * recordLength;
    cases.push_back({"legal oddities are kept in a damaged file",
                     Insert(clean, at, {0x4F, 0xEE, 0xEE, 0x99, 0x7F}),
                     {},
                     3 + 3 + 3 + 2 + 6,
                     {"Skipped 5 damaged bytes at offset " + std::to_string(at) + "."}});
  }
  {
    // Losing the first five bytes of record 10 must not put the walk out of
    // step for good.
    Bytes lost = EqualTimedRecords();
    const size_t at = kEqualRecordsStart + 10 * kEqualRecordLength;
    lost.erase(lost.begin() + static_cast<long>(at), lost.begin() + static_cast<long>(at + 5));
    cases.push_back({"a lost stretch does not leave the walk out of step",
                     lost,
                     {},
                     1 + 39,
                     {"Skipped 5 damaged bytes at offset " + std::to_string(at) + "."}});
  }
  {
    // After damage, messages without a time of their own, of a type just
    // defined and of one defined long before but not seen yet, between records
    // whose time continues.
    FitBuilder fit;
    Ride(fit, 5).Definition(7, 160, {{0, 1, 0x02}});
    Records(fit, 1000000005, 5);
    const size_t at = fit.Build().size() - 2;
    fit.Definition(4, 233, {{2, 4, 0x86}});
    for (uint32_t i = 0; i < 6; ++i) {
      fit.Data(4, U32(i)).Data(7, {static_cast<uint8_t>(i)});
      Records(fit, 1000000010 + i, 1);
    }
    cases.push_back({"untimed messages between timed records after damage",
                     Insert(fit.Build(), at, {0x4F, 0xEE, 0xEE, 0x99, 0x7F}),
                     {},
                     4 + 10 + 1 + 18,
                     {"Skipped 5 damaged bytes at offset " + std::to_string(at) + "."}});
  }
  {
    // Course points carry no time: after the first five bytes of record 20 are
    // lost, records read from the zero byte in their middle parse as well as
    // the real ones; the real ones look like the points before the damage.
    FitBuilder fit;
    fit.Definition(0, 20, {{0, 4, 0x85}, {1, 4, 0x85}, {3, 1, 0x02}, {5, 4, 0x86}, {2, 2, 0x84}});
    for (uint32_t i = 0; i < 40; ++i)
      fit.Data(
          0,
          Join(
              {U32(0x1A2B3C00 + 7 * i), U32(0x5F6E7D00 + 5 * i), {0}, U32(1000 * i), U16(0x0A0B)}));
    Bytes lost = fit.Build();
    const size_t at = 14 + 21 + 20 * 16;
    lost.erase(lost.begin() + static_cast<long>(at), lost.begin() + static_cast<long>(at + 5));
    cases.push_back({"untimed records resume in step, not out of it",
                     lost,
                     {},
                     1 + 39,
                     {"Skipped 11 damaged bytes at offset " + std::to_string(at) + "."}});
  }
  {
    // Five zero bytes before record 10 put a walk by the definitions one field
    // out of step, reading each record's zero byte as a header, and that walk
    // still ends exactly at the declared end: only the CRC tells.
    const size_t at = kEqualRecordsStart + 10 * kEqualRecordLength;
    cases.push_back({"added bytes that keep the declared end are still damage",
                     Insert(EqualTimedRecords(), at, Bytes(5, 0)),
                     {},
                     1 + 40,
                     {"Skipped 5 damaged bytes at offset " + std::to_string(at) + "."}});
  }
  {
    // Garbage after a trusted file whose first byte, read as a message, would
    // reach into the next file's header.
    FitBuilder first, second;
    Ride(first, 5);
    Ride(second, 7);
    const Bytes a = first.Build();
    const Bytes b = second.Build();
    cases.push_back({"trust ends with the trusted file",
                     Join({a, {0x81, 0xEE, 0xEE, 0xEE, 0xEE}, b}),
                     Join({a, b}),
                     8 + 10,
                     {"Skipped 5 damaged bytes at offset " + std::to_string(a.size()) + "."}});
  }
  {
    const size_t at = recordsStart + 10 * recordLength;
    cases.push_back({"garbage between records is skipped and the rest kept",
                     Insert(intact, at, {0x4F, 0xEE, 0xEE, 0x99, 0x7F}),
                     {},
                     33,
                     {"Skipped 5 damaged bytes at offset " + std::to_string(at) + "."}});
  }
  {
    Bytes zeroed = intact;
    const size_t at = recordsStart + 10 * recordLength + 3;  // inside record 10
    std::fill(zeroed.begin() + static_cast<long>(at), zeroed.begin() + static_cast<long>(at + 60),
              0);
    // Records 10 (its timestamp half zeroed) to 17 are hit and dropped; the
    // walk resumes at record 18.
    cases.push_back({"zeroed stretch",
                     zeroed,
                     {},
                     33 - 8,
                     {"Skipped 64 damaged bytes at offset " + std::to_string(at - 3) + "."}});
  }
  {
    Bytes lost = intact;
    std::fill(lost.begin(), lost.begin() + 14, 0xAA);
    FitBuilder own(14, 0x20, 21141);
    Ride(own);
    cases.push_back(
        {"destroyed header", lost, own.Build(), 33, {"Skipped 14 damaged bytes at offset 0."}});
  }
  {
    Bytes cut(intact.begin(), intact.end() - 2 - 3);
    FitBuilder kept;
    Ride(kept, 29);
    cases.push_back(
        {"truncated inside the last record",
         cut,
         kept.Build(),
         32,
         {"Skipped 5 damaged bytes at offset " + std::to_string(cut.size() - 5) + "."}});
  }
  {
    // Data messages far longer than any real record (two fields of 255
    // bytes), intact and then after damage, where their bytes are compared
    // with the last message of their type.
    FitBuilder fit;
    fit.Definition(15, 0xFF00, {{0, 255, 0x0D}, {1, 255, 0x0D}}).Data(15, Bytes(510, 0x41));
    const Bytes big = fit.Build();
    cases.push_back({"data messages of 511 bytes", big, big, 2, {}});
    FitBuilder damaged;
    damaged.Definition(15, 0xFF00, {{0, 255, 0x0D}, {1, 255, 0x0D}});
    for (int i = 0; i < 3; ++i) damaged.Data(15, Bytes(510, 0x41));
    damaged.Raw(Bytes(37, 0x5A));
    for (int i = 0; i < 6; ++i) damaged.Data(15, Bytes(510, 0x44));
    cases.push_back(
        {"long data messages around damage",
         damaged.Build(),
         {},
         1 + 3 + 6,
         {"Skipped 37 damaged bytes at offset " + std::to_string(14 + 12 + 3 * 511) + "."}});
  }
  {
    Bytes unfinished = ride.Build();
    for (int i = 4; i < 8; ++i) unfinished[static_cast<size_t>(i)] = 0;  // data size never written
    cases.push_back({"unfinished file with data size 0", unfinished, {}, 33, {}});
  }
  // How devices and storage fail a recording.
  {
    // Power lost while writing: cut inside the last record, size never written, no CRC.
    Bytes cut(intact.begin(),
              intact.begin() + static_cast<long>(recordsStart + 29 * recordLength + 3));
    for (int i = 4; i < 8; ++i) cut[static_cast<size_t>(i)] = 0;
    cases.push_back({"device stopped inside a record",
                     cut,
                     {},
                     32,
                     {"Skipped 3 damaged bytes at offset " +
                      std::to_string(recordsStart + 29 * recordLength) + "."}});
  }
  {
    // The header holds the size of an earlier flush; the records go on past it.
    Bytes stale(intact.begin(), intact.end() - 2);
    const uint32_t flushed = static_cast<uint32_t>(recordsStart - 14 + 10 * recordLength);
    for (int i = 0; i < 4; ++i)
      stale[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(flushed >> (8 * i));
    cases.push_back({"stale data size in the header", stale, {}, 33, {}});
  }
  {
    const size_t at = recordsStart + 10 * recordLength;
    cases.push_back({"erased flash page between records",
                     Insert(intact, at, Bytes(64, 0xFF)),
                     {},
                     33,
                     {"Skipped 64 damaged bytes at offset " + std::to_string(at) + "."}});
  }
  {
    // A retried write: ten records written again right after themselves.
    const size_t from = recordsStart + 5 * recordLength, to = from + 10 * recordLength;
    const Bytes block(intact.begin() + static_cast<long>(from),
                      intact.begin() + static_cast<long>(to));
    cases.push_back(
        {"a block written twice keeps one copy", Insert(intact, to, block), {}, 33, {}});
  }
  {
    // Settings carry the time they were last changed, long before the ride.
    FitBuilder fit;
    Ride(fit, 5)
        .Definition(2, 6, {{253, 4, 0x86}, {0, 8, 0x07}})
        .Data(2, Join({U32(1000000000 - 864000), {'r', 'o', 'a', 'd', 0, 0, 0, 0}}));
    Records(fit, 1000000005, 5);
    Bytes unfinished = fit.Build();
    for (int i = 4; i < 8; ++i) unfinished[static_cast<size_t>(i)] = 0;
    cases.push_back(
        {"a setting's old time in an unfinished file", unfinished, {}, 2 + 1 + 5 + 2 + 5, {}});
  }
  return cases;
}

class DeepRecovery : public ::testing::TestWithParam<DeepCase> {
 protected:
  TemporaryDirectory dir_;
  ScopedTempDirEnv tmp_;
};

TEST_P(DeepRecovery, KeepsEveryIntactMessage) {
  const DeepCase& c = GetParam();
  WriteFile(dir_ / "in.fit", c.input);
  RepairOptions deep;
  deep.reserved = KORVA_OPTION_DEEP_RECOVERY;
  const RepairRun run = RunRepairEntry(dir_ / "in.fit", dir_ / "out.fit", deep);

  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.FinishedCount(), c.count);
  const Bytes out = ReadFile(dir_ / "out.fit");
  EXPECT_EQ(CheckFitChain(out), "");
  EXPECT_EQ(CheckMessagesCopiedInOrder(out, c.input), "");
  if (!c.expected.empty()) {
    EXPECT_TRUE(out == c.expected) << out.size() << " bytes";
  }

  std::vector<std::string> skipped;
  for (const std::string& line : run.Texts(MSG_LOG_LINE))
    if (line.rfind("Skipped", 0) == 0) skipped.push_back(line);
  EXPECT_EQ(skipped, c.skipped);
  EXPECT_EQ(run.Texts(MSG_LOG_LINE).front(), "Analyzing the source file ...");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DeepRecovery, ::testing::ValuesIn(Cases()),
                         [](const auto& testInfo) {
                           std::string name = testInfo.param.name;
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Runs work, and ends the test program when it has not finished within the
// given minutes: a run that slowed down this much would never end in CI.
template <typename Work>
auto WithinMinutes(int minutes, Work work) {
  auto result = std::async(std::launch::async, work);
  if (result.wait_for(std::chrono::minutes(minutes)) != std::future_status::ready) {
    std::fprintf(stderr, "a repair did not finish within %d minutes\n", minutes);
    std::_Exit(1);
  }
  return result.get();
}

// Inputs built to make a careless search quadratic: they must simply finish.
TEST(DeepRecoveryLimits, AdversarialInputsFinish) {
  TemporaryDirectory dir;
  ScopedTempDirEnv tmp;
  Bytes definitions;
  const Bytes one = {0x40, 0, 0, 20, 0, 80};
  while (definitions.size() < 400000) {
    definitions.insert(definitions.end(), one.begin(), one.end());
    for (int i = 0; i < 80; ++i) definitions.insert(definitions.end(), {3, 1, 0x02});
  }
  FitBuilder run;
  run.Definition(0, 20, {{3, 1, 0x02}});
  for (int i = 0; i < 300000; ++i) run.Data(0, {static_cast<uint8_t>(i)});
  // Timed records that jump in time every fourth record, in a file whose CRC
  // fails: every jump asks whether a run keeping the old time lies ahead.
  FitBuilder jumps;
  jumps.Definition(1, 20, {{253, 4, 0x86}, {3, 1, 0x02}, {6, 2, 0x84}});
  for (uint32_t i = 0; i < 150000; ++i)
    jumps.Data(1, Join({U32(1000000000 + (i / 3) * 100000 + i % 3), {1}, U16(2)}));
  Bytes jumping = jumps.Build();
  jumping[jumping.size() - 1] ^= 0xFF;
  // The longest records a definition allows (255 fields of 255 bytes), a few
  // of them intact, then a stretch where their header byte comes every seventh
  // byte: each offset of it looks like the start of such a record.
  FitBuilder longest;
  std::vector<FieldDef> fields;
  for (int i = 0; i < 255; ++i) fields.push_back({static_cast<uint8_t>(i), 255, 0x0D});
  longest.Definition(1, 0xFF00, fields);
  for (int i = 0; i < 4; ++i) longest.Data(1, Bytes(65025, static_cast<uint8_t>(0x11 + i)));
  Bytes stretch(600000);
  for (size_t i = 0; i < stretch.size(); ++i)
    stretch[i] = i % 7 == 0 ? 1 : static_cast<uint8_t>(i * 131 + 7);
  longest.Raw(stretch);
  // "40 00 00 00 00 01 00" is a definition every seven bytes; ".FIT" a header
  // every four.
  Bytes sevens, fits;
  for (int i = 0; i < 60000; ++i) sevens.insert(sevens.end(), {0x40, 0, 0, 0, 0, 1, 0});
  for (int i = 0; i < 100000; ++i) fits.insert(fits.end(), {'.', 'F', 'I', 'T'});
  for (const Bytes& input :
       {definitions, run.Build(), Bytes(300000, 0), jumping, longest.Build(), sevens, fits}) {
    WriteFile(dir / "in.fit", input);
    // The standard repair and deep recovery alike.
    for (const uint32_t mode : {0u, uint32_t{KORVA_OPTION_DEEP_RECOVERY}}) {
      RepairOptions options;
      options.reserved = mode;
      // Well within this in every build; a cost that grows with the square of
      // the input, or with a record's length at every offset, is far beyond.
      const RepairRun result = WithinMinutes(
          2, [&] { return RunRepairEntry(dir / "in.fit", dir / "out.fit", options); });
      if (result.result == 1) {
        const Bytes out = ReadFile(dir / "out.fit");
        EXPECT_EQ(CheckFitChain(out), "") << "mode " << mode;
        EXPECT_LE(out.size(), 2 * input.size() + 16) << "mode " << mode;
      }
    }
  }
}

}  // namespace
}  // namespace korva::test
