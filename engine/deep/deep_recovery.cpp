#include "engine/deep/deep_recovery.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/format/definition.h"
#include "engine/format/fitrules.h"
#include "engine/io/platform/utf16.h"
#include "engine/messages/messages.h"
#include "engine/messages/progress.h"
#include "engine/messages/strings/string_table.h"
#include "engine/scan/writer.h"

namespace korva {

namespace {

constexpr uint64_t kNoEnd = UINT64_MAX;
// Records that must parse in a row before a stretch after damage is trusted.
constexpr int kResyncRun = 4;
// After damage, a data message of a type without a timestamp to check is
// evidence only when that type has already been seen this often.
constexpr uint32_t kFrequentType = 2;
// How many records past its length a run goes on to find a continuing time
// for messages that are not evidence on their own.
constexpr int kSupportReach = 8;
// A timestamp further than this from the last one does not continue it.
constexpr uint32_t kTimestampBackSlack = 3600;
constexpr uint32_t kTimestampForwardSlack = 3600;
// How far from the last time a timed message may lie when the record before it
// was believed.
constexpr uint32_t kInStepSlack = 86400;
// Data messages of at least this size that are all zero are erased sectors,
// not records.
constexpr uint32_t kMinZeroRunMessage = 5;
// Zero bytes in a row that make shorter all-zero messages an erased stretch.
constexpr uint32_t kShortZeroStretch = 16;
constexpr uint32_t kInvalidTimestamp = 0xFFFFFFFF;
constexpr uint16_t kHeartRateMessage = 132;
// Timestamps below this count seconds from a device's power-on, not the epoch.
constexpr uint32_t kFirstAbsoluteTime = 0x10000000;
// How far ahead a run keeping the time is looked for before a jump is believed.
constexpr uint64_t kJumpLookahead = 65536;
// How far past a run after damage whose time jumps a run keeping the time is
// looked for: a cluster of another file's bytes is a few KiB.
constexpr uint64_t kResyncJumpLookahead = 16384;
// Records that must parse in a row, the time jumping once, before a run after
// damage is believed on its own clock.
constexpr int kJumpRun = 8;
// By how much a better aligned run's likeness must beat the one found.
constexpr double kBetterLikeness = 0.2;
// The likeness that lets a message without a time stand alone before damage.
constexpr double kLikeEnough = 0.6;

struct LocalType {
  bool defined = false;
  uint32_t seen = 0;        // data messages of this type taken so far
  uint32_t compressed = 0;  // of them with a compressed-timestamp header
  uint32_t dataLength = 0;
  int32_t timestampOffset = -1;  // offset of field 253 (uint32) in the data message
  bool bigEndian = false;
  uint16_t global = 0;
  // Its timestamps are not the file's clock: settings and profiles carry the
  // time they were last changed, long before the activity.
  bool ownClock = false;
};
using LocalTypes = std::array<LocalType, 16>;

// Bytes of messages without a time compared with the last message taken of
// their type: a run read out of step by part of a record still parses, but
// its bytes line up with the messages before the damage worse than the run in
// step does.
struct Likeness {
  uint32_t same = 0;
  uint32_t compared = 0;
  uint64_t firstLength = 0;  // of the run's first record
  double Ratio() const { return compared ? static_cast<double>(same) / compared : 0.0; }
  // Adds two data messages of one length, header bytes left out.
  void Compare(const uint8_t* message, const uint8_t* last, uint32_t length) {
    for (uint32_t i = 1; i < length; ++i) same += message[i] == last[i];
    compared += length - 1;
  }
};

struct Definition {
  uint32_t length = 0;
  LocalType type;
};

// A time close enough to the last one to continue it.
bool Continues(uint32_t last, uint32_t ts) {
  return ts + uint64_t{kTimestampBackSlack} >= last &&
         ts <= last + uint64_t{kTimestampForwardSlack};
}

// A time that does not continue the file's clock, in a message whose
// definition came just before it in step or whose type showed such times
// before, is the message's own: a setting's time of change, a correlation's
// real time among times since power-on. It is neither evidence nor against.
bool OwnClock(const LocalType& type, uint32_t ts, uint32_t clock, bool definedJustBefore) {
  return !Continues(clock, ts) && (definedJustBefore || type.ownClock);
}

// A data message of a defined type that no bytes of its own can make
// evidence: no time to check, a type seldom seen and not defined since the
// walk restarted, and no record before it in the run that anchors it.
bool NeverEvidence(const LocalType& type, uint8_t h, bool definedSinceRestart, bool anchored) {
  const bool mayCarryTime = type.timestampOffset >= 0 && !(h & kRecordCompressedTimestamp);
  return type.defined && !mayCarryTime && !definedSinceRestart && !anchored &&
         type.seen < kFrequentType;
}

// Small read-ahead pieces for looking several record lengths ahead of the
// walk without moving the source's read windows: at consecutive offsets the
// same few stretches far ahead are asked again and again.
class Lookahead {
 public:
  // n bytes at offset; false when they are not all in the file.
  bool Read(CFileEx& source, uint64_t offset, uint8_t* buffer, size_t n) {
    for (Piece& piece : pieces_) {
      if (offset >= piece.start && offset - piece.start + n <= piece.valid) {
        std::memcpy(buffer, piece.bytes.data() + (offset - piece.start), n);
        piece.used = ++clock_;
        return true;
      }
    }
    if (n > kPieceSize) return false;
    Piece& oldest =
        *std::min_element(pieces_.begin(), pieces_.end(),
                          [](const Piece& a, const Piece& b) { return a.used < b.used; });
    oldest.bytes.resize(kPieceSize);
    const ssize_t got = source.ReadPiece(oldest.bytes.data(), kPieceSize, offset);
    oldest.start = offset;
    oldest.valid = got > 0 ? static_cast<size_t>(got) : 0;
    oldest.used = ++clock_;
    if (oldest.valid < n) return false;
    std::memcpy(buffer, oldest.bytes.data(), n);
    return true;
  }

