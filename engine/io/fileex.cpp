/*
 * Implements CFileEx's buffered, fault-tolerant reading: both windows share one allocation of
 * twice kWindowSize. A read the inline Read cannot serve from a single window falls to ReadSlow,
 * which copies from whichever window holds the position, refills one, or reads large remainders
 * straight into the caller's buffer. Every disk read goes through ReadSectors, which splits a
 * range at sector boundaries so that an unreadable piece becomes zeros rather than ending the
 * read. Open, Close and Abort empty both windows so no stale bytes are served.
 */
#include "engine/io/fileex.h"

#include <algorithm>

namespace korva {

CFileEx::CFileEx() : memory_(new uint8_t[2 * kWindowSize]) {
  a_.memory = memory_.get();
  a_.capacity = kWindowSize;
  b_.memory = memory_.get() + kWindowSize;
  b_.capacity = kWindowSize;
}

CFileEx::~CFileEx() = default;

bool CFileEx::Open(const std::u16string& path, unsigned flags, FileErrorCause* cause) {
  if (!PlatformFile::Open(path, flags, cause)) return false;
  position_ = 0;
  atEnd_ = false;
  a_.valid = b_.valid = 0;
  sectorSize_ = platform::SectorSizeOf(Descriptor());
  // A device that reports no sector size gets 512.
  if (sectorSize_ == 0) sectorSize_ = 512;
  return true;
}

void CFileEx::Close() {
  atEnd_ = false;
  a_.valid = b_.valid = 0;
  PlatformFile::Close();
}

void CFileEx::Abort() noexcept {
  atEnd_ = false;
  a_.valid = b_.valid = 0;
  PlatformFile::Abort();
}

uint64_t CFileEx::Seek(int64_t offset, SeekOrigin origin) {
  uint64_t target = position_;
  switch (origin) {
    case SeekOrigin::kBegin:
      return SeekTo(static_cast<uint64_t>(offset));
    case SeekOrigin::kCurrent:
      // A negative offset wraps through the unsigned addition to the intended smaller position.
      target = position_ + static_cast<uint64_t>(offset);
      break;
    case SeekOrigin::kEnd:
      target = GetLength() + static_cast<uint64_t>(offset);
      break;
  }
  return SeekTo(target);
}

size_t CFileEx::ReadSlow(void* buffer, size_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t remaining = count;
  while (remaining > 0) {
    Window* w = ContainsPosition(a_) ? &a_ : ContainsPosition(b_) ? &b_ : nullptr;
    if (w) {
      // Copies only up to the window's end; the loop then looks for the window holding the next
      // byte.
      const size_t n = std::min<uint64_t>(remaining, w->start + w->valid - position_);
      std::memcpy(out, w->memory + (position_ - w->start), n);
      position_ += n;
      out += n;
      remaining -= n;
      continue;
    }
    if (remaining > kWindowSize) {
      // Large requests bypass the windows.
      const size_t want = remaining - remaining % kWindowSize;
      const size_t got = ReadSectors(out, position_, want);
      position_ += got;
      out += got;
      remaining -= got;
      // A short direct read means the end of the file.
      if (got < want) break;
      continue;
    }
    Window& refill = WindowToRefill();
    refill.start = position_;
    refill.valid = static_cast<uint32_t>(ReadSectors(refill.memory, position_, refill.capacity));
    if (refill.valid == 0) break;
  }
  // Only a read that delivers fewer bytes than asked marks the end.
  if (remaining > 0) atEnd_ = true;
  return count - remaining;
}

// Prefers an empty window, then one starting at or after the position, and otherwise the one with
// the lower start, keeping the window nearer behind the position.
CFileEx::Window& CFileEx::WindowToRefill() {
  if (a_.valid == 0) return a_;
  if (b_.valid == 0) return b_;
  if (b_.start >= position_) return b_;
  if (a_.start >= position_) return a_;
  return a_.start < b_.start ? a_ : b_;
}

size_t CFileEx::ReadSectors(uint8_t* buffer, uint64_t offset, size_t n) {
  if (n == 0) return 0;
  const uint32_t s = sectorSize_;
  // With sectors of 512, offset 1000 and n 2000: head 24 reaches the boundary at 1024, then 3
  // whole sectors (1536 bytes) and a tail of 440.
  const size_t head = offset % s == 0 ? 0 : std::min<size_t>(s - offset % s, n);
  const size_t whole = (n - head) / s;
  const size_t tail = (n - head) % s;

  size_t delivered = 0;
  // Returns false at the end of the file.
  auto readPiece = [&](size_t size) {
    const ssize_t got = ReadPiece(buffer + delivered, size, offset + delivered);
    // A failed piece counts as delivered as zeros, so later bytes stay at their own offsets.
    if (got < 0) {
      std::memset(buffer + delivered, 0, size);
      delivered += size;
      return true;
    }
    if (got == 0) return false;
    delivered += static_cast<size_t>(got);
    return true;
  };
  if (head && !readPiece(head)) return delivered;
  if (whole > 0) {
    // One read for the whole sectors. Only when it falls short are the rest
    // read sector by sector, so that a bad sector costs just itself.
    const size_t bulk = whole * s;
    const ssize_t got = ReadPiece(buffer + delivered, bulk, offset + delivered);
    // A failed or short bulk read resumes sector by sector from wherever it stopped.
    const size_t first = got > 0 ? static_cast<size_t>(got) : 0;
    delivered += first;
    size_t left = bulk - first;
    while (left > 0) {
      // Up to the next sector boundary, since a short bulk read may stop mid-sector.
      const size_t piece = std::min<size_t>(left, s - (offset + delivered) % s);
      const size_t before = delivered;
      if (!readPiece(piece)) return delivered;
      // Counts what was actually delivered, so a short positive read is followed by another piece.
      left -= delivered - before;
    }
  }
  // Whether the tail hit the end shows only in delivered.
  if (tail) readPiece(tail);
  return delivered;
}

}  // namespace korva
