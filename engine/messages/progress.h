// Percentages of a total as the engine reports them: position x 100 / total
// in floating point, truncated toward zero. The scanner asks at every byte, so
// the positions where the value changes are worked out ahead and the common
// case is one comparison.
#pragma once

#include <cstdint>

namespace korva {

class PercentOfTotal {
 public:
  explicit PercentOfTotal(uint64_t total) : total_(total) {}

  // The whole truncated percentage at position (may exceed 100). total must not be 0.
  uint64_t At(uint64_t position) {
    if (position < low_ || position >= high_) Recompute(position);
    return value_;
  }
  // The first position past the last one asked for whose value may differ.
  uint64_t ChangesAt() const { return high_; }

 private:
  uint64_t Exact(uint64_t position) const {
    return static_cast<uint64_t>(static_cast<double>(position) * 100.0 /
                                 static_cast<double>(total_));
  }
  // The exact value is monotonic in position, so it is constant on
  // [position, first position with a larger value).
  void Recompute(uint64_t position) {
    value_ = Exact(position);
    low_ = position;
    uint64_t next = ((value_ + 1) * total_ + 99) / 100;
    if (next <= position) next = position + 1;
    while (next > position + 1 && Exact(next - 1) > value_) --next;
    while (Exact(next) <= value_) ++next;
    high_ = next;
  }

  uint64_t total_;
  uint64_t value_ = 0;
  uint64_t low_ = 1;
  uint64_t high_ = 0;  // empty range: the first call computes
};

}  // namespace korva
