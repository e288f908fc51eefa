// The byte-level FIT rules the repair relies on: file header, record header,
// definition validity and the protocol's CRC-16. Field values are never read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korva {

// File header: [0] size 12|14, [1] protocol, [2..3] profile, [4..7] data
// size, [8..11] ".FIT", [12..13] header CRC (14-byte headers only).
inline constexpr size_t kFitHeaderBaseSize = 12;
inline constexpr uint8_t kFitSignature[4] = {'.', 'F', 'I', 'T'};
// The header used when no header of the source survived.
inline constexpr uint8_t kOwnHeaderSize = 14;
inline constexpr uint8_t kOwnProtocolVersion = 0x20;
inline constexpr uint16_t kOwnProfileVersion = 21141;

// Record header byte.
inline constexpr uint8_t kRecordCompressedTimestamp = 0x80;
inline constexpr uint8_t kRecordDefinition = 0x40;
inline constexpr uint8_t kRecordDeveloperData = 0x20;
inline constexpr uint8_t kRecordReserved = 0x10;

inline constexpr bool IsDefinitionHeader(uint8_t h) {
  return (h & (kRecordCompressedTimestamp | kRecordDefinition | kRecordReserved)) ==
         kRecordDefinition;
}
// Local message type of a data record header; compressed headers reach 0..3 only.
inline constexpr uint8_t DataLocalType(uint8_t h) {
  return (h & kRecordCompressedTimestamp) ? static_cast<uint8_t>((h >> 5) & 0x03)
                                          : static_cast<uint8_t>(h & 0x0F);
}
inline constexpr bool IsDataHeader(uint8_t h) {
  return (h & kRecordCompressedTimestamp) || !(h & kRecordDefinition);
}

// Width in bytes of a valid base type, 0 for any other byte.
uint8_t BaseTypeWidth(uint8_t baseType);
inline bool IsValidBaseType(uint8_t baseType) {
  return BaseTypeWidth(baseType) != 0;
}
bool IsValidFieldDefinition(uint8_t fieldNumber, uint8_t size, uint8_t baseType);
// What strict readers accept: they look only at the low five bits of the base
// type, and read a field as whole values of its width.
bool IsReadableFieldDefinition(uint8_t size, uint8_t baseType);
// Global numbers 0..500 and 0xFF00..0xFFFE.
inline constexpr bool IsValidGlobalNumber(uint16_t global) {
  return global <= 500 || (global >= 0xFF00 && global != 0xFFFF);
}

// The five bytes after a definition's header byte (reserved, architecture,
// global number, field count) as the pattern rules accept them.
inline bool DefinitionFixedPartValid(const uint8_t fixed[5]) {
  if (fixed[0] != 0 || fixed[1] > 1) return false;
  const uint16_t global = fixed[1] == 0 ? static_cast<uint16_t>(fixed[2] | fixed[3] << 8)
                                        : static_cast<uint16_t>(fixed[2] << 8 | fixed[3]);
  return IsValidGlobalNumber(global) && fixed[4] != 0;
}

// CRC-16/ARC as the FIT protocol computes it, a nibble at a time.
uint16_t FitCrc16(uint16_t crc, uint8_t byte);
uint16_t FitCrc16Block(uint16_t crc, const uint8_t* data, size_t size);
// The CRC of A followed by B, from the CRC of A, the CRC of B alone (started
// from 0) and B's length: the CRC is linear, so A's CRC only needs carrying
// through as many zero bytes, which takes a few 16x16 bit-matrix products.
uint16_t FitCrc16Combine(uint16_t crcFirst, uint16_t crcSecond, uint64_t secondLength);
// CRC of header bytes 0..11.
uint16_t HeaderCrc(const uint8_t* header12);

}  // namespace korva
