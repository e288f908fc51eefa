// `korva repair FILE...`: each file through the engine, then a summary.
#pragma once

#include <cstdint>

#include "cli/options.h"

namespace korva::cli {

// Returns the exit status: 0 when every file recovered something, else 1.
int RunRepairCommand(const Options& options, uint16_t langId);

}  // namespace korva::cli
