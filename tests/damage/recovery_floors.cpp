#include "tests/damage/recovery_floors.h"

#include <cstdio>
#include <map>

namespace korva::test {
namespace {

struct Floor {
  double untouchedKept;  // least % of untouched records recovered
  double falseShare;     // most % of output messages that are false
  size_t sdkRefused;     // most output files the FIT SDK refuses whose original it reads
  size_t belowStandard;  // deep recovery: most variants where it keeps less than the standard
};
using Floors = std::map<std::string, Floor>;

// Measured on the corpus with the suite's default settings (10 variants per
// kind and original for the standard repair, 3 for deep recovery, 3 for each
// in the aside part); each floor lies a stated margin below the measured
// share: 1.5 points for the standard repair, whose figures move with every
// variant, 0.4 for deep recovery. Ceilings of false messages lie 1 point
// (standard) and 0.1 point (deep) above. The counts of output files the SDK
// refuses and of variants where deep recovery keeps less than the standard
// repair are the measured ones, to be lowered as the repairs improve.
const Floors kStandardFloors = {
    {"none (originals)", {90.9 - 1.5, 0.10 + 1, 2, 0}},
    {"truncation", {92.1 - 1.5, 0.16 + 1, 1, 0}},
    {"bit flips", {87.8 - 1.5, 0.30 + 1, 4, 0}},
    {"zeroed sectors", {76.6 - 1.5, 2.52 + 1, 19, 0}},
    {"inserted bytes", {58.3 - 1.5, 7.17 + 1, 31, 0}},
    {"deleted bytes", {61.7 - 1.5, 4.71 + 1, 24, 0}},
    {"destroyed header", {90.9 - 1.5, 0.10 + 1, 2, 0}},
    {"stripped CRC", {90.9 - 1.5, 0.10 + 1, 2, 0}},
    {"chained files", {91.5 - 1.5, 0.11 + 1, 8, 0}},
    {"mixture", {59.8 - 1.5, 2.71 + 1, 19, 0}},
    {"stopped mid-record", {90.7 - 1.5, 0.17 + 1, 1, 0}},
    {"preallocated zeros", {91.7 - 1.5, 35.12 + 1, 1, 0}},
    {"blocks written twice", {71.0 - 1.5, 6.47 + 1, 24, 0}},
    {"foreign cluster", {66.2 - 1.5, 1.59 + 1, 15, 0}},
    {"erased pages", {78.0 - 1.5, 20.46 + 1, 32, 0}},
    {"overwritten bursts", {63.2 - 1.5, 0.27 + 1, 24, 0}},
    {"truncation sweep", {100.0 - 1.5, 0.00 + 1, 0, 0}},
};
const Floors kDeepFloors = {
    {"none (originals)", {100.0 - 0.4, 0.01 + 0.1, 0, 3}},
    {"truncation", {100.0 - 0.4, 0.01 + 0.1, 0, 7}},
    {"bit flips", {100.0 - 0.4, 0.01 + 0.1, 0, 29}},
    {"zeroed sectors", {99.9 - 0.4, 0.02 + 0.1, 1, 15}},
    {"inserted bytes", {99.9 - 0.4, 0.02 + 0.1, 0, 33}},
    {"deleted bytes", {99.7 - 0.4, 0.03 + 0.1, 0, 44}},
    {"destroyed header", {100.0 - 0.4, 0.01 + 0.1, 0, 22}},
    {"stripped CRC", {100.0 - 0.4, 0.01 + 0.1, 0, 17}},
    {"chained files", {99.8 - 0.4, 0.01 + 0.1, 0, 30}},
    {"mixture", {99.8 - 0.4, 0.03 + 0.1, 0, 32}},
    {"stopped mid-record", {100.0 - 0.4, 0.00 + 0.1, 0, 5}},
    {"preallocated zeros", {100.0 - 0.4, 0.00 + 0.1, 0, 12}},
    {"blocks written twice", {100.0 - 0.4, 0.16 + 0.1, 0, 14}},
    {"foreign cluster", {98.1 - 0.4, 0.26 + 0.1, 0, 14}},
    {"erased pages", {99.6 - 0.4, 0.02 + 0.1, 1, 13}},
    {"overwritten bursts", {99.8 - 0.4, 0.05 + 0.1, 0, 27}},
    {"truncation sweep", {100.0 - 0.4, 0.05 + 0.1, 0, 0}},
};

// The aside part (KORVA_DAMAGE_ASIDE=1), measured the same way; it has no
// truncation sweep, whose cuts are the same in both parts.
const Floors kStandardAsideFloors = {
    {"none (originals)", {90.9 - 1.5, 0.10 + 1, 2, 0}},
    {"truncation", {91.9 - 1.5, 0.04 + 1, 2, 0}},
    {"bit flips", {87.6 - 1.5, 0.11 + 1, 9, 0}},
    {"zeroed sectors", {77.1 - 1.5, 2.94 + 1, 19, 0}},
    {"inserted bytes", {57.8 - 1.5, 4.49 + 1, 26, 0}},
    {"deleted bytes", {59.8 - 1.5, 3.35 + 1, 22, 0}},
    {"destroyed header", {90.9 - 1.5, 0.10 + 1, 2, 0}},
    {"stripped CRC", {90.9 - 1.5, 0.10 + 1, 2, 0}},
    {"chained files", {88.5 - 1.5, 0.14 + 1, 9, 0}},
    {"mixture", {60.6 - 1.5, 3.02 + 1, 21, 0}},
    {"stopped mid-record", {91.8 - 1.5, 0.12 + 1, 1, 0}},
    {"preallocated zeros", {91.0 - 1.5, 29.94 + 1, 2, 0}},
    {"blocks written twice", {71.7 - 1.5, 7.02 + 1, 20, 0}},
    {"foreign cluster", {65.8 - 1.5, 1.61 + 1, 21, 0}},
    {"erased pages", {77.3 - 1.5, 22.75 + 1, 32, 0}},
    {"overwritten bursts", {57.9 - 1.5, 1.80 + 1, 28, 0}},
};
const Floors kDeepAsideFloors = {
    {"none (originals)", {100.0 - 0.4, 0.01 + 0.1, 0, 3}},
    {"truncation", {100.0 - 0.4, 0.00 + 0.1, 0, 5}},
    {"bit flips", {100.0 - 0.4, 0.01 + 0.1, 4, 41}},
    {"zeroed sectors", {99.7 - 0.4, 0.03 + 0.1, 0, 12}},
    {"inserted bytes", {99.7 - 0.4, 0.02 + 0.1, 1, 29}},
    {"deleted bytes", {99.8 - 0.4, 0.03 + 0.1, 0, 42}},
    {"destroyed header", {100.0 - 0.4, 0.01 + 0.1, 0, 27}},
    {"stripped CRC", {100.0 - 0.4, 0.01 + 0.1, 0, 17}},
    {"chained files", {99.7 - 0.4, 0.01 + 0.1, 0, 37}},
    {"mixture", {99.9 - 0.4, 0.02 + 0.1, 1, 30}},
    {"stopped mid-record", {100.0 - 0.4, 0.00 + 0.1, 0, 4}},
    {"preallocated zeros", {100.0 - 0.4, 0.00 + 0.1, 0, 8}},
    {"blocks written twice", {100.0 - 0.4, 0.28 + 0.1, 0, 19}},
    {"foreign cluster", {97.4 - 0.4, 0.32 + 0.1, 2, 15}},
    {"erased pages", {99.0 - 0.4, 0.04 + 0.1, 0, 13}},
    {"overwritten bursts", {99.9 - 0.4, 0.02 + 0.1, 1, 41}},
};

std::string CheckRow(const std::string& name, const DamageTally& tally, const Floor& floor,
                     bool deep) {
  const RecoveryScore& s = tally.score;
  const double kept = s.untouchedRecords
                          ? 100.0 * static_cast<double>(s.recoveredUntouched) / s.untouchedRecords
                          : 100.0;
  const double falseShare =
      s.outputMessages ? 100.0 * static_cast<double>(s.falseRecoveries) / s.outputMessages : 0.0;
  std::string faults;
  char line[256];
  if (kept < floor.untouchedKept) {
    std::snprintf(line, sizeof line, "%s: %.2f%% of untouched records kept, floor %.2f%%\n",
                  name.c_str(), kept, floor.untouchedKept);
    faults += line;
  }
  if (falseShare > floor.falseShare) {
    std::snprintf(line, sizeof line, "%s: %.2f%% of the output false, ceiling %.2f%%\n",
                  name.c_str(), falseShare, floor.falseShare);
    faults += line;
  }
  if (tally.sdkRefused > floor.sdkRefused) {
    std::snprintf(line, sizeof line, "%s: %zu output files refused by the FIT SDK, ceiling %zu\n",
                  name.c_str(), tally.sdkRefused, floor.sdkRefused);
    faults += line;
  }
  if (deep && tally.belowStandard > floor.belowStandard) {
    std::snprintf(line, sizeof line,
                  "%s: %zu variants where deep recovery keeps less than the standard repair, "
                  "ceiling %zu\n",
                  name.c_str(), tally.belowStandard, floor.belowStandard);
    faults += line;
  }
  return faults;
}

// Deep recovery gives back every record of every intact original; the only
// records it misses in the undamaged row are 7 of three corpus files that
// were stored damaged (corrupt/chained_second_header_corrupt.fit 1,
// corrupt/lezyne_bad_endian_byte.fit 5, corrupt/strava_android_truncated.fit 1).
constexpr size_t kDeepMissingInOriginals = 7;

}  // namespace

std::string MeasuredFloorLines(uint32_t options,
                               const std::pair<std::string, DamageTally>& baseline,
                               const std::vector<std::pair<std::string, DamageTally>>& rows) {
  const bool deep = (options & 1) != 0;
  std::string lines;
  auto line = [&](const std::string& name, const DamageTally& tally) {
    const RecoveryScore& s = tally.score;
    const double kept = s.untouchedRecords
                            ? 100.0 * static_cast<double>(s.recoveredUntouched) / s.untouchedRecords
                            : 100.0;
    const double falseShare =
        s.outputMessages ? 100.0 * static_cast<double>(s.falseRecoveries) / s.outputMessages : 0.0;
    char text[256];
    std::snprintf(text, sizeof text, "    {\"%s\", {%.1f - %s, %.2f + %s, %zu, %zu}},\n",
                  name.c_str(), kept, deep ? "0.4" : "1.5", falseShare, deep ? "0.1" : "1",
                  tally.sdkRefused, deep ? tally.belowStandard : size_t{0});
    lines += text;
  };
  line(baseline.first, baseline.second);
  for (const auto& [name, tally] : rows) line(name, tally);
  return lines;
}

std::string CheckRecoveryFloors(uint32_t options, VariantPart part,
                                const std::pair<std::string, DamageTally>& baseline,
                                const std::vector<std::pair<std::string, DamageTally>>& rows) {
  const bool deep = (options & 1) != 0;
  const bool aside = part == VariantPart::kAside;
  const Floors& floors = deep ? (aside ? kDeepAsideFloors : kDeepFloors)
                              : (aside ? kStandardAsideFloors : kStandardFloors);
  std::string faults;
  const RecoveryScore& originals = baseline.second.score;
  const size_t missing = originals.untouchedRecords - originals.recoveredUntouched;
  if (deep && missing > kDeepMissingInOriginals)
    faults += "none (originals): " + std::to_string(missing) + " records missing, at most " +
              std::to_string(kDeepMissingInOriginals) + "\n";
  auto check = [&](const std::string& name, const DamageTally& tally) {
    const auto floor = floors.find(name);
    if (floor == floors.end()) {
      faults += name + ": no floor\n";
      return;
    }
    faults += CheckRow(name, tally, floor->second, deep);
  };
  check(baseline.first, baseline.second);
  for (const auto& [name, tally] : rows) check(name, tally);
  return faults;
}

}  // namespace korva::test
