/*
 * Decides whether the free space reported for the destination is enough for the output.
 */
#include "frontend/product/free_space.h"

namespace korva::front {

bool EnoughSpaceForOutput(std::optional<qint64> availableBytes, qint64 sourceBytes) {
  if (!availableBytes) return true;
  // Example: a 10,000-byte source needs 10,100 bytes free; integer division adds nothing for
  // sources under 100 bytes.
  return *availableBytes >= sourceBytes + sourceBytes / 100;
}

}  // namespace korva::front
