#include "tests/damage/damage_generator.h"

#include <algorithm>
#include <functional>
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
  return "?";
}

uint64_t DamageRandom::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

size_t DamageRandom::Below(size_t bound) {
  return bound == 0 ? 0 : static_cast<size_t>(Next() % bound);
}

Bytes DamageRandom::Garbage(size_t length) {
  Bytes out(length);
  for (uint8_t& b : out) b = static_cast<uint8_t>(Next());
  return out;
}

DamageBuilder::DamageBuilder(const std::vector<Bytes>& parts) {
  for (const Bytes& part : parts) {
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
      r.file += fileBase;
      layout_.records.push_back(r);
    }
    original_.insert(original_.end(), part.begin(), part.end());
  }
  if (original_.size() >= kInserted) throw std::length_error("original too large to track");
  layout_.complete = false;  // a joined chain is not walked as one
  bytes_ = original_;
  origin_.resize(original_.size());
  for (size_t i = 0; i < origin_.size(); ++i) origin_[i] = static_cast<uint32_t>(i);
}

void DamageBuilder::Truncate(size_t size) {
  if (size >= bytes_.size()) return;
  bytes_.resize(size);
  origin_.resize(size);
  offsetsUnchanged_ = false;
}

void DamageBuilder::FlipBit(size_t offset, unsigned bit) {
  if (offset < bytes_.size()) bytes_[offset] ^= static_cast<uint8_t>(1u << (bit & 7));
}

void DamageBuilder::Overwrite(size_t offset, const Bytes& with) {
  for (size_t i = 0; i < with.size() && offset + i < bytes_.size(); ++i)
    bytes_[offset + i] = with[i];
}

void DamageBuilder::Insert(size_t offset, const Bytes& inserted) {
  offset = std::min(offset, bytes_.size());
  const auto at = static_cast<std::ptrdiff_t>(offset);
  bytes_.insert(bytes_.begin() + at, inserted.begin(), inserted.end());
  origin_.insert(origin_.begin() + at, inserted.size(), kInserted);
  if (!inserted.empty()) offsetsUnchanged_ = false;
}

void DamageBuilder::Erase(size_t offset, size_t length) {
  offset = std::min(offset, bytes_.size());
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
    for (size_t k = from; k < original_.size() && k - from < length; ++k) framed[k] = true;
  };
  for (const FileSpan& f : layout_.files) {
    frame(f.offset, f.headerSize);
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
    bool untouched = at != kNowhere && bytes_.size() - at >= r.length;
    for (size_t k = 0; untouched && k < r.length; ++k)
      untouched = origin_[at + k] == r.offset + k && bytes_[at + k] == original_[r.offset + k];
    variant.records.push_back({r, at, untouched});
  }
  return variant;
}

