#include "cli/repair_command.h"

#include <korva/korva.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/file_checks.h"
#include "cli/file_result.h"
#include "cli/json_output.h"
#include "cli/output_names.h"
#include "cli/private_output.h"
#include "cli/progress_bar.h"
#include "cli/recovery_statement.h"
#include "cli/repair_plan.h"
#include "cli/repair_runner.h"
#include "cli/report_file.h"
#include "cli/stop_signal.h"

namespace korva::cli {
namespace {

constexpr int kExitUsage = 2;

class TerminalObserver : public RepairObserver {
 public:
  explicit TerminalObserver(ProgressBar& bar) : bar_(bar) {}
  void OnProgress(uint8_t percent) override { bar_.Update(percent); }

 private:
  ProgressBar& bar_;
};

FileStatus StatusOf(const RepairOutcome& outcome) {
  if (outcome.result != 0) return FileStatus::kRecovered;
  if (!outcome.errorLines.empty()) return FileStatus::kFailed;
  return FileStatus::kNothingRecovered;
}

// Every announced report is checked and deleted; the last one is kept open
// (already without a name) when it is to be shown, and never read otherwise.
void CollectReport(const RepairOutcome& outcome, bool wanted, FileResult& result) {
  for (const std::string& path : outcome.reportPaths) {
    OpenedReport report = OpenReport(path);
    if (!report.fd) {
      result.errors.push_back("the content report '" + path + "' was not read: " + report.problem);
      continue;
    }
    DeleteReport(path);
    if (wanted && path == outcome.reportPaths.back()) result.report = std::move(report.fd);
  }
}

std::string StopMessage(const FileResult& result, bool delivered) {
  if (result.destination == kStandardOutput) {
    return "stopped by the user; nothing was written to standard output";
  }
  return delivered ? "stopped by the user; '" + result.destination +
                         "' holds only what was recovered until then"
                   : "stopped by the user; '" + result.destination + "' was not written";
}

struct RepairSettings {
  const Options& options;
  uint16_t langId;
  bool reportShown;
};

FileResult RepairOne(const RepairSettings& settings, const PlannedRepair& planned,
                     ProgressBar& bar) {
  const Options& options = settings.options;
  FileResult result;
  result.source = planned.source;
  result.destination = planned.destination;
  const bool toStdout = planned.destination == kStandardOutput;

  std::optional<PrivateOutput> privateOutput;
  std::string engineDestination = planned.destination;
  if (toStdout) {
    std::string error;
    const std::string name = DefaultOutputName(planned.source);
    privateOutput = PrivateOutput::Create(name.substr(name.find_last_of('/') + 1), error);
    if (!privateOutput) {
      result.errors.push_back(std::move(error));
      return result;
    }
    engineDestination = privateOutput->Path();
  }
  if (auto refusal = RefusalBeforeRepair(planned.source, engineDestination, options.force)) {
    result.errors.push_back(std::move(*refusal));
    return result;
  }

  // Bit 0 clear is the standard repair, the engine's own default.
  uint32_t engineOptions = options.mode == RecoveryMode::kDeep ? KORVA_OPTION_DEEP_RECOVERY : 0u;
  // The check above is minutes older than the delivery: without --force the
  // engine itself refuses a file that has appeared at the destination since.
  if (!options.force || toStdout) engineOptions |= KORVA_OPTION_KEEP_EXISTING;
  TerminalObserver observer(bar);
  bar.Start(planned.source);
  RepairOutcome outcome = RunRepair(
      {planned.source, engineDestination, settings.langId, engineOptions, &g_stopRequested},
      observer);
  bar.Clear();

  result.status = StatusOf(outcome);
  result.count = outcome.count;
  result.recovery = outcome.summary;
  result.log = std::move(outcome.logLines);
  result.errors = outcome.errorLines;
  // A user message usually repeats the error line; keep only what is new.
  for (std::string& message : outcome.userMessages) {
    bool repeated = false;
    for (const std::string& error : outcome.errorLines) repeated = repeated || error == message;
    if (!repeated) result.messages.push_back(std::move(message));
  }
  CollectReport(outcome, settings.reportShown && !StopRequested(), result);

  if (!StopRequested() && toStdout && result.status == FileStatus::kRecovered) {
    std::string error;
    if (!privateOutput->CopyToStandardOutput(error) && !StopRequested()) {
      result.status = FileStatus::kFailed;
      result.errors.push_back(std::move(error));
    }
  }
  // A stop that came at any moment of this file, even one the engine no
  // longer saw, means the user did not get what was asked for.
  if (StopRequested()) {
    result.errors.push_back(StopMessage(result, outcome.result != 0));
    result.status = FileStatus::kStopped;
    result.report.Reset();
  }
  // The account of what was kept belongs to a file that was delivered, or
  // that had nothing to deliver; not to a stop or a failure after reading.
  if (result.status != FileStatus::kRecovered && result.status != FileStatus::kNothingRecovered)
    result.recovery.reset();
  if (result.status == FileStatus::kNothingRecovered && result.errors.empty()) {
    result.errors.push_back("no FIT data could be recovered");
  }
  return result;
}

// Prints one file's outcome; returns whether anything went to the results.
bool PrintText(const Options& options, const FileResult& result, bool first) {
  for (const std::string& error : result.errors) PrintFileError(result.source, error);
  for (const std::string& message : result.messages) PrintFileError(result.source, message);
  if (options.quiet || result.status == FileStatus::kSkipped) return false;
  std::string text = first ? "" : "\n";
  text += result.source + " -> " +
          (result.destination == kStandardOutput ? "standard output" : result.destination) + "\n";
  for (const std::string& line : result.log) text += line + "\n";
  if (result.recovery && result.status == FileStatus::kRecovered)
    text += RecoveryStatement(*result.recovery) + "\n";
  PrintResult(text);
  if (result.report) {
    char last = '\n';
    PrintResult("\n");
    const bool complete = StreamReport(result.report.get(), [&](std::string_view block) {
      if (block.empty()) return;
      PrintResult(block);
      last = block.back();
    });
    // The report's last line has no line end of its own.
    if (last != '\n') PrintResult("\n");
    if (!complete) PrintFileError(result.source, "read error in the content report");
  }
  return true;
}

std::string Summary(size_t recovered, size_t inputs, bool stopped) {
  return std::to_string(recovered) + " of " + std::to_string(inputs) +
         (inputs == 1 ? " file" : " files") + " repaired" +
         (stopped ? " (stopped by the user).\n" : ".\n");
}

}  // namespace

int RunRepairCommand(const Options& options, uint16_t langId) {
  const RepairPlan plan = PlanRepairs(options);
  if (!plan.error.empty()) {
    PrintUsageError(plan.error);
    return kExitUsage;
  }
  const bool toStdout = options.output && *options.output == kStandardOutput;
  if (toStdout) SendResultsToStderr();
  InstallStopHandler();

  const RepairSettings settings{options, langId,
                                !options.noReport && (options.json || !options.quiet)};
  ProgressBar bar(stderr, !options.quiet && IsTerminal(stderr));
  JsonRunPrinter json(PrintResult);
  size_t recovered = 0;
  bool allRecovered = true;
  bool printed = false;
  for (const PlannedRepair& planned : plan.repairs) {
    // Once stopped, no further file is begun.
    if (StopRequested()) break;
    const FileResult result = RepairOne(settings, planned, bar);
    if (result.status == FileStatus::kRecovered) ++recovered;
    allRecovered = allRecovered && result.status == FileStatus::kRecovered;
    if (options.json) {
      // Beside a JSON document on stderr, the lines would spoil it; it has them.
      if (!toStdout) {
        for (const std::string& error : result.errors) PrintFileError(result.source, error);
      }
      if (!json.File(result)) PrintFileError(result.source, "read error in the content report");
    } else if (PrintText(options, result, !printed)) {
      printed = true;
    }
  }
  const bool stopped = StopRequested();
  if (options.json)
    json.Finish(plan.repairs.size(), stopped);
  else
    PrintResult((printed ? "\n" : "") + Summary(recovered, plan.repairs.size(), stopped));
  if (stopped) return StopExitStatus();
  return allRecovered ? 0 : 1;
}

}  // namespace korva::cli
