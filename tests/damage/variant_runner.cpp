/*
 * Repairs one damaged variant through the repair entry point and judges the result. The variant is
 * written to `work`, the repair runs, and the result, the count and the progress are checked. On
 * success the output is read, walked with WalkLayout, checked for framing, matched against the
 * input and compared with the count, and the first check that fails names the fault. The output is
 * then scored whatever the fault. SplitChain cuts a walked chain into its files.
 */
#include "tests/damage/variant_runner.h"

#include "tests/support/fit_checks.h"
#include "tests/support/test_files.h"

namespace korva::test {

namespace fs = std::filesystem;

VariantOutcome RepairVariant(const DamagedVariant& variant, const fs::path& work,
                             const RepairOptions& options) {
  const fs::path input = work / "damaged.fit";
  const fs::path output = work / "repaired.fit";
  WriteFile(input, variant.bytes);
  // A leftover output is removed so that the exists test below reflects only this run.
  fs::remove(output);

  VariantOutcome outcome;
  const RepairRun run = RunRepairEntry(input, output, options);
  // Each report path the engine announced is deleted from disk.
  for (const std::string& report : run.Texts(MSG_REPORT_READY)) fs::remove(report);
  outcome.result = run.result;
  outcome.count = run.FinishedCount();
  // Progress is sent only when it changes, so 100 may have come before the count.
  const std::vector<uint32_t> progress = run.Progress();
  // The code takes UINT32_MAX as the mark of no finished count.
  if (outcome.count == UINT32_MAX || progress.empty() || progress.back() != 100)
    outcome.fault = "the repair did not finish with a count and 100 % progress";

  // With any result other than 1, an empty score still counts the original's records, so a failed
  // run lowers the recovery figures.
  if (run.result != 1) {
    if (fs::exists(output)) outcome.fault = "a destination was written for a result of 0";
    outcome.score = ScoreRecovery(variant, {}, {});
    return outcome;
  }
  outcome.output = ReadFile(output);
  outcome.layout = WalkLayout(outcome.output);
  const std::string framing = CheckFitChain(outcome.output);
  const CopyMatch match = MatchCopies(variant.bytes, outcome.output, outcome.layout.records);
  // A fault set here replaces the progress fault above; only one fault is kept.
  if (!framing.empty()) {
    outcome.fault = "malformed output: " + framing;
  } else if (!outcome.layout.complete) {
    outcome.fault = "the output's records do not walk to the end of its files";
  } else if (match.firstMismatch) {
    const RecordSpan& m = outcome.layout.records[*match.firstMismatch];
    outcome.fault = "output message " + std::to_string(*match.firstMismatch) + " (offset " +
                    std::to_string(m.offset) + ", " + std::to_string(m.length) +
                    " bytes) is not a copy of the input";
  } else if (outcome.count != outcome.layout.records.size()) {
    outcome.fault = "count " + std::to_string(outcome.count) + " but the output holds " +
                    std::to_string(outcome.layout.records.size()) + " messages";
  }
  // Scoring runs even when a fault was found.
  outcome.score = ScoreRecovery(
      variant, outcome.layout.records,
      AttributeCopies(variant, outcome.output, outcome.layout.records, match.inputOffsets));
  return outcome;
}

std::vector<Bytes> SplitChain(const Bytes& output, const FitLayout& layout) {
  std::vector<Bytes> files;
  for (const FileSpan& f : layout.files) {
    // Each file runs through its 2-byte CRC, clamped to the output, and a file starting at or past
    // that end is left out.
    const size_t end = std::min(output.size(), f.dataEnd + 2);
    if (f.offset < end)
      files.emplace_back(output.begin() + static_cast<std::ptrdiff_t>(f.offset),
                         output.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return files;
}

}  // namespace korva::test
