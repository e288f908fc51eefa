// korva: the command-line client of the repair engine.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/language.h"
#include "cli/options.h"
#include "cli/repair_command.h"
#include "cli/report_command.h"
#include "cli/usage.h"

namespace {

// The exit status for a command line that cannot be used.
constexpr int kExitUsage = 2;

// Dispatches on the parsed command; help and version exit 0, and a usage error or an unknown
// --lang exits 2 before anything runs.
int Run(const std::vector<std::string>& args) {
  using namespace korva::cli;
  const ParseResult parsed = ParseCommandLine(args);
  if (!parsed.options) {
    PrintUsageError(parsed.error);
    return kExitUsage;
  }
  const Options& options = *parsed.options;
  switch (options.command) {
    case Command::kHelp:
      PrintResult(HelpText());
      return 0;
    case Command::kVersion:
      PrintResult(VersionText());
      return 0;
    case Command::kReport:
      // CheckReport has made sure of exactly one file, so front() is valid.
      return RunReportCommand(options.files.front());
    case Command::kRepair:
      break;
  }
  // The language matters only to repair: an explicit --lang must parse, and otherwise the locale
  // variables decide.
  uint16_t langId = 0;
  if (options.lang) {
    const auto chosen = ParseLanguageArgument(*options.lang);
    if (!chosen) {
      PrintUsageError("unknown language '" + *options.lang + "'");
      return kExitUsage;
    }
    langId = *chosen;
  } else {
    langId = LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
  }
  return RunRepairCommand(options, langId);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // argv[0], the program name, is left out of the arguments.
    const int status = Run(std::vector<std::string>(argv + 1, argv + argc));
    // A full disk or a closed pipe must not pass for success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fputs("korva: error writing to standard output\n", stderr);
      return 1;
    }
    return status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "korva: %s\n", error.what());
  } catch (...) {
    std::fputs("korva: unexpected error\n", stderr);
  }
  return 1;
}
