// Tally of a damage run per row (a damage kind, or the truncation sweep) and
// the table that the suite prints and saves.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "tests/damage/recovery_score.h"

namespace korva::test {

struct DamageTally {
  size_t variants = 0;
  size_t nothingRecovered = 0;  // the repair returned 0
  size_t faults = 0;            // crashes aside, any failed check of the output
  size_t sdkChecked = 0, sdkPassed = 0;
  size_t gpsbabelChecked = 0, gpsbabelPassed = 0;
  RecoveryScore score;

  DamageTally& operator+=(const DamageTally& other);
};

// The baseline row (the undamaged originals), the rows in the order given,
// then their total, which leaves the baseline out.
std::string FormatDamageTable(const std::pair<std::string, DamageTally>& baseline,
                              const std::vector<std::pair<std::string, DamageTally>>& rows);

}  // namespace korva::test
