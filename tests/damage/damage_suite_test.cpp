// Every damage kind applied to the project's own fixtures and to every file of
// the shared corpus: each repair must return, produce a well-formed file or
// chain whose messages are all copies of the damaged input, pass the official
// FIT SDK's integrity check and, where gpsbabel reads the original, be read
// by gpsbabel. Prints (and saves) how much of each original came back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/damage/damage_fixtures.h"
#include "tests/damage/damage_generator.h"
#include "tests/damage/damage_table.h"
#include "tests/damage/external_checks.h"
#include "tests/damage/recovery_floors.h"
#include "tests/damage/variant_runner.h"
#include "tests/support/test_files.h"

namespace korva::test {
namespace {

namespace fs = std::filesystem;

constexpr size_t kLargeOriginal = 1 << 20;   // gpsbabel reads one variant per kind above this
constexpr size_t kReportedFaultsLimit = 40;  // beyond this, faults are only counted
const std::string kSweepRow = "truncation sweep";

size_t Setting(const char* name, size_t fallback) {
  const char* value = std::getenv(name);
  return value && *value ? static_cast<size_t>(std::strtoul(value, nullptr, 10)) : fallback;
}

struct Original {
  std::string name;
  Bytes bytes;
  bool gpsbabelReads = false;
  bool sdkReads = false;  // the FIT SDK reads it whole, as it must read every repair of it
};

// One damaged variant to repair, with what its checks depend on.
struct VariantJob {
  const Original& original;
  const DamagedVariant& variant;
  std::string id;   // how to make it again (see ListedVariant)
  std::string row;  // the table row it counts in
  bool sdkReadsOriginal;
  bool strictSdk;  // the SDK decodes every message of the output, not only its CRCs
  bool withGpsbabel;
};

class DamageRun {
 public:
  explicit DamageRun(const std::vector<DamageKind>& kinds, bool sweep)
      : sdk_(KORVA_FITSDK_DIR, KORVA_DAMAGE_SDK_SCRIPT), gpsbabel_(GpsbabelAvailable()) {
    for (DamageKind kind : kinds) rows_.emplace_back(DamageKindName(kind), DamageTally{});
    if (sweep) rows_.emplace_back(kSweepRow, DamageTally{});
  }

  bool gpsbabel() const { return gpsbabel_; }
  FitSdkChecker& sdk() { return sdk_; }
  const fs::path& work() const { return work_.path(); }
  bool deep() const { return (options_.reserved & KORVA_OPTION_DEEP_RECOVERY) != 0; }

  bool GpsbabelReadsOriginal(const Bytes& bytes) {
    if (!gpsbabel_) return false;
    const fs::path path = work_ / "original.fit";
    WriteFile(path, bytes);
    return GpsbabelReads({path});
  }

  bool SdkReadsOriginal(const Bytes& bytes) {
    if (!sdk_.available()) return false;
    const fs::path path = work_ / "original.fit";
    WriteFile(path, bytes);
    return sdk_.Check(path, true) == "OK";
  }

  void Run(const VariantJob& job) {
    DamageTally& tally = Row(job.row);
    ++tally.variants;
    const VariantOutcome outcome = RepairVariant(job.variant, work_.path(), options_);
    tally.score += outcome.score;
    if (outcome.result != 1) ++tally.nothingRecovered;
    if (deep()) CompareWithStandard(job, outcome, tally);
    if (!outcome.fault.empty()) {
      ++tally.faults;
      Fail(job, outcome.fault);
      return;
    }
    if (outcome.result != 1) return;

    std::vector<fs::path> parts;
    const std::vector<Bytes> files = SplitChain(outcome.output, outcome.layout);
    for (size_t k = 0; k < files.size(); ++k) {
      parts.push_back(work_ / ("part" + std::to_string(k) + ".fit"));
      WriteFile(parts.back(), files[k]);
    }
    for (const fs::path& part : parts) {
      if (!sdk_.available()) break;
      ++tally.sdkChecked;
      const std::string answer = sdk_.Check(part, job.strictSdk);
      if (answer == "OK") {
        ++tally.sdkPassed;
      } else if (answer.rfind("FAIL read:", 0) != 0) {
        // Header and CRCs are the writer's alone: wrong ones are always a fault.
        Fail(job, "FIT SDK: " + answer + " (" + part.filename().string() + ")");
      } else if (job.sdkReadsOriginal) {
        ++tally.sdkRefused;
        sdkRefused_.push_back(Listed(job, answer + " (" + part.filename().string() + ")"));
      } else {
        ++tally.sdkRefusedOriginalToo;
      }
    }
    if (job.withGpsbabel && gpsbabel_) {
      // One gpsbabel for the whole chain; each file alone only to find the one it refuses.
      const bool all = GpsbabelReads(parts);
      for (const fs::path& part : parts) {
        ++tally.gpsbabelChecked;
        if (all || GpsbabelReads({part}))
          ++tally.gpsbabelPassed;
        else
          Fail(job, "gpsbabel cannot read " + part.filename().string());
      }
    }
    for (const fs::path& part : parts) fs::remove(part);
  }