 private:
  static constexpr size_t kPieceSize = 16384;
  struct Piece {
    std::vector<uint8_t> bytes;
    uint64_t start = 0;
    size_t valid = 0;
    uint64_t used = 0;
  };
  std::array<Piece, 4> pieces_{};
  uint64_t clock_ = 0;
};

class DeepWalker {
 public:
  DeepWalker(CFITFile5& session, CFileEx& source, OutputFile& output)
      : channel_(*session.channel),
        coverage_(session.coverage),
        source_(source),
        output_(output),
        total_(source.GetLength()),
        percent_(total_ == 0 ? 1 : total_) {}

  uint32_t Run();

 private:
  // Up to n bytes at offset; fewer at the end of the source.
  size_t Fetch(uint64_t offset, uint8_t* buffer, size_t n) {
    if (const uint8_t* window = source_.PeekAt(offset, n)) {
      std::memcpy(buffer, window, n);
      return n;
    }
    source_.SeekTo(offset);
    return source_.Read(buffer, n);
  }
  // n bytes at offset from a read window, else straight from the file, so
  // that looking far ahead does not move the windows (a piece that cannot
  // be read fails).
  bool PeekBytes(uint64_t offset, uint8_t* buffer, size_t n) {
    if (const uint8_t* window = source_.PeekAt(offset, n)) {
      std::memcpy(buffer, window, n);
      return true;
    }
    return lookahead_.Read(source_, offset, buffer, n);
  }
  bool HeaderPeek(uint64_t offset) {
    uint8_t header[12];
    return PeekBytes(offset, header, 12) && std::memcmp(header + 8, kFitSignature, 4) == 0;
  }
  bool HeaderAt(uint64_t offset, uint8_t header[12]) {
    return Fetch(offset, header, 12) == 12 && std::memcmp(header + 8, kFitSignature, 4) == 0;
  }
  bool ParseDefinition(uint64_t offset, uint64_t limit, DefinitionRule rule, Definition& out);
  bool PlausibleData(uint64_t offset, const LocalType& type, uint64_t limit, bool afterDamage);
  bool AllZero(uint64_t offset, uint32_t length);
  // `length` bytes (at most kShortZeroStretch) from offset are all 0xFF.
  bool AllErased(uint64_t offset, uint32_t length);
  // A file header (size byte 12 or 14, ".FIT") begins inside [offset, offset + length).
  bool HeaderInside(uint64_t offset, uint32_t length);
  uint32_t TimestampOf(const LocalType& type) const;  // of the message in message_
  void NoteTimestamp(uint32_t ts);
  // inStep: the record before `offset` was believed, so definitions need only
  // be plausible; otherwise they must pass the strict rules.
  bool RunParsesAt(uint64_t offset, int records, bool inStep, bool allowJump, uint64_t* runEnd,
                   Likeness* likeness = nullptr);
  bool FramingHolds(uint64_t offset, int records);
  bool WalksToItsEnd(uint64_t from, uint64_t end);
  // The FIT CRC over [from, end), stored CRC included, comes out as zero.
  bool CrcHolds(uint64_t from, uint64_t end);
  uint64_t Resync(uint64_t from);
  // The run found after damage, or one starting a little further on whose
  // untimed messages are clearly more like the last ones of their types.
  uint64_t BestAlignedRun(uint64_t found, double likeness, uint64_t firstLength, uint64_t* runEnd);
  // A run of records keeping the time, or a file header, begins in [from, limit).
  bool RunBeginsWithin(uint64_t from, uint64_t limit);
  // The data message at offset (header h), of a type without a time, repeats
  // most bytes of the last message taken of its type.
  bool LikeTheLast(uint64_t offset, uint8_t h);

  void BeginSourceFile(uint64_t offset, const uint8_t header[12]);
  void BeginOwnFile();
  void FinishFile();
  // Reads a record into message_; false when the source ends first.
  bool FetchMessage(uint64_t offset, uint32_t length);
  // Writes the record in message_, read from offset, into the output.
  void WriteMessage(uint64_t offset);
  void LogSkipped(uint64_t from, uint64_t to);
  // Whether the data message in message_ (at offset, header h, full time ts
  // or kInvalidTimestamp) goes into the output.
  bool Keeps(uint64_t offset, uint8_t h, const LocalType& type, uint32_t ts);
  bool IsRepeat(uint64_t offset, uint32_t length, uint32_t ts, const LocalType& type);
  static uint32_t KeyOf(const uint8_t* bytes, uint32_t length);
  void NoteKept(uint64_t offset, const LocalType& type, uint32_t ts);
  void Progress(uint64_t position) {
    if (total_ != 0)
      channel_.ReportProgress(std::min<uint8_t>(static_cast<uint8_t>(percent_.At(position)), 100));
  }

  CCommunicator& channel_;
  SourceCoverage& coverage_;
  CFileEx& source_;
  OutputFile& output_;
  uint64_t total_;
  PercentOfTotal percent_;

