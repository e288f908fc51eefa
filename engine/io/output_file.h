// The repaired output: a platform file with a write buffer and a logical
// position, so the writer's many small writes cost few system calls.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/io/platform/posix_file.h"

namespace korva {

class OutputFile : public platform::PlatformFile {
 public:
  static constexpr size_t kBufferSize = 1 << 18;

  OutputFile() { buffer_.reserve(kBufferSize); }
  ~OutputFile() override;

  void Close() override;
  void Abort() noexcept override;

  // The most record bytes one FIT file of the output may hold: its header
  // stores their count in 32 bits. Lower only in tests.
  static constexpr uint64_t kMaxRecordBytes = 0xFFFFFFFFu;
  uint64_t MaxRecordBytes() const { return maxRecordBytes_; }
  void SetMaxRecordBytes(uint64_t bytes) { maxRecordBytes_ = bytes; }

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
  // Keeps a CRC of the bytes written in one unbroken run from `from` on, so
  // that a finished file's CRC needs no reading back. Any write elsewhere, or
  // cutting the file short of the run, ends it.
  void StartRunningCrc(uint64_t from);
  // The CRC of [from, end) when every byte of it came in the current run.
  std::optional<uint16_t> RunningCrc(uint64_t from, uint64_t end) const;

 protected:
  // Sets the length of the stored bytes under the buffer; a file kept in
  // memory replaces it.
  virtual void SetStoredLength(uint64_t length) { PlatformFile::SetLength(length); }

 private:
  std::vector<uint8_t> buffer_;
  uint64_t bufferStart_ = 0;
  uint64_t position_ = 0;
  bool crcRunning_ = false;
  uint64_t crcFrom_ = 0;
  uint64_t crcEnd_ = 0;
  uint16_t crc_ = 0;
  uint64_t maxRecordBytes_ = kMaxRecordBytes;
};

}  // namespace korva
