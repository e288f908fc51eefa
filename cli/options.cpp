/*
 * Parses korva's command line in two stages. Scan walks the arguments once, resolving short
 * clusters and long names or prefixes through kOptionTable, storing values in a RawCommandLine and
 * noting the first error while it goes on. ParseCommandLine then lets --help and --version win
 * over any error and takes the first operand as the command and the rest as files. CheckRepair or
 * CheckReport then refuses what that command cannot use.
 */
#include "cli/options.h"

#include <string_view>

namespace korva::cli {
namespace {

enum class OptionId {
  kOutput,
  kLang,
  kQuiet,
  kJson,
  kForce,
  kNoReport,
  kDeep,
  kStandard,
  kHelp,
  kVersion
};

struct OptionInfo {
  OptionId id;
  std::string_view longName;
  char shortName;  // 0 when the option has no short form
  bool takesValue;
};

// Every long name starts with a different letter, so any non-empty prefix, such as "--ver" or
// "--no", names exactly one option.
constexpr OptionInfo kOptionTable[] = {
    {OptionId::kOutput, "output", 'o', true}, {OptionId::kLang, "lang", 0, true},
    {OptionId::kQuiet, "quiet", 'q', false},  {OptionId::kJson, "json", 0, false},
    {OptionId::kForce, "force", 'f', false},  {OptionId::kNoReport, "no-report", 0, false},
    {OptionId::kDeep, "deep", 0, false},      {OptionId::kStandard, "standard", 0, false},
    {OptionId::kHelp, "help", 'h', false},    {OptionId::kVersion, "version", 0, false},
};

const OptionInfo* FindShort(char name) {
  for (const OptionInfo& option : kOptionTable) {
    // The non-zero test keeps a NUL byte in a cluster from matching options that have no short
    // form.
    if (option.shortName != 0 && option.shortName == name) return &option;
  }
  return nullptr;
}

// An exact name wins; otherwise a prefix must match exactly one option.
const OptionInfo* FindLong(std::string_view name, std::string& error) {
  const OptionInfo* found = nullptr;
  int prefixMatches = 0;
  for (const OptionInfo& option : kOptionTable) {
    if (option.longName == name) return &option;
    if (!name.empty() && option.longName.starts_with(name)) {
      found = &option;
      ++prefixMatches;
    }
  }
  if (prefixMatches == 1) return found;
  error = prefixMatches == 0 ? "unrecognized option '--" + std::string(name) + "'"
                             : "option '--" + std::string(name) + "' is ambiguous";
  return nullptr;
}

// What the scan of the arguments found before any checking of their meaning.
struct RawCommandLine {
  std::vector<std::string> operands;
  std::vector<OptionId> seen;
  Options values;
  std::string error;  // the first problem met; scanning goes on to find --help

  // Only the first problem is kept; later ones are dropped.
  void Note(std::string problem) {
    if (error.empty()) error = std::move(problem);
  }
};

// Every occurrence is recorded in seen, and a repeated option overwrites the earlier value, so "-o
// a -o b" keeps b. --version sets nothing here; ParseCommandLine finds it in seen.
void Apply(const OptionInfo& option, const std::string& value, RawCommandLine& raw) {
  raw.seen.push_back(option.id);
  switch (option.id) {
    case OptionId::kOutput:
      raw.values.output = value;
      break;
    case OptionId::kLang:
      raw.values.lang = value;
      break;
    case OptionId::kQuiet:
      raw.values.quiet = true;
      break;
    case OptionId::kJson:
      raw.values.json = true;
      break;
    case OptionId::kForce:
      raw.values.force = true;
      break;
    case OptionId::kNoReport:
      raw.values.noReport = true;
      break;
    case OptionId::kDeep:
      raw.values.mode = RecoveryMode::kDeep;
      break;
    case OptionId::kStandard:
      raw.values.mode = RecoveryMode::kStandard;
      break;
    case OptionId::kHelp:
      raw.values.command = Command::kHelp;
      break;
    case OptionId::kVersion:
      break;
  }
}

bool Seen(const RawCommandLine& raw, OptionId id) {
  for (OptionId s : raw.seen) {
    if (s == id) return true;
  }
  return false;
}

// Returns the index of the last argument consumed.
size_t ScanLong(std::span<const std::string> args, size_t i, RawCommandLine& raw) {
  const std::string_view body = std::string_view(args[i]).substr(2);
  const size_t eq = body.find('=');
  const std::string_view name = body.substr(0, eq);
  std::string error;
  const OptionInfo* option = FindLong(name, error);
  if (option == nullptr) {
    raw.Note(error);
    return i;
  }
  const std::string shown = "--" + std::string(option->longName);
  if (!option->takesValue) {
    if (eq != std::string_view::npos)
      raw.Note("option '" + shown + "' doesn't allow an argument");
    else
      Apply(*option, {}, raw);
    return i;
  }
  if (eq != std::string_view::npos) {
    Apply(*option, std::string(body.substr(eq + 1)), raw);
    return i;
  }
  if (i + 1 >= args.size()) {
    raw.Note("option '" + shown + "' requires an argument");
    return i;
  }
  Apply(*option, args[i + 1], raw);
  return i + 1;
}

// Letters apply from left to right, so "-qf" sets quiet and force. The first unknown letter ends
// the cluster and the rest goes unread: in "-qxf" quiet is set and force is not.
size_t ScanShortCluster(std::span<const std::string> args, size_t i, RawCommandLine& raw) {
  const std::string& arg = args[i];
  for (size_t pos = 1; pos < arg.size(); ++pos) {
    const OptionInfo* option = FindShort(arg[pos]);
    if (option == nullptr) {
      raw.Note(std::string("invalid option -- '") + arg[pos] + "'");
      return i;
    }
    if (!option->takesValue) {
      Apply(*option, {}, raw);
      continue;
    }
    // The rest of the cluster is the value ("-oOUT"), else the next argument.
    if (pos + 1 < arg.size()) {
      Apply(*option, arg.substr(pos + 1), raw);
      return i;
    }
    if (i + 1 >= args.size()) {
      raw.Note(std::string("option requires an argument -- '") + option->shortName + "'");
      return i;
    }
    Apply(*option, args[i + 1], raw);
    return i + 1;
  }
  return i;
}

// Options and operands may be interleaved; after "--" every argument is an operand, even one that
// starts with '-'.
RawCommandLine Scan(std::span<const std::string> args) {
  RawCommandLine raw;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      raw.operands.insert(raw.operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                          args.end());
      break;
    }
    if (arg.starts_with("--")) {
      i = ScanLong(args, i, raw);
    } else if (arg.size() > 1 && arg[0] == '-') {
      i = ScanShortCluster(args, i, raw);
    } else {
      raw.operands.push_back(arg);  // "-" alone is an operand too
    }
  }
  return raw;
}