  LocalTypes types_;
  uint64_t fileEnd_ = kNoEnd;    // declared end of the current source file's records
  bool trusted_ = false;         // the current file walks cleanly to its declared end, CRC holding
  bool framingHolds_ = false;    // it walks cleanly to its declared end, CRC or not
  uint64_t validatedUntil_ = 0;  // records before this offset belong to a checked run
  // Local types defined since the walk last (re)started in step: their data
  // messages are evidence without having been seen before.
  std::array<bool, 16> definedInStep_{};
  int justDefined_ = -1;  // local type defined by the record last taken, or -1
  bool fileBegun_ = false;
  bool headerPending_ = false;  // header_ is a source file's, not yet written
  uint8_t header_[12] = {};
  uint64_t headerOffset_ = 0;  // in the source, of the header in header_
  // The bytes of the definition in force per local type in the current file.
  std::array<std::vector<uint8_t>, 16> definitionBytes_{};
  uint64_t dataStart_ = 0;
  uint32_t count_ = 0;
  bool haveTimestamp_ = false;
  uint32_t lastTimestamp_ = 0;
  uint32_t jumpTimestamp_ = 0;
  int jumpStreak_ = 0;
  std::vector<uint8_t> message_;
  std::vector<uint8_t> scratch_;
  std::vector<uint8_t> definitionScratch_;
  DefinitionVerdict lastVerdict_ = DefinitionVerdict::kInvalid;  // of the last ParseDefinition
  // The last data message taken of each local type, for judging likeness.
  // Sized by the message: a definition allows up to 1 + 2 * 255 * 255 bytes.
  std::array<std::vector<uint8_t>, 16> lastMessage_{};
  std::array<uint32_t, 16> lastLength_{};
  uint64_t searchedUntil_ = 0;  // no run keeping the time begins before this
  // The data messages taken last, for telling a retried write's repeat.
  struct Taken {
    uint64_t offset = 0;
    uint32_t length = 0;
  };
  std::array<Taken, 4096> taken_{};
  size_t takenCount_ = 0;
  bool haveLatest_ = false;
  uint32_t latestTime_ = 0;       // the latest full time taken on the file's clock
  bool replaying_ = false;        // the messages now read repeat ones already taken
  bool watchForRepeats_ = false;  // since a break, no time later than the latest came
  uint64_t firstOfFile_ = 0;      // index in taken_ of the current source file's first
  uint64_t replayNext_ = 0;       // index in taken_ of the one the next should repeat
  // Per key of a message's bytes (modulo the size), one past the index in
  // taken_ of the latest message taken with it; 0 for none.
  std::array<uint64_t, 4096> lastWithKey_{};
  std::vector<uint8_t> repeatNext_;
  // Anchors that some messages are read against: a full timestamp in the
  // output file for compressed-timestamp headers, a heart-rate message with
  // a timestamp in the output for the delta ones.
  bool outputHasTime_ = false;
  bool heartRateAnchored_ = false;
  bool heartRateAnchorSeen_ = false;
  Lookahead lookahead_;
};

bool DeepWalker::ParseDefinition(uint64_t offset, uint64_t limit, DefinitionRule rule,
                                 Definition& out) {
  if (offset >= limit) return false;
  size_t available = static_cast<size_t>(std::min<uint64_t>(limit - offset, kMaxDefinitionBytes));
  const uint8_t* bytes = source_.PeekAt(offset, available);
  if (!bytes) {
    definitionScratch_.resize(available);
    available = Fetch(offset, definitionScratch_.data(), available);
    bytes = definitionScratch_.data();
  }
  DefinitionLayout layout;
  lastVerdict_ = korva::ParseDefinition(bytes, available, rule, layout);
  if (lastVerdict_ != DefinitionVerdict::kValid) return false;
  out.length = layout.length;
  out.type = LocalType{};
  out.type.defined = true;
  out.type.dataLength = layout.dataLength;
  out.type.timestampOffset = layout.timestampOffset;
  out.type.bigEndian = layout.bigEndian;
  out.type.global = layout.global;
  return true;
}

bool DeepWalker::AllErased(uint64_t offset, uint32_t length) {
  uint8_t block[kShortZeroStretch];
  if (length > sizeof block || Fetch(offset, block, length) != length) return false;
  return std::all_of(block, block + length, [](uint8_t b) { return b == 0xFF; });
}

bool DeepWalker::AllZero(uint64_t offset, uint32_t length) {
  uint8_t block[256];
  while (length > 0) {
    const uint32_t n = std::min<uint32_t>(length, sizeof block);
    if (Fetch(offset, block, n) != n) return false;
    if (!std::all_of(block, block + n, [](uint8_t b) { return b == 0; })) return false;
    offset += n;
    length -= n;
  }
  return true;
}

bool DeepWalker::HeaderInside(uint64_t offset, uint32_t length) {
  if (length < 2) return false;
  std::vector<uint8_t>& bytes = scratch_;
  bytes.resize(length + kFitHeaderBaseSize - 1);
  const size_t got = Fetch(offset, bytes.data(), bytes.size());
  if (got < kFitHeaderBaseSize + 1) return false;
  // The '.' of ".FIT" is rare in records: look for it, then at the rest.
  const size_t lastStart = std::min<size_t>(length - 1, got - kFitHeaderBaseSize);
  const uint8_t* dot = bytes.data() + 1 + 8;
  const uint8_t* end = bytes.data() + lastStart + 8 + 1;
  while ((dot = static_cast<const uint8_t*>(std::memchr(dot, kFitSignature[0], end - dot)))) {
    const uint8_t* candidate = dot - 8;
    if ((candidate[0] == 12 || candidate[0] == 14) && std::memcmp(dot, kFitSignature, 4) == 0)
      return true;
    ++dot;
  }
  return false;
}

// A message of an erased sector is all zeros. One such message can be real (a
// developer id of zeros); two in a row in the framing are an erased stretch,
// and after damage even one is not evidence of records. Short messages (a
// header byte and little else) are erased only where the zeros go on longer.
bool DeepWalker::PlausibleData(uint64_t offset, const LocalType& type, uint64_t limit,
                               bool afterDamage) {
  const uint32_t length = type.dataLength;
  if (offset + length > limit) return false;
  message_.resize(length);
  if (Fetch(offset, message_.data(), length) != length) return false;
  // Erased flash reads as 0xFF. A message of nothing but invalid values can
  // be real; one that the 0xFF bytes run on past is a page never written.
  if (std::all_of(message_.begin() + 1, message_.end(), [](uint8_t b) { return b == 0xFF; }) &&
      AllErased(offset + length, kShortZeroStretch))
    return false;
  if (std::all_of(message_.begin(), message_.end(), [](uint8_t b) { return b == 0; })) {
    const uint32_t stretch = length < kMinZeroRunMessage ? kShortZeroStretch
                             : afterDamage               ? length
                                                         : 2 * length;
    if (stretch == length || AllZero(offset + length, stretch - length)) return false;
  }
  return true;
}

uint32_t DeepWalker::TimestampOf(const LocalType& type) const {
  const uint8_t* t = message_.data() + type.timestampOffset;
  return type.bigEndian ? uint32_t{t[0]} << 24 | t[1] << 16 | t[2] << 8 | t[3]
                        : uint32_t{t[3]} << 24 | t[2] << 16 | t[1] << 8 | t[0];
}

// The reference for judging records after damage is the last timestamp that
// continued the ones before it: a record damaged in its timestamp must not
// become the reference. A real jump becomes it once three records agree.
void DeepWalker::NoteTimestamp(uint32_t ts) {
  if (ts == kInvalidTimestamp) return;
  if (!haveTimestamp_ || Continues(lastTimestamp_, ts)) {
    lastTimestamp_ = ts;
    haveTimestamp_ = true;
    jumpStreak_ = 0;
    return;
  }
  jumpStreak_ = jumpStreak_ > 0 && Continues(jumpTimestamp_, ts) ? jumpStreak_ + 1 : 1;
  jumpTimestamp_ = ts;
  if (jumpStreak_ >= 3) {
    lastTimestamp_ = ts;
    jumpStreak_ = 0;
  }
}

// Does a run of records start here, by the definitions known so far and any
// strictly valid definition inside the run? A run may end early at the end
// of the source or at a file header.
bool DeepWalker::RunParsesAt(uint64_t offset, int records, bool inStep, bool allowJump,
                             uint64_t* runEnd, Likeness* likeness) {
  // After damage this is asked at every offset of a stretch: the record
  // framing alone, a byte or a definition per record, rules out nearly every
  // offset before any message is read in full.
  if (!inStep && !FramingHolds(offset, records)) return false;
  LocalTypes types = types_;
  std::array<bool, 16> definedInRun = definedInStep_;
  // Types whose definition came right before the run or inside it: their
  // first compressed-timestamp messages need no earlier ones.
  std::array<bool, 16> definedHere{};
  if (inStep && justDefined_ >= 0) definedHere[static_cast<size_t>(justDefined_)] = true;
  bool haveTime = haveTimestamp_;
  uint32_t lastTime = lastTimestamp_;
  bool jumped = false;
  // Data messages of types seldom seen and without a time of their own are
  // evidence only when a record whose time continues follows them.
  int unsupported = 0;
  bool anyTimeChecked = false;
  // Away from the walk in step they count only after a record that anchors
  // the run (a definition, or a time that continues), so that garbage cannot
  // slide into a real record on them.
  bool anchored = inStep;
  std::array<bool, 16> redefined{};
  uint64_t at = offset;
  *runEnd = offset;
  const int reach = records + kSupportReach;
  for (int parsed = 0; parsed < records || (unsupported > 0 && parsed < reach);
       ++parsed, *runEnd = at) {
    uint8_t h = 0;
    // In step, the end of the source is where a file that stopped being
    // written ends, not evidence against the records before it.
    if (at >= total_ || Fetch(at, &h, 1) != 1)
      return parsed > 0 && at == total_ && (inStep || unsupported == 0 || anyTimeChecked);
    // So is an erased or preallocated stretch that the writing never reached.
    if (inStep && parsed > 0 && (h == 0 || h == 0xFF) &&
        (h == 0 ? AllZero(at, kShortZeroStretch) : AllErased(at, kShortZeroStretch)))
      return true;
    // A run may also end where its file does: at the declared end, or at a
    // CRC before the end of the source or before the next header.
    uint8_t header[12];
    if (parsed > 0 && (at == fileEnd_ || HeaderAt(at, header) || at + 2 == total_ ||
                       (at + 2 < total_ && HeaderAt(at + 2, header))))
      return unsupported == 0 || anyTimeChecked;
    if ((h & 0xC0) == kRecordDefinition) {
      Definition definition;
      const DefinitionRule rule = inStep ? DefinitionRule::kPlausible : DefinitionRule::kStrict;
      if (!ParseDefinition(at, total_, rule, definition))
        return inStep && parsed > 0 && lastVerdict_ == DefinitionVerdict::kCutShort;
      if (HeaderInside(at, definition.length)) return false;
      types[h & 0x0F] = definition.type;
      definedInRun[h & 0x0F] = true;
      definedHere[h & 0x0F] = true;
      redefined[h & 0x0F] = true;
      anchored = true;
      if (likeness && parsed == 0) likeness->firstLength = definition.length;
      at += definition.length;
      continue;
    }
    const uint8_t local = DataLocalType(h);
    const LocalType& type = types[local];
    // In step, a message cut off by the end of the source is where a
    // truncated file ends, not evidence against the records before it.
    if (inStep && parsed > 0 && type.defined && total_ - at < type.dataLength) return true;
    // Turned down before its bytes are read: after damage, long untimed
    // messages would be read and searched in full at every offset of a stretch.
    if (NeverEvidence(type, h, definedInRun[local], anchored)) return false;
    if (!type.defined || !PlausibleData(at, type, total_, !inStep) ||
        HeaderInside(at, type.dataLength))
      return false;
    // Timestamps continue the ones before; one jump is allowed where asked for,
    // when the records after it continue the new time.
    bool timeChecked = false;
    if (type.timestampOffset >= 0 && !(h & kRecordCompressedTimestamp)) {
      const uint32_t ts = TimestampOf(type);
      if (ts != kInvalidTimestamp && inStep && haveTime &&
          OwnClock(type, ts, lastTime, definedHere[local])) {
        types[local].ownClock = true;
      } else if (ts != kInvalidTimestamp) {
        // In step, timed messages may lie hours apart: sparse events in a day
        // of monitoring, laps and sessions written before the records.
        const bool inStepWithinADay = inStep && ts + uint64_t{kInStepSlack} >= lastTime &&
                                      ts <= lastTime + uint64_t{kInStepSlack};
        if (haveTime && !Continues(lastTime, ts) && !inStepWithinADay) {
          // Devices may move from a relative time to a real one, never back.
          if (!allowJump || jumped || parsed + 1 >= records ||
              (lastTime >= kFirstAbsoluteTime && ts < kFirstAbsoluteTime))
            return false;
          jumped = true;
        }
        timeChecked = haveTime || parsed > 0;
        haveTime = true;
        lastTime = ts;
      }
    }
    if (likeness && !timeChecked && !redefined[local] && lastLength_[local] == type.dataLength) {
      likeness->Compare(message_.data(), lastMessage_[local].data(), type.dataLength);
    }
    if (timeChecked) {
      unsupported = 0;
      anyTimeChecked = true;
      anchored = true;
    } else if (!definedInRun[local] && type.seen < kFrequentType) {
      if (!anchored) return false;
      ++unsupported;
    }
    // A compressed header carries no timestamp to check: evidence only where
    // the file writes such headers for this type, or right after its definition.
    if ((h & kRecordCompressedTimestamp) && !definedHere[local] && type.compressed == 0)
      return false;
    if (likeness && parsed == 0) likeness->firstLength = type.dataLength;
    at += type.dataLength;
  }
  *runEnd = at;
  return unsupported == 0;
}

// The lengths of `records` records from offset lead from one record header to
// the next: what every run must have, checked without reading any message.
bool DeepWalker::FramingHolds(uint64_t offset, int records) {
  LocalTypes types = types_;
  uint64_t at = offset;
  for (int parsed = 0; parsed < records; ++parsed) {
    uint8_t h = 0;
    if (at >= total_ || !PeekBytes(at, &h, 1)) return parsed > 0 && at == total_;
    if (parsed > 0 && (at == fileEnd_ || at + 2 == total_ || HeaderPeek(at) ||
                       (at + 2 < total_ && HeaderPeek(at + 2))))
      return true;
    // The first record: a message that is no evidence on its own whatever
    // its bytes (no time to check, a type seldom seen) ends it at once.
    if (parsed == 0 && (h & 0xC0) != kRecordDefinition &&
        NeverEvidence(types[DataLocalType(h)], h, definedInStep_[DataLocalType(h)], false))
      return false;
    if ((h & 0xC0) == kRecordDefinition) {
      Definition definition;
      if (!ParseDefinition(at, total_, DefinitionRule::kStrict, definition)) return false;
      types[h & 0x0F] = definition.type;
      at += definition.length;
      continue;
    }
    const LocalType& type = types[DataLocalType(h)];
    if (!type.defined || total_ - at < type.dataLength) return false;
    at += type.dataLength;
  }
  return true;
}

// A file whose records, walked by its own definitions, end exactly where its
// header says, and whose CRC holds, is intact: its framing is trusted record
// by record. Any other file is taken only in runs of records that each show
// evidence: a walk can end at the declared end by chance, out of step since
// a few added bytes, where every record has the same length.
bool DeepWalker::WalksToItsEnd(uint64_t from, uint64_t end) {
  LocalTypes types;
  for (uint64_t at = from; at < end;) {
    uint8_t h = 0;
    if (Fetch(at, &h, 1) != 1) return false;
    if ((h & 0xC0) == kRecordDefinition) {
      Definition definition;
      if (!ParseDefinition(at, end, DefinitionRule::kAny, definition)) return false;
      types[h & 0x0F] = definition.type;
      at += definition.length;
      continue;
    }
    const LocalType& type = types[DataLocalType(h)];
    if (!type.defined || !PlausibleData(at, type, end, false)) return false;
    at += type.dataLength;
  }
  return true;
}

bool DeepWalker::CrcHolds(uint64_t from, uint64_t end) {
  std::vector<uint8_t>& block = scratch_;
  block.resize(1 << 16);
  uint16_t crc = 0;
  while (from < end) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(end - from, block.size()));
    source_.SeekTo(from);
    if (source_.Read(block.data(), want) != want) return false;
    crc = FitCrc16Block(crc, block.data(), want);
    from += want;
  }
  return crc == 0;
}

