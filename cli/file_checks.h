// Checks made before the engine is called: things it must never be asked to do.
#pragma once

#include <optional>
#include <string>

namespace korva::cli {

// Why source must not be repaired into destination, or empty when it may:
// a name that is not UTF-8 (it could not reach the engine unchanged), a
// destination that is the source itself (same device and inode), one that is
// a symbolic link or anything else but a regular file (even with force), or
// one that exists while force is off.
std::optional<std::string> RefusalBeforeRepair(const std::string& source,
                                               const std::string& destination, bool force);

// True when name survives the trip to UTF-16 and back unchanged.
bool IsUtf8Name(const std::string& name);

}  // namespace korva::cli
