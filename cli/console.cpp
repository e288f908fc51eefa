/*
 * Sends korva's texts to the standard streams: results to stdout until SendResultsToStderr sets a
 * flag that holds for the rest of the process, and diagnostics always to stderr as "korva: "
 * lines, each written after flushing stdout so that buffered results come out first.
 */
#include "cli/console.h"

#include <cstdio>
#include <string>

namespace korva::cli {
namespace {

bool g_resultsToStderr = false;

void Write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

void PrintResult(std::string_view text) {
  Write(g_resultsToStderr ? stderr : stdout, text);
}

void SendResultsToStderr() {
  g_resultsToStderr = true;
}

void PrintFileError(std::string_view file, std::string_view reason) {
  std::fflush(stdout);
  std::string line = "korva: ";
  line += file;
  line += ": ";
  line += reason;
  line += '\n';
  Write(stderr, line);
}

void PrintUsageError(std::string_view message) {
  std::fflush(stdout);
  std::string text = "korva: ";
  text += message;
  text += "\nTry 'korva --help' for more information.\n";
  Write(stderr, text);
}

}  // namespace korva::cli
