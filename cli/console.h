// Where korva's texts go: results to stdout (or stderr while stdout carries a
// repaired file), diagnostics to stderr.
#pragma once

#include <string_view>

namespace korva::cli {

// Writes text as it is to where results go: stdout, unless standard output
// carries a repaired file.
void PrintResult(std::string_view text);

// From now on results go to stderr, and stdout carries nothing but data.
void SendResultsToStderr();

// "korva: FILE: reason" on stderr, after flushing stdout so that both
// streams keep their order on a terminal.
void PrintFileError(std::string_view file, std::string_view reason);

// "korva: message" and the hint to --help, on stderr.
void PrintUsageError(std::string_view message);

}  // namespace korva::cli
