// The repair job: one RepairEntry call from opening the source to the final count.
#pragma once

#include <korva/korva.h>

#include <cstdint>
#include <string>

#include "engine/session.h"

namespace korva {

// Returns 1 when at least one FIT message was recovered and delivered, else 0.
// Catches every error; nothing is thrown.
int32_t RunRepair(const std::u16string& sourcePath, const std::u16string& destinationPath,
                  const TOptionsStruct& options, CFITFile5& session);

}  // namespace korva
