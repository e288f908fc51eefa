#include "engine/scanner.h"

#include <cstring>

#include "engine/fitrules.h"
#include "engine/progress.h"

namespace korva {

DefinitionCheck CheckDefinitionAt(CFITFile5& session, CFileEx& source, uint64_t offset) {
  DefinitionCheck result;
  source.SeekTo(offset);

  uint8_t h = 0;
  if (source.Read(&h, 1) != 1) {
    result.reachedEnd = true;
    return result;
  }
  if (!IsDefinitionHeader(h)) return result;

  uint8_t fixed[5];  // reserved, architecture, global number (2), field count
  if (source.Read(fixed, sizeof fixed) != sizeof fixed) {
    result.reachedEnd = true;
    return result;
  }
  if (fixed[0] != 0 || fixed[1] > 1) return result;
  const uint16_t global = fixed[1] == 0 ? static_cast<uint16_t>(fixed[2] | fixed[3] << 8)
                                        : static_cast<uint16_t>(fixed[2] << 8 | fixed[3]);
  if (!IsValidGlobalNumber(global)) return result;
  const uint8_t fieldCount = fixed[4];
  if (fieldCount == 0) return result;

  uint32_t definitionLength = 6;
  uint32_t dataLength = 1;
  for (unsigned i = 0; i < fieldCount; ++i) {
    uint8_t field[3];
    if (source.Read(field, 3) != 3) {
      result.reachedEnd = true;
      return result;
    }
    dataLength += field[1];
    definitionLength += 3;
    if (!IsValidFieldDefinition(field[0], field[1], field[2])) return result;
  }
  if (h & kRecordDeveloperData) {
    uint8_t devCount = 0;
    if (source.Read(&devCount, 1) != 1) {
      result.reachedEnd = true;
      return result;
    }
    definitionLength += 1;
    for (unsigned i = 0; i < devCount; ++i) {
      uint8_t field[3];
      if (source.Read(field, 3) != 3) {
        result.reachedEnd = true;
        return result;
      }
      dataLength += field[1];
      definitionLength += 3;
      if (field[1] == 0) return result;
    }
  }

  SegmentEntry entry = {};
  entry.offset = offset;
  entry.kind = SEG_DEFINITION;
  entry.definition.recordHeader = h;
  entry.definition.definitionLength = definitionLength;
  entry.definition.dataLength = dataLength;
  session.segments.push_back(entry);
  result.valid = true;
  return result;
}

void ScanSource(CFITFile5& session, CFileEx& source) {
  CCommunicator& channel = *session.channel;
  const uint64_t total = source.GetLength();
  PercentOfTotal percent(total);
  source.SeekTo(0);

  // The position lives in a register: the source is only told where to read
  // when the bytes are not already in one of its windows.
  for (uint64_t position = 0;; ++position) {
    if (channel.ShouldStop()) break;

    uint8_t copy[kFitHeaderBaseSize];
    const uint8_t* header = source.PeekAt(position, sizeof copy);
    size_t got = sizeof copy;
    if (!header) {
      source.SeekTo(position);
      got = source.Read(copy, sizeof copy);
      header = copy;
    }
    const bool shortRead = got < sizeof copy;
    const uint8_t recordHeader = got ? header[0] : 0;
    if (!shortRead && std::memcmp(header + 8, kFitSignature, 4) == 0) {
      SegmentEntry entry = {};
      entry.offset = position;
      entry.kind = SEG_FILE_HEADER;
      std::memcpy(entry.header, header, sizeof copy);
      if (entry.header[0] != 12 && entry.header[0] != 14) entry.header[0] = 14;
      session.segments.push_back(entry);
    }
    // The record header byte is already in hand, and most offsets fail on it
    // alone; the full test runs where it could succeed or where the data ends.
    if (got == 0 || IsDefinitionHeader(recordHeader)) {
      const DefinitionCheck check = CheckDefinitionAt(session, source, position);
      if (shortRead && check.reachedEnd) break;
    }
    // Low 8 bits of the truncated percentage of the next position, as progress is a byte.
    if (total != 0) channel.ReportProgress(static_cast<uint8_t>(percent.At(position + 1)));
  }

  if (!session.segments.empty() && session.segments.front().kind == SEG_DEFINITION) {
    SegmentEntry own = {};
    own.offset = 0;
    own.kind = SEG_FILE_HEADER;
    own.header[0] = kOwnHeaderSize;
    own.header[1] = kOwnProtocolVersion;
    own.header[2] = static_cast<uint8_t>(kOwnProfileVersion & 0xFF);
    own.header[3] = static_cast<uint8_t>(kOwnProfileVersion >> 8);
    session.segments.insert(session.segments.begin(), own);
  }
}

}  // namespace korva
