// The command line of korva: subcommand, options and operands.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korva::cli {

enum class Command { kRepair, kReport, kHelp, kVersion };

// Deep recovery unless --standard asks for the compatible, pattern-only repair
// that the engine does when asked for nothing else.
enum class RecoveryMode { kDeep, kStandard };

struct Options {
  Command command = Command::kHelp;
  std::vector<std::string> files;
  std::optional<std::string> output;  // -o/--output, only with one input
  std::optional<std::string> lang;    // --lang as typed; resolved later
  bool quiet = false;
  bool json = false;
  bool force = false;
  bool noReport = false;
  RecoveryMode mode = RecoveryMode::kDeep;  // --deep (the default) or --standard
};

// Either the parsed options or the reason the command line is unusable.
struct ParseResult {
  std::optional<Options> options;
  std::string error;  // set when options is empty
};

// Parses the arguments after the program name, GNU style: options may come
// before or after operands, short options cluster ("-qf"), values attach or
// follow ("-oOUT", "-o OUT", "--output=OUT", "--output OUT"), unambiguous
// prefixes of long options are accepted, and "--" ends the options.
// --help/-h and --version win over everything else, even usage errors.
ParseResult ParseCommandLine(std::span<const std::string> args);

}  // namespace korva::cli