namespace {

using Damage = std::function<std::string(DamageBuilder&, DamageRandom&)>;

std::string At(size_t offset) {
  return std::to_string(offset);
}

std::string Truncate(DamageBuilder& b, DamageRandom& r) {
  const auto& records = b.layout().records;
  size_t cut;
  if (b.OffsetsUnchanged() && !records.empty() && r.Below(2) == 0) {
    // Near or inside a record, where a writer's last act was interrupted.
    const RecordSpan& record = records[r.Below(records.size())];
    cut = r.Below(2) == 0 ? record.offset + r.Below(3) : record.offset + r.Below(record.length);
    cut = cut > 0 ? cut - 1 : 0;
  } else {
    cut = r.Below(b.size());
  }
  b.Truncate(cut);
  return "cut to " + At(cut) + " bytes";
}

std::string FlipBits(DamageBuilder& b, DamageRandom& r) {
  const size_t flips = 1 + r.Below(8);
  std::string text = "flipped";
  for (size_t i = 0; i < flips; ++i) {
    const size_t at = r.Below(b.size());
    const auto bit = static_cast<unsigned>(r.Below(8));
    b.FlipBit(at, bit);
    text += " " + At(at) + "." + std::to_string(bit);
  }
  return text;
}

std::string ZeroSectors(DamageBuilder& b, DamageRandom& r) {
  constexpr size_t kSector = 512;
  const size_t runs = 1 + r.Below(2);
  std::string text = "zeroed sectors";
  for (size_t i = 0; i < runs; ++i) {
    const size_t first = r.Below((b.size() + kSector - 1) / kSector);
    const size_t count = 1 + r.Below(4);
    b.Overwrite(first * kSector, Bytes(count * kSector, 0));
    text += " " + At(first) + "+" + At(count);
  }
  return text;
}

Bytes InsertedBytes(DamageRandom& r) {
  static constexpr size_t kLengths[] = {1, 2, 3, 7, 64, 512};
  size_t length = kLengths[r.Below(std::size(kLengths))];
  if (length == 64) length = 4 + r.Below(61);
  switch (r.Below(3)) {
    case 0:
      return Bytes(length, 0x00);
    case 1:
      return Bytes(length, 0xFF);
    default:
      return r.Garbage(length);
  }
}

std::string InsertBytes(DamageBuilder& b, DamageRandom& r) {
  const size_t insertions = 1 + r.Below(3);
  std::string text = "inserted";
  for (size_t i = 0; i < insertions; ++i) {
    const Bytes inserted = InsertedBytes(r);
    const size_t at = r.Below(b.size() + 1);
    b.Insert(at, inserted);
    text += " " + At(inserted.size()) + "@" + At(at);
  }
  return text;
}

std::string DeleteBytes(DamageBuilder& b, DamageRandom& r) {
  static constexpr size_t kLengths[] = {1, 2, 3, 16, 512};
  const size_t deletions = 1 + r.Below(3);
  std::string text = "deleted";
  for (size_t i = 0; i < deletions; ++i) {
    size_t length = kLengths[r.Below(std::size(kLengths))];
    if (length == 16) length = 4 + r.Below(13);
    const size_t at = r.Below(b.size());
    b.Erase(at, length);
    text += " " + At(length) + "@" + At(at);
  }
  return text;
}

std::string DestroyHeader(DamageBuilder& b, DamageRandom& r) {
  const auto& files = b.layout().files;
  size_t at = 0;
  size_t size = 14;
  if (!files.empty() && b.OffsetsUnchanged()) {
    const FileSpan& file = files[r.Below(files.size())];
    at = file.offset;
    size = file.headerSize;
  }
  const std::string where = " of the header at " + At(at);
  switch (r.Below(6)) {
    case 0:
      b.Overwrite(at, r.Garbage(size));
      return "garbage" + where;
    case 1:
      b.Overwrite(at, Bytes(size, 0));
      return "zeros" + where;
    case 2: {
      const size_t byte = at + 8 + r.Below(4);
      b.Overwrite(byte, {static_cast<uint8_t>(b.bytes().size() > byte ? ~b.bytes()[byte] : 0)});
      return "signature broken" + where;
    }
    case 3:
      b.Overwrite(at, {static_cast<uint8_t>(15 + r.Below(240))});
      return "size byte" + where;
    case 4:
      b.Overwrite(at + 4, r.Garbage(4));
      return "data size" + where;
    default:
      b.Erase(at, size);
      return "removed" + where;
  }
}

std::string StripCrc(DamageBuilder& b, DamageRandom& r) {
  const auto& files = b.layout().files;
  const size_t mode = b.OffsetsUnchanged() && !files.empty() ? r.Below(4) : 0;
  switch (mode) {
    case 1:
      for (const FileSpan& f : files) b.Overwrite(f.dataEnd, {0, 0});
      return "file CRCs zeroed";
    case 2:
      for (const FileSpan& f : files)
        if (f.headerSize == 14) b.Overwrite(f.offset + 12, {0, 0});
      b.Truncate(b.size() >= 2 ? b.size() - 2 : 0);
      return "header CRCs zeroed, last file CRC removed";
    case 3:
      for (auto f = files.rbegin(); f != files.rend(); ++f) b.Erase(f->dataEnd, 2);
      return "every file CRC removed";
    default:
      b.Truncate(b.size() >= 2 ? b.size() - 2 : 0);
      return "last file CRC removed";
  }
}

DamagedVariant Chain(const Bytes& original, const Bytes& partner, DamageRandom& r) {
  const size_t mode = r.Below(4);
  DamageBuilder b(mode == 3 ? std::vector<Bytes>{original, original}
                            : std::vector<Bytes>{original, partner});
  std::string text;
  switch (mode) {
    case 0:
      text = "file + partner";
      break;
    case 1: {
      const size_t cut = r.Below(original.size());
      b.Erase(cut, original.size() - cut);
      text = "file cut to " + At(cut) + " + partner";
      break;
    }
    case 2: {
      const Bytes garbage = r.Garbage(1 + r.Below(64));
      b.Insert(original.size(), garbage);
      text = "file + " + At(garbage.size()) + " garbage bytes + partner";
      break;
    }
    default:
      text = "file + file";
  }
  return b.Finish(DamageKind::kChain, text);
}

DamagedVariant Mixture(const Bytes& original, DamageRandom& r) {
  static const Damage kParts[] = {FlipBits,    ZeroSectors,   InsertBytes,
                                  DeleteBytes, DestroyHeader, StripCrc};
  DamageBuilder b({original});
  const size_t count = 2 + r.Below(3);
  std::string text;
  for (size_t i = 0; i < count; ++i)
    text += (i ? "; " : "") + kParts[r.Below(std::size(kParts))](b, r);
  if (r.Below(3) == 0) text += "; " + Truncate(b, r);
  return b.Finish(DamageKind::kMixture, text);
}

}  // namespace

