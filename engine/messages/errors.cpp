/*
 * Turns errno values and file error causes into text a user can read. CauseFromErrno picks a
 * FileErrorCause, DescribeFileError fills that cause's English template with a path, and
 * SystemErrorText returns the system's own message for a code.
 */
#include "engine/messages/errors.h"

#include <cerrno>
#include <cstring>

#include "engine/io/platform/utf16.h"

namespace korva {

FileErrorCause CauseFromErrno(int error) {
  // Codes not listed, EAGAIN among them, map to kGeneric; several codes may share one cause.
  switch (error) {
    case ENOENT:
      return FileErrorCause::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return FileErrorCause::kBadPath;
    case EMFILE:
    case ENFILE:
      return FileErrorCause::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileErrorCause::kAccessDenied;
    case EBADF:
      return FileErrorCause::kInvalidFile;
    case EIO:
      return FileErrorCause::kHardIO;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileErrorCause::kDiskFull;
    case EEXIST:
      return FileErrorCause::kAlreadyExists;
    default:
      return FileErrorCause::kGeneric;
  }
}

std::u16string DescribeFileError(FileErrorCause cause, const std::u16string& path) {
  // Indexed by the FileErrorCause value, so the order must follow the enum from kNone (0) to
  // kAlreadyExists (17); these texts are English only and do not go through the string table.
  static const char* const kTexts[] = {
      "No error occurred.",
      "An unknown error occurred while accessing %1.",
      "%1 was not found.",
      "%1 contains an incorrect path.",
      "Could not open %1 because there are too many open files.",
      "Access to %1 was denied.",
      "An incorrect file handle was associated with %1.",
      "Could not remove %1 because it is the current directory.",
      "Could not create %1 because the directory is full.",
      "Seek failed on %1",
      "Encountered a hardware I/O error while accessing %1.",
      "Encountered a sharing violation while accessing %1.",
      "Encountered a locking violation while accessing %1.",
      "Disk full while accessing %1.",
      "Attempted to access %1 past its end.",
      "%1 is neither a file nor a disk, so it cannot be read.",
      "%1 is not a regular file, so it is not replaced.",
      "%1 already exists.",
  };
  const auto index = static_cast<size_t>(cause);
  // A cause outside the table, for example a value of 40 cast to FileErrorCause, falls back to the
  // generic text at index 1.
  const char* text = index < std::size(kTexts) ? kTexts[index] : kTexts[1];
  // An empty path is replaced by a fixed English phrase, so the sentence still reads whole.
  const std::u16string name = path.empty() ? u"an unnamed file" : path;
  std::u16string out = platform::Widen(text);
  // Only the first %1 is replaced; a template without %1 is returned unchanged.
  if (const size_t at = out.find(u"%1"); at != std::u16string::npos) out.replace(at, 2, name);
  return out;
}

std::u16string SystemErrorText(int error) {
  char buffer[256] = {};
  // GNU strerror_r may return a static string instead of filling buffer.
  const char* text = strerror_r(error, buffer, sizeof buffer);
  // A null result becomes an empty string.
  return platform::FromUtf8(text ? text : "");
}

}  // namespace korva
