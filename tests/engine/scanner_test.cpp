/*
 * Tests how ScanSource walks a source file and fills the session's segment list with file-header
 * and definition entries, and how it reports progress and checks for a stop. Scan writes the bytes
 * to a temporary file, resets the Recorder, and wires Recorder::Callback into a CCommunicator.
 * That communicator is the channel of a CFITFile5 session, which is passed to ScanSource with the
 * opened source; the test then reads session.segments. The recorder holds only what the most
 * recent Scan reported, so each test checks recorder_ right after its own call. Data messages
 * produce no segments: only headers and definitions are listed.
 */
#include "engine/scan/scanner.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/io/platform/utf16.h"
#include "tests/support/fit_builder.h"
#include "tests/support/test_files.h"

namespace korva {
namespace {

using test::Bytes;
using test::FitBuilder;

// Collects what the scanner reports through the callback: each progress percentage in order, and
// an answer to every stop query.
struct Recorder {
  std::vector<uint32_t> progress;
  long queries = 0;
  // A negative value never asks to stop. A value n >= 0 lets n queries pass, then answers yes to
  // that query and every later one.
  long stopAt = -1;
  static int32_t Callback(int32_t msg, uintptr_t wparam, uintptr_t user) {
    auto* self = reinterpret_cast<Recorder*>(user);
    // queries only advances once a stop point is set. With stopAt 0 the very first query already
    // returns true, because 0 >= 0.
    if (msg == MSG_QUERY_STOP) return self->stopAt >= 0 && self->queries++ >= self->stopAt;
    // For progress messages, wparam points at a single byte holding the percentage.
    if (msg == MSG_PROGRESS) self->progress.push_back(*reinterpret_cast<const uint8_t*>(wparam));
    return 0;
  }
};

class ScannerTest : public ::testing::Test {
 protected:
  // The channel and session live only for this call. The segment list is returned by value, so it
  // outlives them, and stopAt is forwarded to the recorder before the scan starts.
  std::vector<SegmentEntry> Scan(const Bytes& bytes, long stopAt = -1) {
    test::WriteFile(dir_ / "src.fit", bytes);
    recorder_ = Recorder{};
    recorder_.stopAt = stopAt;
    CCommunicator channel(&Recorder::Callback, reinterpret_cast<uintptr_t>(&recorder_));
    CFITFile5 session(&channel);
    CFileEx source;
    EXPECT_TRUE(source.Open(platform::FromUtf8((dir_ / "src.fit").string()), platform::kOpenRead));
    ScanSource(session, source);
    return session.segments;
  }
  test::TemporaryDirectory dir_;
  Recorder recorder_;
};

// Segment entries are packed: their fields are copied before gtest binds them
// to references.
template <typename T>
T Value(T v) {
  return v;
}

// A header, two definitions and three data messages. The header size is passed through, so chains
// can mix header lengths.
FitBuilder SmallActivity(uint8_t headerSize = 14) {
  FitBuilder fit(headerSize);
  fit.Definition(0, 0, {{0, 1, 0x00}, {4, 4, 0x86}})
      .Data(0, {4, 1, 2, 3, 4})
      .Definition(1, 20, {{253, 4, 0x86}, {3, 1, 0x02}})
      .Data(1, test::Join({test::U32(1000), {120}}))
      .Data(1, test::Join({test::U32(1001), {121}}));
  return fit;
}

// definitionLength 12 is the 6 fixed bytes of a definition plus 3 bytes for each of its 2 fields.
// dataLength 6 is the record header byte plus the field sizes 1 and 4. The second definition's
// record header 0x41 is the definition flag 0x40 with local type 1.
TEST_F(ScannerTest, IntactFileGivesHeaderThenItsDefinitions) {
  const Bytes bytes = SmallActivity().Build();
  const auto segments = Scan(bytes);
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(Value(segments[0].kind), SEG_FILE_HEADER);
  EXPECT_EQ(Value(segments[0].offset), 0u);
  EXPECT_EQ(Value(segments[1].kind), SEG_DEFINITION);
  EXPECT_EQ(Value(segments[1].offset), 14u);
  EXPECT_EQ(Value(segments[1].definition.definitionLength), 12u);
  EXPECT_EQ(Value(segments[1].definition.dataLength), 6u);
  EXPECT_EQ(Value(segments[2].definition.recordHeader), 0x41);
  EXPECT_EQ(recorder_.progress.back(), 100u);
}

TEST_F(ScannerTest, LostHeaderGetsTheRepairsOwnHeaderInFront) {
  Bytes bytes = SmallActivity().Build();
  bytes[9] = 'X';  // signature destroyed
  const auto segments = Scan(bytes);
  ASSERT_GE(segments.size(), 2u);
  EXPECT_EQ(Value(segments[0].kind), SEG_FILE_HEADER);
  EXPECT_EQ(Value(segments[0].offset), 0u);
  // The header entry at offset 0 carries the repair's own header bytes rather than anything read
  // from the damaged header.
  EXPECT_EQ(Bytes(segments[0].header, segments[0].header + 4), (Bytes{14, 0x20, 0x95, 0x52}));
  EXPECT_EQ(Value(segments[1].kind), SEG_DEFINITION);
}

// The first file declares a 16-byte header but has only 14 bytes, and the second has 12. Each
// still yields exactly one header entry at the start of its file, and the recorded size byte is
// 14.
TEST_F(ScannerTest, OddHeaderSizeIsRecordedAs14AndChainsGiveOneHeaderEach) {
  Bytes first = SmallActivity().Build();
  first[0] = 16;
  const Bytes second = SmallActivity(12).Build();
  Bytes both = first;
  both.insert(both.end(), second.begin(), second.end());
  const auto segments = Scan(both);
  std::vector<uint64_t> headers;
  for (const auto& s : segments)
    if (s.kind == SEG_FILE_HEADER) headers.push_back(Value(s.offset));
  EXPECT_EQ(headers, (std::vector<uint64_t>{0, first.size()}));
  EXPECT_EQ(segments[0].header[0], 14);
}

TEST_F(ScannerTest, DefinitionRulesAtAnOffset) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool found;
  };
  const Case cases[] = {
      {"big-endian global 20", {0x40, 0, 1, 0x00, 0x14, 1, 3, 1, 0x02}, true},
      {"reserved byte set", {0x40, 1, 0, 20, 0, 1, 3, 1, 0x02}, false},
      {"architecture 2", {0x40, 0, 2, 20, 0, 1, 3, 1, 0x02}, false},
      {"zero fields even with developer fields", {0x60, 0, 0, 20, 0, 0, 1, 1, 4, 0}, false},
      {"developer field of size 0", {0x60, 0, 0, 20, 0, 1, 3, 1, 0x02, 1, 1, 0, 0}, false},
      {"developer field of size 2", {0x60, 0, 0, 20, 0, 1, 3, 1, 0x02, 1, 1, 2, 0}, true},
      {"field number 255", {0x40, 0, 0, 20, 0, 1, 255, 1, 0x02}, false},
      {"global 501", {0x40, 0, 0, 0xF5, 0x01, 1, 3, 1, 0x02}, false},
      {"global 65280", {0x40, 0, 0, 0x00, 0xFF, 1, 3, 1, 0x02}, true},
      {"cut short before its last field", {0x40, 0, 0, 20, 0, 2, 3, 1, 0x02, 4}, false},
  };
  // Each case is a lone definition record with no file header, so a definition as the last segment
  // shows whether the scanner accepted the bytes at that offset.
  for (const Case& c : cases) {
    const auto segments = Scan(c.bytes);
    const bool found = !segments.empty() && segments.back().kind == SEG_DEFINITION;
    EXPECT_EQ(found, c.found) << c.name;
  }
}

// Ten bytes give ten progress reports, one per tenth of the source, ending at 100.
TEST_F(ScannerTest, TenZeroBytesReportTenSteps) {
  EXPECT_TRUE(Scan(Bytes(10, 0)).empty());
  EXPECT_EQ(recorder_.progress, (std::vector<uint32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

// An empty source reports no progress at all. With stopAt 0 the scan stops at its first query,
// before it finds anything or reports any progress, even on an intact file.
TEST_F(ScannerTest, EmptySourceAndImmediateStopFindNothing) {
  EXPECT_TRUE(Scan({}).empty());
  EXPECT_TRUE(recorder_.progress.empty());
  EXPECT_TRUE(Scan(SmallActivity().Build(), 0).empty());
  EXPECT_TRUE(recorder_.progress.empty());
}

}  // namespace
}  // namespace korva
