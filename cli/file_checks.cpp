#include "cli/file_checks.h"

#include <sys/stat.h>

#include "engine/platform/utf16.h"

namespace korva::cli {

bool IsUtf8Name(const std::string& name) {
  return platform::ToUtf8(platform::FromUtf8(name)) == name;
}

std::optional<std::string> RefusalBeforeRepair(const std::string& source,
                                               const std::string& destination, bool force) {
  if (!IsUtf8Name(source)) return "the file name is not valid UTF-8";
  if (!IsUtf8Name(destination)) {
    return "the output name '" + destination + "' is not valid UTF-8";
  }
  struct stat sourceInfo {};
  struct stat destinationInfo {};
  // stat follows links, so a link to the source counts as the source.
  const bool destinationResolves = stat(destination.c_str(), &destinationInfo) == 0;
  if (destinationResolves && stat(source.c_str(), &sourceInfo) == 0 &&
      sourceInfo.st_dev == destinationInfo.st_dev && sourceInfo.st_ino == destinationInfo.st_ino) {
    return "the output '" + destination + "' is the input file itself";
  }
  if (destinationResolves && S_ISDIR(destinationInfo.st_mode)) {
    return "the output '" + destination + "' is a directory";
  }
  struct stat linkInfo {};
  // lstat: a dangling link is an existing name as well.
  if (!force && lstat(destination.c_str(), &linkInfo) == 0) {
    return "the output '" + destination + "' already exists (use --force to replace it)";
  }
  return std::nullopt;
}

}  // namespace korva::cli
