/*
 * Turns the engine's recovery summary into a one-sentence report. SkippedPercent and MostlyLost
 * judge the skipped share, GroupedNumber and Counted format the counts, and RecoveryStatement
 * joins them.
 */
#include "cli/recovery_statement.h"

#include <algorithm>
#include <cmath>

namespace korva::cli {
namespace {

// Only a count of exactly 1 takes the singular; 0 takes the plural.
std::string Counted(uint64_t count, const char* one, const char* many) {
  return GroupedNumber(count) + " " + (count == 1 ? one : many);
}

}  // namespace

int SkippedPercent(const KorvaRecoverySummary& summary) {
  if (summary.sourceBytes == 0 || summary.skippedBytes == 0) return 0;
  if (summary.skippedBytes >= summary.sourceBytes) return 100;
  // Example: 5,120 of 812,000 bytes is 0.63%, which rounds to 1. Skipping 1 of 1,000 bytes is
  // 0.1%, which rounds to 0 and is clamped up to 1.
  const double share =
      static_cast<double>(summary.skippedBytes) * 100.0 / static_cast<double>(summary.sourceBytes);
  // Rounded, but a trace of loss is not "0%" and a trace of data not "100%".
  return std::clamp(static_cast<int>(std::lround(share)), 1, 99);
}

// source - source/2 is half the source rounded up. For a source of 5 that is 3, the least skipped
// value with skipped*2 >= 5.
bool MostlyLost(const KorvaRecoverySummary& summary) {
  // skipped * 2 >= source, without the overflow.
  return summary.sourceBytes > 0 &&
         summary.skippedBytes >= summary.sourceBytes - summary.sourceBytes / 2;
}

std::string GroupedNumber(uint64_t value) {
  std::string digits = std::to_string(value);
  // Commas go in every three digits from the right: "1234567" becomes "1234,567", then
  // "1,234,567".
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string RecoveryStatement(const KorvaRecoverySummary& summary) {
  std::string text = "Recovered " + Counted(summary.messages, "message", "messages");
  // A nonzero intact flag wins over every byte count.
  if (summary.intact != 0) return text + ". The file was intact.";
  if (summary.skippedBytes == 0) return text + "; nothing was skipped.";
  text += "; skipped " + GroupedNumber(summary.skippedBytes) + " of " +
          Counted(summary.sourceBytes, "byte", "bytes") + " (" +
          std::to_string(SkippedPercent(summary)) + "%)";
  if (summary.skippedStretches == 1)
    text += " in one place";
  else if (summary.skippedStretches > 1)
    text += " in " + GroupedNumber(summary.skippedStretches) + " places";
  text += '.';
  // With nothing recovered at all, the error that says so is enough.
  if (MostlyLost(summary) && summary.messages > 0)
    text += " Most of the file could not be recovered.";
  return text;
}

}  // namespace korva::cli
