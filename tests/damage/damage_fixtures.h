// The project's own originals for the damage suite, made with FitBuilder:
// small activities that exercise what real files carry (both header sizes,
// developer fields, compressed timestamps, big-endian definitions, local
// types redefined, chains).
#pragma once

#include <string>
#include <vector>

#include "tests/support/fit_builder.h"

namespace korva::test {

struct NamedOriginal {
  std::string name;
  Bytes bytes;
};

std::vector<NamedOriginal> DamageFixtures();

}  // namespace korva::test
