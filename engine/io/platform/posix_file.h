// The engine's platform file: a POSIX descriptor with the sharing rules of the
// repair (open file description locks stand in for deny-write sharing).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "engine/messages/errors.h"

namespace korva::platform {

enum OpenFlags : unsigned {
  kOpenRead = 1u << 0,
  kOpenReadWrite = 1u << 1,
  kOpenCreate = 1u << 2,     // create or truncate
  kOpenExclusive = 1u << 3,  // with kOpenCreate: fail when the name exists, never follow a link
  kOpenDenyWrite = 1u << 4,  // others may read, none may write while it is open
};

class PlatformFile {
 public:
  PlatformFile() = default;
  virtual ~PlatformFile();
  PlatformFile(const PlatformFile&) = delete;
  PlatformFile& operator=(const PlatformFile&) = delete;

  // Opens without raising; on failure returns false and sets *cause.
  virtual bool Open(const std::u16string& path, unsigned flags, FileErrorCause* cause = nullptr);
  // Closes, raising a FileError when the system reports one.
  virtual void Close();
  // Closes and ignores every error.
  virtual void Abort() noexcept;

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  const std::u16string& GetFilePath() const { return path_; }
  // Length, writes and reads are virtual so that a file kept in memory
  // (memory_file.h) can stand in for the descriptor under the same buffering.
  virtual uint64_t GetLength() const;
  void SetLength(uint64_t length);
  // Writes every byte at offset or raises.
  virtual void WriteAt(const void* data, size_t size, uint64_t offset);
  // One read of up to size bytes at offset: the count, 0 at the end, -1 on error.
  virtual ssize_t ReadPiece(void* data, size_t size, uint64_t offset);
  // Reads as much as possible at offset, raising on an error.
  size_t ReadAt(void* data, size_t size, uint64_t offset);

 protected:
  [[noreturn]] void Raise(int error) const;

 private:
  int fd_ = -1;
  std::u16string path_;
};

// Bytes per sector of the device that holds the open file, 512 when unknown.
uint32_t SectorSizeOf(int fd);

}  // namespace korva::platform
