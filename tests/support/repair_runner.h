// Calls RepairEntry the way a front-end does and records every callback.
#pragma once

#include <korva/korva.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korva::test {

struct RecordedMessage {
  int32_t msg;
  uint32_t number = 0;  // MSG_PROGRESS percentage, MSG_FINISHED count
  std::string text;     // UTF-8 of text payloads
};

struct RepairRun {
  int32_t result = -1;
  std::vector<RecordedMessage> messages;
  std::optional<KorvaRecoverySummary> summary;  // of MSG_RECOVERY_SUMMARY, when sent

  std::vector<std::string> Texts(int32_t msg) const;
  std::vector<uint32_t> Progress() const;
  uint32_t FinishedCount() const;
  // Message numbers in order, leaving out the stop queries and, optionally, progress.
  std::vector<int32_t> Sequence(bool withProgress) const;
};

struct RepairOptions {
  uint16_t langId = 0x0409;
  uint32_t reserved = 0;
  bool withCallback = true;
  // Answer "stop" from this stop query on (0-based); -1 never stops.
  long stopAtQuery = -1;
  uintptr_t unusedSlot = 0;
};

RepairRun RunRepairEntry(const std::filesystem::path& source,
                         const std::filesystem::path& destination,
                         const RepairOptions& options = {});

}  // namespace korva::test
