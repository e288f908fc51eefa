// What happened to one input file of `korva repair`.
#pragma once

#include <korva/korva.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/unique_fd.h"

namespace korva::cli {

enum class FileStatus { kRecovered, kNothingRecovered, kFailed, kSkipped, kStopped };

struct FileResult {
  std::string source;
  std::string destination;  // "-" for standard output
  FileStatus status = FileStatus::kSkipped;
  uint32_t count = 0;  // recovered messages as the engine counted them
  // The engine's account of what was kept and lost; none after an error, a
  // stop, or from an engine that does not send it.
  std::optional<KorvaRecoverySummary> recovery;
  std::vector<std::string> log;
  std::vector<std::string> errors;    // error lines and refusals
  std::vector<std::string> messages;  // texts the engine addressed to the user
  // The checked content report, already deleted from the temporary folder;
  // empty when there is none or it is not shown.
  UniqueFd report;
};

// "recovered", "nothing recovered", "failed", "skipped", "stopped".
std::string_view StatusName(FileStatus status);

}  // namespace korva::cli
