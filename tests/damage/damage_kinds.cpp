// The damage kinds and MakeVariant, which makes a kind's variant of an
// original from a seed. Kept apart from the builder, which the fuzz targets'
// mutator uses on its own.
#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "tests/damage/damage_generator.h"
#include "tests/damage/device_damage.h"

namespace korva::test {

namespace {

using Damage = std::function<std::string(DamageBuilder&, DamageRandom&)>;

std::string At(size_t offset) {
  return std::to_string(offset);
}

// Record-aware cuts are only tried while the builder still reports its offsets unchanged, since
// after earlier damage in a mixture the layout's offsets no longer point at the same bytes.
std::string Truncate(DamageBuilder& b, DamageRandom& r) {
  const auto& records = b.layout().records;
  size_t cut;
  if (b.OffsetsUnchanged() && !records.empty() && r.Below(2) == 0) {
    // Near or inside a record, where a writer's last act was interrupted.
    const RecordSpan& record = records[r.Below(records.size())];
    // Half the time the cut lands in a record's first three bytes, otherwise anywhere inside it;
    // the step back by one then keeps the cut short of that offset. For a record at 26, a draw of
    // 0 cuts to 25 bytes, losing the last byte before it.
    cut = r.Below(2) == 0 ? record.offset + r.Below(3) : record.offset + r.Below(record.length);
    cut = cut > 0 ? cut - 1 : 0;
  } else {
    cut = r.Below(b.size());
  }
  b.Truncate(cut);
  return "cut to " + At(cut) + " bytes";
}

std::string FlipBits(DamageBuilder& b, DamageRandom& r) {
  // One to eight flips, each at any byte and bit, so the same bit can be drawn twice.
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
    // Sectors are counted with rounding up, so a 1000-byte file has two and the run starts at byte
    // 0 or 512; runs of one to four sectors can reach past the current end.
    const size_t first = r.Below((b.size() + kSector - 1) / kSector);
    const size_t count = 1 + r.Below(4);
    b.Overwrite(first * kSector, Bytes(count * kSector, 0));
    text += " " + At(first) + "+" + At(count);
  }
  return text;
}

Bytes InsertedBytes(DamageRandom& r) {
  static constexpr size_t kLengths[] = {1, 2, 3, 7, 64, 512};
  // The 64 entry stands for a random length of 4 to 64; the other entries are used as they are.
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
    // The position may equal the size, so bytes can also be appended; each insertion sees the size
    // left by the ones before.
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
    // The 16 entry is replaced by a random length of 4 to 16 bytes.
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
  // Without a reliable layout, the damage falls on a 14-byte header at offset 0.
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
      // Inverting the byte makes sure it changes; past the end a zero is written instead.
      b.Overwrite(byte, {static_cast<uint8_t>(b.bytes().size() > byte ? ~b.bytes()[byte] : 0)});
      return "signature broken" + where;
    }
    case 3:
      // The first byte becomes a value from 15 to 254.
      b.Overwrite(at, {static_cast<uint8_t>(15 + r.Below(240))});
      return "size byte" + where;
    case 4:
      // Bytes 4 to 7 of the header hold the data size, as the tests read it.
      b.Overwrite(at + 4, r.Garbage(4));
      return "data size" + where;
    default:
      b.Erase(at, size);
      return "removed" + where;
  }
}

std::string StripCrc(DamageBuilder& b, DamageRandom& r) {
  const auto& files = b.layout().files;
  // Only the last-two-bytes mode needs no layout, so it is the one used once offsets have moved or
  // no file was found.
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
      // Erasing from the last file back keeps each earlier file's data end at the offset the
      // layout gives.
      for (auto f = files.rbegin(); f != files.rend(); ++f) b.Erase(f->dataEnd, 2);
      return "every file CRC removed";
    default:
      b.Truncate(b.size() >= 2 ? b.size() - 2 : 0);
      return "last file CRC removed";
  }
}

DamagedVariant Chain(const Bytes& original, const Bytes& partner, DamageRandom& r) {
  const size_t mode = r.Below(4);
  // The fourth mode chains the original to itself, so the partner is not used.
  DamageBuilder b(mode == 3 ? std::vector<Bytes>{original, original}
                            : std::vector<Bytes>{original, partner});
  std::string text;
  switch (mode) {
    case 0:
      text = "file + partner";
      break;
    case 1: {
      const size_t cut = r.Below(original.size());
      // The cut can be 0, which leaves none of the first file before the partner.
      b.Erase(cut, original.size() - cut);
      text = "file cut to " + At(cut) + " + partner";
      break;
    }
    case 2: {
      const Bytes garbage = r.Garbage(1 + r.Below(64));
      // The first file occupies the start, so its size is where the partner begins.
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
  // Two to four parts, drawn with repetition, share one builder and one stream, so each sees the
  // bytes and offsets left by those before; a truncation may come last.
  const size_t count = 2 + r.Below(3);
  std::string text;
  for (size_t i = 0; i < count; ++i)
    text += (i ? "; " : "") + kParts[r.Below(std::size(kParts))](b, r);
  if (r.Below(3) == 0) text += "; " + Truncate(b, r);
  return b.Finish(DamageKind::kMixture, text);
}

}  // namespace

// The stream is seeded from both seed and kind, so one seed and kind always give the same variant,
// while the same seed under another kind starts from another value. Each single-damage kind works
// on a fresh builder over the original alone; chains and foreign clusters fall back to the
// original itself when no partner is given.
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

// Unlike the seeded truncation, the size is given exactly, so the fate of each record can be
// checked against known offsets.
DamagedVariant MakeTruncation(const Bytes& original, size_t size) {
  DamageBuilder b({original});
  b.Truncate(size);
  return b.Finish(DamageKind::kTruncation, "cut to " + At(size) + " bytes");
}

}  // namespace korva::test
