// A tiny FIT encoder for test fixtures: builds headers, definition and data
// messages and CRCs from literal values, independently of the engine's code.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace korva::test {

using Bytes = std::vector<uint8_t>;

struct FieldDef {
  uint8_t number;
  uint8_t size;
  uint8_t baseType;  // FIT base-type byte, endian flag included
};

// CRC-16/ARC computed bit by bit (reflected 0xA001, init 0): deliberately not
// the nibble-table form the engine uses.
uint16_t Crc16(const uint8_t* data, size_t size, uint16_t crc = 0);
inline uint16_t Crc16(const Bytes& b) {
  return Crc16(b.data(), b.size());
}

class FitBuilder {
 public:
  explicit FitBuilder(uint8_t headerSize = 14, uint8_t protocol = 0x20, uint16_t profile = 2140)
      : headerSize_(headerSize), protocol_(protocol), profile_(profile) {}

  // Definition message for a local type; developer fields set record-header bit 5.
  FitBuilder& Definition(uint8_t localType, uint16_t global, const std::vector<FieldDef>& fields,
                         bool bigEndian = false, const std::vector<FieldDef>& devFields = {},
                         bool devFlag = false);
  // Normal data message: header byte (local type) followed by the payload bytes.
  FitBuilder& Data(uint8_t localType, const Bytes& payload);
  // Compressed-timestamp data message (local types 0..3, offset 0..31).
  FitBuilder& CompressedData(uint8_t localType, uint8_t timeOffset, const Bytes& payload);
  // Arbitrary bytes among the records (garbage, foreign data).
  FitBuilder& Raw(const Bytes& bytes);

  const Bytes& Records() const { return records_; }
  // Header + records + file CRC. A 14-byte header gets its CRC unless headerCrc is false.
  Bytes Build(bool headerCrc = true) const;
  Bytes Header(bool headerCrc = true) const;

 private:
  uint8_t headerSize_;
  uint8_t protocol_;
  uint16_t profile_;
  Bytes records_;
};

// Little-endian helpers for payloads.
Bytes U16(uint16_t v);
Bytes U32(uint32_t v);
Bytes Join(std::initializer_list<Bytes> parts);

}  // namespace korva::test
