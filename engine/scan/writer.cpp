#include "engine/scan/writer.h"

#include <algorithm>
#include <cstring>

#include "engine/format/fitrules.h"
#include "engine/messages/messages.h"
#include "engine/messages/progress.h"
#include "engine/messages/strings/string_table.h"

namespace korva {

namespace {

constexpr size_t kCopyBufferSize = 1 << 20;

// The output can outgrow the source (a source without a header gains one), so
// the percentage (a byte: low 8 bits) is capped at 100.
uint8_t OutputPercent(PercentOfTotal& percent, uint64_t position) {
  return std::min<uint8_t>(static_cast<uint8_t>(percent.At(position)), 100);
}

}  // namespace

void SendCountLine(CCommunicator& channel, uint32_t count) {
  SendFormattedMessage(channel, MSG_LOG_LINE, kStrRecoveredCount, {FormatArg(count)});
}

uint64_t BeginOutputFile(OutputFile& output, uint8_t header[12]) {
  // A major version above 2 is damage (or a ".FIT" inside data); every
  // reader refuses it, so the output claims 2.0 instead.
  if ((header[1] & 0xF0) > 0x20) header[1] = kOwnProtocolVersion;
  for (unsigned b = 0; b < header[0]; ++b) output.WriteByte(0);
  output.StartRunningCrc(output.Position());
  return output.Position();
}

std::optional<SegmentEntry> CheckDataRecordAt(CFITFile5& session, CFileEx& source,
                                              uint64_t offset) {
  source.SeekTo(offset);
  uint8_t h = 0;
  const size_t got = source.Read(&h, 1);
  source.SeekTo(offset);
  if (got != 1 || !IsDataHeader(h)) return std::nullopt;
  return session.localDefinitions[DataLocalType(h)];
}

bool CopyRange(CFileEx& source, uint64_t offset, uint64_t length, OutputFile& output,
               std::vector<uint8_t>& copyBuffer) {
  const uint64_t start = output.Position();
  // A message already in a read window goes straight from there.
  if (const uint8_t* inWindow = length <= kCopyBufferSize
                                    ? source.PeekAt(offset, static_cast<size_t>(length))
                                    : nullptr) {
    output.Write(inWindow, static_cast<size_t>(length));
    source.SeekTo(offset + length);
    return true;
  }
  source.SeekTo(offset);
  // Grown to what is copied, up to its size: most copies are a message.
  const size_t want = static_cast<size_t>(std::min<uint64_t>(length, kCopyBufferSize));
  if (copyBuffer.size() < want) copyBuffer.resize(want);
  while (length > 0) {
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(length, kCopyBufferSize));
    if (source.Read(copyBuffer.data(), chunk) < chunk) {
      output.Seek(start);
      output.SetLength(start);
      return false;
    }
    output.Write(copyBuffer.data(), chunk);
    length -= chunk;
  }
  return true;
}

void FinishOutputFile(OutputFile& output, uint8_t header[12], uint64_t dataStart, uint64_t end) {
  const auto dataSize = static_cast<uint32_t>(end - dataStart);
  const std::optional<uint16_t> dataCrc = output.RunningCrc(dataStart, end);
  for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<uint8_t>(dataSize >> (8 * i));
  std::memcpy(header + 8, kFitSignature, 4);

  // The final header as stored: 12 bytes, or 14 with its own CRC.
  uint8_t head[kFitHeaderBaseSize + 2] = {};
  std::memcpy(head, header, kFitHeaderBaseSize);
  const size_t headSize = header[0] == 14 ? kFitHeaderBaseSize + 2 : kFitHeaderBaseSize;
  if (header[0] == 14) {
    const uint16_t headerCrc = HeaderCrc(header);
    head[12] = static_cast<uint8_t>(headerCrc);
    head[13] = static_cast<uint8_t>(headerCrc >> 8);
  }
  const uint64_t headerStart = dataStart - header[0];
  output.Seek(headerStart);
  output.Write(head, headSize);
  output.Flush();

  // The file's CRC runs over the final header and the records; the records'
  // own CRC was kept while they were written, unless the output was cut back.
  const uint16_t crc = dataCrc && (header[0] == 12 || header[0] == 14)
                           ? FitCrc16Combine(FitCrc16Block(0, head, header[0]), *dataCrc, dataSize)
                           : output.CrcOfRange(headerStart, uint64_t{header[0]} + dataSize);
  output.Seek(end);
  const uint8_t crcBytes[2] = {static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8)};
  output.Write(crcBytes, 2);
  output.SetLength(end + 2);
  output.Seek(end + 2);
}

