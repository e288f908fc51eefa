// The repaired output: a platform file with a write buffer and a logical
// position, so the writer's many small writes cost few system calls.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/posix_file.h"

namespace korva {

class OutputFile : public platform::PlatformFile {
 public:
  static constexpr size_t kBufferSize = 1 << 18;

  OutputFile() { buffer_.reserve(kBufferSize); }
  ~OutputFile() override;

  void Close() override;
  void Abort() noexcept override;

  uint64_t Position() const { return position_; }
  void Seek(uint64_t position) { position_ = position; }
  void Write(const void* data, size_t size);
  void WriteByte(uint8_t byte) { Write(&byte, 1); }
  // Writes out the buffer.
  void Flush();
  // Flushes, then sets the file's length.
  void SetLength(uint64_t length);
  // FIT CRC of the bytes [offset, offset + size) as stored; stops early at
  // the end of the file.
  uint16_t CrcOfRange(uint64_t offset, uint64_t size);

 private:
  std::vector<uint8_t> buffer_;
  uint64_t bufferStart_ = 0;
  uint64_t position_ = 0;
};

}  // namespace korva