// Where records parse again after damage: the first run that keeps the time,
// or else a longer run whose time jumps, once no run keeping the time has
// begun for a while after it (the clock really moved, or the one held was a
// stranger's: a walk must never stay lost for the rest of the file).
uint64_t DeepWalker::Resync(uint64_t from) {
  uint8_t header[12];
  uint64_t runEnd = 0;
  uint64_t jumpAt = kNoEnd, jumpEnd = 0;
  for (uint64_t at = from; at < total_; ++at) {
    if (channel_.ShouldStop()) return kNoEnd;
    Progress(at);
    if (HeaderAt(at, header) || (jumpAt != kNoEnd && at >= jumpAt + kResyncJumpLookahead)) {
      if (jumpAt == kNoEnd) return at;
      break;
    }
    definedInStep_ = {};
    Likeness likeness;
    if (RunParsesAt(at, kResyncRun, false, false, &runEnd, &likeness)) {
      if (likeness.compared > 0)
        at = BestAlignedRun(at, likeness.Ratio(), likeness.firstLength, &runEnd);
      validatedUntil_ = runEnd;
      return at;
    }
    if (jumpAt == kNoEnd && haveTimestamp_ && RunParsesAt(at, kJumpRun, false, true, &jumpEnd)) {
      jumpAt = at;
      definedInStep_ = {};
    }
  }
  if (jumpAt == kNoEnd) return total_;
  // The run is walked again in step, with the definitions it holds.
  definedInStep_ = {};
  validatedUntil_ = jumpEnd;
  return jumpAt;
}

