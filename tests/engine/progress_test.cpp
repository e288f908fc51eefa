#include "engine/messages/progress.h"

#include <gtest/gtest.h>

#include <random>

namespace korva {
namespace {

uint64_t Exact(uint64_t position, uint64_t total) {
  return static_cast<uint64_t>(static_cast<double>(position) * 100.0 / static_cast<double>(total));
}

// The cached ranges must give exactly the per-position formula, whatever the
// order of the positions asked.
TEST(PercentOfTotal, AgreesWithTheFormulaEverywhere) {
  std::mt19937_64 rng(7);
  for (uint64_t total : {1ull, 3ull, 7ull, 10ull, 99ull, 100ull, 101ull, 1000ull, 65537ull,
                         1234567ull, 10000000019ull}) {
    PercentOfTotal percent(total);
    const uint64_t limit = std::min<uint64_t>(total * 3 + 5, 20000);
    for (uint64_t p = 0; p < limit; ++p)
      ASSERT_EQ(percent.At(p), Exact(p, total)) << total << " " << p;
    for (int i = 0; i < 20000; ++i) {
      const uint64_t p = rng() % (total * 3 + 1);
      ASSERT_EQ(percent.At(p), Exact(p, total)) << total << " " << p;
    }
  }
}

}  // namespace
}  // namespace korva
