/*
 * Scores a repair's output against the damaged variant it was made from. MatchCopies finds the
 * earliest non-overlapping place of each output message in the input, in order; AttributeCopies
 * may move a message that does not continue the one before onto a nearby record start;
 * ScoreRecovery sorts each placed message into recovered, damaged copy, false or unjudged by
 * looking its place up in the damaged offsets of the original's records. RecoveryScore's += adds
 * runs together field by field.
 */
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
    // A message lying outside the output counts as the first mismatch, without reading past the
    // buffer.
    if (m.offset > output.size() || output.size() - m.offset < m.length) {
      match.firstMismatch = i;
      break;
    }
    const auto first = output.begin() + static_cast<std::ptrdiff_t>(m.offset);
    const auto found =
        std::search(cursor, input.end(), first, first + static_cast<std::ptrdiff_t>(m.length));
    // A zero-length message is refused, since searching for an empty run would always succeed at
    // the cursor.
    if (found == input.end() || m.length == 0) {
      match.firstMismatch = i;
      break;
    }
    match.inputOffsets.push_back(static_cast<size_t>(found - input.begin()));
    // The next message is searched for only after this one, so copies never overlap and keep the
    // input's order.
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
  unjudged += o.unjudged;
  return *this;
}

namespace {

// How far past a message's earliest place other places are looked for.
constexpr size_t kPlacesTried = 64;
// The byte window past a message's earliest place that is searched for other places: 1 << 18 =
// 262144 bytes.
constexpr std::ptrdiff_t kReach = 1 << 18;

std::unordered_map<size_t, size_t> RecordStarts(const DamagedVariant& variant) {
  // Records with no place in the damaged bytes are left out; if two records share an offset,
  // emplace keeps the first.
  std::unordered_map<size_t, size_t> recordAt;  // damaged offset -> record index
  for (size_t i = 0; i < variant.records.size(); ++i)
    if (variant.records[i].damagedOffset != kNowhere)
      recordAt.emplace(variant.records[i].damagedOffset, i);
  return recordAt;
}

}  // namespace

std::vector<size_t> AttributeCopies(const DamagedVariant& variant, const Bytes& output,
                                    const std::vector<RecordSpan>& messages,
                                    const std::vector<size_t>& greedy) {
  // A shorter `greedy` means MatchCopies stopped at a mismatch, and it is returned as given.
  if (greedy.size() != messages.size()) return greedy;
  const Bytes& input = variant.bytes;
  const auto recordAt = RecordStarts(variant);
  std::vector<size_t> places;
  places.reserve(messages.size());
  size_t cursor = 0;
  for (size_t i = 0; i < messages.size(); ++i) {
    const auto first = output.begin() + static_cast<std::ptrdiff_t>(messages[i].offset);
    const auto last = first + static_cast<std::ptrdiff_t>(messages[i].length);
    auto at =
        std::search(input.begin() + static_cast<std::ptrdiff_t>(cursor), input.end(), first, last);
    // Moving an earlier message later can leave no place for this one, and the whole attribution
    // then falls back to `greedy`.
    if (at == input.end()) return greedy;  // an earlier choice left no room: keep the greedy one
    size_t chosen = static_cast<size_t>(at - input.begin());
    // A message found right at the cursor continues the one before, so it keeps that place.
    if (chosen != cursor) {
      const auto reach = input.end() - at > kReach ? at + kReach : input.end();
      // Up to 64 places within the window are tried, in order; the first that starts a record of
      // the original wins, and if none does the earliest place stays.
      for (size_t tried = 0; tried < kPlacesTried && at != reach; ++tried) {
        const auto place = static_cast<size_t>(at - input.begin());
        if (recordAt.count(place)) {
          chosen = place;
          break;
        }
        // Searching from at + 1 lets candidate places overlap one another.
        at = std::search(at + 1, reach, first, last);
      }
    }
    places.push_back(chosen);
    cursor = chosen + messages[i].length;
  }
  return places;
}

RecoveryScore ScoreRecovery(const DamagedVariant& variant, const std::vector<RecordSpan>& messages,
                            const std::vector<size_t>& inputOffsets) {
  RecoveryScore score;
  score.originalRecords = variant.records.size();
  score.outputMessages = messages.size();
  for (const RecordFate& fate : variant.records)
    if (fate.untouched) ++score.untouchedRecords;
  const auto recordAt = RecordStarts(variant);
  std::unordered_set<size_t> credited;
  // Messages past the end of `inputOffsets` are not judged, though they still count in
  // `outputMessages`.
  const size_t matched = std::min(messages.size(), inputOffsets.size());
  for (size_t i = 0; i < matched; ++i) {
    const auto found = recordAt.find(inputOffsets[i]);
    // An offset that starts no record is unjudged when it lies in bytes the original's walk could
    // not place, and false otherwise.
    if (found == recordAt.end()) {
      const size_t at = inputOffsets[i];
      if (at < variant.unframed.size() && variant.unframed[at])
        ++score.unjudged;
      else
        ++score.falseRecoveries;
      continue;
    }
    const RecordFate& fate = variant.records[found->second];
    // The same offset credited twice, such as two messages both placed at offset 40, counts the
    // first as recovered and the second as false.
    if (!fate.untouched || fate.original.length != messages[i].length)
      ++score.damagedCopies;
    else if (credited.insert(found->second).second)
      ++score.recoveredUntouched;
    else
      ++score.falseRecoveries;  // a second copy of a record already counted
  }
  return score;
}

}  // namespace korva::test
