/*
 * Checks FIT bytes produced by the engine without using its code. Each function walks a chain as
 * header, headerSize plus stored data size bytes of records, a two-byte CRC, then the next file.
 * CheckFitChain validates framing and both CRCs; WalkIntactFit follows definitions to locate each
 * definition and count data messages in an intact file; CheckMessagesCopiedInOrder matches every
 * output record to a byte copy in the input, each after the previous match.
 */
#include "tests/support/fit_checks.h"

#include <algorithm>
#include <array>

namespace korva::test {

namespace {

uint32_t ReadU32(const Bytes& b, size_t at) {
  // The top byte is widened before shifting so the shift by 24 stays unsigned; the others fit in
  // int after promotion.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

}  // namespace

std::string CheckFitChain(const Bytes& bytes) {
  size_t at = 0;
  int index = 0;
  if (bytes.empty()) return "empty output";
  while (at < bytes.size()) {
    const std::string where = "file " + std::to_string(index) + " at " + std::to_string(at) + ": ";
    if (bytes.size() - at < 12) return where + "truncated header";
    const uint8_t headerSize = bytes[at];
    if (headerSize != 12 && headerSize != 14)
      return where + "header size " + std::to_string(headerSize);
    if (bytes[at + 8] != '.' || bytes[at + 9] != 'F' || bytes[at + 10] != 'I' ||
        bytes[at + 11] != 'T')
      return where + "no .FIT signature";
    // The upper nibble of the protocol byte is the major version; 0x20 passes and 0x30 fails.
    if ((bytes[at + 1] & 0xF0) > 0x20) return where + "protocol major above 2";
    if (headerSize == 14) {
      if (bytes.size() - at < 14) return where + "truncated header CRC";
      const uint16_t stored = bytes[at + 12] | bytes[at + 13] << 8;
      if (stored != Crc16(bytes.data() + at, 12)) return where + "wrong header CRC";
    }
    const uint64_t dataSize = ReadU32(bytes, at + 4);
    // Kept in 64 bits so a large stored data size cannot wrap the sum.
    const uint64_t end = at + headerSize + dataSize;
    if (end + 2 > bytes.size()) return where + "data size past the end";
    // Running the CRC over the file together with its stored little-endian CRC gives 0 exactly
    // when the stored value matches.
    if (Crc16(bytes.data() + at, static_cast<size_t>(end + 2 - at)) != 0)
      return where + "wrong file CRC";
    at = static_cast<size_t>(end + 2);
    ++index;
  }
  return {};
}

// Trusts the stored sizes without checking signature or CRCs; on failure, files already holds the
// files walked before the fault.
bool WalkIntactFit(const Bytes& bytes, std::vector<WalkedFile>& files) {
  size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < 12) return false;
    const uint8_t headerSize = bytes[at];
    WalkedFile file{at, {}, 0};
    const size_t end = at + headerSize + ReadU32(bytes, at + 4);
    if (end + 2 > bytes.size()) return false;
    std::array<int, 16> dataLength{};
    // -1 marks a local type with no definition seen yet.
    dataLength.fill(-1);
    size_t p = at + headerSize;
    while (p < end) {
      const uint8_t h = bytes[p];
      if ((h & 0xC0) == 0x40) {
        if (p + 6 > end) return false;
        const uint8_t fields = bytes[p + 5];
        size_t q = p + 6;
        // Starts at 1 for the record header byte; e.g. fields of sizes 4 and 2 give data records
        // of 7 bytes.
        int length = 1;
        for (int i = 0; i < fields; ++i, q += 3) {
          if (q + 3 > end) return false;
          // The middle byte of each three-byte field entry is its size.
          length += bytes[q + 1];
        }
        if (h & 0x20) {
          if (q + 1 > end) return false;
          const uint8_t dev = bytes[q++];
          for (int i = 0; i < dev; ++i, q += 3) {
            if (q + 3 > end) return false;
            length += bytes[q + 1];
          }
        }
        file.definitionOffsets.push_back(p);
        // A later definition of the same local type replaces the earlier length.
        dataLength[h & 0x0F] = length;
        p = q;
      } else {
        // A header with bit 7 set is compressed and carries the local type in bits 5-6; otherwise
        // the low nibble is the local type.
        const int local = (h & 0x80) ? (h >> 5) & 3 : h & 0x0F;
        if (dataLength[local] < 0) return false;
        p += static_cast<size_t>(dataLength[local]);
        ++file.dataMessages;
      }
    }
    // A record that runs past the end leaves p beyond end, so the walk fails.
    if (p != end) return false;
    files.push_back(file);
    at = end + 2;
  }
  return true;
}

std::string CheckMessagesCopiedInOrder(const Bytes& out, const Bytes& in) {
  size_t at = 0;
  size_t inputAt = 0;
  // Stops once fewer than 12 bytes remain, so trailing bytes shorter than a header are not
  // examined.
  while (at + 12 <= out.size()) {
    const uint8_t headerSize = out[at];
    const size_t end = at + headerSize + ReadU32(out, at + 4);
    if (end > out.size()) return "output framing broken at " + std::to_string(at);
    std::array<int, 16> dataLength{};
    dataLength.fill(-1);
    for (size_t p = at + headerSize; p < end;) {
      const uint8_t h = out[p];
      size_t length = 0;
      if ((h & 0xC0) == 0x40) {
        if (p + 6 > end) return "definition cut at " + std::to_string(p);
        size_t q = p + 6;
        int data = 1;
        for (int i = 0; i < out[p + 5]; ++i, q += 3) data += out[q + 1];
        if (h & 0x20) {
          const uint8_t dev = out[q++];
          for (int i = 0; i < dev; ++i, q += 3) data += out[q + 1];
        }
        dataLength[h & 0x0F] = data;
        length = q - p;
      } else {
        const int local = (h & 0x80) ? (h >> 5) & 3 : h & 0x0F;
        if (dataLength[local] < 0) return "undefined local type at " + std::to_string(p);
        length = static_cast<size_t>(dataLength[local]);
      }
      // Definitions are matched too, byte for byte, not only data messages.
      if (p + length > end) return "record past the data at " + std::to_string(p);
      // The search starts after the previous match, so copies must appear in increasing input
      // order without overlap; the first match found is taken.
      const auto found = std::search(in.begin() + static_cast<long>(inputAt), in.end(),
                                     out.begin() + static_cast<long>(p),
                                     out.begin() + static_cast<long>(p + length));
      if (found == in.end())
        return "record at output offset " + std::to_string(p) + " is not a copy of the input";
      inputAt = static_cast<size_t>(found - in.begin()) + length;
      p += length;
    }
    at = end + 2;
  }
  return {};
}

}  // namespace korva::test