  std::string Table() const { return FormatDamageTable(baseline_, rows_); }
  std::string Lists() const {
    std::string text;
    if (deep())
      text += FormatVariantList(
          "variants where deep recovery kept fewer untouched records than the standard repair",
          belowStandard_);
    return text + FormatVariantList(
                      "output files whose messages the FIT SDK refused although it reads the "
                      "original (row | original | variant | damage | answer)",
                      sdkRefused_);
  }
  std::string FloorFaults(VariantPart part) const {
    return CheckRecoveryFloors(options_.reserved, part, baseline_, rows_);
  }
  size_t unreportedFaults() const { return unreportedFaults_; }
  const std::pair<std::string, DamageTally>& baseline() const { return baseline_; }
  const std::vector<std::pair<std::string, DamageTally>>& rows() const { return rows_; }
  void SetOptions(const RepairOptions& options) { options_ = options; }

 private:
  DamageTally& Row(const std::string& label) {
    if (label == baseline_.first) return baseline_.second;
    for (auto& [name, tally] : rows_)
      if (name == label) return tally;
    rows_.emplace_back(label, DamageTally{});
    return rows_.back().second;
  }

  static ListedVariant Listed(const VariantJob& job, std::string detail) {
    return {job.row, job.original.name, job.id, job.variant.description, std::move(detail)};
  }

  // Deep recovery is to keep at least what the standard repair keeps.
  void CompareWithStandard(const VariantJob& job, const VariantOutcome& deep, DamageTally& tally) {
    const VariantOutcome standard = RepairVariant(job.variant, work_.path(), RepairOptions{});
    const size_t kept = deep.score.recoveredUntouched;
    const size_t standardKept = standard.score.recoveredUntouched;
    if (kept >= standardKept) return;
    ++tally.belowStandard;
    belowStandard_.push_back(Listed(
        job, "deep kept " + std::to_string(kept) + ", standard " + std::to_string(standardKept) +
                 " of " + std::to_string(deep.score.untouchedRecords) + " untouched records"));
  }

  void Fail(const VariantJob& job, const std::string& fault) {
    if (reportedFaults_ == kReportedFaultsLimit) {
      ++unreportedFaults_;
      return;
    }
    const fs::path dir = KORVA_DAMAGE_FAILURES_DIR;
    fs::create_directories(dir);
    const fs::path path = dir / ("fault" + std::to_string(reportedFaults_++) + ".fit");
    WriteFile(path, job.variant.bytes);
    ADD_FAILURE() << job.original.name << ", " << job.row << " " << job.id << " ("
                  << job.variant.description << "): " << fault << "; input saved as " << path;
  }

