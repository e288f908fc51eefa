// One call of the engine's RepairEntry and everything its callback reports.
#pragma once

#include <korva/korva.h>

#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korva::cli {

struct RepairRequest {
  std::string source;          // UTF-8, as typed
  std::string destination;     // UTF-8
  uint16_t langId = 0;         // language of the engine's texts
  uint32_t engineOptions = 0;  // TOptionsStruct.dwReserved bits (KORVA_OPTION_...)
  // The engine asks whether to stop at every byte it scans, so the answer is
  // read straight from this flag (non-zero: stop); null never stops.
  const volatile std::sig_atomic_t* stopFlag = nullptr;
};

// Of each kind of line, at most this many from the start and as many from the
// end are kept (the engine counts recovered messages in a line per hundred, so
// a big file sends thousands); one line in between tells how many were left out.
inline constexpr size_t kKeptLinesAtEachEnd = 100;

// Texts already converted to UTF-8; line ends inside them are LF.
struct RepairOutcome {
  int32_t result = 0;     // RepairEntry's result: 1 when something was recovered
  bool finished = false;  // MSG_FINISHED arrived
  uint32_t count = 0;     // its recovered-message count
  // What was kept and lost; only a run that read its source to the end has it.
  std::optional<KorvaRecoverySummary> summary;
  std::vector<std::string> logLines;
  std::vector<std::string> errorLines;
  std::vector<std::string> userMessages;
  // Every report path announced (the engine announces one); the caller owns
  // (and deletes) the files.
  std::vector<std::string> reportPaths;
};

// The caller's side of the run: sees progress.
class RepairObserver {
 public:
  virtual ~RepairObserver() = default;
  virtual void OnProgress(uint8_t percent) = 0;
};

// Runs one repair on this thread; never throws out of the engine's callback.
RepairOutcome RunRepair(const RepairRequest& request, RepairObserver& observer);

}  // namespace korva::cli
