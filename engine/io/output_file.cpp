/*
 * Collects small writes in a buffer holding one contiguous range of the file, and writes that
 * range out at its start offset when a write lands elsewhere, would overflow it, or the file is
 * closed, resized or read back. A running FIT CRC follows the bytes written in one unbroken run,
 * so a finished file's CRC needs no reading back.
 */
#include "engine/io/output_file.h"

#include <algorithm>
#include <cstring>

#include "engine/format/fitrules.h"

namespace korva {

OutputFile::~OutputFile() = default;

void OutputFile::Close() {
  Flush();
  PlatformFile::Close();
}

void OutputFile::Abort() noexcept {
  buffer_.clear();
  PlatformFile::Abort();
}

void OutputFile::Write(const void* data, size_t size) {
  if (crcRunning_) {
    // The CRC grows only when this write continues exactly where the run ended. A seek back and
    // rewrite, such as patching a header, ends the run until StartRunningCrc is called again.
    if (position_ == crcEnd_) {
      crc_ = FitCrc16Block(crc_, static_cast<const uint8_t*>(data), size);
      crcEnd_ += size;
    } else {
      crcRunning_ = false;
    }
  }
  if (!buffer_.empty() && position_ != bufferStart_ + buffer_.size()) Flush();
  if (buffer_.empty()) bufferStart_ = position_;
  if (buffer_.size() + size > kBufferSize) {
    Flush();
    bufferStart_ = position_;
    // A write at least as big as the buffer skips it and goes straight to the file.
    if (size >= kBufferSize) {
      WriteAt(data, size, position_);
      position_ += size;
      return;
    }
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  buffer_.insert(buffer_.end(), bytes, bytes + size);
  position_ += size;
}

void OutputFile::Flush() {
  if (buffer_.empty()) return;
  // Emptied on failure too: a failed write raises and must not be retried on close.
  try {
    WriteAt(buffer_.data(), buffer_.size(), bufferStart_);
  } catch (...) {
    buffer_.clear();
    throw;
  }
  buffer_.clear();
}

void OutputFile::SetLength(uint64_t length) {
  if (length < crcEnd_) crcRunning_ = false;
  Flush();
  SetStoredLength(length);
}

void OutputFile::StartRunningCrc(uint64_t from) {
  crcRunning_ = true;
  crcFrom_ = from;
  crcEnd_ = from;
  crc_ = 0;
}

std::optional<uint16_t> OutputFile::RunningCrc(uint64_t from, uint64_t end) const {
  if (!crcRunning_ || from != crcFrom_ || end != crcEnd_) return std::nullopt;
  return crc_;
}

uint16_t OutputFile::CrcOfRange(uint64_t offset, uint64_t size) {
  Flush();
  std::vector<uint8_t> block(1 << 16);
  uint16_t crc = 0;
  while (size > 0) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(size, block.size()));
    const size_t got = ReadAt(block.data(), want, offset);
    crc = FitCrc16Block(crc, block.data(), got);
    // A short read means the end of the file was reached, so the CRC covers only the bytes that
    // exist.
    if (got < want) break;
    offset += got;
    size -= got;
  }
  return crc;
}

}  // namespace korva
