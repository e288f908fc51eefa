#include "cli/file_checks.h"

#include <sys/stat.h>

#include "engine/io/platform/utf16.h"

namespace korva::cli {
namespace {

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What a name that is not a regular file is, for the refusal.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

bool IsUtf8Name(const std::string& name) {
  return platform::ToUtf8(platform::FromUtf8(name)) == name;
}

std::optional<std::string> RefusalBeforeRepair(const std::string& source,
                                               const std::string& destination, bool force) {
  if (!IsUtf8Name(source)) return "the file name is not valid UTF-8";
  if (!IsUtf8Name(destination)) {
    return "the output name '" + destination + "' is not valid UTF-8";
  }
  struct stat name {};
  // lstat: a link, even a dangling one, is an existing name of its own.
  if (lstat(destination.c_str(), &name) != 0) return std::nullopt;
  const std::string shown = "the output '" + destination + "'";
  struct stat sourceInfo {};
  struct stat target {};
  // stat follows links, so a link to the source counts as the source.
  if (stat(destination.c_str(), &target) == 0 && stat(source.c_str(), &sourceInfo) == 0 &&
      SameInode(sourceInfo, target)) {
    return shown + " is the input file itself";
  }
  // The repaired file takes the name by a rename, which would replace a link
  // rather than write where it points; whichever the user meant, guessing is
  // worse than asking for the real name.
  if (S_ISLNK(name.st_mode)) {
    return shown + " is a symbolic link; name the file itself (or '-' for standard output)";
  }
  if (!S_ISREG(name.st_mode)) return shown + " is " + KindOf(name.st_mode);
  if (!force) return shown + " already exists (use --force to replace it)";
  return std::nullopt;
}

}  // namespace korva::cli
