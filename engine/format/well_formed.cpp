/*
 * Walks the source as FIT files laid back to back, checking each header and then the CRC over the
 * whole file, header and trailing CRC included. Any flaw, a file running past the end or an empty
 * source gives false.
 */
#include "engine/format/well_formed.h"

#include <cstring>
#include <vector>

#include "engine/format/fitrules.h"
#include "engine/io/fileex.h"

namespace korva {

bool IsWellFormedFit(CFileEx& source) {
  const uint64_t total = source.GetLength();
  std::vector<uint8_t> block(1 << 16);
  uint64_t at = 0;
  while (at < total) {
    uint8_t header[kFitHeaderBaseSize + 2];
    source.SeekTo(at);
    if (source.Read(header, kFitHeaderBaseSize) != kFitHeaderBaseSize) return false;
    const uint8_t headerSize = header[0];
    const uint32_t dataSize =
        header[4] | header[5] << 8 | header[6] << 16 | uint32_t{header[7]} << 24;
    if ((headerSize != 12 && headerSize != 14) || std::memcmp(header + 8, kFitSignature, 4) != 0 ||
        dataSize == 0)
      return false;
    // Header, data and the two trailing CRC bytes.
    const uint64_t end = at + headerSize + uint64_t{dataSize} + 2;
    if (end > total) return false;
    if (headerSize == 14) {
      if (source.Read(header + kFitHeaderBaseSize, 2) != 2) return false;
      const uint16_t stored = static_cast<uint16_t>(header[12] | header[13] << 8);
      // A stored header CRC of 0 counts as absent.
      if (stored != 0 && stored != HeaderCrc(header)) return false;
    }
    // Back to the file's start, because the file CRC covers the header too.
    source.SeekTo(at);
    uint16_t crc = 0;
    for (uint64_t left = end - at; left > 0;) {
      const size_t want = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
      if (source.Read(block.data(), want) != want) return false;
      crc = FitCrc16Block(crc, block.data(), want);
      left -= want;
    }
    // CRC-16/ARC run over data followed by its own little-endian CRC leaves 0 when the two match.
    if (crc != 0) return false;
    at = end;
  }
  return total != 0;
}

}  // namespace korva
