/*
 * Turns a FIT file into a text report: one line per decoded message, then a closing line naming
 * how decoding ended. WriteReport feeds the file to the decoder in 8-byte chunks and formats each
 * available message from fixed profile offsets. DecodeToLog opens the input, writes through a
 * duplicate of the caller's descriptor and turns write failures into FileError. The distance state
 * is file-scope, so reports cannot run side by side.
 */
#include "engine/report/report.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/messages/communicator.h"
#include "engine/report/decoder.h"
#include "engine/messages/errors.h"
#include "engine/io/platform/utf16.h"

namespace korva {

namespace {

// Bytes per DecoderFeed call; the read block is a multiple of it.
constexpr size_t kReadChunk = 8;
// The report size is checked only every 1024 messages, so output can pass maxBytes by up to about
// 1024 messages' lines before it is cut.
constexpr uint32_t kReportSizeCheckEvery = 1024;

// Global message numbers the report describes.
constexpr uint16_t kFileId = 0, kUserProfile = 3, kSession = 18, kLap = 19, kRecord = 20,
                   kEvent = 21, kDeviceInfo = 23, kActivity = 34;

// Offsets in the decoded records (profile layout).
constexpr size_t kTimestampAt = 0;
// From the file_id layout: field 5 follows two uint32s, a 20-byte string and two uint16s; enum
// field 0 follows field 5.
constexpr size_t kFileIdNumberAt = 32, kFileIdTypeAt = 34;
constexpr size_t kUserProfileWeightAt = 18;
// From the activity layout: three uint32s fill 0-11, then num_sessions and three one-byte enums.
constexpr size_t kActivityNumSessionsAt = 12, kActivityTypeAt = 14, kActivityEventAt = 15,
                 kActivityEventTypeAt = 16;
// Record field 8, three bytes after nine uint32s, eighteen uint16s and two uint8s: 36 + 36 + 2.
constexpr size_t kRecordSpeedDistanceAt = 74;

// Record distance across the records of one report, in 1/16 m: the records
// carry only a rolling 12-bit value.
uint32_t accumulatedDistance = 0;
// The previous 12-bit reading; starting at 0 means the first record's whole value is counted.
uint32_t lastDistance12 = 0;

using Record = std::span<const uint8_t, kMaxRecordSize>;

// Little-endian readers: bytes 34 12 read by U16 give 0x1234.
unsigned U8(Record r, size_t at) {
  return r[at];
}
unsigned U16(Record r, size_t at) {
  return r[at] | static_cast<unsigned>(r[at + 1]) << 8;
}
uint32_t U32(Record r, size_t at) {
  return r[at] | static_cast<uint32_t>(r[at + 1]) << 8 | static_cast<uint32_t>(r[at + 2]) << 16 |
         static_cast<uint32_t>(r[at + 3]) << 24;
}

// Builds report text; numbers never depend on the process locale.
class Text {
 public:
  // Only the pointer is kept, so the line-end string must outlive this Text.
  explicit Text(const char* lineEnd) : lineEnd_(lineEnd) {}

  Text& operator<<(const char* s) {
    text_ += s;
    return *this;
  }
  Text& operator<<(uint32_t value) {
    char digits[16];
    // to_chars ignores the locale; a uint32 needs at most 10 of the 16 characters.
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text_.append(digits, result.ptr);
    return *this;
  }
  Text& Fixed(double value, int decimals) {
    char digits[64];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    text_.append(digits, result.ptr);
    return *this;
  }
  Text& EndLine() {
    text_ += lineEnd_;
    return *this;
  }
  // One fwrite for the whole text; write errors show up later in the stream's error flag, which
  // DecodeToLog checks.
  void WriteTo(std::FILE* out) const { std::fwrite(text_.data(), 1, text_.size(), out); }

