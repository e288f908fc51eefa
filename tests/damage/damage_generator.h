// Deterministic damage for FIT files: truncation, bit flips, zeroed sectors,
// inserted and deleted bytes, destroyed headers, stripped CRCs, chains and
// mixtures of these, and the ways recording devices and their storage fail
// (device_damage.h): a power loss inside a record with the header's data size
// 0 or stale, preallocated zeros, a block written twice by a retried write, a
// cluster of another FIT file, erased or unwritten flash pages, short
// overwritten bursts. Bytes written twice and another file's bytes count as
// new, so a repair that keeps them takes false messages. An original's
// variants come in a tuning part and an aside part (VariantSeed); repair modes
// are tuned against the first only. Every variant remembers what became of each record of
// its original, so that a repair can be scored against what was still there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/damage/fit_layout.h"
#include "tests/support/fit_builder.h"

namespace korva::test {

enum class DamageKind {
  kNone,  // the original as it is: the baseline of every other kind
  kTruncation,
  kBitFlips,
  kZeroedSectors,
  kInsertedBytes,
  kDeletedBytes,
  kDestroyedHeader,
  kStrippedCrc,
  kChain,
  kMixture,
  // How recording devices and their storage fail (device_damage.h).
  kStoppedMidRecord,
  kPreallocatedZeros,
  kBlocksWrittenTwice,
  kForeignCluster,
  kErasedPages,
  kOverwrittenBursts,
};

// Every kind that damages, kNone left out.
inline constexpr std::array<DamageKind, 15> kAllDamageKinds = {
    DamageKind::kTruncation,        DamageKind::kBitFlips,
    DamageKind::kZeroedSectors,     DamageKind::kInsertedBytes,
    DamageKind::kDeletedBytes,      DamageKind::kDestroyedHeader,
    DamageKind::kStrippedCrc,       DamageKind::kChain,
    DamageKind::kMixture,           DamageKind::kStoppedMidRecord,
    DamageKind::kPreallocatedZeros, DamageKind::kBlocksWrittenTwice,
    DamageKind::kForeignCluster,    DamageKind::kErasedPages,
    DamageKind::kOverwrittenBursts};

std::string_view DamageKindName(DamageKind kind);

inline constexpr size_t kNowhere = SIZE_MAX;

// What became of one record of the original in a damaged variant.
struct RecordFate {
  RecordSpan original;   // offset within the original (parts of a chain joined)
  size_t damagedOffset;  // where its first byte sits now, kNowhere when that byte is gone
  bool untouched;        // all its bytes are present, unchanged and still in a row
};

struct DamagedVariant {
  DamageKind kind;
  std::string description;
  Bytes bytes;
  std::vector<RecordFate> records;  // in the original's order
  // Per byte of `bytes`: it came from a part of the original that the
  // original's own walk could not place (past the point where a damaged
  // original stops making sense), so no record boundary is known there.
  std::vector<bool> unframed;
};

// The small deterministic generator behind every random choice (SplitMix64),
// so that a seed means the same variant on every platform and library.
class DamageRandom {
 public:
  explicit DamageRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  // Uniform in [0, bound); 0 when bound is 0.
  size_t Below(size_t bound);
  Bytes Garbage(size_t length);

 private:
  uint64_t state_;
};

// An original (one file, or several joined into a chain) with edits applied,
// tracking for every byte the original offset it came from.
class DamageBuilder {
 public:
  explicit DamageBuilder(const std::vector<Bytes>& parts);

  const Bytes& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }
  // Records and file headers of the original, each part walked on its own.
  const FitLayout& layout() const { return layout_; }
  // True until the first edit that moves bytes (insertion, deletion, truncation).
  bool OffsetsUnchanged() const { return offsetsUnchanged_; }

  // Offsets past the end are clamped; lengths are cut at the end.
  void Truncate(size_t size);
  void FlipBit(size_t offset, unsigned bit);
  void Overwrite(size_t offset, const Bytes& with);
  void Insert(size_t offset, const Bytes& inserted);
  void Erase(size_t offset, size_t length);
  // Overwrites with bytes that are not the original's (another file's), so
  // that nothing read from there counts as the original's.
  void Replace(size_t offset, const Bytes& with);
  // A retried write: the first `repeated` bytes of the block at `offset` of
  // `length` bytes appear again right after it. The original's bytes keep one
  // place each: a record that runs past the block's end continues from the
  // full repeat (the write the device carried on with), every other byte from
  // the first copy, and the bytes written twice count as new.
  void RepeatBlock(size_t offset, size_t length, size_t repeated);

  DamagedVariant Finish(DamageKind kind, std::string description) const;

 private:
  static constexpr uint32_t kInserted = UINT32_MAX;
  Bytes original_;
  FitLayout layout_;
  Bytes bytes_;
  std::vector<uint32_t> origin_;  // original offset of each byte, kInserted for new ones
  bool offsetsUnchanged_ = true;
};

// One variant of `original`: the same original, partner, kind and seed always
// give the same variant. `partner` is the other file of a chain (ignored by
// the other kinds; the original itself is used when it is empty).
DamagedVariant MakeVariant(const Bytes& original, const Bytes& partner, DamageKind kind,
                           uint64_t seed);

// The seed the damage suite gives an original's variants, from its name, so
// that other tools can make the very same variants.
uint64_t SeedOfName(std::string_view name);

// The variants an engine is tuned against and those held aside to measure it
// honestly: the aside part's indices start far beyond any tuning run's count.
enum class VariantPart { kTuning, kAside };
inline constexpr uint64_t kFirstAsideVariant = uint64_t{1} << 20;
// The seed of an original's variant `index` (from 0) of the given part.
uint64_t VariantSeed(std::string_view name, size_t index, VariantPart part);

// The original cut after `size` bytes: for sweeping every truncation point.
DamagedVariant MakeTruncation(const Bytes& original, size_t size);

}  // namespace korva::test
