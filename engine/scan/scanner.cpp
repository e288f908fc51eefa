#include "engine/scan/scanner.h"

#include <algorithm>
#include <cstring>

#include "engine/format/definition.h"
#include "engine/format/fitrules.h"
#include "engine/messages/progress.h"

namespace korva {
namespace {

// A position needs more than the stop query only when its bytes could begin a
// definition (header byte and the fixed part after it) or its ninth byte could
// be the '.' of ".FIT". Twelve bytes must be readable at `bytes`.
inline bool IsQuietPosition(const uint8_t* bytes) {
  return bytes[8] != kFitSignature[0] &&
         !(IsDefinitionHeader(bytes[0]) && DefinitionFixedPartValid(bytes + 1));
}

struct QuietRun {
  const uint8_t* end;  // first position not run through
  bool stopped;        // the query at `end` answered stop
};

// Asks the stop query at each quiet position of [first, last) in turn and
// stops at the first one that is not quiet (before asking) or whose answer is
// stop. Testing the bytes before the query changes nothing observable. Kept out
// of line so that the few values live across the callback stay in registers.
[[gnu::noinline]] QuietRun RunQuietPositions(CCommunicator::StopQuery shouldStop,
                                             const uint8_t* first, const uint8_t* last) {
  for (; first != last && IsQuietPosition(first); ++first)
    if (shouldStop()) return {first, true};
  return {first, false};
}

}  // namespace

DefinitionCheck CheckDefinitionAt(CFITFile5& session, CFileEx& source, uint64_t offset) {
  DefinitionCheck result;
  const uint64_t length = source.GetLength();
  size_t available =
      offset < length
          ? static_cast<size_t>(std::min<uint64_t>(length - offset, kMaxDefinitionBytes))
          : 0;
  const uint8_t* bytes = source.PeekAt(offset, available);
  uint8_t copy[kMaxDefinitionBytes];
  if (!bytes) {
    source.SeekTo(offset);
    available = source.Read(copy, available);
    bytes = copy;
  }
  DefinitionLayout layout;
  const DefinitionVerdict verdict =
      ParseDefinition(bytes, available, DefinitionRule::kStrict, layout);
  if (verdict != DefinitionVerdict::kValid) {
    result.reachedEnd = verdict == DefinitionVerdict::kCutShort;
    return result;
  }

  SegmentEntry entry = {};
  entry.offset = offset;
  entry.kind = SEG_DEFINITION;
  entry.definition.recordHeader = bytes[0];
  entry.definition.definitionLength = layout.length;
  entry.definition.dataLength = layout.dataLength;
  session.segments.push_back(entry);
  result.valid = true;
  return result;
}

void ScanSource(CFITFile5& session, CFileEx& source) {
  ScanFrom(session, source, 0, SIZE_MAX, true);
  AddOwnHeaderIfNeeded(session);
}

ScanResult ScanFrom(CFITFile5& session, CFileEx& source, uint64_t from, size_t maxSegments,
                    bool reportProgressToo) {
  CCommunicator& channel = *session.channel;
  const CCommunicator::StopQuery shouldStop = channel.StopQueryValue();
  const uint64_t total = reportProgressToo ? source.GetLength() : 0;
  PercentOfTotal percent(total);
  source.SeekTo(from);
  ScanResult result;

  // Positions whose 12 bytes lie in the current read window, and whose first
  // byte cannot begin a definition and whose ninth is not the '.' of ".FIT",
  // need nothing but the stop query and the progress decision: that is nearly
  // every position of a file. The span is taken again after any other read,
  // which may move the windows.
  const uint8_t* span = nullptr;
  uint64_t spanStart = 0;
  uint64_t spanEnd = 0;  // first position whose 12 bytes leave the window
  auto takeSpan = [&](uint64_t at) {
    const CFileEx::WindowView view = source.WindowAt(at);
    span = view.data;
    spanStart = view.start;
    spanEnd = view.valid >= kFitHeaderBaseSize ? view.start + view.valid - (kFitHeaderBaseSize - 1)
                                               : view.start;
  };

  // Positions only grow, so the percentage is worked out again only where it
  // can change; in between, the value last sent stands.
  uint64_t progressChangesAt = 0;
  auto reportProgress = [&](uint64_t next) {
    if (total == 0 || next < progressChangesAt) return;
    // Low 8 bits of the truncated percentage, as progress is a byte.
    channel.ReportProgress(static_cast<uint8_t>(percent.At(next)));
    progressChangesAt = percent.ChangesAt();
  };

  // Runs through the quiet positions from `position` on that also leave the
  // percentage as it is, asking only the stop query; true on a stop answer.
  auto runQuiet = [&](uint64_t& position) {
    if (position < spanStart) return false;
    const uint64_t progressQuietEnd = total == 0               ? UINT64_MAX
                                      : progressChangesAt == 0 ? 0
                                                               : progressChangesAt - 1;
    const uint64_t end = std::min(spanEnd, progressQuietEnd);
    if (position >= end) return false;
    const uint8_t* first = span + (position - spanStart);
    const QuietRun run = RunQuietPositions(shouldStop, first, first + (end - position));
    position += static_cast<uint64_t>(run.end - first);
    return run.stopped;
  };

  uint64_t position = from;
  for (;; ++position) {
    if (runQuiet(position) || shouldStop()) {
      result.stopped = true;
      break;
    }

    if (position >= spanStart && position < spanEnd &&
        IsQuietPosition(span + (position - spanStart))) {
      reportProgress(position + 1);
      continue;
    }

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
    // With the 12 bytes in hand, the fixed part after the header byte decides
    // most candidates without reading them again.
    if (got == 0 ||
        (IsDefinitionHeader(recordHeader) && (shortRead || DefinitionFixedPartValid(header + 1)))) {
      const DefinitionCheck check = CheckDefinitionAt(session, source, position);
      if (shortRead && check.reachedEnd) {
        result.complete = true;
        break;
      }
    }
    if (session.segments.size() >= maxSegments) {
      ++position;
      break;
    }
    takeSpan(position + 1);
    reportProgress(position + 1);
  }
  result.next = position;
  return result;
}

void AddOwnHeaderIfNeeded(CFITFile5& session) {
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
