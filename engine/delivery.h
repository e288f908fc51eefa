// Puts the repaired file at its destination completely or not at all.
#pragma once

#include <string>

#include "engine/platform/posix_file.h"

namespace korva {

// Puts the closed repaired file at destination: renamed there when both are
// on one file system (returns true: the repaired file is gone from its old
// name), else copied to a new file beside destination, synced and renamed
// over it (returns false). A destination that is the source itself, or that
// another program holds locked, is a sharing violation; any failure raises a
// FileError and leaves the destination untouched.
bool DeliverRepairedFile(const std::u16string& repairedPath, const std::u16string& destination,
                         const platform::PlatformFile& source);

}  // namespace korva
