// Where korva's texts go: results to stdout, diagnostics to stderr.
#pragma once

#include <string_view>

namespace korva::cli {

// Writes text to stdout as it is.
void PrintResult(std::string_view text);

// "korva: FILE: reason" on stderr, after flushing stdout so that both
// streams keep their order on a terminal.
void PrintFileError(std::string_view file, std::string_view reason);

// "korva: message" and the hint to --help, on stderr.
void PrintUsageError(std::string_view message);

}  // namespace korva::cli