uint64_t DeepWalker::BestAlignedRun(uint64_t found, double likeness, uint64_t firstLength,
                                    uint64_t* runEnd) {
  uint64_t best = found;
  uint8_t header[12];
  // Offsets inside the run's first record are off its framing: any of them
  // that is better aligned means the run found was out of step.
  const uint64_t limit = std::min(found + firstLength, total_);
  for (uint64_t at = found + 1; at < limit && !HeaderAt(at, header); ++at) {
    Likeness other;
    uint64_t otherEnd = 0;
    if (RunParsesAt(at, kResyncRun, false, false, &otherEnd, &other) && other.compared > 0 &&
        other.Ratio() > likeness + kBetterLikeness) {
      best = at;
      likeness = other.Ratio();
      *runEnd = otherEnd;
    }
  }
  return best;
}

bool DeepWalker::LikeTheLast(uint64_t offset, uint8_t h) {
  const uint8_t local = DataLocalType(h);
  const LocalType& type = types_[local];
  if (!type.defined || type.timestampOffset >= 0 || lastLength_[local] != type.dataLength ||
      type.dataLength < kMinZeroRunMessage || !PlausibleData(offset, type, total_, false))
    return false;
  Likeness likeness;
  likeness.Compare(message_.data(), lastMessage_[local].data(), type.dataLength);
  return likeness.Ratio() >= kLikeEnough;
}

