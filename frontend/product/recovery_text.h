#pragma once
// What a repair kept and lost, in the catalogue's words, from the engine's
// recovery summary: the statement for the log, the success text of the result
// window, and whether the repair may pass for a plain success.

#include <korva/korva.h>

#include <QString>

namespace korva::front {

struct TLangStrings;

enum class TRecoveryExtent {
  Intact,          // well-formed from the first byte to the last
  NothingSkipped,  // every byte used, though something (a CRC, a size) was wrong
  PartSkipped,     // some bytes skipped, less than half of the file
  MostlyLost,      // half of the file or more skipped: only partly recovered
};

TRecoveryExtent RecoveryExtentOf(const KorvaRecoverySummary& summary);

// The share of the source that was skipped, in whole percent: never 0 when a
// byte was skipped, never 100 when one was kept.
int SkippedPercent(const KorvaRecoverySummary& summary);

// "Recovered 1,234 messages; skipped 5,120 of 812,000 bytes (1%) in 3 places."
// and its siblings; plain text.
QString RecoveryStatement(const KorvaRecoverySummary& summary, const TLangStrings& strings);

// The result window's text for a repair with a summary: what a runner reads
// first (repaired, or only partly, and about how much could not be recovered),
// a blank line, then the statement. fileName is already markup-escaped.
QString RecoverySuccessReport(const QString& fileName, const KorvaRecoverySummary& summary,
                              const TLangStrings& strings);

}  // namespace korva::front
