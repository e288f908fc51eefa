/*
 * Parses one FIT definition record already in memory, checking it only as closely as the caller's
 * DefinitionRule asks, and fills DefinitionLayout with the record's length, the length of its data
 * messages, its global number, its byte order and where a uint32 timestamp field sits. kCutShort
 * means the bytes ran out before the record ended.
 */
#include "engine/format/definition.h"

#include "engine/format/fitrules.h"

namespace korva {

namespace {

constexpr uint8_t kTimestampField = 253;
constexpr uint8_t kUint32Number = 0x06;

}  // namespace

DefinitionVerdict ParseDefinition(const uint8_t* bytes, size_t available, DefinitionRule rule,
                                  DefinitionLayout& out) {
  if (available < 1) return DefinitionVerdict::kCutShort;
  const uint8_t h = bytes[0];
  // Data and compressed-timestamp headers are rejected under every rule; the reserved bit is
  // checked next, except under kAny.
  if ((h & 0xC0) != kRecordDefinition) return DefinitionVerdict::kInvalid;
  const bool anyRule = rule == DefinitionRule::kAny;
  const bool strict = rule == DefinitionRule::kStrict;
  if (!anyRule && !IsDefinitionHeader(h)) return DefinitionVerdict::kInvalid;
  // The header byte and the five fixed bytes must all be present before any of them is read.
  if (available < 6) return DefinitionVerdict::kCutShort;
  const uint8_t* fixed = bytes + 1;  // reserved, architecture, global number, field count
  // An architecture above 1 is invalid under every rule, while a nonzero reserved byte passes only
  // under kAny.
  if (fixed[1] > 1 || (!anyRule && fixed[0] != 0)) return DefinitionVerdict::kInvalid;
  if (strict && !DefinitionFixedPartValid(fixed)) return DefinitionVerdict::kInvalid;
  const bool bigEndian = fixed[1] == 1;
  const uint8_t fieldCount = fixed[4];

  size_t at = 6;
  // Starts at 1 for the data message's header byte: fields of sizes 4 and 2 give 7, and a
  // timestamp as the first field gets offset 1.
  uint32_t dataLength = 1;
  int32_t timestampOffset = -1;
  for (unsigned i = 0; i < fieldCount; ++i, at += 3) {
    if (at + 3 > available) return DefinitionVerdict::kCutShort;
    const uint8_t* field = bytes + at;
    if (strict ? !IsValidFieldDefinition(field[0], field[1], field[2])
               : !anyRule && !IsReadableFieldDefinition(field[1], field[2]))
      return DefinitionVerdict::kInvalid;
    // Matching only the low five bits accepts either endian flag; a later match overwrites an
    // earlier one.
    if (field[0] == kTimestampField && field[1] == 4 && (field[2] & 0x1F) == kUint32Number)
      timestampOffset = static_cast<int32_t>(dataLength);
    dataLength += field[1];
  }
  if (h & kRecordDeveloperData) {
    if (at + 1 > available) return DefinitionVerdict::kCutShort;
    const uint8_t devCount = bytes[at++];
    for (unsigned i = 0; i < devCount; ++i, at += 3) {
      if (at + 3 > available) return DefinitionVerdict::kCutShort;
      // Only the size byte of each three-byte developer field counts; kStrict rejects size 0.
      if (strict && bytes[at + 1] == 0) return DefinitionVerdict::kInvalid;
      dataLength += bytes[at + 1];
    }
  }
  out.length = static_cast<uint32_t>(at);
  out.dataLength = dataLength;
  // For example, bytes 0x14 0x00 read little-endian give global number 20.
  out.global = bigEndian ? static_cast<uint16_t>(fixed[2] << 8 | fixed[3])
                         : static_cast<uint16_t>(fixed[3] << 8 | fixed[2]);
  out.bigEndian = bigEndian;
  out.timestampOffset = timestampOffset;
  return DefinitionVerdict::kValid;
}

}  // namespace korva
