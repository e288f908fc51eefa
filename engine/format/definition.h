// One parser of definition records for both repairs, over bytes already in
// memory. How much a definition must look like one is the caller's choice.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korva {

// The longest definition: header, five fixed bytes, 255 fields, a developer
// field count and 255 developer fields.
inline constexpr size_t kMaxDefinitionBytes = 6 + 255 * 3 + 1 + 255 * 3;

enum class DefinitionRule {
  // Inside a file whose framing and CRC hold: the file's own word is enough.
  kAny,
  // In step with a record just believed: a record a strict reader accepts
  // (header bits, reserved byte, architecture, base types and field sizes).
  kPlausible,
  // Where a pattern is the only evidence: the scanner's rules (valid global
  // number, at least one field, exact base type bytes, no field number 255).
  kStrict,
};

enum class DefinitionVerdict {
  kValid,
  kInvalid,
  kCutShort,  // every byte there was passed, but the definition runs past them
};

struct DefinitionLayout {
  uint32_t length = 0;      // of the definition record
  uint32_t dataLength = 0;  // of its data messages, header byte included
  uint16_t global = 0;
  bool bigEndian = false;
  int32_t timestampOffset = -1;  // of field 253 (uint32) in a data message
};

// bytes[0] is the record header; `available` bytes may be read.
DefinitionVerdict ParseDefinition(const uint8_t* bytes, size_t available, DefinitionRule rule,
                                  DefinitionLayout& out);

}  // namespace korva
