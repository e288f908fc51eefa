#include "cli/repair_command.h"

#include <korva/korva.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/file_checks.h"
#include "cli/file_result.h"
#include "cli/json_output.h"
#include "cli/output_names.h"
#include "cli/progress_bar.h"
#include "cli/repair_runner.h"
#include "cli/report_file.h"
#include "cli/stop_signal.h"

namespace korva::cli {
namespace {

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

// The report is wanted only where it is shown; the file goes in every case.
void CollectReport(const RepairOutcome& outcome, bool wanted, FileResult& result) {
  for (const std::string& path : outcome.reportPaths) {
    if (wanted && path == outcome.reportPaths.back()) {
      result.report = ReadReport(path);
      if (!result.report) result.errors.push_back("cannot read the content report '" + path + "'");
    }
    DeleteReport(path);
  }
}

FileResult RepairOne(const Options& options, const std::string& source, uint16_t langId,
                     ProgressBar& bar) {
  FileResult result;
  result.source = source;
  result.destination = options.output ? *options.output : DefaultOutputName(source);
  if (StopRequested()) {
    result.stopped = true;
    result.errors.push_back("not repaired: stopped by the user");
    return result;
  }
  if (auto refusal = RefusalBeforeRepair(source, result.destination, options.force)) {
    result.errors.push_back(std::move(*refusal));
    return result;
  }

  TerminalObserver observer(bar);
  bar.Start(source);
  RepairOutcome outcome =
      RunRepair({source, result.destination, langId, options.deep ? KORVA_OPTION_DEEP_RECOVERY : 0u,
                 &g_stopRequested},
                observer);
  bar.Clear();

  result.status = StatusOf(outcome);
  result.count = outcome.count;
  result.stopped = StopRequested();
  result.log = std::move(outcome.logLines);
  result.errors = outcome.errorLines;
  // A user message usually repeats the error line; keep only what is new.
  for (std::string& message : outcome.userMessages) {
    bool repeated = false;
    for (const std::string& error : outcome.errorLines) repeated = repeated || error == message;
    if (!repeated) result.messages.push_back(std::move(message));
  }
  const bool reportShown = !options.noReport && (options.json || !options.quiet);
  CollectReport(outcome, reportShown, result);
  if (result.stopped && result.status == FileStatus::kRecovered) {
    result.messages.push_back(
        "stopped by the user; the output holds what was recovered until then");
  }
  if (result.status == FileStatus::kNothingRecovered && result.errors.empty()) {
    result.errors.push_back(result.stopped ? "stopped by the user; nothing recovered"
                                           : "no FIT data could be recovered");
  }
  return result;
}

// Prints one file's outcome; returns whether anything went to stdout.
bool PrintText(const Options& options, const FileResult& result, bool first) {
  for (const std::string& error : result.errors) PrintFileError(result.source, error);
  for (const std::string& message : result.messages) PrintFileError(result.source, message);
  if (options.quiet || result.status == FileStatus::kSkipped) return false;
  std::string text = first ? "" : "\n";
  text += result.source + " -> " + result.destination + "\n";
  for (const std::string& line : result.log) text += line + "\n";
  if (result.report && !result.report->empty()) {
    text += "\n" + *result.report;
    if (text.back() != '\n') text += '\n';
  }
  PrintResult(text);
  return true;
}

std::string Summary(const std::vector<FileResult>& results) {
  size_t recovered = 0;
  for (const FileResult& result : results) {
    if (result.status == FileStatus::kRecovered) ++recovered;
  }
  return std::to_string(recovered) + " of " + std::to_string(results.size()) +
         (results.size() == 1 ? " file" : " files") + " repaired.\n";
}

}  // namespace

int RunRepairCommand(const Options& options, uint16_t langId) {
  InstallStopHandler();
  ProgressBar bar(stderr, !options.quiet && IsTerminal(stderr));
  std::vector<FileResult> results;
  bool printed = false;
  for (const std::string& source : options.files) {
    results.push_back(RepairOne(options, source, langId, bar));
    const FileResult& result = results.back();
    if (options.json) {
      for (const std::string& error : result.errors) PrintFileError(source, error);
    } else if (PrintText(options, result, !printed)) {
      printed = true;
    }
  }
  if (options.json)
    PrintResult(RepairDocument(results));
  else
    PrintResult((printed ? "\n" : "") + Summary(results));
  for (const FileResult& result : results) {
    if (result.status != FileStatus::kRecovered) return 1;
  }
  return 0;
}

}  // namespace korva::cli
