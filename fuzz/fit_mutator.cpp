// A structure-aware mutator for the targets that read FIT files. It walks the
// input as FIT files of header, definition and data records and damages it the
// way devices, memory cards and file systems do, so that most mutants stay
// close to valid files where the deep parsing paths are; part of the time it
// leaves the bytes to libFuzzer's own mutations.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

#include "tests/damage/damage_generator.h"
#include "tests/damage/fit_layout.h"
#include "tests/support/fit_builder.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using korva::test::Bytes;
using korva::test::FitLayout;
using korva::test::RecordSpan;
using Random = korva::test::DamageRandom;

constexpr size_t kSector = 512;

// Sizes of the units that devices and file systems write, erase and lose.
size_t Unit(Random& r) {
  static constexpr size_t kUnits[] = {512, 512, 1024, 2048, 4096, 256};
  return kUnits[r.Below(std::size(kUnits))];
}

uint32_t ReadU32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void WriteU32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void WriteU16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A second FIT file for cross-linked clusters and chains when libFuzzer gives
// no other input: file id, a definition with a developer field, records.
const Bytes& Donor() {
  static const Bytes donor = [] {
    using korva::test::U16;
    using korva::test::U32;
    korva::test::FitBuilder b(14);
    b.Definition(0, 0, {{0, 1, 0x00}, {1, 2, 0x84}, {4, 4, 0x86}});
    b.Data(0, korva::test::Join({{4}, U16(1), U32(1000000000)}));
    b.Definition(1, 20, {{253, 4, 0x86}, {3, 1, 0x02}, {5, 4, 0x86}}, false, {{0, 2, 0}});
    for (uint32_t i = 0; i < 60; ++i)
      b.Data(1, korva::test::Join({U32(1000000000 + i),
                                   {static_cast<uint8_t>(90 + i % 40)},
                                   U32(i * 330),
                                   U16(static_cast<uint16_t>(i))}));
    b.CompressedData(1, 7, korva::test::Join({{100}, U32(20000), U16(7)}));
    return b.Build();
  }();
  return donor;
}

// Brings the data size, header CRC and file CRC of every file into line with
// its records, as a writer that finished would have: damage inside a file
// that still checks out is the kind that reaches the deepest.
void Reframe(Bytes& b) {
  const FitLayout layout = korva::test::WalkLayout(b);
  for (const auto& file : layout.files) {
    if (b.size() - file.offset < file.headerSize) continue;
    if (file.headerSize == 14)
      WriteU16(b, file.offset + 12, korva::test::Crc16(&b[file.offset], 12));
    if (file.dataEnd + 2 <= b.size())
      WriteU16(b, file.dataEnd, korva::test::Crc16(&b[file.offset], file.dataEnd - file.offset));
  }
}

// The file that holds offset, to keep its data size right after an edit.
const korva::test::FileSpan* FileOf(const FitLayout& layout, size_t offset) {
  const korva::test::FileSpan* owner = nullptr;
  for (const auto& f : layout.files)
    if (f.offset <= offset) owner = &f;
  return owner;
}

void GrowFile(Bytes& b, const FitLayout& layout, size_t offset, int64_t delta) {
  const auto* file = FileOf(layout, offset);
  if (!file || b.size() - file->offset < 8) return;
  WriteU32(b, file->offset + 4, static_cast<uint32_t>(ReadU32(b, file->offset + 4) + delta));
}

const RecordSpan* PickRecord(const FitLayout& layout, Random& r, bool definition) {
  std::vector<const RecordSpan*> matching;
  for (const auto& record : layout.records)
    if (record.definition == definition) matching.push_back(&record);
  return matching.empty() ? nullptr : matching[r.Below(matching.size())];
}

const RecordSpan* PickAnyRecord(const FitLayout& layout, Random& r) {
  return layout.records.empty() ? nullptr : &layout.records[r.Below(layout.records.size())];
}

void Insert(Bytes& b, size_t at, const Bytes& bytes) {
  b.insert(b.begin() + static_cast<std::ptrdiff_t>(std::min(at, b.size())), bytes.begin(),
           bytes.end());
}

void Erase(Bytes& b, size_t at, size_t length) {
  at = std::min(at, b.size());
  length = std::min(length, b.size() - at);
  b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
          b.begin() + static_cast<std::ptrdiff_t>(at + length));
}

// Each damage returns false when the input gives it nothing to work on.
using Damage = bool (*)(Bytes&, const FitLayout&, Random&);

