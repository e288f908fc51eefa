// `korva repair FILE...`: each file through the engine, then a summary.
#pragma once

#include <cstdint>

#include "cli/options.h"

namespace korva::cli {

// Returns the exit status: 0 when every file recovered something, 1 when one
// did not, 2 for a run refused as a whole, 128 + the signal when stopped.
int RunRepairCommand(const Options& options, uint16_t langId);

}  // namespace korva::cli