DamagedVariant MakeVariant(const Bytes& original, const Bytes& partner, DamageKind kind,
                           uint64_t seed) {
  DamageRandom random(seed * 0x2545F4914F6CDD1Dull + static_cast<uint64_t>(kind));
  const auto single = [&](const Damage& damage) {
    DamageBuilder b({original});
    std::string text = damage(b, random);
    return b.Finish(kind, std::move(text));
  };
  switch (kind) {
    case DamageKind::kNone:
      return single([](DamageBuilder&, DamageRandom&) { return std::string("as it is"); });
    case DamageKind::kTruncation:
      return single(Truncate);
    case DamageKind::kBitFlips:
      return single(FlipBits);
    case DamageKind::kZeroedSectors:
      return single(ZeroSectors);
    case DamageKind::kInsertedBytes:
      return single(InsertBytes);
    case DamageKind::kDeletedBytes:
      return single(DeleteBytes);
    case DamageKind::kDestroyedHeader:
      return single(DestroyHeader);
    case DamageKind::kStrippedCrc:
      return single(StripCrc);
    case DamageKind::kChain:
      return Chain(original, partner.empty() ? original : partner, random);
    case DamageKind::kMixture:
      return Mixture(original, random);
    case DamageKind::kStoppedMidRecord:
      return single(StopMidRecord);
    case DamageKind::kPreallocatedZeros:
      return single(PreallocateZeros);
    case DamageKind::kBlocksWrittenTwice:
      return single(WriteBlockTwice);
    case DamageKind::kForeignCluster: {
      const Bytes& other = partner.empty() ? original : partner;
      return single([&](DamageBuilder& b, DamageRandom& r) { return ForeignCluster(b, other, r); });
    }
    case DamageKind::kErasedPages:
      return single(ErasePages);
    case DamageKind::kOverwrittenBursts:
      return single(OverwriteBursts);
  }
  throw std::invalid_argument("unknown damage kind");
}

uint64_t SeedOfName(std::string_view name) {
  uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 0x100000001B3ull;
  return hash;
}

uint64_t VariantSeed(std::string_view name, size_t index, VariantPart part) {
  return SeedOfName(name) + index + (part == VariantPart::kAside ? kFirstAsideVariant : 0);
}

DamagedVariant MakeTruncation(const Bytes& original, size_t size) {
  DamageBuilder b({original});
  b.Truncate(size);
  return b.Finish(DamageKind::kTruncation, "cut to " + At(size) + " bytes");
}

}  // namespace korva::test