bool TruncateInRecord(Bytes& b, const FitLayout& layout, Random& r) {
  const RecordSpan* record = PickAnyRecord(layout, r);
  if (!record || record->length < 2) return false;
  b.resize(record->offset + 1 + r.Below(record->length - 1));
  return true;
}

bool TruncateAtSector(Bytes& b, const FitLayout&, Random& r) {
  const size_t unit = Unit(r);
  if (b.size() <= unit) return false;
  b.resize(unit * (1 + r.Below((b.size() - 1) / unit)));
  return true;
}

// The writer died before it went back to the header: data size 0, no CRC.
bool Unfinished(Bytes& b, const FitLayout& layout, Random& r) {
  if (layout.files.empty()) return false;
  const auto& file = layout.files[r.Below(layout.files.size())];
  if (b.size() - file.offset < file.headerSize) return false;
  if (file.dataEnd + 2 <= b.size()) Erase(b, file.dataEnd, 2);
  WriteU32(b, file.offset + 4, 0);
  if (file.headerSize == 14) WriteU16(b, file.offset + 12, 0);
  if (r.Below(2) == 0 && file.dataEnd < b.size()) b.resize(file.dataEnd);
  return true;
}

bool FillAligned(Bytes& b, uint8_t value, Random& r) {
  const size_t unit = Unit(r);
  const size_t units = (b.size() + unit - 1) / unit;
  if (units == 0) return false;
  const size_t first = r.Below(units);
  const size_t count = 1 + r.Below(std::min<size_t>(8, units - first));
  const size_t end = std::min(b.size(), (first + count) * unit);
  std::fill(b.begin() + static_cast<std::ptrdiff_t>(first * unit),
            b.begin() + static_cast<std::ptrdiff_t>(end), value);
  return true;
}

bool ZeroFilled(Bytes& b, const FitLayout&, Random& r) {
  return FillAligned(b, 0x00, r);
}

bool Erased(Bytes& b, const FitLayout&, Random& r) {
  return FillAligned(b, 0xFF, r);
}

// A write retried after a timeout: the same block lands twice in a row.
bool WrittenTwice(Bytes& b, const FitLayout&, Random& r) {
  const size_t unit = Unit(r);
  if (b.size() < unit) return false;
  const size_t at = r.Below(b.size() / unit) * unit;
  const Bytes block(b.begin() + static_cast<std::ptrdiff_t>(at),
                    b.begin() + static_cast<std::ptrdiff_t>(at + unit));
  Insert(b, at + unit, block);
  return true;
}

