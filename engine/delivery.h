// Puts the repaired file at its destination completely or not at all.
#pragma once

#include <string>

#include "engine/platform/posix_file.h"

namespace korva {

// Copies the closed repaired file to a new file beside destination, syncs it
// and renames it over destination. A destination that is the source itself,
// or that another program holds locked, is a sharing violation; any failure
// raises a FileError naming the destination and leaves it untouched.
void DeliverRepairedFile(const std::u16string& repairedPath, const std::u16string& destination,
                         const platform::PlatformFile& source);

}  // namespace korva
