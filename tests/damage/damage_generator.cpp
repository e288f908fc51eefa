/*
 * Provides the damage suite's building blocks: a name for each DamageKind, the seeded generator
 * behind random choices, and DamageBuilder. DamageBuilder edits a copy of an original while
 * origin_ records, for each current byte, the original offset it came from, or kInserted for new
 * bytes. Its constructor walks each part separately and shifts the spans into the joined original.
 * The edit methods keep bytes_ and origin_ the same length. Finish inverts origin_ to find where
 * each record went and whether it survived. SeedOfName and VariantSeed derive reproducible seeds
 * from an original's name.
 */
#include "tests/damage/damage_generator.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "tests/damage/device_damage.h"

namespace korva::test {

std::string_view DamageKindName(DamageKind kind) {
  switch (kind) {
    case DamageKind::kNone:
      return "none (originals)";
    case DamageKind::kTruncation:
      return "truncation";
    case DamageKind::kBitFlips:
      return "bit flips";
    case DamageKind::kZeroedSectors:
      return "zeroed sectors";
    case DamageKind::kInsertedBytes:
      return "inserted bytes";
    case DamageKind::kDeletedBytes:
      return "deleted bytes";
    case DamageKind::kDestroyedHeader:
      return "destroyed header";
    case DamageKind::kStrippedCrc:
      return "stripped CRC";
    case DamageKind::kChain:
      return "chained files";
    case DamageKind::kMixture:
      return "mixture";
    case DamageKind::kStoppedMidRecord:
      return "stopped mid-record";
    case DamageKind::kPreallocatedZeros:
      return "preallocated zeros";
    case DamageKind::kBlocksWrittenTwice:
      return "blocks written twice";
    case DamageKind::kForeignCluster:
      return "foreign cluster";
    case DamageKind::kErasedPages:
      return "erased pages";
    case DamageKind::kOverwrittenBursts:
      return "overwritten bursts";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

// One SplitMix64 step: the state advances by a fixed increment and the result is mixed, so one
// seed always yields one sequence.
uint64_t DamageRandom::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

size_t DamageRandom::Below(size_t bound) {
  // Below(6) is Next() % 6, a value from 0 to 5.
  return bound == 0 ? 0 : static_cast<size_t>(Next() % bound);
}

Bytes DamageRandom::Garbage(size_t length) {
  Bytes out(length);
  // Each byte is the low eight bits of its own Next() call.
  for (uint8_t& b : out) b = static_cast<uint8_t>(Next());
  return out;
}

DamageBuilder::DamageBuilder(const std::vector<Bytes>& parts) {
  for (const Bytes& part : parts) {
    // Each part's spans shift by the bytes of the parts before it; after a 100-byte first part, a
    // record at 14 in the second lands at 114.
    const size_t base = original_.size();
    const FitLayout walked = WalkLayout(part);
    const auto fileBase = static_cast<uint32_t>(layout_.files.size());
    for (FileSpan f : walked.files) {
      f.offset += base;
      f.dataEnd += base;
      layout_.files.push_back(f);
    }
    for (RecordSpan r : walked.records) {
      r.offset += base;
      // File indices shift the same way, by the number of files walked before.
      r.file += fileBase;
      layout_.records.push_back(r);
    }
    original_.insert(original_.end(), part.begin(), part.end());
  }
  // Offsets are kept as uint32_t, and UINT32_MAX is kept for kInserted, so every original offset
  // must stay below it.
  if (original_.size() >= kInserted) throw std::length_error("original too large to track");
  layout_.complete = false;  // a joined chain is not walked as one
  bytes_ = original_;
  origin_.resize(original_.size());
  // Before any edit, every byte comes from its own offset.
  for (size_t i = 0; i < origin_.size(); ++i) origin_[i] = static_cast<uint32_t>(i);
}

void DamageBuilder::Truncate(size_t size) {
  // Truncating to the current size or beyond is a no-op, so OffsetsUnchanged stays true.
  if (size >= bytes_.size()) return;
  bytes_.resize(size);
  origin_.resize(size);
  offsetsUnchanged_ = false;
}

void DamageBuilder::FlipBit(size_t offset, unsigned bit) {
  // Only the low three bits of `bit` count: bit 9 flips bit 1. Offsets past the end are ignored.
  if (offset < bytes_.size()) bytes_[offset] ^= static_cast<uint8_t>(1u << (bit & 7));
}

void DamageBuilder::Overwrite(size_t offset, const Bytes& with) {
  // Unlike Replace, origin_ is kept, so the bytes still count as the original's; Finish then finds
  // them changed unless the new value equals the old.
  for (size_t i = 0; i < with.size() && offset + i < bytes_.size(); ++i)
    bytes_[offset + i] = with[i];
}

void DamageBuilder::Insert(size_t offset, const Bytes& inserted) {
  // An offset past the end appends the bytes.
  offset = std::min(offset, bytes_.size());
  const auto at = static_cast<std::ptrdiff_t>(offset);
  bytes_.insert(bytes_.begin() + at, inserted.begin(), inserted.end());
  origin_.insert(origin_.begin() + at, inserted.size(), kInserted);
  if (!inserted.empty()) offsetsUnchanged_ = false;
}

void DamageBuilder::Erase(size_t offset, size_t length) {
  offset = std::min(offset, bytes_.size());
  // The length is cut at the end: with 10 bytes, offset 8 and length 5 erase 2.
  length = std::min(length, bytes_.size() - offset);
  const auto from = static_cast<std::ptrdiff_t>(offset);
  const auto to = static_cast<std::ptrdiff_t>(offset + length);
  bytes_.erase(bytes_.begin() + from, bytes_.begin() + to);
  origin_.erase(origin_.begin() + from, origin_.begin() + to);
  if (length > 0) offsetsUnchanged_ = false;
}

void DamageBuilder::Replace(size_t offset, const Bytes& with) {
  for (size_t i = 0; i < with.size() && offset + i < bytes_.size(); ++i) {
    bytes_[offset + i] = with[i];
    // Marking the bytes as inserted keeps anything read from them from counting as the original's.
    origin_[offset + i] = kInserted;
  }
}

void DamageBuilder::RepeatBlock(size_t offset, size_t length, size_t repeated) {
  offset = std::min(offset, bytes_.size());
  length = std::min(length, bytes_.size() - offset);
  repeated = std::min(repeated, length);
  const size_t end = offset + length;
  // Where the first copy stops being the original's: at the start of the
  // record that runs past the block's end, when the repeat is whole.
  size_t handover = end;
  // Only a whole repeat whose last byte is still an original byte can split a record. upper_bound
  // finds the last record starting at or before that byte; if that record runs past the byte,
  // handover moves to where the record's first byte now sits. Example: block 100..149 fully
  // repeated, a record at 140 of 20 bytes: handover is 140, positions 140..149 of the first copy
  // become new, and copy positions 190..199 take offsets 140..149, ahead of 150 at 200.
  if (repeated == length && length > 0 && origin_[end - 1] != kInserted) {
    const size_t last = origin_[end - 1];
    const auto& records = layout_.records;
    auto after = std::upper_bound(records.begin(), records.end(), last,
                                  [](size_t at, const RecordSpan& r) { return at < r.offset; });
    if (after != records.begin()) {
      const RecordSpan& r = *std::prev(after);
      if (r.offset + r.length > last + 1)
        for (size_t p = offset; p < end; ++p)
          if (origin_[p] == r.offset) handover = p;
    }
  }
  const auto from = bytes_.begin() + static_cast<std::ptrdiff_t>(offset);
  const Bytes copy(from, from + static_cast<std::ptrdiff_t>(repeated));
  // By default every byte of the copy is new; only the stretch from handover hands its origins
  // over.
  std::vector<uint32_t> copyOrigin(repeated, kInserted);
  for (size_t p = handover; p < end; ++p) {
    copyOrigin[p - offset] = origin_[p];
    origin_[p] = kInserted;
  }
  const auto at = static_cast<std::ptrdiff_t>(end);
  bytes_.insert(bytes_.begin() + at, copy.begin(), copy.end());
  origin_.insert(origin_.begin() + at, copyOrigin.begin(), copyOrigin.end());
  if (repeated > 0) offsetsUnchanged_ = false;
}

DamagedVariant DamageBuilder::Finish(DamageKind kind, std::string description) const {
  // Bytes are never duplicated, so each original byte sits in one place at most.
  std::vector<size_t> nowAt(original_.size(), kNowhere);
  for (size_t p = 0; p < origin_.size(); ++p)
    if (origin_[p] != kInserted) nowAt[origin_[p]] = p;

  // Headers, records and CRCs that the original's walk placed.
  std::vector<bool> framed(original_.size(), false);
  const auto frame = [&](size_t from, size_t length) {
    // Marks spans, clipped at the original's end.
    for (size_t k = from; k < original_.size() && k - from < length; ++k) framed[k] = true;
  };
  for (const FileSpan& f : layout_.files) {
    frame(f.offset, f.headerSize);
    // The two bytes at dataEnd are the file CRC.
    frame(f.dataEnd, 2);
  }
  for (const RecordSpan& r : layout_.records) frame(r.offset, r.length);

  DamagedVariant variant{kind, std::move(description), bytes_, {}, {}};
  variant.unframed.resize(bytes_.size());
  for (size_t p = 0; p < origin_.size(); ++p)
    variant.unframed[p] = origin_[p] != kInserted && !framed[origin_[p]];
  variant.records.reserve(layout_.records.size());
  for (const RecordSpan& r : layout_.records) {
    const size_t at = nowAt[r.offset];
    // A record is untouched only if its first byte is present with room for all its bytes, and
    // each one comes from the matching original offset in order with its original value. A flipped
    // bit breaks this; an overwrite with the same value does not.
    bool untouched = at != kNowhere && bytes_.size() - at >= r.length;
    for (size_t k = 0; untouched && k < r.length; ++k)
      untouched = origin_[at + k] == r.offset + k && bytes_[at + k] == original_[r.offset + k];
    variant.records.push_back({r, at, untouched});
  }
  return variant;
}

uint64_t SeedOfName(std::string_view name) {
  uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 0x100000001B3ull;
  return hash;
}

uint64_t VariantSeed(std::string_view name, size_t index, VariantPart part) {
  // The aside part adds kFirstAsideVariant, so aside index 0 lands 2^20 above the name's seed,
  // clear of any tuning index below that.
  return SeedOfName(name) + index + (part == VariantPart::kAside ? kFirstAsideVariant : 0);
}

}  // namespace korva::test
