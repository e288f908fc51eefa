#include "engine/format/fitrules.h"

#include <array>
#include <bit>
#include <cstring>

namespace korva {

namespace {

// Indexed by the low five bits; the endian flag (bit 7) must be set exactly
// for the multi-byte types, bits 5 and 6 must be clear.
constexpr std::array<uint8_t, 17> kBaseTypeBytes = {0x00, 0x01, 0x02, 0x83, 0x84, 0x85,
                                                    0x86, 0x07, 0x88, 0x89, 0x0A, 0x8B,
                                                    0x8C, 0x0D, 0x8E, 0x8F, 0x90};
constexpr std::array<uint8_t, 17> kBaseTypeWidths = {1, 1, 1, 2, 2, 4, 4, 1, 4,
                                                     8, 1, 2, 4, 1, 8, 8, 8};

constexpr std::array<uint16_t, 16> kCrcTable = {0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00,
                                                0x2800, 0xE401, 0xA001, 0x6C00, 0x7800, 0xB401,
                                                0x5000, 0x9C01, 0x8801, 0x4400};

// Block CRCs go eight bytes at a time ("slicing by 8"): slice k holds the
// effect of a byte followed by k zero bytes. Slice 0 is derived from the
// nibble table, so both forms agree by construction.
using CrcSlices = std::array<std::array<uint16_t, 256>, 8>;
constexpr CrcSlices MakeSlices() {
  CrcSlices slices{};
  for (unsigned b = 0; b < 256; ++b) {
    uint16_t crc = 0;
    uint16_t t = kCrcTable[crc & 0xF];
    crc = static_cast<uint16_t>(((crc >> 4) & 0x0FFF) ^ t ^ kCrcTable[b & 0xF]);
    t = kCrcTable[crc & 0xF];
    crc = static_cast<uint16_t>(((crc >> 4) & 0x0FFF) ^ t ^ kCrcTable[(b >> 4) & 0xF]);
    slices[0][b] = crc;
  }
  for (unsigned k = 1; k < 8; ++k)
    for (unsigned b = 0; b < 256; ++b)
      slices[k][b] =
          static_cast<uint16_t>((slices[k - 1][b] >> 8) ^ slices[0][slices[k - 1][b] & 0xFF]);
  return slices;
}
constexpr CrcSlices kCrcSlices = MakeSlices();

}  // namespace

uint8_t BaseTypeWidth(uint8_t baseType) {
  const uint8_t number = baseType & 0x1F;
  if (number >= kBaseTypeBytes.size() || kBaseTypeBytes[number] != baseType) return 0;
  return kBaseTypeWidths[number];
}

bool IsValidFieldDefinition(uint8_t fieldNumber, uint8_t size, uint8_t baseType) {
  const uint8_t width = BaseTypeWidth(baseType);
  return width != 0 && size >= 1 && size % width == 0 && fieldNumber != 255;
}

bool IsReadableFieldDefinition(uint8_t size, uint8_t baseType) {
  const uint8_t number = baseType & 0x1F;
  return number < kBaseTypeWidths.size() && size >= 1 && size % kBaseTypeWidths[number] == 0;
}

uint16_t FitCrc16(uint16_t crc, uint8_t byte) {
  uint16_t t = kCrcTable[crc & 0xF];
  crc = static_cast<uint16_t>(((crc >> 4) & 0x0FFF) ^ t ^ kCrcTable[byte & 0xF]);
  t = kCrcTable[crc & 0xF];
  crc = static_cast<uint16_t>(((crc >> 4) & 0x0FFF) ^ t ^ kCrcTable[(byte >> 4) & 0xF]);
  return crc;
}

uint16_t FitCrc16Block(uint16_t crc, const uint8_t* data, size_t size) {
  // The nibble steps are linear, so a byte's effect is crc >> 8 combined with
  // the table entry of (crc ^ byte) & 0xFF: the usual reflected byte-wise form.
  const auto& t = kCrcSlices;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, data + i, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    word ^= crc;
    crc = static_cast<uint16_t>(t[7][word & 0xFF] ^ t[6][(word >> 8) & 0xFF] ^
                                t[5][(word >> 16) & 0xFF] ^ t[4][(word >> 24) & 0xFF] ^
                                t[3][(word >> 32) & 0xFF] ^ t[2][(word >> 40) & 0xFF] ^
                                t[1][(word >> 48) & 0xFF] ^ t[0][word >> 56]);
  }
  for (; i < size; ++i) crc = static_cast<uint16_t>((crc >> 8) ^ t[0][(crc ^ data[i]) & 0xFF]);
  return crc;
}

namespace {

// A linear map of the 16-bit CRC state: column i is the image of bit i.
using CrcMatrix = std::array<uint16_t, 16>;

uint16_t Apply(const CrcMatrix& m, uint16_t v) {
  uint16_t out = 0;
  for (unsigned i = 0; v != 0; ++i, v >>= 1)
    if (v & 1) out ^= m[i];
  return out;
}

CrcMatrix Compose(const CrcMatrix& outer, const CrcMatrix& inner) {
  CrcMatrix m{};
  for (unsigned i = 0; i < 16; ++i) m[i] = Apply(outer, inner[i]);
  return m;
}

}  // namespace

uint16_t FitCrc16Combine(uint16_t crcFirst, uint16_t crcSecond, uint64_t secondLength) {
  // One zero byte moves the state as crc >> 8 ^ table[crc & 0xFF].
  CrcMatrix step{};
  for (unsigned i = 0; i < 16; ++i) {
    const uint8_t zero = 0;
    step[i] = FitCrc16Block(static_cast<uint16_t>(1u << i), &zero, 1);
  }
  uint16_t carried = crcFirst;
  for (uint64_t n = secondLength; n != 0; n >>= 1) {
    if (n & 1) carried = Apply(step, carried);
    step = Compose(step, step);
  }
  return static_cast<uint16_t>(carried ^ crcSecond);
}

uint16_t HeaderCrc(const uint8_t* header12) {
  return FitCrc16Block(0, header12, kFitHeaderBaseSize);
}

}  // namespace korva
