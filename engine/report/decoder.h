// A push decoder for a FIT byte stream, behind the content report. The caller
// feeds chunks of any size; whenever a data message of a type the profile
// knows is complete, the decoder stops with MessageAvailable and leaves it as
// a decoded record (profile layout) in its message buffer. It reads only: it
// never throws, never allocates and never touches memory outside its own
// buffers and the chunk it is given, whatever the bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/report/profile.h"

namespace korva {

enum class DecodeStatus : uint8_t {
  Continue = 0,          // chunk used up; feed the next one
  MessageAvailable = 1,  // a message is in the buffer; feed the same chunk again
  Error = 2,             // data ended inside a record, wrong CRC, bad big-endian type
  EndOfFile = 3,         // last CRC byte read and the file's CRC is right
  ProtocolNotSupported = 4,
  NotFit = 5,
};

class FitStreamDecoder {
 public:
  static constexpr size_t kLocalTypes = 16;
  static constexpr size_t kHeaderImageSize = 14;

  // Starts a new file. The sixteen local definitions are deliberately kept: a
  // data record of a local type the new file never defines is read with the
  // definition that type last had.
  void Reset();
  // Continues at the saved position in `chunk`. After MessageAvailable call
  // again with the same chunk and length; after Continue, pass the next chunk.
  DecodeStatus Feed(const uint8_t* chunk, uint32_t length);
  // Copies from `templateRecord` every field of the delivered message's profile
  // entry that the file's definition did not supply.
  void FillMissingFields(std::span<const uint8_t> templateRecord);

  // The decoded record of the delivered message.
  std::span<const uint8_t, kMaxRecordSize> Message() const { return buffer_; }
  // Global number of the current local definition, as the file gives it.
  uint16_t CurrentGlobalNumber() const { return definitions_[localType_].globalNumber; }
  const ProfileMessage* CurrentProfileMessage() const { return profile_; }

 private:
  enum State : uint8_t {
    kFileHeader,
    kRecordHeader,
    kReserved,
    kArchitecture,
    kGlobalFirst,
    kGlobalSecond,
    kFieldCount,
    kFieldNumber,
    kFieldSize,
    kFieldBaseType,
    kDeveloperFieldCount,
    kDeveloperFieldNumber,
    kDeveloperFieldSize,
    kDeveloperDataIndex,
    kFieldData,
    kDeveloperData,
  };

  // A field of a file's definition that the profile entry also has.
  struct KnownField {
    uint8_t baseType;       // as the file's definition gives it
    uint16_t dataOffset;    // first byte within the data message's values
    uint16_t recordOffset;  // offset in the decoded record
    uint8_t size;           // bytes kept: min(profile size, file size)
  };

  struct LocalDefinition {
    uint8_t reserved;
    uint8_t architecture;  // bit 0 set: big endian
    uint16_t globalNumber;
    uint8_t knownFieldCount;
    std::array<KnownField, kMaxProfileFields> knownFields;
    uint16_t dataSize;       // all field sizes, known or not
    uint16_t developerSize;  // all developer field sizes
  };

  // Each returns true to stop feeding with `status`.
  bool HandleByte(uint8_t byte, DecodeStatus& status);
  bool HeaderByte(uint8_t byte, DecodeStatus& status);
  void RecordHeader(uint8_t byte);
  void MatchField(const LocalDefinition& def, uint8_t number);
  State AfterFields() const;
  bool FieldDataByte(LocalDefinition& def, uint8_t byte, DecodeStatus& status);
  bool CompleteField(const LocalDefinition& def, const KnownField& field, DecodeStatus& status);

  uint32_t position_ = 0;
  uint32_t bytesLeft_ = 0;  // 0: not counting
  uint16_t crc_ = 0;
  uint8_t state_ = kFileHeader;
  uint8_t localType_ = 0;
  uint16_t byteCounter_ = 0;
  uint8_t fieldIndex_ = 0;
  uint16_t fieldByteOffset_ = 0;  // also the developer-data byte count
  uint8_t definitionFieldCount_ = 0;
  uint8_t globalFirstByte_ = 0;
  bool developerFlag_ = false;
  bool pendingKnown_ = false;  // the field being defined is known to the profile
  KnownField pending_{};
  uint32_t lastTimestamp_ = 0;
  uint8_t lastTimeOffset_ = 0;
  const ProfileMessage* profile_ = nullptr;
  std::array<uint8_t, kMaxRecordSize> buffer_{};  // header image, then each record
  std::array<LocalDefinition, kLocalTypes> definitions_{};
};

// The engine's one decoder, used by the content report.
FitStreamDecoder& EngineDecoder();
void DecoderReset();
DecodeStatus DecoderFeed(const uint8_t* chunk, uint32_t length);
void FillMissingFields(std::span<const uint8_t> templateRecord);

}  // namespace korva
