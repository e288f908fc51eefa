// Which file each input of `korva repair` is written to, checked as a whole
// before anything is repaired.
#pragma once

#include <string>
#include <vector>

#include "cli/options.h"

namespace korva::cli {

// The output name that stands for standard output.
inline constexpr const char* kStandardOutput = "-";

struct PlannedRepair {
  std::string source;
  std::string destination;  // kStandardOutput for standard output
};

struct RepairPlan {
  std::vector<PlannedRepair> repairs;
  std::string error;  // set when the run must not start: a usage error
};

// Pairs every input with its output and refuses a run that would write over
// one of its own inputs (by device and inode where the files exist, by
// normalised absolute path in every case; standard output by what it is open
// on) or that would write two inputs to one output.
RepairPlan PlanRepairs(const Options& options);

}  // namespace korva::cli
