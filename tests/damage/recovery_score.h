// Scores a repair's output against a damaged variant: is every output message
// a copy of input bytes, and which records of the original came back.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "tests/damage/damage_generator.h"
#include "tests/damage/fit_layout.h"

namespace korva::test {

struct CopyMatch {
  std::vector<size_t> inputOffsets;     // one per output message, while they match
  std::optional<size_t> firstMismatch;  // index of the first message that is no copy
};

// Finds each output message's bytes in the damaged input, in output order and
// without overlap (a repair keeps the input's order). The earliest place is
// taken each time, which finds an embedding whenever one exists.
CopyMatch MatchCopies(const Bytes& input, const Bytes& output,
                      const std::vector<RecordSpan>& messages);

struct RecoveryScore {
  size_t originalRecords = 0;
  size_t untouchedRecords = 0;
  size_t outputMessages = 0;
  // Untouched records of the original that the output holds, copied from where
  // they lie in the damaged input.
  size_t recoveredUntouched = 0;
  // Output messages taken from where a record of the original begins, but
  // not that record whole and unchanged (it was damaged, or read with a
  // definition of another length).
  size_t damagedCopies = 0;
  // Output messages taken from where no record of the original begins (bytes
  // another file left, the second copy of a block written twice), and second
  // copies of a record already counted.
  size_t falseRecoveries = 0;
  // Output messages taken from bytes whose boundaries nobody knows: the part
  // of a damaged original that its own walk could not place.
  size_t unjudged = 0;

  RecoveryScore& operator+=(const RecoveryScore& other);
};

// Which place of the input each output message was most likely copied from,
// given the earliest places `greedy` from MatchCopies. A message that does not
// continue the one before (a repair skipped something) is credited to the
// first of its next few places that starts a record of the original, when the
// messages after it still fit in order; otherwise to its earliest place. So a
// short message whose bytes also occur in a skipped stretch is not counted as
// a false recovery.
std::vector<size_t> AttributeCopies(const DamagedVariant& variant, const Bytes& output,
                                    const std::vector<RecordSpan>& messages,
                                    const std::vector<size_t>& greedy);

// `inputOffsets`: one input place per output message, as AttributeCopies gives.
RecoveryScore ScoreRecovery(const DamagedVariant& variant, const std::vector<RecordSpan>& messages,
                            const std::vector<size_t>& inputOffsets);

}  // namespace korva::test