bool DeepWalker::RunBeginsWithin(uint64_t from, uint64_t limit) {
  const std::array<bool, 16> saved = definedInStep_;
  definedInStep_ = {};
  uint8_t header[12];
  uint64_t runEnd = 0;
  bool found = false;
  // Offsets already searched in vain are not searched again, so that inputs
  // full of time jumps cost each offset one search at most.
  for (uint64_t at = std::max(from, searchedUntil_); at < limit && !found; ++at)
    found = HeaderAt(at, header) || RunParsesAt(at, kResyncRun, false, false, &runEnd);
  if (!found) searchedUntil_ = std::max(searchedUntil_, limit);
  definedInStep_ = saved;
  return found;
}

void DeepWalker::FinishFile() {
  if (fileBegun_) FinishOutputFile(output_, header_, dataStart_, output_.Position());
  fileBegun_ = false;
  headerPending_ = false;
}

void DeepWalker::BeginSourceFile(uint64_t offset, const uint8_t header[12]) {
  FinishFile();
  std::memcpy(header_, header, 12);
  headerOffset_ = offset;
  firstOfFile_ = takenCount_;

  const uint8_t declaredSize = header[0];
  if (header_[0] != 12 && header_[0] != 14) header_[0] = 14;
  // Written with the file's first message: a header without records
  // (".FIT" repeated) leaves nothing in the output.
  headerPending_ = true;
  types_ = LocalTypes{};
  for (std::vector<uint8_t>& bytes : definitionBytes_) bytes.clear();
  haveTimestamp_ = false;
  jumpStreak_ = 0;
  const uint32_t dataSize =
      header[4] | header[5] << 8 | header[6] << 16 | uint32_t{header[7]} << 24;
  // A damaged size byte or an unfinished file (data size 0) gives no end to trust.
  fileEnd_ = (declaredSize == 12 || declaredSize == 14) && dataSize != 0
                 ? offset + declaredSize + dataSize
                 : kNoEnd;
  framingHolds_ = fileEnd_ != kNoEnd && fileEnd_ <= total_ && total_ - fileEnd_ >= 2 &&
                  WalksToItsEnd(offset + declaredSize, fileEnd_);
  trusted_ = framingHolds_ && CrcHolds(offset, fileEnd_ + 2);
  // A device that stopped writing leaves the size of an earlier flush in the
  // header: an end that neither walks and checks nor meets the next file or
  // the end of the source is no end.
  uint8_t next[12];
  if (!trusted_ && fileEnd_ != kNoEnd && fileEnd_ + 2 != total_ &&
      !(fileEnd_ + 2 < total_ && HeaderAt(fileEnd_ + 2, next)))
    fileEnd_ = kNoEnd;
  validatedUntil_ = 0;
  justDefined_ = -1;
  lastLength_ = {};
}

void DeepWalker::BeginOwnFile() {
  FinishFile();
  const uint8_t own[12] = {kOwnHeaderSize, kOwnProtocolVersion,
                           static_cast<uint8_t>(kOwnProfileVersion & 0xFF),
                           static_cast<uint8_t>(kOwnProfileVersion >> 8)};
  std::memcpy(header_, own, 12);
  for (std::vector<uint8_t>& bytes : definitionBytes_) bytes.clear();
  dataStart_ = BeginOutputFile(output_, header_);
  outputHasTime_ = false;
  fileBegun_ = true;
  trusted_ = false;
  framingHolds_ = false;
}

bool DeepWalker::FetchMessage(uint64_t offset, uint32_t length) {
  message_.resize(length);
  return Fetch(offset, message_.data(), length) == length;
}

