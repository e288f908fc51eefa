/*
 * Vector-backed file bytes for an in-memory source with failing ranges and an in-memory output.
 */
#include "engine/io/platform/memory_file.h"

#include <algorithm>
#include <cstring>

namespace korva::platform {

size_t MemoryBytes::Read(void* data, size_t size, uint64_t offset) const {
  if (size == 0 || offset >= bytes_.size()) return 0;
  const size_t n = static_cast<size_t>(std::min<uint64_t>(size, bytes_.size() - offset));
  std::memcpy(data, bytes_.data() + offset, n);
  return n;
}

void MemoryBytes::Write(const void* data, size_t size, uint64_t offset) {
  if (size == 0) return;
  // Resizing first zero-fills any gap: writing 4 bytes at offset 10 of a 6-byte vector leaves
  // bytes 6 to 9 zero.
  if (offset + size > bytes_.size()) bytes_.resize(static_cast<size_t>(offset + size));
  std::memcpy(bytes_.data() + offset, data, size);
}

void MemoryBytes::Resize(uint64_t length) {
  bytes_.resize(static_cast<size_t>(length));
}

MemorySourceFile::~MemorySourceFile() = default;

ssize_t MemorySourceFile::ReadPiece(void* data, size_t size, uint64_t offset) {
  for (const auto& [begin, end] : unreadable_)
    if (offset < end && begin < offset + size && offset < bytes_.Length()) return -1;
  return static_cast<ssize_t>(bytes_.Read(data, size, offset));
}

MemoryOutputFile::~MemoryOutputFile() = default;

}  // namespace korva::platform
