// The repair session: the scanner's segment list and the writer's map of the
// definitions in force, bound to the call's callback channel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/messages/communicator.h"
#include "engine/messages/source_coverage.h"

namespace korva {

enum SegmentKind : uint8_t { SEG_DEFINITION = 0, SEG_FILE_HEADER = 1 };

#pragma pack(push, 1)
// One structure the scanner found. Layout: offset (8), kind (1), then either
// the 12 header bytes, or record header (1), definition length (4), data
// length (4) and 3 unused bytes.
struct SegmentEntry {
  uint64_t offset;
  uint8_t kind;
  union {
    uint8_t header[12];
    struct {
      uint8_t recordHeader;
      uint32_t definitionLength;
      uint32_t dataLength;
      uint8_t unused[3];
    } definition;
  };
};
#pragma pack(pop)
static_assert(sizeof(SegmentEntry) == 21);

class COptions {
 public:
  virtual ~COptions() = default;
};

class CFITFile2 {
 public:
  virtual ~CFITFile2() = default;
};

class CFITFile5 : public CFITFile2 {
 public:
  explicit CFITFile5(CCommunicator* callbackChannel) : channel(callbackChannel) {}
  ~CFITFile5() override = default;

  CCommunicator* channel;
  COptions options;
  std::vector<SegmentEntry> segments;
  // Most recent definition per local message type (0..15) in the output file
  // being written.
  std::array<std::optional<SegmentEntry>, 16> localDefinitions;
  // The source bytes the repair has put into the output so far.
  SourceCoverage coverage;
};

}  // namespace korva
