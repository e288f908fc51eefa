// The repair's stages on inputs that used to cost without bound: segment
// lists held in batches, headers without records, outputs past what a FIT
// header can count.
#include "engine/scan/scan_repair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/deep/deep_recovery.h"
#include "engine/io/platform/utf16.h"
#include "tests/support/fit_builder.h"
#include "tests/support/fit_checks.h"
#include "tests/support/test_files.h"

namespace korva {
namespace {

using test::Bytes;
using test::FitBuilder;

struct StageRun {
  uint32_t count = 0;
  Bytes output;
};

enum class Mode { kScan, kDeep };

StageRun Repair(const Bytes& input, Mode mode, size_t heldSegments = kHeldSegments,
                uint64_t maxRecordBytes = OutputFile::kMaxRecordBytes) {
  test::TemporaryDirectory dir;
  test::WriteFile(dir / "in.fit", input);
  CCommunicator channel(nullptr, 0);
  CFITFile5 session(&channel);
  CFileEx source;
  OutputFile output;
  EXPECT_TRUE(source.Open(platform::FromUtf8((dir / "in.fit").string()), platform::kOpenRead));
  EXPECT_TRUE(output.Open(platform::FromUtf8((dir / "out.fit").string()),
                          platform::kOpenReadWrite | platform::kOpenCreate));
  output.SetMaxRecordBytes(maxRecordBytes);
  StageRun run;
  run.count = mode == Mode::kScan ? RepairByScan(session, source, output, heldSegments)
                                  : DeepRepair(session, source, output);
  output.Close();
  run.output = test::ReadFile(dir / "out.fit");
  return run;
}

Bytes Repeated(const Bytes& unit, size_t times) {
  Bytes out;
  for (size_t i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
  return out;
}

Bytes Ride(int records) {
  FitBuilder fit;
  fit.Definition(0, 0, {{0, 1, 0x00}, {4, 4, 0x86}}).Data(0, {4, 1, 2, 3, 4});
  fit.Definition(1, 20, {{253, 4, 0x86}, {3, 1, 0x02}, {6, 2, 0x84}});
  for (int i = 0; i < records; ++i)
    fit.Data(1, test::Join({test::U32(1000000000u + static_cast<uint32_t>(i)),
                            {static_cast<uint8_t>(i)},
                            test::U16(static_cast<uint16_t>(i))}));
  return fit.Build();
}

// Held in batches, the segments give exactly the file one whole list gives.
TEST(ScanRepair, BatchesGiveExactlyWhatOneListGives) {
  Bytes damaged = Ride(300);
  for (size_t at = 200; at < 260; ++at) damaged[at] = 0;
  const Bytes chained = [] {
    Bytes a = Ride(20);
    const Bytes b = Ride(30);
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }();
  const struct {
    const char* name;
    Bytes input;
  } cases[] = {
      {"damaged ride", damaged},
      {"chained rides", chained},
      {"definitions every seven bytes", Repeated({0x40, 0, 0, 0, 0, 1, 0}, 3000)},
      {"headers and definitions",
       Repeated({14, 0x20, 0, 0, 0, 0, 0, 0, '.', 'F', 'I', 'T', 0x40, 0, 0, 20, 0, 1, 3, 1, 2},
                500)},
  };
  for (const auto& c : cases) {
    const StageRun whole = Repair(c.input, Mode::kScan);
    for (const size_t held : {2, 3, 7, 64}) {
      const StageRun batched = Repair(c.input, Mode::kScan, held);
      EXPECT_EQ(batched.count, whole.count) << c.name << ", " << held << " held";
      EXPECT_TRUE(batched.output == whole.output) << c.name << ", " << held << " held";
    }
  }
}

// ".FIT" every four bytes is a file header at every fourth offset: none of
// them carries a record, and none may cost an output file.
TEST(ScanRepair, HeadersWithoutRecordsWriteNothing) {
  const Bytes headers = Repeated({'.', 'F', 'I', 'T'}, 20000);
  for (const Mode mode : {Mode::kScan, Mode::kDeep}) {
    const StageRun run = Repair(headers, mode);
    EXPECT_EQ(run.count, 0u);
    EXPECT_TRUE(run.output.empty()) << run.output.size() << " bytes";
  }
  // Between real files they change nothing either.
  Bytes mixed = Ride(10);
  const Bytes noise = Repeated({'.', 'F', 'I', 'T'}, 50);
  mixed.insert(mixed.end(), noise.begin(), noise.end());
  const Bytes ride = Ride(10);
  mixed.insert(mixed.end(), ride.begin(), ride.end());
  const StageRun run = Repair(mixed, Mode::kScan);
  EXPECT_EQ(test::CheckFitChain(run.output), "");
  std::vector<test::WalkedFile> files;
  ASSERT_TRUE(test::WalkIntactFit(run.output, files));
  EXPECT_EQ(files.size(), 2u);
}

// A FIT header counts its records' bytes in 32 bits: an output that would
// pass that goes on in a chained file under the same header, which repeats
// the definitions in force. (The limit is lowered to make it testable.)
TEST(ScanRepair, OutputPastTheRecordLimitGoesOnInAChainedFile) {
  const Bytes ride = Ride(400);
  constexpr uint64_t kLimit = 600;
  for (const Mode mode : {Mode::kScan, Mode::kDeep}) {
    SCOPED_TRACE(mode == Mode::kScan ? "standard" : "deep");
    const StageRun run = Repair(ride, mode, kHeldSegments, kLimit);
    EXPECT_EQ(test::CheckFitChain(run.output), "");
    std::vector<test::WalkedFile> files;
    ASSERT_TRUE(test::WalkIntactFit(run.output, files));
    EXPECT_GT(files.size(), 5u);
    size_t data = 0;
    for (size_t f = 0; f < files.size(); ++f) {
      data += files[f].dataMessages;
      const size_t at = files[f].headerOffset;
      const uint32_t size = run.output[at + 4] | run.output[at + 5] << 8 |
                            run.output[at + 6] << 16 | uint32_t{run.output[at + 7]} << 24;
      EXPECT_LE(size, kLimit) << "file " << f;
      if (f > 0) {
        EXPECT_EQ(files[f].definitionOffsets.size(), 2u) << "file " << f;
      }
    }
    EXPECT_EQ(data, 401u) << "every data message is kept";
    EXPECT_EQ(run.count, 401u + 2 * files.size());
  }
}

}  // namespace
}  // namespace korva
