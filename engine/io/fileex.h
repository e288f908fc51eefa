// The damaged source, read through two 64 KiB windows. The scanner re-reads the
// same few dozen bytes at every offset, so nearly every read is a memcpy; the
// disk is read in sector pieces and a piece that cannot be read becomes zeros.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/io/platform/posix_file.h"

namespace korva {

enum class SeekOrigin { kBegin, kCurrent, kEnd };

class CFileEx : public platform::PlatformFile {
 public:
  static constexpr uint32_t kWindowSize = 65536;

  CFileEx();
  ~CFileEx() override;

  bool Open(const std::u16string& path, unsigned flags, FileErrorCause* cause = nullptr) override;
  void Close() override;
  void Abort() noexcept override;

  // Never raises: unreadable pieces read as zeros; a short count means the end.
  size_t Read(void* buffer, size_t count) {
    const Window& w = ContainsPosition(a_) ? a_ : b_;
    if (count != 0 && ContainsPosition(w) && position_ - w.start + count <= w.valid) {
      std::memcpy(buffer, w.memory + (position_ - w.start), count);
      position_ += count;
      return count;
    }
    return ReadSlow(buffer, count);
  }
  // The count bytes at position straight from a window, without moving the
  // read position, or null when they are not all in one window (Read them
  // instead). Unsigned wrap-around makes a position before a window fail too.
  const uint8_t* PeekAt(uint64_t position, size_t count) const {
    uint64_t offset = position - a_.start;
    if (offset < a_.valid) return offset + count <= a_.valid ? a_.memory + offset : nullptr;
    offset = position - b_.start;
    if (offset < b_.valid && offset + count <= b_.valid) return b_.memory + offset;
    return nullptr;
  }
  // The window a read at position would be served from: its bytes and the
  // file offsets they hold, [start, start + valid). Empty when no window
  // holds position. Valid until the next read.
  struct WindowView {
    const uint8_t* data = nullptr;
    uint64_t start = 0;
    uint64_t valid = 0;
  };
  WindowView WindowAt(uint64_t position) const {
    const Window* w = position - a_.start < a_.valid   ? &a_
                      : position - b_.start < b_.valid ? &b_
                                                       : nullptr;
    return w ? WindowView{w->memory, w->start, w->valid} : WindowView{};
  }
  uint64_t Seek(int64_t offset, SeekOrigin origin);
  // Seek from the start, the scanner's and writer's only kind, kept inline.
  uint64_t SeekTo(uint64_t position) {
    if (position != position_) atEnd_ = false;
    position_ = position;
    return position_;
  }
  uint64_t GetPosition() const { return position_; }
  bool IsAtEnd() const { return atEnd_; }
  uint32_t SectorSize() const { return sectorSize_; }

 protected:
  // Reads up to n bytes at offset piece by piece (sector-aligned); an
  // unreadable piece is delivered as zeros.
  size_t ReadSectors(uint8_t* buffer, uint64_t offset, size_t n);
  // For a source that is not on a device (a file kept in memory).
  void UseSectorSize(uint32_t size) { sectorSize_ = size != 0 ? size : 512; }

 private:
  struct Window {
    uint8_t* memory = nullptr;
    uint32_t capacity = 0;
    uint64_t start = 0;
    uint32_t valid = 0;
  };

  bool ContainsPosition(const Window& w) const {
    return w.valid != 0 && position_ >= w.start && position_ - w.start < w.valid;
  }
  size_t ReadSlow(void* buffer, size_t count);
  Window& WindowToRefill();

  bool atEnd_ = false;
  std::unique_ptr<uint8_t[]> memory_;
  Window a_;
  Window b_;
  uint64_t position_ = 0;
  uint32_t sectorSize_ = 512;
};

}  // namespace korva
