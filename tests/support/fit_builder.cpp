/*
 * Builds FIT byte streams for test fixtures from literal values. Definition, Data, CompressedData
 * and Raw each append to records_ in call order, so the records come out exactly as the test
 * composes them, valid or not. Header derives the data size from records_, and Build prefixes that
 * header and appends a CRC over header and records. Crc16 is the bitwise reflected CRC with
 * polynomial 0xA001; its start value is a parameter, so a CRC can be continued over several
 * pieces.
 */
#include "tests/support/fit_builder.h"

namespace korva::test {

uint16_t Crc16(const uint8_t* data, size_t size, uint16_t crc) {
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // Each input byte is XORed into the low byte, then eight shift steps apply the reflected
    // polynomial whenever the bit shifted out is 1.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

FitBuilder& FitBuilder::Definition(uint8_t localType, uint16_t global,
                                   const std::vector<FieldDef>& fields, bool bigEndian,
                                   const std::vector<FieldDef>& devFields, bool devFlag) {
  // devFlag alone sets the bit with a developer field count of 0, letting tests build that case.
  const bool dev = devFlag || !devFields.empty();
  // Bit 6 marks a definition, bit 5 developer fields, low nibble the local type; e.g. local type 3
  // with developer fields gives 0x40|0x20|3 = 0x63.
  records_.push_back(static_cast<uint8_t>(0x40 | (dev ? 0x20 : 0) | (localType & 0x0F)));
  records_.push_back(0);
  // Architecture byte: 1 means big-endian, and the global message number below follows it.
  records_.push_back(bigEndian ? 1 : 0);
  if (bigEndian) {
    records_.push_back(static_cast<uint8_t>(global >> 8));
    records_.push_back(static_cast<uint8_t>(global));
  } else {
    records_.push_back(static_cast<uint8_t>(global));
    records_.push_back(static_cast<uint8_t>(global >> 8));
  }
  records_.push_back(static_cast<uint8_t>(fields.size()));
  for (const FieldDef& f : fields) records_.insert(records_.end(), {f.number, f.size, f.baseType});
  if (dev) {
    records_.push_back(static_cast<uint8_t>(devFields.size()));
    for (const FieldDef& f : devFields)
      records_.insert(records_.end(), {f.number, f.size, f.baseType});
  }
  return *this;
}

// The payload is not checked against the definition, so tests can build records of the wrong
// length.
FitBuilder& FitBuilder::Data(uint8_t localType, const Bytes& payload) {
  records_.push_back(localType & 0x0F);
  records_.insert(records_.end(), payload.begin(), payload.end());
  return *this;
}

FitBuilder& FitBuilder::CompressedData(uint8_t localType, uint8_t timeOffset,
                                       const Bytes& payload) {
  // Bit 7 marks a compressed-timestamp header, bits 5-6 the local type, low five bits the offset;
  // e.g. local type 2, offset 5 gives 0x80|0x40|0x05 = 0xC5.
  records_.push_back(static_cast<uint8_t>(0x80 | ((localType & 3) << 5) | (timeOffset & 0x1F)));
  records_.insert(records_.end(), payload.begin(), payload.end());
  return *this;
}

FitBuilder& FitBuilder::Raw(const Bytes& bytes) {
  records_.insert(records_.end(), bytes.begin(), bytes.end());
  return *this;
}

Bytes FitBuilder::Header(bool headerCrc) const {
  // The stored data size counts only the records, never the header or the trailing CRC.
  const uint32_t size = static_cast<uint32_t>(records_.size());
  Bytes h = {headerSize_,
             protocol_,
             static_cast<uint8_t>(profile_),
             static_cast<uint8_t>(profile_ >> 8),
             static_cast<uint8_t>(size),
             static_cast<uint8_t>(size >> 8),
             static_cast<uint8_t>(size >> 16),
             static_cast<uint8_t>(size >> 24),
             '.',
             'F',
             'I',
             'T'};
  // Header sizes below 14 give a 12-byte header whatever headerSize_ says; from 14 up a CRC over
  // the first 12 bytes, or zeros when headerCrc is false, is added and any larger size is padded
  // with zero bytes.
  if (headerSize_ >= 14) {
    const uint16_t crc = headerCrc ? Crc16(h.data(), 12) : 0;
    h.push_back(static_cast<uint8_t>(crc));
    h.push_back(static_cast<uint8_t>(crc >> 8));
    h.resize(headerSize_, 0);
  }
  return h;
}

Bytes FitBuilder::Build(bool headerCrc) const {
  Bytes out = Header(headerCrc);
  out.insert(out.end(), records_.begin(), records_.end());
  // The file CRC covers header and records and is appended low byte first.
  const uint16_t crc = Crc16(out);
  out.push_back(static_cast<uint8_t>(crc));
  out.push_back(static_cast<uint8_t>(crc >> 8));
  return out;
}

Bytes U16(uint16_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}
Bytes U32(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace korva::test