void DeepWalker::WriteMessage(uint64_t offset) {
  const auto length = static_cast<uint32_t>(message_.size());
  if (headerPending_) {
    coverage_.UsedHeader(headerOffset_, headerOffset_ + header_[0]);
    dataStart_ = BeginOutputFile(output_, header_);
    outputHasTime_ = false;
    fileBegun_ = true;
    headerPending_ = false;
  }
  if (!fileBegun_) BeginOwnFile();
  // A file whose records would pass what its header can count ends there;
  // the next one, under the same header, repeats the definitions in force.
  if (output_.Position() - dataStart_ + length > output_.MaxRecordBytes()) {
    FinishOutputFile(output_, header_, dataStart_, output_.Position());
    dataStart_ = BeginOutputFile(output_, header_);
    outputHasTime_ = false;
    fileBegun_ = true;
    for (const std::vector<uint8_t>& definition : definitionBytes_) {
      if (definition.empty()) continue;
      output_.Write(definition.data(), definition.size());
      ++count_;
    }
  }
  output_.Write(message_.data(), length);
  coverage_.UsedRecord(offset, offset + length);
  ++count_;
}

bool DeepWalker::Keeps(uint64_t offset, uint8_t h, const LocalType& type, uint32_t ts) {
  // A reader takes a compressed time from the last full one before it: one
  // whose full time went with damage would have nothing to count from.
  if ((h & kRecordCompressedTimestamp) && !outputHasTime_ && haveTimestamp_) return false;
  // Delta heart rates count from an anchor message; readers refuse them
  // before any, and the source had one.
  const bool heartRate = type.global == kHeartRateMessage;
  if (heartRate && type.timestampOffset >= 0) heartRateAnchorSeen_ = true;
  if (heartRate && type.timestampOffset < 0 && !heartRateAnchored_ && heartRateAnchorSeen_)
    return false;
  return !IsRepeat(offset, type.dataLength, ts, type);
}

// A retried write puts a stretch of records in the file twice, which breaks
// the framing where it begins or sends the time back: repeats are looked for from such a break
// until a time later than any taken, and at any time earlier than the latest. A message equal to
// one taken a moment ago begins such a repeat when it carries a time no later than the latest
// taken, or, without a time, when the message after it equals the one taken after that one too. The
// messages after it are a repeat while they equal the ones taken after that one, in order.
bool DeepWalker::IsRepeat(uint64_t offset, uint32_t length, uint32_t ts, const LocalType& type) {
  const bool timed = ts != kInvalidTimestamp && !type.ownClock;
  auto sameAs = [&](uint64_t index, uint64_t at, const uint8_t* bytes, uint32_t n) {
    if (index >= takenCount_ || takenCount_ - index > taken_.size() ||
        (framingHolds_ && index < firstOfFile_))
      return false;
    const Taken& t = taken_[index % taken_.size()];
    if (t.length != n || t.offset == at) return false;
    scratch_.resize(n);
    return PeekBytes(t.offset, scratch_.data(), n) && std::memcmp(scratch_.data(), bytes, n) == 0;
  };
  // A file whose framing and CRC hold is as its device wrote it. One whose
  // framing alone holds is compared only with itself: a chained file that
  // repeats the one before it (with a bad CRC) is a file of its own.
  if (trusted_) return false;
  if (replaying_ && sameAs(replayNext_, offset, message_.data(), length)) {
    ++replayNext_;
    return true;
  }
  replaying_ = false;
  if (timed && (!haveLatest_ || ts > latestTime_)) {
    watchForRepeats_ = false;
    return false;
  }
  // In step a repeat shows by its time running back.
  if (!watchForRepeats_ && !(timed && ts < latestTime_)) return false;
  const uint64_t slot = lastWithKey_[KeyOf(message_.data(), length) % lastWithKey_.size()];
  if (slot == 0 || !sameAs(slot - 1, offset, message_.data(), length)) return false;
  if (!timed) {
    // One equal message without a time may be a real repeat of values: the
    // next must repeat the next one taken as well.
    if (slot >= takenCount_) return false;
    const Taken& next = taken_[slot % taken_.size()];
    repeatNext_.resize(next.length);
    if (!PeekBytes(offset + length, repeatNext_.data(), next.length) ||
        !sameAs(slot, offset + length, repeatNext_.data(), next.length))
      return false;
  }
  replaying_ = true;
  replayNext_ = slot;
  return true;
}

uint32_t DeepWalker::KeyOf(const uint8_t* bytes, uint32_t length) {
  // The header byte, the time where there is one and the first values: one
  // multiplication is enough to spread them over the table.
  uint64_t word = 0;
  std::memcpy(&word, bytes, std::min<uint32_t>(length, sizeof word));
  return static_cast<uint32_t>(((word ^ length) * 0x9E3779B97F4A7C15ull) >> 40);
}

void DeepWalker::NoteKept(uint64_t offset, const LocalType& type, uint32_t ts) {
  taken_[takenCount_ % taken_.size()] = {offset, type.dataLength};
  ++takenCount_;
  lastWithKey_[KeyOf(message_.data(), type.dataLength) % lastWithKey_.size()] = takenCount_;
  if (ts == kInvalidTimestamp) return;
  outputHasTime_ = true;
  if (type.global == kHeartRateMessage) heartRateAnchored_ = true;
  if (!type.ownClock && (!haveLatest_ || ts > latestTime_)) {
    latestTime_ = ts;
    haveLatest_ = true;
  }
}

void DeepWalker::LogSkipped(uint64_t from, uint64_t to) {
  watchForRepeats_ = true;
  if (to <= from) return;
  SendFormattedMessage(channel_, MSG_LOG_LINE, kStrSkippedDamage,
                       {FormatArg(platform::Widen(std::to_string(to - from))),
                        FormatArg(platform::Widen(std::to_string(from)))});
}

