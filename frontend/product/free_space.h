// Whether the destination's drive has room for the repaired file.
#pragma once

#include <QtGlobal>
#include <optional>

namespace korva::front {

// The repaired file is at most about the source's size: room for the source
// and 1 % more is enough. Without an answer from the drive (nullopt) there is
// nothing to warn about.
bool EnoughSpaceForOutput(std::optional<qint64> availableBytes, qint64 sourceBytes);

}  // namespace korva::front
