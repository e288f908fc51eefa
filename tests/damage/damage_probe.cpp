// A development tool, not a test: repairs the variants of one damage kind of
// every corpus file (or of the files named) and prints, per original, what
// the damage left and what came back, so that a repair mode's losses and false
// recoveries can be traced to the files that cause them.
//
// Usage: damage_probe KIND VARIANTS OPTION_BITS [FILE...]
// With DAMAGE_PROBE_SAVE=DIR every variant is kept there and described;
// DAMAGE_PROBE_ONLY=TEXT limits it to the originals whose name holds TEXT;
// DAMAGE_PROBE_ASIDE=1 makes the aside part's variants instead of the tuning
// part's. With deep recovery among the option bits, every variant is also
// repaired by the standard repair and those where deep recovery keeps fewer
// untouched records are named.
//   KIND: a damage kind's name as in the suite's table ("none", "bit flips", ...)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/damage/damage_generator.h"
#include "tests/damage/variant_runner.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace korva::test;

namespace {

bool KindNamed(const std::string& name, DamageKind& kind) {
  if (name == DamageKindName(DamageKind::kNone)) {
    kind = DamageKind::kNone;
    return true;
  }
  for (DamageKind k : kAllDamageKinds)
    if (name == DamageKindName(k)) {
      kind = k;
      return true;
    }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  DamageKind kind;
  if (argc < 4 || !KindNamed(argv[1], kind)) {
    std::fprintf(stderr, "usage: damage_probe KIND VARIANTS OPTION_BITS [FILE...]\n");
    return 2;
  }
  const size_t perKind = std::strtoul(argv[2], nullptr, 10);
  RepairOptions options;
  options.reserved = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));

  std::vector<fs::path> files;
  for (int i = 4; i < argc; ++i) files.emplace_back(argv[i]);
  if (files.empty()) files = CorpusFiles();
  std::vector<Bytes> originals;
  for (const fs::path& file : files) originals.push_back(ReadFile(file));

  // DAMAGE_PROBE_SAVE=DIR keeps every variant there and describes it.
  const char* saveDir = std::getenv("DAMAGE_PROBE_SAVE");
  const char* aside = std::getenv("DAMAGE_PROBE_ASIDE");
  const VariantPart part =
      aside && *aside && *aside != '0' ? VariantPart::kAside : VariantPart::kTuning;
  const bool deep = (options.reserved & KORVA_OPTION_DEEP_RECOVERY) != 0;
  size_t belowStandard = 0;
  const fs::path work = fs::temp_directory_path() / ("damage_probe." + std::to_string(getpid()));
  fs::create_directories(work);
  RecoveryScore total;
  std::printf("%-60s %9s %9s %9s %7s %7s %7s\n", "original", "records", "untouched", "recovered",
              "%untch", "false", "unjudg");
  // DAMAGE_PROBE_ONLY=TEXT probes only the originals whose name holds TEXT
  // (chains still take the next file of the whole list as partner).
  const char* only = std::getenv("DAMAGE_PROBE_ONLY");
  for (size_t i = 0; i < files.size(); ++i) {
    const auto corpus = CorpusDirectory();
    const std::string name =
        corpus ? fs::relative(files[i], *corpus).string() : files[i].filename().string();
    if (only && name.find(only) == std::string::npos) continue;
    RecoveryScore score;
    const size_t variants = kind == DamageKind::kNone ? 1 : perKind;
    for (size_t v = 0; v < variants; ++v) {
      const Bytes& partner = originals[(i + 1) % originals.size()];
      const DamagedVariant variant =
          MakeVariant(originals[i], partner, kind, VariantSeed(name, v, part));
      if (saveDir)
        WriteFile(
            fs::path(saveDir) / (fs::path(name).stem().string() + "_" + std::to_string(v) + ".fit"),
            variant.bytes);
      const VariantOutcome outcome = RepairVariant(variant, work, options);
      if (saveDir)
        std::printf("  variant %zu: %s: recovered %zu of %zu untouched\n", v,
                    variant.description.c_str(), outcome.score.recoveredUntouched,
                    outcome.score.untouchedRecords);
      if (!outcome.fault.empty())
        std::printf("  fault in variant %zu (%s): %s\n", v, variant.description.c_str(),
                    outcome.fault.c_str());
      score += outcome.score;
      if (deep) {
        const VariantOutcome standard = RepairVariant(variant, work, RepairOptions{});
        if (outcome.score.recoveredUntouched < standard.score.recoveredUntouched) {
          ++belowStandard;
          std::printf("  below standard: variant %zu (%s): deep kept %zu, standard %zu of %zu\n", v,
                      variant.description.c_str(), outcome.score.recoveredUntouched,
                      standard.score.recoveredUntouched, outcome.score.untouchedRecords);
        }
      }
    }
    total += score;
    const double percent =
        score.untouchedRecords ? 100.0 * score.recoveredUntouched / score.untouchedRecords : 100.0;
    std::printf("%-60s %9zu %9zu %9zu %7.1f %7zu %7zu\n", name.c_str(), score.originalRecords,
                score.untouchedRecords, score.recoveredUntouched, percent, score.falseRecoveries,
                score.unjudged);
  }
  const double percent =
      total.untouchedRecords ? 100.0 * total.recoveredUntouched / total.untouchedRecords : 100.0;
  std::printf("%-60s %9zu %9zu %9zu %7.1f %7zu %7zu\n", "total", total.originalRecords,
              total.untouchedRecords, total.recoveredUntouched, percent, total.falseRecoveries,
              total.unjudged);
  if (deep)
    std::printf("variants where deep recovery kept less than the standard: %zu\n", belowStandard);
  fs::remove_all(work);
  return 0;
}
