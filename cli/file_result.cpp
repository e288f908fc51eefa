/*
 * Gives each FileStatus the word shown for it; a value outside the enumerators falls through the
 * switch to "failed".
 */
#include "cli/file_result.h"

namespace korva::cli {

std::string_view StatusName(FileStatus status) {
  switch (status) {
    case FileStatus::kRecovered:
      return "recovered";
    case FileStatus::kNothingRecovered:
      return "nothing recovered";
    case FileStatus::kFailed:
      return "failed";
    case FileStatus::kSkipped:
      return "skipped";
    case FileStatus::kStopped:
      return "stopped";
  }
  return "failed";
}

}  // namespace korva::cli
