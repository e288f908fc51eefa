/*
 * Finds where each file and record of a FIT byte buffer lies without checking any CRC. WalkLayout
 * steps from header to header, reading each header's size byte and the little-endian data size at
 * header offset 4, and skips the two CRC bytes after each file's data. WalkFile walks the records
 * in between, learning each local type's data length from the definitions it passes, and
 * DefinitionLength sizes one definition. `complete` is cleared by any walk that stops short or any
 * size that disagrees with the bytes.
 */
#include "tests/damage/fit_layout.h"

#include <algorithm>
#include <array>

namespace korva::test {
namespace {

uint32_t ReadU32(const Bytes& b, size_t at) {
  // The top byte is cast first so that shifting it by 24 cannot overflow a signed int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Length of the definition at p, or 0 when it runs past `end`.
size_t DefinitionLength(const Bytes& b, size_t p, size_t end, size_t& dataLength) {
  // A definition has a fixed 6 bytes, with the field count at p+5, and then 3 bytes per field
  // whose middle byte is the field's size; a one-field definition of a 4-byte field is 9 bytes
  // long and gives a data length of 5.
  if (end - p < 6) return 0;
  size_t q = p + 6;
  // A data record's length starts at 1 for its header byte.
  dataLength = 1;
  const auto addFields = [&](size_t count) {
    for (size_t i = 0; i < count; ++i, q += 3) {
      if (end - q < 3) return false;
      dataLength += b[q + 1];
    }
    return true;
  };
  if (!addFields(b[p + 5])) return 0;
  // With bit 0x20 set, a count of developer fields follows the standard fields, 3 bytes each.
  if (b[p] & 0x20) {
    if (q >= end) return 0;
    const size_t developerFields = b[q++];
    if (!addFields(developerFields)) return 0;
  }
  return q - p;
}

bool HeaderFollows(const Bytes& b, size_t at) {
  if (at >= b.size()) return true;  // nothing follows
  // A following header needs a size byte of 12 or 14 and ".FIT" at bytes 8 to 11.
  return b.size() - at >= 12 && (b[at] == 12 || b[at] == 14) && b[at + 8] == '.' &&
         b[at + 9] == 'F' && b[at + 10] == 'I' && b[at + 11] == 'T';
}

// Walks the records of one file; true when the walk reached `end` exactly.
bool WalkFile(const Bytes& b, size_t begin, size_t end, uint32_t file,
              std::vector<RecordSpan>& records) {
  // One data length per local type 0 to 15; a data record of a type not yet defined stops the
  // walk.
  std::array<size_t, 16> dataLength{};  // 0: local type not defined
  size_t p = begin;
  while (p < end) {
    const uint8_t h = b[p];
    if ((h & 0xC0) == 0x40) {
      size_t length = 0;
      const size_t size = DefinitionLength(b, p, end, length);
      if (size == 0) return false;
      dataLength[h & 0x0F] = length;
      records.push_back({p, size, true, file});
      p += size;
    } else {
      // A header with bit 0x80 carries its local type in bits 5-6 (0xA5 gives type 1); any other
      // data header carries it in the low four bits.
      const size_t length = dataLength[(h & 0x80) ? (h >> 5) & 3 : h & 0x0F];
      // The difference is tested rather than p + length, so the comparison cannot overflow.
      if (length == 0 || end - p < length) return false;
      records.push_back({p, length, false, file});
      p += length;
    }
  }
  return true;
}

}  // namespace

FitLayout WalkLayout(const Bytes& bytes) {
  FitLayout layout;
  // An empty buffer is never complete.
  bool whole = !bytes.empty();
  size_t at = 0;
  while (at < bytes.size()) {
    const uint8_t headerSize = bytes[at];
    if ((headerSize != 12 && headerSize != 14) || bytes.size() - at < headerSize) {
      whole = false;
      break;
    }
    size_t statedEnd = at + headerSize + ReadU32(bytes, at + 4);
    // The data size is 0 and the two bytes after it, where a CRC would lie, are followed neither
    // by a header nor by the end of the buffer.
    if (statedEnd == at + headerSize && !HeaderFollows(bytes, statedEnd + 2)) {
      // Data size 0 with records after it: a file its writer never finished.
      statedEnd = bytes.size();
      whole = false;
    }
    // The walk is clamped to the bytes present, so a stated size past the end only clears
    // `complete`.
    const size_t end = std::min(statedEnd, bytes.size());
    const auto file = static_cast<uint32_t>(layout.files.size());
    layout.files.push_back({at, headerSize, statedEnd});
    if (!WalkFile(bytes, at + headerSize, end, file, layout.records) || bytes.size() - end < 2 ||
        statedEnd != end)
      whole = false;
    // The walk goes on only when a full 2-byte CRC fits after this file; the next header begins
    // just after it.
    if (statedEnd >= bytes.size() || bytes.size() - statedEnd < 2) break;
    at = statedEnd + 2;
  }
  layout.complete = whole;
  return layout;
}

}  // namespace korva::test
