// Repairs one damaged variant through RepairEntry and checks what came out:
// a well-formed file or chain whose messages are all copies of the input,
// as many as the repair counted, scored against the original's records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/damage/damage_generator.h"
#include "tests/damage/fit_layout.h"
#include "tests/damage/recovery_score.h"
#include "tests/support/repair_runner.h"

namespace korva::test {

struct VariantOutcome {
  int32_t result = -1;
  uint32_t count = 0;
  Bytes output;       // empty when nothing was delivered
  FitLayout layout;   // of the output
  std::string fault;  // empty when every check held
  RecoveryScore score;
};

// Uses `work` for the damaged input, the output and (as $TMPDIR must point
// there, see ScopedTempDirEnv) the engine's temporary files; removes the
// content report the engine leaves for its caller.
VariantOutcome RepairVariant(const DamagedVariant& variant, const std::filesystem::path& work,
                             const RepairOptions& options = {});

// The files of a chain, each one complete.
std::vector<Bytes> SplitChain(const Bytes& output, const FitLayout& layout);

}  // namespace korva::test
