// Errors raised inside the engine and caught by the job driver alone.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace korva {

enum class FileErrorCause : int {
  kNone = 0,
  kGeneric = 1,
  kFileNotFound = 2,
  kBadPath = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidFile = 6,
  kRemoveCurrentDir = 7,
  kDirectoryFull = 8,
  kBadSeek = 9,
  kHardIO = 10,
  kSharingViolation = 11,
  kLockViolation = 12,
  kDiskFull = 13,
  kEndOfFile = 14,
};

// errno to cause; a lock conflict (EAGAIN/EWOULDBLOCK from a lock) is passed
// as kSharingViolation by the caller, not through this mapping.
FileErrorCause CauseFromErrno(int error);
// The cause's text with the path for %1 ("an unnamed file" without a path).
std::u16string DescribeFileError(FileErrorCause cause, const std::u16string& path);
// The operating system's text for an error code.
std::u16string SystemErrorText(int error);

// An error with a description the user can read.
class EngineError : public std::exception {
 public:
  const char* what() const noexcept override { return "korva engine error"; }
  virtual std::u16string Description() const = 0;
};

class FileError : public EngineError {
 public:
  FileError(FileErrorCause cause, std::u16string path, int osError = 0)
      : cause_(cause), path_(std::move(path)), osError_(osError) {}
  static FileError FromErrno(int error, std::u16string path) {
    return FileError(CauseFromErrno(error), std::move(path), error);
  }
  FileErrorCause cause() const { return cause_; }
  const std::u16string& path() const { return path_; }
  int osError() const { return osError_; }
  std::u16string Description() const override { return DescribeFileError(cause_, path_); }

 private:
  FileErrorCause cause_;
  std::u16string path_;
  int osError_;
};

// Other errors that describe themselves: invalid arguments, system error codes.
class DescribedError : public EngineError {
 public:
  explicit DescribedError(std::u16string description) : description_(std::move(description)) {}
  static DescribedError FromErrno(int error) { return DescribedError(SystemErrorText(error)); }
  std::u16string Description() const override { return description_; }

 private:
  std::u16string description_;
};

}  // namespace korva
