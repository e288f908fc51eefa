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
  // Neither a regular file nor a block device (a folder, a pipe, a socket):
  // nothing that can be read as a damaged file.
  kNotAFile = 15,
  // A destination that exists and is not a regular file (a folder, a link, a
  // device): replacing it could hurt what it stands for.
  kNotARegularDestination = 16,
  // A destination that exists where the caller asked not to replace one.
  kAlreadyExists = 17,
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

// A failure to put the repaired file somewhere: in the temporary folder, or
// at its destination. Told apart from errors on the source, so that the user
// is pointed at the file that failed.
class OutputError : public EngineError {
 public:
  enum class Stage { kTemporary, kDestination };
  // place: the temporary folder or the destination path. keptAt: where the
  // repaired file stays when it could not be delivered, empty when nowhere.
  OutputError(Stage stage, std::u16string place, FileError cause, std::u16string keptAt = {})
      : stage_(stage),
        place_(std::move(place)),
        cause_(std::move(cause)),
        keptAt_(std::move(keptAt)) {}
  Stage stage() const { return stage_; }
  const std::u16string& place() const { return place_; }
  const FileError& cause() const { return cause_; }
  const std::u16string& keptAt() const { return keptAt_; }
  std::u16string Description() const override { return cause_.Description(); }

 private:
  Stage stage_;
  std::u16string place_;
  FileError cause_;
  std::u16string keptAt_;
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
