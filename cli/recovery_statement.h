// What a repair kept and lost, said in one plain sentence from the engine's
// recovery summary.
#pragma once

#include <korva/korva.h>

#include <cstdint>
#include <string>

namespace korva::cli {

// The share of the source that went into no recovered message, in whole
// percent: never 0 when a byte was skipped, never 100 when one was kept.
int SkippedPercent(const KorvaRecoverySummary& summary);

// Half or more of the source was skipped: the repair recovered little, and
// must not read as a plain success.
bool MostlyLost(const KorvaRecoverySummary& summary);

// 1234567 -> "1,234,567".
std::string GroupedNumber(uint64_t value);

// "Recovered 1,234 messages. The file was intact.", "Recovered 1,234
// messages; nothing was skipped." or "Recovered 1,234 messages; skipped 5,120
// of 812,000 bytes (1%) in 3 places.", the last followed by "Most of the file
// could not be recovered." when MostlyLost and something was recovered.
std::string RecoveryStatement(const KorvaRecoverySummary& summary);

}  // namespace korva::cli