 private:
  const char* lineEnd_;
  std::string text_;
};

void ActivityFields(Text& text, Record r) {
  text << "Activity: timestamp=" << U32(r, kTimestampAt) << ", type=" << U8(r, kActivityTypeAt)
       << ", event=" << U8(r, kActivityEventAt) << ", event_type=" << U8(r, kActivityEventTypeAt)
       << ", num_sessions=" << U16(r, kActivityNumSessionsAt);
  text.EndLine();
}

// Activity files are often cut before num_sessions was written; the second
// line shows the message as it reads with the missing fields restored.
void ActivityLines(Text& text, Record r) {
  ActivityFields(text, r);
  // Starts zeroed, so the buffer stays all zero when no activity layout is found; otherwise its 18
  // layout bytes get invalid values.
  std::array<uint8_t, kMaxRecordSize> restored{};
  if (const ProfileMessage* activity = FindProfileMessage(kActivity)) {
    InitDecodedMessage(restored, *activity);
  }
  // num_sessions = 1, written little-endian.
  restored[kActivityNumSessionsAt] = 1;
  restored[kActivityNumSessionsAt + 1] = 0;
  FillMissingFields(restored);
  text << "Restored num_sessions=1 - ";
  ActivityFields(text, r);
}

void RecordLine(Text& text, Record r) {
  text << "Record: timestamp=" << U32(r, kTimestampAt);
  const uint32_t b0 = r[kRecordSpeedDistanceAt], b1 = r[kRecordSpeedDistanceAt + 1],
                 b2 = r[kRecordSpeedDistanceAt + 2];
  // 0xFF in all three bytes is the byte type's invalid value: no speed or distance, and the line
  // keeps only its timestamp.
  if (b0 != 0xFF || b1 != 0xFF || b2 != 0xFF) {
    // Speed is the low 12 bits and distance the high 12: bytes 2C 51 03 give speed 44 + 256 = 300,
    // that is 3.00 m/s, and distance12 = 5 + 48 = 53.
    const uint32_t speed = b0 + 256 * (b1 & 0x0F);    // 1/100 m/s
    const uint32_t distance12 = (b1 >> 4) + 16 * b2;  // 1/16 m, rolls over at 4096
    // The 12-bit mask absorbs rollover: going from 4090 to 6 adds 12 sixteenths, 0.75 m. A step of
    // 4096 or more between records is lost.
    accumulatedDistance += (distance12 - lastDistance12) & 0x0FFF;
    lastDistance12 = distance12;
    text << ", speed = ";
    text.Fixed(speed / 100.0, 2) << "m/s, distance = ";
    text.Fixed(accumulatedDistance / 16.0, 3) << "m";
  }
  text.EndLine();
}

void WriteMessageLines(std::FILE* out, uint16_t global, uint32_t index, const char* lineEnd) {
  const Record r = EngineDecoder().Message();
  Text text(lineEnd);
  // uint32_t{global} sends the 16-bit number to the uint32 overload.
  text << "Message " << index << " (" << uint32_t{global} << ") - ";
  switch (global) {
    case kFileId:
      text << "File ID: type=" << U8(r, kFileIdTypeAt) << ", number=" << U16(r, kFileIdNumberAt);
      text.EndLine();
      break;
    case kUserProfile:
      text << "User Profile: weight=";
      text.Fixed(U16(r, kUserProfileWeightAt) / 10.0, 1) << "kg";
      text.EndLine();
      break;
    case kSession:
      text << "Session: timestamp=" << U32(r, kTimestampAt);
      text.EndLine();
      break;
    case kLap:
      text << "Lap: timestamp=" << U32(r, kTimestampAt);
      text.EndLine();
      break;
    case kRecord:
      RecordLine(text, r);
      break;
    case kEvent:
      text << "Event: timestamp=" << U32(r, kTimestampAt);
      text.EndLine();
      break;
    case kDeviceInfo:
      text << "Device Info: timestamp=" << U32(r, kTimestampAt);
      text.EndLine();
      break;
    case kActivity:
      ActivityLines(text, r);
      break;
    default:
      text << "Unknown";
      text.EndLine();
      break;
  }
  text.WriteTo(out);
}

const char* ClosingText(DecodeStatus status) {
  switch (status) {
    case DecodeStatus::Continue:
      // Continue at this point means the input ran out while the decoder still wanted bytes.
      return "Unexpected end of file.";
    case DecodeStatus::Error:
      return "Error decoding file.";
    case DecodeStatus::EndOfFile:
      return "File decoded successfully.";
    case DecodeStatus::ProtocolNotSupported:
      return "Protocol version not supported.";
    case DecodeStatus::NotFit:
      return "File is not FIT.";
    default:
      return "Unknown conversion status.";
  }
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Owns fd from here: if fdopen fails the descriptor is closed, and a negative fd yields null
// without any call.
FilePtr OpenFd(int fd, const char* mode) {
  if (fd < 0) return nullptr;
  FilePtr file(fdopen(fd, mode));
  if (!file) close(fd);
  return file;
}

// A wide path as a file name; empty when it cannot name a file (embedded NUL).
std::string FileName(const std::u16string& path) {
  std::string name = platform::ToUtf8(path);
  // An embedded NUL would cut the path short at c_str(), so such a name becomes empty and is
  // refused.
  return name.find('\0') == std::string::npos ? name : std::string();
}

}  // namespace

int WriteReport(std::FILE* fit, std::FILE* out, const char* lineEnd, uint64_t maxBytes) {
  if (!lineEnd) lineEnd = "\r\n";
  // Decoder and distance state persist between reports, so both are reset first.
  DecoderReset();
  accumulatedDistance = 0;
  lastDistance12 = 0;

  DecodeStatus status = DecodeStatus::Continue;
  uint32_t counter = 0;
  bool cut = false;
  // The decoder is fed 8 bytes at a time; the file is read in larger blocks
  // (a multiple of 8, short only at the end) so that the chunks are the same
  // as reading 8 bytes at a time, without a library call for each.
  std::vector<uint8_t> block(kReadChunk * 8192);
  size_t have = 0;
  size_t at = 0;
  while (fit && out) {
    if (at == have) {
      have = std::fread(block.data(), 1, block.size(), fit);
      at = 0;
      if (have == 0) break;
    }
    const uint8_t* chunk = block.data() + at;
    // The last chunk of a file may hold 1 to 7 bytes.
    const uint32_t length = static_cast<uint32_t>(std::min(kReadChunk, have - at));
    at += length;
    status = DecoderFeed(chunk, length);
    // After each message the same chunk is fed again; lines keep coming while the decoder reports
    // another message.
    while (status == DecodeStatus::MessageAvailable) {
      WriteMessageLines(out, EngineDecoder().CurrentGlobalNumber(), counter++, lineEnd);
      // A failing ftello returns -1, which converts to the largest uint64 and so cuts the report
      // as well.
      if (counter % kReportSizeCheckEvery == 0 && static_cast<uint64_t>(ftello(out)) > maxBytes) {
        cut = true;
        break;
      }
      status = DecoderFeed(chunk, length);
    }
    // Ends on a cut or on any final status; if the reads run out first, status stays Continue.
    if (cut || status != DecodeStatus::Continue) break;
  }
  if (out) {
    Text closing(lineEnd);
    // The leading EndLine leaves a blank line after the last message line; maxBytes is clamped to
    // fit the uint32 output.
    if (cut)
      closing.EndLine() << "The report ends here: it reached its limit of "
                        << static_cast<uint32_t>(std::min<uint64_t>(maxBytes, UINT32_MAX))
                        << " bytes before the end of the file.";
    else
      closing.EndLine() << ClosingText(status);
    closing.WriteTo(out);
  }
  // The last decoder status as an int; DecodeToLog ignores it, so decode failures appear only in
  // the report text.
  return static_cast<int>(status);
}

bool CFITDecoder::DecodeToLog(const std::u16string& fitPath, int reportFd,
                              const std::u16string& reportPath, CCommunicator& channel) {
  const std::string fitName = FileName(fitPath);
  // An empty name passes -1, so OpenFd fails and the user gets a message instead of an exception.
  FilePtr fit = OpenFd(fitName.empty() ? -1 : open(fitName.c_str(), O_RDONLY | O_CLOEXEC), "rb");
  if (!fit) {
    channel.SendText(MSG_USER_MESSAGE, platform::Widen("Error opening FIT file."));
    return false;
  }
  // fclose then closes only the duplicate; the caller's reportFd stays open and stays the
  // caller's.
  const int own = reportFd < 0 ? -1 : fcntl(reportFd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) throw FileError::FromErrno(reportFd < 0 ? EBADF : errno, reportPath);
  FilePtr report = OpenFd(own, "wb");
  // OpenFd has already closed own when fdopen fails.
  if (!report) throw std::bad_alloc();
  WriteReport(fit.get(), report.get());
  const bool failed = std::ferror(report.get()) != 0;
  // Captured before fclose can change errno; EIO is used when errno is 0.
  const int error = errno != 0 ? errno : EIO;
  // release hands the FILE to fclose so FilePtr cannot close it twice; a close failure or an
  // earlier stream error throws.
  if (std::fclose(report.release()) != 0 || failed)
    throw FileError::FromErrno(failed ? error : errno, reportPath);
  return true;
}

}  // namespace korva
