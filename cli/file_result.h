// What happened to one input file of `korva repair`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korva::cli {

enum class FileStatus { kRecovered, kNothingRecovered, kFailed, kSkipped };

struct FileResult {
  std::string source;
  std::string destination;
  FileStatus status = FileStatus::kSkipped;
  uint32_t count = 0;    // recovered messages as the engine counted them
  bool stopped = false;  // Ctrl-C ended or prevented this repair
  std::vector<std::string> log;
  std::vector<std::string> errors;    // error lines and refusals
  std::vector<std::string> messages;  // texts the engine addressed to the user
  std::optional<std::string> report;  // content report, LF line ends
};

// "recovered", "nothing recovered", "failed", "skipped".
std::string_view StatusName(FileStatus status);

}  // namespace korva::cli