ParseResult Fail(std::string error) {
  return ParseResult{std::nullopt, std::move(error)};
}

std::string OptionName(OptionId id) {
  for (const OptionInfo& option : kOptionTable) {
    if (option.id == id) return "--" + std::string(option.longName);
  }
  return {};
}

// Any repair-only option is refused, the first seen in this list's order being the one named, and
// report takes exactly one file.
ParseResult CheckReport(Options options, const RawCommandLine& raw) {
  for (OptionId id :
       {OptionId::kOutput, OptionId::kLang, OptionId::kQuiet, OptionId::kJson, OptionId::kForce,
        OptionId::kNoReport, OptionId::kDeep, OptionId::kStandard}) {
    if (Seen(raw, id)) return Fail("option '" + OptionName(id) + "' does not apply to 'report'");
  }
  if (options.files.empty()) return Fail("no file given to 'report'");
  if (options.files.size() > 1) return Fail("'report' takes exactly one file");
  return ParseResult{std::move(options), {}};
}

ParseResult CheckRepair(Options options, const RawCommandLine& raw) {
  // Whichever came last would otherwise win silently.
  if (Seen(raw, OptionId::kDeep) && Seen(raw, OptionId::kStandard))
    return Fail("options '--deep' and '--standard' exclude each other: choose one");
  if (options.files.empty()) return Fail("no files given to 'repair'");
  // --output names a single destination, so it is refused with several inputs; an empty name such
  // as "-o ''" is refused next.
  if (options.output && options.files.size() > 1) {
    return Fail("option '--output' needs exactly one input file, got " +
                std::to_string(options.files.size()));
  }
  if (options.output && options.output->empty()) return Fail("the output name is empty");
  return ParseResult{std::move(options), {}};
}

}  // namespace

ParseResult ParseCommandLine(std::span<const std::string> args) {
  RawCommandLine raw = Scan(args);
  Options options = raw.values;
  // --help and --version are honoured even after the scan noted an error, so "korva --bogus
  // --help" prints help; help wins when both are given.
  if (Seen(raw, OptionId::kHelp)) {
    options.command = Command::kHelp;
    return ParseResult{std::move(options), {}};
  }
  if (Seen(raw, OptionId::kVersion)) {
    options.command = Command::kVersion;
    return ParseResult{std::move(options), {}};
  }
  if (!raw.error.empty()) return Fail(raw.error);
  if (raw.operands.empty()) return Fail("no command given");

  // The first operand is the command and the rest are files; "help" as a command ignores its
  // files.
  const std::string& command = raw.operands.front();
  options.files.assign(raw.operands.begin() + 1, raw.operands.end());
  if (command == "help") {
    options.command = Command::kHelp;
    return ParseResult{std::move(options), {}};
  }
  if (command == "repair") {
    options.command = Command::kRepair;
    return CheckRepair(std::move(options), raw);
  }
  if (command == "report") {
    options.command = Command::kReport;
    return CheckReport(std::move(options), raw);
  }
  return Fail("unknown command '" + command + "'");
}

}  // namespace korva::cli