  ScopedTempDirEnv work_;  // also the engine's temporary folder
  FitSdkChecker sdk_;
  bool gpsbabel_;
  std::pair<std::string, DamageTally> baseline_{std::string(DamageKindName(DamageKind::kNone)),
                                                DamageTally{}};
  std::vector<std::pair<std::string, DamageTally>> rows_;
  std::vector<ListedVariant> belowStandard_, sdkRefused_;
  RepairOptions options_;
  size_t reportedFaults_ = 0;
  size_t unreportedFaults_ = 0;
};

// The fixtures first (the truncation sweep relies on that), then the corpus
// files of at most maxBytes (0: all).
std::vector<Original> LoadOriginals(const std::vector<fs::path>& corpus, size_t maxBytes,
                                    DamageRun& run) {
  std::vector<Original> originals;
  for (const NamedOriginal& fixture : DamageFixtures())
    originals.push_back({fixture.name, fixture.bytes});
  for (const fs::path& file : corpus)
    if (maxBytes == 0 || fs::file_size(file) <= maxBytes)
      originals.push_back({fs::relative(file, *CorpusDirectory()).string(), ReadFile(file)});
  for (Original& original : originals) {
    original.gpsbabelReads = run.GpsbabelReadsOriginal(original.bytes);
    original.sdkReads = run.SdkReadsOriginal(original.bytes);
  }
  return originals;
}

// The kinds to run: all, or the one named by KORVA_DAMAGE_KIND (as in the table).
std::vector<DamageKind> KindsToRun() {
  const char* only = std::getenv("KORVA_DAMAGE_KIND");
  std::vector<DamageKind> kinds;
  for (DamageKind kind : kAllDamageKinds)
    if (!only || !*only || DamageKindName(kind) == only) kinds.push_back(kind);
  return kinds;
}

TEST(DamageSuite, EveryVariantRepairsToACheckedFile) {
  const size_t perKind = Setting("KORVA_DAMAGE_VARIANTS", KORVA_DAMAGE_VARIANTS_DEFAULT);
  const size_t gpsbabelPerKind = Setting("KORVA_DAMAGE_GPSBABEL", KORVA_DAMAGE_GPSBABEL_DEFAULT);
  const size_t sweepStep =
      std::max<size_t>(1, Setting("KORVA_DAMAGE_SWEEP_STEP", KORVA_DAMAGE_SWEEP_STEP_DEFAULT));
  // The aside part is kept for measuring: an engine is never tuned against it.
  const VariantPart part =
      Setting("KORVA_DAMAGE_ASIDE", 0) != 0 ? VariantPart::kAside : VariantPart::kTuning;
  const std::vector<DamageKind> kinds = KindsToRun();
  const bool allKinds = kinds.size() == kAllDamageKinds.size();
  // Every cut is made in both parts alike, so the sweep runs with the tuning part only.
  const bool sweep = part == VariantPart::kTuning && allKinds;
  DamageRun run(kinds, sweep);
  // Option bits for the engine (TOptionsStruct.dwReserved), to score other repair modes.
  RepairOptions options;
  options.reserved = static_cast<uint32_t>(Setting("KORVA_DAMAGE_OPTION_BITS", 0));
  run.SetOptions(options);

  const size_t maxBytes = Setting("KORVA_DAMAGE_MAX_BYTES", KORVA_DAMAGE_MAX_BYTES_DEFAULT);
  const auto corpus = CorpusFiles();
  std::vector<Original> originals = LoadOriginals(corpus, maxBytes, run);
  const size_t skipped = corpus.size() + DamageFixtures().size() - originals.size();
  const std::string partName = part == VariantPart::kAside ? "aside " : "";

  for (size_t i = 0; i < originals.size(); ++i) {
    const Original& original = originals[i];
    const Original& partner = originals[(i + 1) % originals.size()];
    const bool large = original.bytes.size() > kLargeOriginal;
    const DamagedVariant undamaged = MakeVariant(original.bytes, {}, DamageKind::kNone, 0);
    run.Run({original, undamaged, "as it is", std::string(DamageKindName(DamageKind::kNone)),
             original.sdkReads, true, original.gpsbabelReads});
    for (DamageKind kind : kinds) {
      const bool chain = kind == DamageKind::kChain;
      const bool partnerRead = !chain || partner.gpsbabelReads;
      for (size_t v = 0; v < perKind; ++v) {
        const DamagedVariant variant =
            MakeVariant(original.bytes, partner.bytes, kind, VariantSeed(original.name, v, part));
        const bool checkedFirst =
            v < (large ? std::min<size_t>(1, gpsbabelPerKind) : gpsbabelPerKind);
        // The SDK decodes slowly: every message of the first variant's output, and of every
        // deep recovery below 1 MiB; the CRCs of all others.
        const bool strictSdk = v == 0 || (run.deep() && !large);
        run.Run({original, variant, partName + "v" + std::to_string(v),
                 std::string(DamageKindName(kind)),
                 original.sdkReads && (!chain || partner.sdkReads), strictSdk,
                 original.gpsbabelReads && partnerRead && checkedFirst});
      }
    }
  }
  // Every cut of the fixtures, the one damage that can be tried exhaustively.
  for (size_t i = 0; sweep && i < DamageFixtures().size(); ++i) {
    const Original& original = originals[i];
    for (size_t cut = 0; cut < original.bytes.size(); cut += sweepStep) {
      const DamagedVariant variant = MakeTruncation(original.bytes, cut);
      run.Run({original, variant, "cut " + std::to_string(cut), kSweepRow, original.sdkReads,
               run.deep(), original.gpsbabelReads && cut % 16 == 0});
    }
  }

  size_t sdkReadable = 0;
  std::string sdkUnreadable;
  for (const Original& original : originals) {
    sdkReadable += original.sdkReads;
    if (!original.sdkReads) sdkUnreadable += "  " + original.name + "\n";
  }
  std::string summary =
      "damage suite: " + std::to_string(originals.size()) + " originals (" +
      std::to_string(corpus.size()) + " from the corpus" +
      (corpus.empty() ? ", which is absent: fixtures only" : "") +
      (skipped ? ", " + std::to_string(skipped) + " corpus files over " + std::to_string(maxBytes) +
                     " bytes left out"
               : "") +
      "), " + (part == VariantPart::kAside ? "the aside part, " : "the tuning part, ") +
      std::to_string(perKind) + " variants per kind and original" +
      (allKinds ? "" : " of one kind") +
      (sweep ? ", the fixtures cut every " + std::to_string(sweepStep) + " bytes" : "") +
      ", gpsbabel " +
      (!run.gpsbabel()        ? "not installed: skipped"
       : gpsbabelPerKind == 0 ? "on the undamaged originals only"
                              : "on the first " + std::to_string(gpsbabelPerKind) +
                                    " per kind (1 above 1 MiB) where it reads the original" +
                                    (sweep ? ", every 16th sweep cut" : "")) +
      ", FIT SDK " +
      (run.sdk().available()
           ? "on every output file (" +
                 std::string(run.deep() ? "every message decoded, above 1 MiB in the first "
                                          "variant per kind only, CRCs elsewhere"
                                        : "every message decoded in the first variant per "
                                          "kind, CRCs elsewhere") +
                 "); it reads " + std::to_string(sdkReadable) + " of the " +
                 std::to_string(originals.size()) + " originals"
           : "skipped: " + run.sdk().unavailableReason()) +
      ", engine option bits " + std::to_string(options.reserved) + "\n";
  summary += run.Table() + run.Lists();
  if (run.sdk().available())
    summary += "originals the FIT SDK cannot read either (their repairs' refusals are no fault)" +
               std::string(sdkUnreadable.empty() ? ": none\n" : ":\n") + sdkUnreadable;
  summary += "this run's figures as floor lines (tests/damage/recovery_floors.cpp):\n" +
             MeasuredFloorLines(options.reserved, run.baseline(), run.rows());
  std::printf("%s", summary.c_str());
  const char* reportPath = std::getenv("KORVA_DAMAGE_REPORT_PATH");
  std::ofstream(reportPath && *reportPath ? reportPath : KORVA_DAMAGE_REPORT) << summary;
  EXPECT_EQ(run.unreportedFaults(), 0u) << "faults beyond the first " << kReportedFaultsLimit;
  // The floors hold for the corpus at the suite's own settings.
  if (!corpus.empty() && skipped == 0 && allKinds && sweepStep == KORVA_DAMAGE_SWEEP_STEP_DEFAULT) {
    EXPECT_EQ(run.FloorFaults(part), "") << "recovery fell below its floor";
  }
}

// Inputs that once showed a fault, kept small; each must now repair cleanly.
TEST(DamageSuite, SavedRegressionsRepairCleanly) {
  const fs::path dir = KORVA_DAMAGE_REGRESSIONS_DIR;
  std::vector<fs::path> inputs;
  if (fs::is_directory(dir))
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".fit") inputs.push_back(entry.path());
  ASSERT_FALSE(inputs.empty()) << "no saved regression inputs in " << dir;
  ScopedTempDirEnv work;
  for (const fs::path& input : inputs) {
    const DamagedVariant variant = {
        DamageKind::kMixture, input.filename().string(), ReadFile(input), {}, {}};
    for (const uint32_t mode : {0u, uint32_t{KORVA_OPTION_DEEP_RECOVERY}}) {
      RepairOptions options;
      options.reserved = mode;
      EXPECT_EQ(RepairVariant(variant, work.path(), options).fault, "")
          << input.filename() << ", option bits " << mode;
    }
  }
}

}  // namespace
}  // namespace korva::test
