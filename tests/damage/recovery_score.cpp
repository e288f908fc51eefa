#include "tests/damage/recovery_score.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace korva::test {

CopyMatch MatchCopies(const Bytes& input, const Bytes& output,
                      const std::vector<RecordSpan>& messages) {
  CopyMatch match;
  auto cursor = input.begin();
  for (size_t i = 0; i < messages.size(); ++i) {
    const RecordSpan& m = messages[i];
    if (m.offset > output.size() || output.size() - m.offset < m.length) {
      match.firstMismatch = i;
      break;
    }
    const auto first = output.begin() + static_cast<std::ptrdiff_t>(m.offset);
    const auto found =
        std::search(cursor, input.end(), first, first + static_cast<std::ptrdiff_t>(m.length));
    if (found == input.end() || m.length == 0) {
      match.firstMismatch = i;
      break;
    }
    match.inputOffsets.push_back(static_cast<size_t>(found - input.begin()));
    cursor = found + static_cast<std::ptrdiff_t>(m.length);
  }
  return match;
}

RecoveryScore& RecoveryScore::operator+=(const RecoveryScore& o) {
  originalRecords += o.originalRecords;
  untouchedRecords += o.untouchedRecords;
  outputMessages += o.outputMessages;
  recoveredUntouched += o.recoveredUntouched;
  damagedCopies += o.damagedCopies;
  falseRecoveries += o.falseRecoveries;
  return *this;
}

RecoveryScore ScoreRecovery(const DamagedVariant& variant, const std::vector<RecordSpan>& messages,
                            const std::vector<size_t>& inputOffsets) {
  RecoveryScore score;
  score.originalRecords = variant.records.size();
  score.outputMessages = messages.size();
  std::unordered_map<size_t, size_t> recordAt;  // damaged offset -> record index
  for (size_t i = 0; i < variant.records.size(); ++i) {
    const RecordFate& fate = variant.records[i];
    if (fate.untouched) ++score.untouchedRecords;
    if (fate.damagedOffset != kNowhere) recordAt.emplace(fate.damagedOffset, i);
  }
  std::unordered_set<size_t> credited;
  const size_t matched = std::min(messages.size(), inputOffsets.size());
  for (size_t i = 0; i < matched; ++i) {
    const auto found = recordAt.find(inputOffsets[i]);
    if (found == recordAt.end()) {
      ++score.falseRecoveries;
      continue;
    }
    const RecordFate& fate = variant.records[found->second];
    if (fate.untouched && fate.original.length == messages[i].length &&
        credited.insert(found->second).second)
      ++score.recoveredUntouched;
    else
      ++score.damagedCopies;
  }
  return score;
}

}  // namespace korva::test
