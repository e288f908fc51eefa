// How a fuzz input is presented as a damaged source: the sector size of the
// device it sits on, now and then a sector or two that cannot be read (which
// the engine reads as zeros), and how many segments the repair may hold. Taken from a hash of the
// input, so that every saved input replays the same way and the input stays a plain FIT file for
// the mutator.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/io/platform/memory_file.h"

namespace korva::fuzz {

class SourceShape {
 public:
  SourceShape(const uint8_t* data, size_t size) : stored_(data, size) {
    uint64_t hash = 0xCBF29CE484222325ull ^ size;  // FNV-1a over the first bytes
    for (size_t i = 0; i < size && i < 256; ++i) hash = (hash ^ data[i]) * 0x100000001B3ull;
    sectorSize_ = (hash & 3) == 0 ? 4096 : 512;
    // Now and then only a few segments held at once, so that the standard
    // repair scans and writes in batches as it does on the largest sources.
    heldSegments_ = (hash >> 40) % 4 == 0 ? 1 + (hash >> 42) % 32 : 0;
    const size_t wholeSectors = size / sectorSize_;
    if ((hash >> 2) % 8 == 0 && wholeSectors > 0) {
      for (unsigned i = 0; i < 1 + (hash >> 5) % 2; ++i)
        unreadable_.push_back((hash >> (8 + 16 * i)) % wholeSectors * sectorSize_);
    }
    asRead_.assign(data, data + size);
    for (size_t begin : unreadable_)
      for (size_t k = begin; k < begin + sectorSize_; ++k) asRead_[k] = 0;
  }

  std::span<const uint8_t> Stored() const { return stored_; }
  // The bytes as the engine reads them: unreadable sectors as zeros.
  std::span<const uint8_t> AsRead() const { return asRead_; }
  uint32_t SectorSize() const { return sectorSize_; }
  // Segments the standard repair may hold at once; 0 for its own limit.
  size_t HeldSegments() const { return heldSegments_; }
  void MarkUnreadable(platform::MemorySourceFile& source) const {
    for (size_t begin : unreadable_) source.AddUnreadableRange(begin, sectorSize_);
  }

 private:
  std::span<const uint8_t> stored_;
  std::vector<uint8_t> asRead_;
  std::vector<size_t> unreadable_;
  uint32_t sectorSize_ = 512;
  size_t heldSegments_ = 0;
};

}  // namespace korva::fuzz