uint32_t WriteRepaired(CFITFile5& session, CFileEx& source, OutputFile& output,
                       const SegmentRefill& refill) {
  CCommunicator& channel = *session.channel;
  uint32_t count = 0;
  bool fileBegun = false;
  bool headerPending = false;
  uint8_t header[kFitHeaderBaseSize] = {};
  uint64_t dataStart = 0;
  uint64_t copiedEnd = 0;     // source offset after the last message copied
  uint64_t headerOffset = 0;  // in the source, of the pending header
  std::vector<uint8_t> copyBuffer;

  channel.ReportProgress(0);
  const uint64_t total = source.GetLength();
  PercentOfTotal percent(total);
  output.Seek(0);

  // A header's file is begun by the first definition after it, so that runs
  // of headers without records (".FIT" repeated) write nothing.
  auto beginPendingFile = [&] {
    if (!headerPending) return;
    session.coverage.UsedHeader(headerOffset, headerOffset + header[0]);
    dataStart = BeginOutputFile(output, header);
    fileBegun = true;
    headerPending = false;
  };
  // Makes room for `length` more record bytes in the current file.
  auto roomFor = [&](uint64_t length) {
    if (output.Position() - dataStart + length <= output.MaxRecordBytes()) return true;
    const uint64_t resume = source.GetPosition();
    FinishOutputFile(output, header, dataStart, output.Position());
    dataStart = BeginOutputFile(output, header);
    for (const std::optional<SegmentEntry>& definition : session.localDefinitions) {
      if (!definition) continue;
      if (!CopyRange(source, definition->offset, definition->definition.definitionLength, output,
                     copyBuffer))
        return false;
      ++count;
    }
    source.SeekTo(resume);
    return true;
  };

  auto& segments = session.segments;
  bool more = static_cast<bool>(refill);
  for (size_t i = 0;; ++i) {
    // Only a window of the segments is held; the one after the current one
    // must be in it, as it bounds the data messages taken.
    if (more && i + 1 >= segments.size()) {
      segments.erase(segments.begin(), segments.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
      more = refill(session);
    }
    if (i >= segments.size() || channel.ShouldStop()) break;
    const SegmentEntry& segment = segments[i];

    if (segment.kind == SEG_FILE_HEADER) {
      if (fileBegun) FinishOutputFile(output, header, dataStart, output.Position());
      fileBegun = false;
      std::memcpy(header, segment.header, sizeof header);
      headerOffset = segment.offset;
      headerPending = true;
      session.localDefinitions.fill(std::nullopt);
      continue;
    }

    // A definition found inside the one just copied cannot be one as well:
    // its bytes are already in the output, and taking them again would give
    // the local type a definition made of another's fields.
    if (segment.offset < copiedEnd) continue;
    beginPendingFile();
    if (!roomFor(segment.definition.definitionLength) ||
        !CopyRange(source, segment.offset, segment.definition.definitionLength, output, copyBuffer))
      break;
    ++count;
    copiedEnd = segment.offset + segment.definition.definitionLength;
    session.coverage.UsedRecord(segment.offset, copiedEnd);
    session.localDefinitions[segment.definition.recordHeader & 0x0F] = segment;

    const uint64_t nextOffset = i + 1 < segments.size() ? segments[i + 1].offset : UINT64_MAX;
    bool copyFailed = false;
    for (;;) {
      if (channel.ShouldStop()) break;
      const uint64_t position = source.GetPosition();
      const std::optional<SegmentEntry> definition = CheckDataRecordAt(session, source, position);
      if (!definition) break;
      const uint64_t length = definition->definition.dataLength;
      if (position + length > nextOffset) break;
      if (!roomFor(length) || !CopyRange(source, position, length, output, copyBuffer)) {
        copyFailed = true;
        break;
      }
      ++count;
      copiedEnd = position + length;
      session.coverage.UsedRecord(position, copiedEnd);
      if (count % 100 == 0) SendCountLine(channel, count);
      if (total != 0) channel.ReportProgress(OutputPercent(percent, output.Position()));
    }
    if (copyFailed) break;
  }

  if (count % 100 != 0) SendCountLine(channel, count);
  if (fileBegun) FinishOutputFile(output, header, dataStart, output.Position());
  return count;
}

}  // namespace korva
