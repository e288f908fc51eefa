// Puts the repaired file at its destination completely or not at all.
#pragma once

#include <string>

#include "engine/io/platform/posix_file.h"

namespace korva {

enum class ExistingDestination {
  kReplace,  // a file at the destination is replaced
  kRefuse,   // a file at the destination is an error (kAlreadyExists)
  kKeep,     // a file at the destination stays, and nothing is delivered
};

enum class Delivered {
  kRenamed,       // the repaired file itself took the destination's name
  kCopied,        // copied beside the destination and renamed over it
  kKeptExisting,  // nothing delivered: the file at the destination stays
};

// Puts the closed repaired file at destination: renamed there when both are
// on one file system, else copied to a new file beside destination, synced
// and renamed over it; the folder is synced after the rename. A replaced
// file's mode carries over to the new one; a new file gets 0666 less the
// umask. The repaired file keeps mode 0600 until it has its new name, so that
// a failed delivery leaves no readable copy behind. A destination that is the
// source itself, or that another program holds locked, is a sharing
// violation; one that is not a regular file is refused. Any failure raises a
// FileError and leaves the destination untouched.
Delivered DeliverRepairedFile(const std::u16string& repairedPath, const std::u16string& destination,
                              const platform::PlatformFile& source, ExistingDestination existing);

}  // namespace korva
