// Files kept in memory, under the same buffering as the files on disk: the
// repair's stages run on bytes in memory (fuzzing, tests) with no file system.
// A source may be given unreadable ranges, which read as a failing device
// does: the piece that touches one fails.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/io/fileex.h"
#include "engine/io/output_file.h"

namespace korva::platform {

// Growable bytes with the read and write rules of a file.
class MemoryBytes {
 public:
  MemoryBytes() = default;
  explicit MemoryBytes(std::span<const uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  uint64_t Length() const { return bytes_.size(); }
  // Up to size bytes at offset: the count, 0 at or past the end.
  size_t Read(void* data, size_t size, uint64_t offset) const;
  // Writes at offset, zero-filling any gap past the end as a file does.
  void Write(const void* data, size_t size, uint64_t offset);
  void Resize(uint64_t length);

 private:
  std::vector<uint8_t> bytes_;
};

// The damaged source, read from memory.
class MemorySourceFile final : public CFileEx {
 public:
  explicit MemorySourceFile(std::span<const uint8_t> bytes, uint32_t sectorSize = 512)
      : bytes_(bytes) {
    UseSectorSize(sectorSize);
  }
  ~MemorySourceFile() override;

  // Reads that touch [offset, offset + length) fail.
  void AddUnreadableRange(uint64_t offset, uint64_t length) {
    unreadable_.emplace_back(offset, offset + length);
  }
  uint64_t GetLength() const override { return bytes_.Length(); }
  ssize_t ReadPiece(void* data, size_t size, uint64_t offset) override;

 private:
  MemoryBytes bytes_;
  std::vector<std::pair<uint64_t, uint64_t>> unreadable_;  // [begin, end)
};

// The repaired output, written to memory.
class MemoryOutputFile final : public OutputFile {
 public:
  ~MemoryOutputFile() override;

  // The bytes written so far, the write buffer included.
  const std::vector<uint8_t>& Contents() {
    Flush();
    return bytes_.bytes();
  }
  uint64_t GetLength() const override { return bytes_.Length(); }
  void WriteAt(const void* data, size_t size, uint64_t offset) override {
    bytes_.Write(data, size, offset);
  }
  ssize_t ReadPiece(void* data, size_t size, uint64_t offset) override {
    return static_cast<ssize_t>(bytes_.Read(data, size, offset));
  }

 protected:
  void SetStoredLength(uint64_t length) override { bytes_.Resize(length); }

 private:
  MemoryBytes bytes_;
};

}  // namespace korva::platform