// A cluster that the file system also gave to another file.
bool CrossLinked(Bytes& b, std::span<const uint8_t> other, Random& r) {
  const size_t unit = Unit(r);
  if (b.size() < unit || other.empty()) return false;
  const size_t at = r.Below(b.size() / unit) * unit;
  const size_t from = other.size() > unit ? r.Below(other.size() / unit) * unit : 0;
  const size_t length = std::min(unit, other.size() - from);
  std::copy_n(other.begin() + static_cast<std::ptrdiff_t>(from), length,
              b.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

bool CrossLinkedDonor(Bytes& b, const FitLayout&, Random& r) {
  return CrossLinked(b, Donor(), r);
}

// Clusters read back in the wrong order: one moved, or two swapped.
bool Fragmented(Bytes& b, const FitLayout&, Random& r) {
  const size_t unit = Unit(r);
  const size_t clusters = b.size() / unit;
  if (clusters < 2) return false;
  const size_t a = r.Below(clusters);
  size_t c = r.Below(clusters - 1);
  if (c >= a) ++c;
  const auto at = [&](size_t k) { return b.begin() + static_cast<std::ptrdiff_t>(k * unit); };
  if (r.Below(2) == 0) {
    std::swap_ranges(at(a), at(a) + static_cast<std::ptrdiff_t>(unit), at(c));
  } else {
    const Bytes moved(at(a), at(a) + static_cast<std::ptrdiff_t>(unit));
    Erase(b, a * unit, unit);
    Insert(b, std::min(c, clusters - 1) * unit, moved);
  }
  return true;
}

// Power lost while a sector was written: its start is new, its end holds
// what was there before (stale bytes, zeros or erased flash).
bool TornSector(Bytes& b, const FitLayout&, Random& r) {
  if (b.size() < kSector) return false;
  const size_t sector = r.Below(b.size() / kSector) * kSector;
  const size_t tear = sector + (r.Below(2) == 0 ? 8 : 64) * (1 + r.Below(7));
  const size_t end = sector + kSector;
  switch (r.Below(3)) {
    case 0:
      std::fill(b.begin() + static_cast<std::ptrdiff_t>(tear),
                b.begin() + static_cast<std::ptrdiff_t>(end), 0);
      break;
    case 1:
      std::fill(b.begin() + static_cast<std::ptrdiff_t>(tear),
                b.begin() + static_cast<std::ptrdiff_t>(end), 0xFF);
      break;
    default: {
      const size_t stale = sector >= kSector ? sector - kSector : sector + kSector;
      if (stale + kSector > b.size()) return false;
      std::copy(b.begin() + static_cast<std::ptrdiff_t>(stale + (tear - sector)),
                b.begin() + static_cast<std::ptrdiff_t>(stale + kSector),
                b.begin() + static_cast<std::ptrdiff_t>(tear));
    }
  }
  return true;
}

bool FlipInRecord(Bytes& b, const FitLayout& layout, Random& r) {
  const RecordSpan* record = PickAnyRecord(layout, r);
  if (!record) return false;
  b[record->offset + r.Below(record->length)] ^= static_cast<uint8_t>(1u << r.Below(8));
  return true;
}

bool ChangeByteInRecord(Bytes& b, const FitLayout& layout, Random& r) {
  static constexpr uint8_t kValues[] = {0x00, 0xFF, 0x40, 0x60, 0x80, 0x0F, 0x4F, 0x01,
                                        0x7F, 0xFE, 0x20, 0x0D, 0x84, 0x86, 0x8C, 255};
  const RecordSpan* record = PickAnyRecord(layout, r);
  if (!record) return false;
  const uint8_t value =
      r.Below(3) == 0 ? static_cast<uint8_t>(r.Next()) : kValues[r.Below(std::size(kValues))];
  b[record->offset + r.Below(record->length)] = value;
  return true;
}

bool DropRecord(Bytes& b, const FitLayout& layout, Random& r) {
  const RecordSpan* record = PickAnyRecord(layout, r);
  if (!record) return false;
  const size_t length = record->length;
  const size_t at = record->offset;
  Erase(b, at, length);
  GrowFile(b, layout, at, -static_cast<int64_t>(length));
  return true;
}

bool DuplicateRecord(Bytes& b, const FitLayout& layout, Random& r) {
  const RecordSpan* record = PickAnyRecord(layout, r);
  if (!record) return false;
  const Bytes copy(b.begin() + static_cast<std::ptrdiff_t>(record->offset),
                   b.begin() + static_cast<std::ptrdiff_t>(record->offset + record->length));
  // Right after itself, or a few records later.
  size_t at = record->offset + record->length;
  for (const auto& later : layout.records)
    if (later.offset > at && later.file == record->file && r.Below(4) == 0) at = later.offset;
  Insert(b, at, copy);
  GrowFile(b, layout, at, static_cast<int64_t>(copy.size()));
  return true;
}

// The data messages that a definition governs: those of its local type up to
// the next definition of that type in the same file.
std::vector<const RecordSpan*> Governed(const FitLayout& layout, const RecordSpan& definition,
                                        const Bytes& b) {
  std::vector<const RecordSpan*> data;
  const uint8_t local = b[definition.offset] & 0x0F;
  for (const auto& record : layout.records) {
    if (record.offset <= definition.offset || record.file != definition.file) continue;
    const uint8_t h = b[record.offset];
    if (record.definition) {
      if ((h & 0x0F) == local) break;
      continue;
    }
    const uint8_t type = (h & 0x80) ? (h >> 5) & 3 : h & 0x0F;
    if (type == local) data.push_back(&record);
  }
  return data;
}

// Changes a field's size or the field count of a definition; half the time
// the data messages it governs are resized to match, so that the file still
// walks and the change is one a device could have written.
bool ChangeDefinition(Bytes& b, const FitLayout& layout, Random& r) {
  const RecordSpan* def = PickRecord(layout, r, true);
  if (!def || def->length < 6) return false;
  const size_t p = def->offset;
  const unsigned fields = b[p + 5];
  const bool follow = r.Below(2) == 0;
  const auto governed = Governed(layout, *def, b);
  // Where in each data message the change lands, and by how many bytes.
  size_t dataAt = 1;
  int64_t delta = 0;
  Bytes defEdit;
  size_t defAt = 0;
  size_t defErase = 0;
  switch (fields == 0 ? 1 : r.Below(3)) {
    case 0: {  // one field's size
      const unsigned field = static_cast<unsigned>(r.Below(fields));
      for (unsigned i = 0; i < field; ++i) dataAt += b[p + 6 + 3 * i + 1];
      const uint8_t old = b[p + 6 + 3 * field + 1];
      static constexpr uint8_t kSizes[] = {0, 1, 2, 4, 8, 255, 254, 16};
      const uint8_t now =
          r.Below(2) ? kSizes[r.Below(std::size(kSizes))] : static_cast<uint8_t>(r.Next());
      b[p + 6 + 3 * field + 1] = now;
      delta = int64_t{now} - old;
      if (delta < 0)
        dataAt += now;
      else
        dataAt += old;
      break;
    }
    case 1: {  // a field more
      if (fields == 255) return false;
      const uint8_t size = r.Below(4) == 0 ? 255 : static_cast<uint8_t>(1 + r.Below(8));
      defEdit = {static_cast<uint8_t>(r.Next()), size, r.Below(2) ? uint8_t{0x0D} : uint8_t{0x86}};
      defAt = p + 6 + 3 * fields;
      b[p + 5] = static_cast<uint8_t>(fields + 1);
      for (unsigned i = 0; i < fields; ++i) dataAt += b[p + 6 + 3 * i + 1];
      delta = size;
      break;
    }
    default: {  // the last field gone
      b[p + 5] = static_cast<uint8_t>(fields - 1);
      defAt = p + 6 + 3 * (fields - 1);
      defErase = 3;
      for (unsigned i = 0; i + 1 < fields; ++i) dataAt += b[p + 6 + 3 * i + 1];
      delta = -int64_t{b[p + 6 + 3 * (fields - 1) + 1]};
    }
  }
  int64_t grown = 0;
  if (follow) {
    // Back to front, so that earlier offsets stay right.
    for (auto it = governed.rbegin(); it != governed.rend(); ++it) {
      const size_t at = (*it)->offset + std::min<size_t>(dataAt, (*it)->length);
      if (delta > 0)
        Insert(b, at, Bytes(static_cast<size_t>(delta), static_cast<uint8_t>(r.Next())));
      else
        Erase(b, at, static_cast<size_t>(-delta));
      grown += delta;
    }
  }
  if (defErase) Erase(b, defAt, defErase);
  if (!defEdit.empty()) Insert(b, defAt, defEdit);
  GrowFile(b, layout, p,
           grown + static_cast<int64_t>(defEdit.size()) - static_cast<int64_t>(defErase));
  return true;
}

// A definition as large as FIT allows, or a developer-field one, and a data
// message of it, put in at a record boundary.
bool ExtremeDefinition(Bytes& b, const FitLayout& layout, Random& r) {
  if (layout.files.empty()) return false;
  size_t at = layout.files[0].offset + layout.files[0].headerSize;
  if (const RecordSpan* record = PickAnyRecord(layout, r)) at = record->offset;
  const auto local = static_cast<uint8_t>(r.Below(16));
  const bool developer = r.Below(3) == 0;
  // The largest data message FIT allows (255 fields of 255 bytes) now and
  // then; otherwise large fields or many fields, not both.
  const bool largest = r.Below(4) == 0;
  const unsigned fields = largest || r.Below(2) ? 255 : 1 + static_cast<unsigned>(r.Below(16));
  const uint8_t size = largest || fields < 255 ? 255 : static_cast<uint8_t>(1 + r.Below(8));
  Bytes def = {static_cast<uint8_t>(0x40 | (developer ? 0x20 : 0) | local),
               0,
               static_cast<uint8_t>(r.Below(2)),
               static_cast<uint8_t>(r.Next()),
               static_cast<uint8_t>(r.Below(3) == 0 ? 0xFF : r.Below(40)),
               static_cast<uint8_t>(fields)};
  size_t dataLength = 0;
  for (unsigned i = 0; i < fields; ++i) {
    def.insert(def.end(), {static_cast<uint8_t>(i), size, 0x0D});
    dataLength += size;
  }
  if (developer) {
    const unsigned devFields = 1 + static_cast<unsigned>(r.Below(r.Below(4) == 0 ? 255 : 3));
    def.push_back(static_cast<uint8_t>(devFields));
    for (unsigned i = 0; i < devFields; ++i) {
      const auto devSize = static_cast<uint8_t>(r.Below(2) ? 255 : 1 + r.Below(16));
      def.insert(def.end(), {static_cast<uint8_t>(i), devSize, static_cast<uint8_t>(r.Below(4))});
      dataLength += devSize;
    }
  }
  Bytes data(1 + dataLength, static_cast<uint8_t>(r.Below(2) ? 0x41 : r.Next()));
  data[0] = local;
  def.insert(def.end(), data.begin(), data.end());
  Insert(b, at, def);
  GrowFile(b, layout, at, static_cast<int64_t>(def.size()));
  return true;
}

// Inputs past this size grow no further: most of the fuzzer's time should go
// to small files, where it runs thousands of them a second.
constexpr size_t kSoftMaximum = 64 * 1024;

bool ChainDonor(Bytes& b, const FitLayout& layout, Random& r) {
  const Bytes other = r.Below(2) && !layout.files.empty() && b.size() <= 8192 ? b : Donor();
  const size_t at = r.Below(2) ? b.size() : 0;
  Insert(b, at, other);
  return true;
}

bool GarbageBetweenFiles(Bytes& b, const FitLayout& layout, Random& r) {
  if (layout.files.empty()) return false;
  const auto& file = layout.files[r.Below(layout.files.size())];
  const size_t at = std::min(b.size(), file.dataEnd + 2);
  const size_t length = 1 + r.Below(r.Below(2) ? 16 : 600);
  Bytes garbage = r.Garbage(length);
  if (r.Below(3) == 0) std::fill(garbage.begin(), garbage.end(), r.Below(2) ? 0x00 : 0xFF);
  Insert(b, at, garbage);
  return true;
}

constexpr std::array<Damage, 20> kDamages = {
    TruncateInRecord,   TruncateAtSector, Unfinished,          ZeroFilled,       Erased,
    WrittenTwice,       CrossLinkedDonor, Fragmented,          TornSector,       FlipInRecord,
    ChangeByteInRecord, DropRecord,       DuplicateRecord,     ChangeDefinition, ChangeDefinition,
    ExtremeDefinition,  ChainDonor,       GarbageBetweenFiles, FlipInRecord,     DropRecord};

size_t Store(const Bytes& b, uint8_t* data, size_t maxSize) {
  const size_t size = std::min(b.size(), maxSize);
  std::memcpy(data, b.data(), size);
  return size;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  Random r(seed);
  // A quarter of the time, and for inputs that are not FIT at all, libFuzzer's
  // own byte-level mutations.
  if (size < 12 || r.Below(4) == 0) return LLVMFuzzerMutate(data, size, maxSize);
  Bytes b(data, data + size);
  const size_t rounds = 1 + r.Below(3);
  bool changed = false;
  if (b.size() > kSoftMaximum && r.Below(2) == 0) {
    b.resize(kSoftMaximum / 2 + r.Below(kSoftMaximum / 2));
    changed = true;
  }
  for (size_t i = 0; i < rounds; ++i) {
    const FitLayout layout = korva::test::WalkLayout(b);
    changed |= kDamages[r.Below(kDamages.size())](b, layout, r);
    if (b.empty()) break;
  }
  // Most damage in a file that still checks out goes deepest; the rest keeps
  // the stale CRCs that damage leaves.
  if (r.Below(2) == 0) Reframe(b);
  if (!changed || b.empty()) return LLVMFuzzerMutate(data, size, maxSize);
  return Store(b, data, maxSize);
}

// Crossing two inputs as a file system does: a cluster of one inside the
// other, or one file after the other with or without bytes between them.
extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* data1, size_t size1,
                                            const uint8_t* data2, size_t size2, uint8_t* out,
                                            size_t maxOutSize, unsigned int seed) {
  Random r(seed);
  Bytes b(data1, data1 + size1);
  switch (r.Below(3)) {
    case 0:
      if (!CrossLinked(b, {data2, size2}, r)) return 0;
      break;
    case 1:
      if (size1 + size2 > kSoftMaximum)
        return CrossLinked(b, {data2, size2}, r) ? Store(b, out, maxOutSize) : 0;
      b.insert(b.end(), data2, data2 + size2);
      break;
    default: {
      if (size1 + size2 > kSoftMaximum) return 0;
      const Bytes garbage = r.Garbage(1 + r.Below(64));
      b.insert(b.end(), garbage.begin(), garbage.end());
      b.insert(b.end(), data2, data2 + size2);
    }
  }
  return Store(b, out, maxOutSize);
}
