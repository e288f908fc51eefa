// The compiled-in subset of the FIT profile: base types and the message
// layouts that the content-report decoder recognises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace korva {

// One FIT base type, indexed by its number (low five bits of the type byte).
struct BaseTypeInfo {
  uint8_t byte;      // the type byte as the profile writes it (endian flag included)
  uint8_t size;      // bytes per value
  uint64_t invalid;  // invalid value, written little-endian over `size` bytes
};

inline constexpr size_t kBaseTypeCount = 17;
extern const BaseTypeInfo kBaseTypes[kBaseTypeCount];

// Row for a base-type byte (its low five bits); null when that number has no row.
const BaseTypeInfo* FindBaseType(uint8_t baseTypeByte);

// One field of a profile message, in the layout of a FIT field definition.
struct ProfileField {
  uint8_t number;
  uint8_t size;      // bytes: values times the base type's size
  uint8_t baseType;  // FIT base-type byte
};

// One profile message. Its decoded record places the fields one after another
// in this order, without padding, starting at offset 0.
struct ProfileMessage {
  const char* name;
  uint16_t globalNumber;
  uint8_t fieldCount;
  uint16_t recordSize;  // sum of the field sizes
  const ProfileField* fields;

  std::span<const ProfileField> Fields() const { return {fields, fieldCount}; }
};

inline constexpr size_t kProfileMessageCount = 67;
// The largest decoded record (video_description) and the largest field count (session).
inline constexpr size_t kMaxRecordSize = 254;
inline constexpr size_t kMaxProfileFields = 95;
inline constexpr uint16_t kNoOffset = 0xFFFF;
inline constexpr uint8_t kTimestampField = 253;

extern const ProfileMessage kProfileMessages[kProfileMessageCount];

// First entry with this global number, scanning in table order; null if none.
const ProfileMessage* FindProfileMessage(uint16_t globalNumber);

// Fills the decoded record of `entry` with invalid values. Returns false, with
// the fields before it written, at a field whose base type has no row or that
// would not fit in `record`.
bool InitDecodedMessage(std::span<uint8_t> record, const ProfileMessage& entry);

// Offset of a field in the decoded record of `entry`; kNoOffset when absent.
uint16_t FieldOffset(const ProfileMessage* entry, uint8_t fieldNumber);

// Offset of the timestamp (field 253); kNoOffset for none or an entry without one.
uint16_t TimestampOffset(const ProfileMessage* entry);

}  // namespace korva