uint32_t DeepWalker::Run() {
  channel_.ReportProgress(0);
  output_.Seek(0);
  uint64_t at = 0;
  uint8_t header[12];
  if (HeaderAt(0, header)) {
    BeginSourceFile(0, header);
    at = header[0] == 12 || header[0] == 14 ? header[0] : 14;
  }

  while (at < total_) {
    if (channel_.ShouldStop()) break;
    Progress(at);
    if (at == fileEnd_) {
      // The file's CRC follows its records; the next file may follow that.
      at = std::min(at + 2, total_);
      fileEnd_ = kNoEnd;
      // Whatever follows the file is not part of its trusted framing.
      trusted_ = false;
      framingHolds_ = false;
      if (HeaderAt(at, header)) {
        BeginSourceFile(at, header);
        at += header[0] == 12 || header[0] == 14 ? header[0] : 14;
      }
      continue;
    }
    if (fileEnd_ == kNoEnd && HeaderAt(at, header)) {
      BeginSourceFile(at, header);
      at += header[0] == 12 || header[0] == 14 ? header[0] : 14;
      continue;
    }

    const uint64_t limit = std::min(fileEnd_, total_);
    uint8_t h = 0;
    Fetch(at, &h, 1);
    bool accepted = false;
    // Outside a trusted file each record, in step with the one before it,
    // must itself be plausible; a run of several is asked only where the walk
    // (re)starts.
    // A data message whose time can be checked stands on its own; any other
    // record needs the one after it to parse too, so that a walk thrown out of
    // step cannot live on messages without a timestamp.
    const LocalType& headerType = types_[DataLocalType(h)];
    const bool timed = (h & 0xC0) != kRecordDefinition && !(h & kRecordCompressedTimestamp) &&
                       headerType.defined && headerType.timestampOffset >= 0 && haveTimestamp_;
    uint64_t runEnd = 0;
    bool evident =
        trusted_ || at < validatedUntil_ || RunParsesAt(at, timed ? 1 : 2, true, false, &runEnd);
    // A run that needs a jump in time is believed only when no run that keeps
    // the old time begins close ahead: a walk thrown out of step by a lost or
    // added stretch can read another increasing field as a new time.
    if (!evident && (RunParsesAt(at, kResyncRun, true, false, &runEnd) ||
                     (RunParsesAt(at, kResyncRun, true, true, &runEnd) &&
                      !RunBeginsWithin(at + 1, std::min(at + kJumpLookahead, total_))))) {
      evident = true;
      validatedUntil_ = runEnd;
    }
    // The last message before damage, when the one after it is hit, stands on
    // its likeness to the message before it.
    if (!evident && !timed && (h & 0xC0) != kRecordDefinition) evident = LikeTheLast(at, h);
    if (!evident) {
      // handled below as a break in the framing
    } else if ((h & 0xC0) == kRecordDefinition) {
      Definition definition;
      const DefinitionRule rule = trusted_ ? DefinitionRule::kAny : DefinitionRule::kPlausible;
      if (ParseDefinition(at, limit, rule, definition)) {
        if (!FetchMessage(at, definition.length)) break;
        WriteMessage(at);
        definitionBytes_[h & 0x0F] = message_;
        types_[h & 0x0F] = definition.type;
        definedInStep_[h & 0x0F] = true;
        justDefined_ = h & 0x0F;
        lastLength_[h & 0x0F] = 0;
        at += definition.length;
        accepted = true;
      }
    } else {
      LocalType& type = types_[DataLocalType(h)];
      // A trusted file's messages were judged when its framing was walked.
      if (type.defined &&
          (trusted_ ? FetchMessage(at, type.dataLength) : PlausibleData(at, type, limit, false))) {
        const bool fullTime = type.timestampOffset >= 0 && !(h & kRecordCompressedTimestamp);
        const uint32_t ts = fullTime ? TimestampOf(type) : kInvalidTimestamp;
        const bool kept = Keeps(at, h, type, ts);
        if (kept) {
          WriteMessage(at);
          NoteKept(at, type, ts);
        }
        lastLength_[DataLocalType(h)] = type.dataLength;
        ++type.seen;
        if (h & kRecordCompressedTimestamp) ++type.compressed;
        if (fullTime && !replaying_) {
          // A wrong clock (a first time far ahead) is still corrected by
          // the records that agree with each other.
          if (haveTimestamp_ && ts != kInvalidTimestamp &&
              OwnClock(type, ts, lastTimestamp_, justDefined_ == DataLocalType(h)))
            type.ownClock = true;
          NoteTimestamp(ts);
        }
        justDefined_ = -1;
        at += type.dataLength;
        accepted = true;
        if (kept && count_ % 100 == 0) SendCountLine(channel_, count_);
        // The message read becomes the last of its type without a copy.
        std::swap(lastMessage_[DataLocalType(h)], message_);
      }
    }
    if (accepted) continue;

    // Two bytes before the end of the source or before the next file's header
    // are the file's CRC, not damage.
    if (fileEnd_ == kNoEnd && (at + 2 == total_ || (at + 2 < total_ && HeaderAt(at + 2, header)))) {
      at += 2;
      continue;
    }

    // The framing broke here: skip to where records parse again.
    uint64_t resumed = Resync(at);
    if (resumed == kNoEnd) break;  // stopped
    // The walk always moves on: a run found where it broke is taken only when
    // it was validated there (a jump in time), else left for the next byte.
    if (resumed <= at && validatedUntil_ <= at && !HeaderAt(at, header)) resumed = at + 1;
    LogSkipped(at, resumed);
    // Past damage the declared end can no longer be trusted.
    fileEnd_ = kNoEnd;
    trusted_ = false;
    framingHolds_ = false;
    justDefined_ = -1;
    at = resumed;
  }

  if (count_ % 100 != 0) SendCountLine(channel_, count_);
  FinishFile();
  return count_;
}

}  // namespace

uint32_t DeepRepair(CFITFile5& session, CFileEx& source, OutputFile& output) {
  DeepWalker walker(session, source, output);
  return walker.Run();
}

}  // namespace korva
