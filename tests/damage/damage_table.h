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
  // Output files the FIT SDK refuses although it reads the original (a fault
  // of the repair), and those it refuses whose original it cannot read either.
  size_t sdkRefused = 0, sdkRefusedOriginalToo = 0;
  size_t gpsbabelChecked = 0, gpsbabelPassed = 0;
  // Deep recovery runs only: variants where it kept fewer untouched records
  // than the standard repair of the same variant.
  size_t belowStandard = 0;
  RecoveryScore score;

  DamageTally& operator+=(const DamageTally& other);
};

// A variant named in the report, with what makes it worth a look.
struct ListedVariant {
  std::string row;
  std::string original;
  std::string variant;  // how to make it again: "v3", "aside v3", "cut 120"
  std::string description;
  std::string detail;
};

// The baseline row (the undamaged originals), the rows in the order given,
// then their total, which leaves the baseline out.
std::string FormatDamageTable(const std::pair<std::string, DamageTally>& baseline,
                              const std::vector<std::pair<std::string, DamageTally>>& rows);

// `title`, then one line per variant, or "none".
std::string FormatVariantList(const std::string& title, const std::vector<ListedVariant>& list);

}  // namespace korva::test
