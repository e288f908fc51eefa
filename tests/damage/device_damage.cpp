#include "tests/damage/device_damage.h"

#include <algorithm>
#include <optional>

namespace korva::test {
namespace {

std::string At(size_t offset) {
  return std::to_string(offset);
}

size_t RoundUp(size_t size, size_t unit) {
  return (size + unit - 1) / unit * unit;
}

// Records of the first file, where a device writing one file stopped.
std::vector<RecordSpan> FirstFileRecords(const DamageBuilder& b) {
  std::vector<RecordSpan> records;
  for (const RecordSpan& record : b.layout().records)
    if (record.file == 0) records.push_back(record);
  return records;
}

struct Stop {
  size_t cut;
  std::optional<size_t> record;  // index among the first file's records
};

// A cut strictly inside a record of the first file (a record of one byte has
// no inside: the next one is tried), or at a record's start when allowed.
Stop ChooseStop(const DamageBuilder& b, DamageRandom& r, bool atBoundary) {
  const std::vector<RecordSpan> records = FirstFileRecords(b);
  if (!b.OffsetsUnchanged() || records.empty()) return {r.Below(b.size()), std::nullopt};
  const size_t first = r.Below(records.size());
  for (size_t k = 0; k < records.size(); ++k) {
    const size_t i = (first + k) % records.size();
    const RecordSpan& record = records[i];
    if (atBoundary) return {record.offset, i};
    if (record.length >= 2) return {record.offset + 1 + r.Below(record.length - 1), i};
  }
  return {records[first].offset, first};
}

// The first file's header states `dataSize`; a 14-byte header gets a CRC of
// what it now holds, or none (0), as devices that rewrite it do.
std::string WriteDataSize(DamageBuilder& b, uint32_t dataSize, DamageRandom& r) {
  const auto& files = b.layout().files;
  if (files.empty() || !b.OffsetsUnchanged()) return "";
  const FileSpan& file = files.front();
  b.Overwrite(file.offset + 4, U32(dataSize));
  std::string text = ", header data size " + std::to_string(dataSize);
  if (file.headerSize == 14) {
    if (r.Below(4) != 0) {
      const auto header = b.bytes().begin() + static_cast<std::ptrdiff_t>(file.offset);
      b.Overwrite(file.offset + 12, U16(Crc16(Bytes(header, header + 12))));
    } else {
      b.Overwrite(file.offset + 12, {0, 0});
      text += ", header CRC 0";
    }
  }
  return text;
}

size_t DataStart(const DamageBuilder& b) {
  const auto& files = b.layout().files;
  return files.empty() ? 0 : files.front().offset + files.front().headerSize;
}

}  // namespace

std::string StopMidRecord(DamageBuilder& b, DamageRandom& r) {
  const Stop stop = ChooseStop(b, r, false);
  // The size a device wrote before it stopped: none yet, or that of the
  // records it had written when it last updated the header.
  size_t dataSize = 0;
  if (stop.record && *stop.record > 0 && r.Below(2) == 0) {
    const std::vector<RecordSpan> records = FirstFileRecords(b);
    dataSize = records[1 + r.Below(*stop.record)].offset - DataStart(b);
  }
  const std::string header = WriteDataSize(b, static_cast<uint32_t>(dataSize), r);
  b.Truncate(stop.cut);
  return "stopped at " + At(stop.cut) + header;
}

std::string PreallocateZeros(DamageBuilder& b, DamageRandom& r) {
  const bool atBoundary = r.Below(2) == 0;
  const Stop stop = ChooseStop(b, r, atBoundary);
  const size_t cluster = size_t{4096} << r.Below(5);
  const size_t end = RoundUp(stop.cut + 1, cluster);
  const size_t dataSize = r.Below(2) == 0 ? 0 : end - DataStart(b);
  const std::string header = WriteDataSize(b, static_cast<uint32_t>(dataSize), r);
  b.Truncate(stop.cut);
  b.Insert(stop.cut, Bytes(end - stop.cut, 0));
  return std::string(atBoundary ? "stopped at the record at " : "stopped at ") + At(stop.cut) +
         ", zeros to " + At(end) + " (cluster " + At(cluster) + ")" + header;
}

std::string WriteBlockTwice(DamageBuilder& b, DamageRandom& r) {
  const size_t block = size_t{512} << r.Below(4);
  const size_t at = r.Below((b.size() + block - 1) / block) * block;
  const size_t length = std::min(block, b.size() - at);
  std::string text = "block " + At(at) + "+" + At(length) + " written twice";
  switch (r.Below(4)) {
    case 0: {  // the retry itself was cut short, and writing went on after it
      const size_t repeated = length > 1 ? 1 + r.Below(length - 1) : length;
      b.RepeatBlock(at, length, repeated);
      return text + ", the repeat cut to " + At(repeated) + " bytes";
    }
    case 1: {  // power was lost during the retry
      const size_t repeated = length > 1 ? 1 + r.Below(length - 1) : length;
      b.RepeatBlock(at, length, repeated);
      b.Truncate(at + length + repeated);
      return text + ", the file ends " + At(repeated) + " bytes into the repeat";
    }
    default:
      b.RepeatBlock(at, length, length);
      return text;
  }
}

std::string ForeignCluster(DamageBuilder& b, const Bytes& partner, DamageRandom& r) {
  constexpr size_t kCluster = 4096;
  const size_t at = r.Below(RoundUp(b.size(), kCluster) / kCluster) * kCluster;
  const FitLayout layout = WalkLayout(partner);
  size_t begin = 0, end = partner.size();
  if (!layout.records.empty()) {
    begin = layout.records.front().offset;
    end = layout.records.back().offset + layout.records.back().length;
  }
  // A whole cluster of the partner inside its records when there is one,
  // else a stretch of them.
  size_t from;
  const size_t firstCluster = RoundUp(begin, kCluster);
  if (end >= firstCluster + kCluster)
    from = firstCluster + r.Below((end - firstCluster) / kCluster) * kCluster;
  else if (end - begin > kCluster)
    from = begin + r.Below(end - begin - kCluster + 1);
  else
    from = begin + r.Below(end - begin);
  const size_t taken = std::min(kCluster, end - from);
  Bytes stretch(kCluster, 0);  // what the partner's records do not fill stays zero
  std::copy_n(partner.begin() + static_cast<std::ptrdiff_t>(from), taken, stretch.begin());
  b.Replace(at, stretch);
  return "cluster at " + At(at) + " from the partner's " + At(from) + "+" + At(taken);
}

std::string ErasePages(DamageBuilder& b, DamageRandom& r) {
  static constexpr size_t kPages[] = {256, 2048, 4096};
  const size_t page = kPages[r.Below(std::size(kPages))];
  const size_t pages = (b.size() + page - 1) / page;
  const size_t mode = r.Below(3);  // 0: middle, 1: tail, 2: both
  std::string text = "erased " + At(page) + "-byte pages";
  if (mode != 1) {
    const size_t runs = 1 + r.Below(2);
    for (size_t i = 0; i < runs; ++i) {
      const size_t first = r.Below(pages);
      const size_t count = 1 + r.Below(2);
      b.Overwrite(first * page, Bytes(count * page, 0xFF));
      text += " " + At(first) + "+" + At(count);
    }
  }
  if (mode != 0) {
    const size_t written = pages >= 2 ? 1 + r.Below(pages - 1) : pages;
    const size_t from = written * page;
    const size_t size = b.size();
    if (from < size) b.Overwrite(from, Bytes(size - from, 0xFF));
    const size_t end = RoundUp(std::max(size, from), page) + r.Below(4) * page;
    if (end > size) b.Insert(size, Bytes(end - size, 0xFF));
    text += ", unwritten from " + At(from) + " to " + At(end);
  }
  return text;
}

std::string OverwriteBursts(DamageBuilder& b, DamageRandom& r) {
  const size_t bursts = 1 + r.Below(4);
  std::string text = "overwritten";
  for (size_t i = 0; i < bursts; ++i) {
    const size_t length = 4 + r.Below(61);
    const size_t at = r.Below(b.size());
    b.Overwrite(at, r.Garbage(length));
    text += " " + At(length) + "@" + At(at);
  }
  return text;
}

}  // namespace korva::test
