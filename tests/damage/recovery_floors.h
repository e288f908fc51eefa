// The least each repair mode must recover of each kind of damage, taken from
// the measured tables with a stated margin, so that a regression fails the
// suite instead of only lowering a figure in its report.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/damage/damage_generator.h"
#include "tests/damage/damage_table.h"

namespace korva::test {

// Empty when every row of the run (engine option bits `options`, variants of
// `part`) keeps at least its floor of untouched records and at most its
// ceilings of false messages, of output files the FIT SDK refuses, and (deep
// recovery) of variants where it keeps less than the standard repair; else
// one line per row and limit not held.
std::string CheckRecoveryFloors(uint32_t options, VariantPart part,
                                const std::pair<std::string, DamageTally>& baseline,
                                const std::vector<std::pair<std::string, DamageTally>>& rows);

// The floor table's lines that this run's figures give, with the stated
// margins, for pasting into recovery_floors.cpp once a mode has improved.
std::string MeasuredFloorLines(uint32_t options,
                               const std::pair<std::string, DamageTally>& baseline,
                               const std::vector<std::pair<std::string, DamageTally>>& rows);

}  // namespace korva::test
