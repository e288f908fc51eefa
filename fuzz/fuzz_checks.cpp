/*
 * Checks a repair's output and the callback traffic against the test encoder's own chain check,
 * layout walk and copy matcher, and aborts with a reason on the first broken rule.
 * CheckRepairedOutput checks framing, then the record walk, then that each record copies the
 * source, and compares the count last. IsIntactFit reuses the framing and walk but also rejects
 * files without records, bad architecture bytes and all-zero data messages. CheckingCallback reads
 * whatever each message points at.
 */
#include "fuzz/fuzz_checks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tests/damage/fit_layout.h"
#include "tests/damage/recovery_score.h"
#include "tests/support/fit_checks.h"

namespace korva::fuzz {

void Fail(const std::string& reason) {
  std::fprintf(stderr, "invariant broken: %s\n", reason.c_str());
  std::abort();
}

void CheckRepairedOutput(std::span<const uint8_t> source, const Bytes& output, uint32_t count) {
  if (output.empty()) {
    // An empty output passes only with a count of zero.
    if (count != 0) Fail("count " + std::to_string(count) + " but no output");
    return;
  }
  // An empty string means the chain passed; anything else is the reason it failed.
  const std::string framing = test::CheckFitChain(output);
  if (!framing.empty()) Fail("malformed output: " + framing);
  const test::FitLayout layout = test::WalkLayout(output);
  if (!layout.complete) Fail("the output's records do not walk to the end of its files");
  // MatchCopies takes Bytes, so the source span is copied into a vector.
  const Bytes input(source.begin(), source.end());
  const test::CopyMatch match = test::MatchCopies(input, output, layout.records);
  // The mismatch is an index into layout.records, which gives the offset and length reported.
  if (match.firstMismatch) {
    const test::RecordSpan& m = layout.records[*match.firstMismatch];
    Fail("output message " + std::to_string(*match.firstMismatch) + " (offset " +
         std::to_string(m.offset) + ", " + std::to_string(m.length) +
         " bytes) is not a copy of the source after the message before it");
  }
  if (count != layout.records.size())
    Fail("count " + std::to_string(count) + " but the output holds " +
         std::to_string(layout.records.size()) + " messages");
}

bool IsIntactFit(const Bytes& bytes) {
  if (!test::CheckFitChain(bytes).empty()) return false;
  const test::FitLayout layout = test::WalkLayout(bytes);
  if (!layout.complete) return false;
  // A file of a header alone may be left out: it holds nothing to recover.
  std::vector<bool> holdsRecords(layout.files.size(), false);
  // With three files and records only in files 0 and 2, file 1 stays false and the bytes are
  // rejected.
  for (const test::RecordSpan& record : layout.records) holdsRecords[record.file] = true;
  if (std::find(holdsRecords.begin(), holdsRecords.end(), false) != holdsRecords.end())
    return false;
  for (const test::RecordSpan& record : layout.records) {
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(record.offset);
    // For a definition, offset + 2 is the architecture byte, so 0 or 1 passes; a data message
    // fails only when every byte is zero.
    if (record.definition ? bytes[record.offset + 2] > 1
                          : std::all_of(first, first + static_cast<std::ptrdiff_t>(record.length),
                                        [](uint8_t b) { return b == 0; }))
      return false;
  }
  return true;
}

int32_t CheckingCallback(int32_t msg, uintptr_t wparam, uintptr_t) {
  switch (msg) {
    case MSG_PROGRESS:
      // Values 0 to 100 pass.
      if (*reinterpret_cast<const uint8_t*>(wparam) > 100) Fail("progress above 100 %");
      break;
    case MSG_LOG_LINE:
    case MSG_ERROR_LINE:
    case MSG_USER_MESSAGE:
    case MSG_REPORT_READY:
    case MSG_START: {
      const auto* text = reinterpret_cast<const char16_t*>(wparam);
      if (!text) Fail("text message " + std::to_string(msg) + " without a text");
      // The volatile length keeps the scan to the terminator, so a text without one reads past its
      // end where a sanitizer sees it.
      volatile size_t length = std::u16string_view(text).size();
      (void)length;
      break;
    }
    default:
      break;
  }
  return 0;
}

}  // namespace korva::fuzz
