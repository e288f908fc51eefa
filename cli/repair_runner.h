// One call of the engine's RepairEntry and everything its callback reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korva::cli {

struct RepairRequest {
  std::string source;       // UTF-8, as typed
  std::string destination;  // UTF-8
  uint16_t langId = 0;      // language of the engine's texts
};

// Texts already converted to UTF-8; line ends inside them are LF.
struct RepairOutcome {
  int32_t result = 0;     // RepairEntry's result: 1 when something was recovered
  bool finished = false;  // MSG_FINISHED arrived
  uint32_t count = 0;     // its recovered-message count
  std::vector<std::string> logLines;
  std::vector<std::string> errorLines;
  std::vector<std::string> userMessages;
  // Every report path announced; the caller owns (and deletes) the files.
  std::vector<std::string> reportPaths;
};

// The caller's side of the run: answers stop queries and sees progress.
class RepairObserver {
 public:
  virtual ~RepairObserver() = default;
  virtual bool ShouldStop() = 0;
  virtual void OnProgress(uint8_t percent) = 0;
};

// Runs one repair on this thread; never throws out of the engine's callback.
RepairOutcome RunRepair(const RepairRequest& request, RepairObserver& observer);

}  // namespace korva::cli
