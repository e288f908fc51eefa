// The scanner on bytes in memory, held to a plain reading of its rule: at
// every offset, in order, a file header where twelve bytes end in ".FIT" and
// a definition where the FIT rules accept one, reading nothing twice and
// stopping where a definition near the end runs out of bytes. The scanner's
// read windows, quiet runs and peeks must find exactly what the plain
// reading finds.
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/format/fitrules.h"
#include "engine/io/platform/memory_file.h"
#include "engine/scan/scanner.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/source_shape.h"

namespace {

using korva::SegmentEntry;

struct PlainDefinition {
  bool valid = false;
  bool reachedEnd = false;
  uint32_t definitionLength = 0;
  uint32_t dataLength = 0;
};

PlainDefinition ReadDefinition(std::span<const uint8_t> b, size_t at) {
  PlainDefinition d;
  const size_t left = b.size() - at;
  if (left < 6) {
    d.reachedEnd = true;
    return d;
  }
  if (!korva::IsDefinitionHeader(b[at]) || !korva::DefinitionFixedPartValid(&b[at + 1])) return d;
  size_t q = at + 6;
  d.dataLength = 1;
  for (unsigned i = 0; i < b[at + 5]; ++i, q += 3) {
    if (b.size() - q < 3) {
      d.reachedEnd = true;
      return d;
    }
    d.dataLength += b[q + 1];
    if (!korva::IsValidFieldDefinition(b[q], b[q + 1], b[q + 2])) return d;
  }
  if (b[at] & korva::kRecordDeveloperData) {
    if (q >= b.size()) {
      d.reachedEnd = true;
      return d;
    }
    const unsigned developerFields = b[q++];
    for (unsigned i = 0; i < developerFields; ++i, q += 3) {
      if (b.size() - q < 3) {
        d.reachedEnd = true;
        return d;
      }
      d.dataLength += b[q + 1];
      if (b[q + 1] == 0) return d;
    }
  }
  d.valid = true;
  d.definitionLength = static_cast<uint32_t>(q - at);
  return d;
}

std::vector<SegmentEntry> PlainScan(std::span<const uint8_t> b) {
  std::vector<SegmentEntry> found;
  for (size_t at = 0;; ++at) {
    const size_t got = at < b.size() ? std::min<size_t>(12, b.size() - at) : 0;
    if (got == 0) break;
    // Byte by byte: memcmp at every offset would send each call through the
    // fuzzer's comparison hooks.
    if (got == 12 && b[at + 8] == '.' && b[at + 9] == 'F' && b[at + 10] == 'I' &&
        b[at + 11] == 'T') {
      SegmentEntry e{};
      e.offset = at;
      e.kind = korva::SEG_FILE_HEADER;
      std::memcpy(e.header, &b[at], 12);
      if (e.header[0] != 12 && e.header[0] != 14) e.header[0] = 14;
      found.push_back(e);
    }
    if (!korva::IsDefinitionHeader(b[at])) continue;
    const PlainDefinition d = ReadDefinition(b, at);
    if (d.valid) {
      SegmentEntry e{};
      e.offset = at;
      e.kind = korva::SEG_DEFINITION;
      e.definition.recordHeader = b[at];
      e.definition.definitionLength = d.definitionLength;
      e.definition.dataLength = d.dataLength;
      found.push_back(e);
    }
    if (got < 12 && d.reachedEnd) break;
  }
  if (!found.empty() && found.front().kind == korva::SEG_DEFINITION) {
    SegmentEntry own{};
    own.kind = korva::SEG_FILE_HEADER;
    own.header[0] = korva::kOwnHeaderSize;
    own.header[1] = korva::kOwnProtocolVersion;
    own.header[2] = static_cast<uint8_t>(korva::kOwnProfileVersion & 0xFF);
    own.header[3] = static_cast<uint8_t>(korva::kOwnProfileVersion >> 8);
    found.insert(found.begin(), own);
  }
  return found;
}

bool SameEntry(const SegmentEntry& a, const SegmentEntry& b) {
  const auto* x = reinterpret_cast<const uint8_t*>(&a);
  const auto* y = reinterpret_cast<const uint8_t*>(&b);
  for (size_t i = 0; i < sizeof(SegmentEntry); ++i)
    if (x[i] != y[i]) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const korva::fuzz::SourceShape shape(data, size);
  korva::platform::MemorySourceFile source(shape.Stored(), shape.SectorSize());
  shape.MarkUnreadable(source);
  korva::CCommunicator channel(&korva::fuzz::CheckingCallback, 0);
  korva::CFITFile5 session(&channel);
  korva::ScanSource(session, source);

  const std::vector<SegmentEntry> expected = PlainScan(shape.AsRead());
  const auto& got = session.segments;
  if (got.size() != expected.size())
    korva::fuzz::Fail("the scanner found " + std::to_string(got.size()) +
                      " segments, a plain reading " + std::to_string(expected.size()));
  for (size_t i = 0; i < got.size(); ++i)
    if (!SameEntry(got[i], expected[i]))
      korva::fuzz::Fail("segment " + std::to_string(i) + " at offset " +
                        std::to_string(got[i].offset) + " differs from a plain reading's (offset " +
                        std::to_string(expected[i].offset) + ")");
  return 0;
}
