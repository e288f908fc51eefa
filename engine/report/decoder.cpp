/*
 * Decodes a FIT file that is pushed in chunks of any size, one byte at a time. Feed folds each
 * byte into a running CRC while a byte count lasts, then hands it to HandleByte. HandleByte's
 * state machine sends header bytes to HeaderByte and record headers to RecordHeader, builds
 * definition bytes into one of sixteen LocalDefinitions (MatchField pairs their fields with the
 * profile), and copies data bytes through FieldDataByte and CompleteField into buffer_ at profile
 * offsets. All state, including the place in the current chunk, stays in the decoder between
 * calls, so a message can be returned mid-chunk and decoding resumes at the next byte. The free
 * functions at the end drive one shared instance.
 */
#include "engine/report/decoder.h"

#include <algorithm>
#include <cstring>

#include "engine/format/fitrules.h"

namespace korva {

namespace {

// These are the base type of UTF-8 strings, the base-type bit that marks values following the
// definition's byte order, and the timestamp value that is never taken as a time base.
constexpr uint8_t kStringType = 0x07;
constexpr uint8_t kEndianFlag = 0x80;
constexpr uint32_t kInvalidTimestamp = 0xFFFFFFFF;

// Reads little-endian, e.g. bytes 0xE8 0x03 0x00 0x00 give 1000.
uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void WriteLe32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Length of the UTF-8 sequence a lead byte announces: 1 for ASCII and for a
// stray continuation byte, else 1 plus the 1 bits that follow bit 7.
size_t Utf8SequenceLength(uint8_t lead) {
  // E.g. 0xE2 (1110 0010) has 0x40 and 0x20 set before a clear 0x10, so its length is 3; bytes
  // 0x80..0xBF have 0x40 clear and count as 1.
  if (!(lead & 0x80)) return 1;
  size_t length = 1;
  for (uint8_t bit = 0x40; bit && (lead & bit); bit >>= 1) ++length;
  return length;
}

// A string cut inside a multi-byte character ends before that character.
void ZeroTruncatedUtf8Tail(uint8_t* text, size_t size) {
  // Walks whole sequences from the start and zeroes the first one that would run past size, with
  // everything after it. E.g. size 4 holding 'a', 'b', 0xE2, 0x82 becomes "ab" and two zeros.
  for (size_t i = 0; i < size;) {
    const size_t length = Utf8SequenceLength(text[i]);
    if (length > size - i) {
      std::memset(text + i, 0, size - i);
      return;
    }
    i += length;
  }
}

}  // namespace

void FitStreamDecoder::Reset() {
  crc_ = 0;
  byteCounter_ = 0;
  position_ = 0;
  lastTimestamp_ = 0;
  lastTimeOffset_ = 0;
  // 3 so that the first byte is folded into the CRC without ending the count;
  // the header byte itself sets the real count at once.
  bytesLeft_ = 3;
  state_ = kFileHeader;
}

DecodeStatus FitStreamDecoder::Feed(const uint8_t* chunk, uint32_t length) {
  // A null chunk counts as empty: the loop is skipped and the saved position rewinds.
  if (!chunk) length = 0;
  while (position_ < length) {
    // position_ advances before the byte is handled, so after a returned status the next call
    // resumes with the following byte.
    const uint8_t byte = chunk[position_++];
    if (bytesLeft_ > 0) {
      crc_ = FitCrc16(crc_, byte);
      --bytesLeft_;
      // While counting, bytesLeft_ reaching 1 marks the first of the file's two CRC bytes and 0
      // the second; neither byte reaches HandleByte. After the second, the CRC folded over every
      // byte, the stored ones included, must be 0.
      if (bytesLeft_ == 1) {
        // First CRC byte: only acceptable between records.
        if (state_ == kRecordHeader) continue;
        return DecodeStatus::Error;
      }
      if (bytesLeft_ == 0) return crc_ == 0 ? DecodeStatus::EndOfFile : DecodeStatus::Error;
    }
    DecodeStatus status = DecodeStatus::Continue;
    if (HandleByte(byte, status)) return status;
  }
  // The chunk is used up, so the next chunk starts from its first byte.
  position_ = 0;
  return DecodeStatus::Continue;
}

bool FitStreamDecoder::HandleByte(uint8_t byte, DecodeStatus& status) {
  LocalDefinition& def = definitions_[localType_];
  switch (state_) {
    case kFileHeader:
      return HeaderByte(byte, status);
    case kRecordHeader:
      RecordHeader(byte);
      return false;
    case kReserved:
      def.reserved = byte;
      state_ = kArchitecture;
      return false;
    case kArchitecture:
      def.architecture = byte;
      state_ = kGlobalFirst;
      return false;
    case kGlobalFirst:
      globalFirstByte_ = byte;
      state_ = kGlobalSecond;
      return false;
    case kGlobalSecond:
      // Architecture bit 0 decides which byte is high, e.g. 0x14 then 0x00 give 20 little endian
      // and 0x1400 big endian.
      def.globalNumber = (def.architecture & 1)
                             ? static_cast<uint16_t>(globalFirstByte_ << 8 | byte)
                             : static_cast<uint16_t>(byte << 8 | globalFirstByte_);
      // A redefinition of this local type starts its known fields over; the profile entry found
      // here is what MatchField matches against.
      def.knownFieldCount = 0;
      profile_ = FindProfileMessage(def.globalNumber);
      state_ = kFieldCount;
      return false;
    case kFieldCount:
      definitionFieldCount_ = byte;
      fieldIndex_ = 0;
      state_ = byte ? kFieldNumber : AfterFields();
      return false;
    case kFieldNumber:
      MatchField(def, byte);
      state_ = kFieldSize;
      return false;
    case kFieldSize:
      // byteCounter_ sums the field sizes so far, so before this addition it was the data offset
      // that MatchField recorded for this field.
      byteCounter_ = static_cast<uint16_t>(byteCounter_ + byte);
      def.dataSize = static_cast<uint16_t>(def.dataSize + byte);
      // pending_ held the profile size, and the smaller of the two sizes is kept, e.g. profile 4
      // and file 2 keep 2.
      pending_.size = std::min(pending_.size, byte);
      // A field the file sends no bytes of can never complete: treat it as unknown.
      if (pending_.size == 0) pendingKnown_ = false;
      state_ = kFieldBaseType;
      return false;
    case kFieldBaseType:
      if (pendingKnown_ && def.knownFieldCount < kMaxProfileFields) {
        pending_.baseType = byte;
        def.knownFields[def.knownFieldCount++] = pending_;
      }
      pendingKnown_ = false;
      ++fieldIndex_;
      state_ = fieldIndex_ < definitionFieldCount_ ? kFieldNumber : AfterFields();
      return false;
    case kDeveloperFieldCount:
      definitionFieldCount_ = byte;
      fieldIndex_ = 0;
      state_ = byte ? kDeveloperFieldNumber : kRecordHeader;
      return false;
    case kDeveloperFieldNumber:
      // Developer field numbers and data indexes are passed over; only their sizes count, so their
      // bytes can be skipped.
      state_ = kDeveloperFieldSize;
      return false;
    case kDeveloperFieldSize:
      // Kept whole (16 bits): data messages carry every developer byte.
      def.developerSize = static_cast<uint16_t>(def.developerSize + byte);
      state_ = kDeveloperDataIndex;
      return false;
    case kDeveloperDataIndex:
      ++fieldIndex_;
      state_ = fieldIndex_ < definitionFieldCount_ ? kDeveloperFieldNumber : kRecordHeader;
      return false;
    case kFieldData:
      return FieldDataByte(def, byte, status);
    case kDeveloperData:
      // fieldByteOffset_ counts developer bytes; the message is reported once all developerSize
      // bytes are read.
      ++fieldByteOffset_;
      if (fieldByteOffset_ < def.developerSize) return false;
      state_ = kRecordHeader;
      status = DecodeStatus::MessageAvailable;
      return true;
    default:
      status = DecodeStatus::Error;
      return true;
  }
}

bool FitStreamDecoder::HeaderByte(uint8_t byte, DecodeStatus& status) {
  // Only the first kHeaderImageSize header bytes are stored; a longer header's extra bytes are
  // counted but dropped.
  if (byteCounter_ < kHeaderImageSize) buffer_[byteCounter_] = byte;
  // The first byte is the header length; this count keeps CRC folding going until the header ends.
  if (byteCounter_ == 0) bytesLeft_ = static_cast<uint32_t>(byte) + 2;
  ++byteCounter_;
  if (byteCounter_ < buffer_[0]) return false;
  // Bytes 4..7 give the data length, plus 2 for the trailing file CRC, e.g. 1000 data bytes leave
  // 1002 to count.
  bytesLeft_ = ReadLe32(&buffer_[4]) + 2;
  state_ = kRecordHeader;
  if (std::memcmp(&buffer_[8], kFitSignature, sizeof kFitSignature) != 0) {
    status = DecodeStatus::NotFit;
    return true;
  }
  // The high nibble of byte 1 is compared: 0x10 and 0x20 pass, 0x30 and above stop.
  if ((buffer_[1] & 0xF0) > 0x20) {
    status = DecodeStatus::ProtocolNotSupported;
    return true;
  }
  return false;
}

void FitStreamDecoder::RecordHeader(uint8_t byte) {
  // A compressed-timestamp header carries a 5-bit time offset and starts a data record. Time
  // advances by the offset difference modulo 32, e.g. last offset 30 and new offset 2 add (2 - 30)
  // & 0x1F = 4.
  const bool compressed = byte & kRecordCompressedTimestamp;
  if (compressed) {
    const uint8_t offset = byte & 0x1F;
    lastTimestamp_ += static_cast<uint32_t>((offset - lastTimeOffset_) & 0x1F);
    lastTimeOffset_ = offset;
  } else if (byte & kRecordDefinition) {
    // In a definition header the low nibble is the local type; sizes restart so the definition's
    // bytes rebuild them.
    localType_ = byte & 0x0F;
    LocalDefinition& def = definitions_[localType_];
    developerFlag_ = byte & kRecordDeveloperData;
    def.dataSize = 0;
    def.developerSize = 0;
    byteCounter_ = 0;
    fieldIndex_ = 0;
    fieldByteOffset_ = 0;
    state_ = kReserved;
    return;
  }
  // For a plain or compressed data header, the record buffer is prepared from the profile entry,
  // and a compressed header's time goes into the timestamp field when the record has one that
  // fits.
  localType_ = DataLocalType(byte);
  const LocalDefinition& def = definitions_[localType_];
  state_ = kFieldData;
  profile_ = FindProfileMessage(def.globalNumber);
  if (profile_) {
    InitDecodedMessage(buffer_, *profile_);
    const uint16_t at = TimestampOffset(profile_);
    if (compressed && at != kNoOffset && at + 4u <= buffer_.size()) {
      WriteLe32(&buffer_[at], lastTimestamp_);
    }
  }
  // A message with no field bytes goes straight to its developer bytes, or to the next record
  // header without reporting a message.
  if (def.dataSize == 0) state_ = def.developerSize > 0 ? kDeveloperData : kRecordHeader;
  byteCounter_ = 0;
  fieldIndex_ = 0;
  fieldByteOffset_ = 0;
}

void FitStreamDecoder::MatchField(const LocalDefinition& def, uint8_t number) {
  pendingKnown_ = false;
  pending_ = {};
  // Beyond the table's capacity (a definition repeating known fields), the
  // extra fields are passed over like unknown ones.
  if (!profile_ || def.knownFieldCount >= kMaxProfileFields) return;
  // The decoded record packs the profile's fields in profile order, so a field's offset is the sum
  // of the earlier sizes, e.g. sizes 4, 2, 1 put the third field at 6.
  uint16_t recordOffset = 0;
  for (const ProfileField& field : profile_->Fields()) {
    if (field.number == number) {
      if (recordOffset + field.size > kMaxRecordSize) return;
      // baseType is filled in at kFieldBaseType, and size is trimmed at kFieldSize.
      pending_ = {0, byteCounter_, recordOffset, field.size};
      pendingKnown_ = true;
      return;
    }
    recordOffset = static_cast<uint16_t>(recordOffset + field.size);
  }
}

FitStreamDecoder::State FitStreamDecoder::AfterFields() const {
  return developerFlag_ ? kDeveloperFieldCount : kRecordHeader;
}

bool FitStreamDecoder::FieldDataByte(LocalDefinition& def, uint8_t byte, DecodeStatus& status) {
  // byteCounter_ counts data bytes from 1; after the last one the state moves on, but that byte is
  // still stored below.
  ++byteCounter_;
  if (byteCounter_ >= def.dataSize) state_ = def.developerSize > 0 ? kDeveloperData : kRecordHeader;
  if (!profile_ || fieldIndex_ >= def.knownFieldCount) return false;
  const KnownField& field = def.knownFields[fieldIndex_];
  // Byte k of the current known field is taken only when byteCounter_ equals its dataOffset + k +
  // 1, so bytes of unknown fields, and file bytes beyond the kept size, go by unstored. E.g.
  // dataOffset 3 and size 2 take counts 4 and 5. This relies on known fields being appended in
  // definition order with rising offsets.
  if (byteCounter_ != field.dataOffset + fieldByteOffset_ + 1u) return false;
  buffer_[field.recordOffset + fieldByteOffset_] = byte;
  ++fieldByteOffset_;
  if (fieldByteOffset_ < field.size) return false;
  return CompleteField(def, field, status);
}

bool FitStreamDecoder::CompleteField(const LocalDefinition& def, const KnownField& field,
                                     DecodeStatus& status) {
  uint8_t* value = &buffer_[field.recordOffset];
  // Bytes are swapped only when the base type has the endian bit and the definition is big endian;
  // an unknown base type stops with Error.
  if ((field.baseType & kEndianFlag) && (def.architecture & 1)) {
    const BaseTypeInfo* type = FindBaseType(field.baseType);
    if (!type) {
      status = DecodeStatus::Error;
      return true;
    }
    // Whole values only; a short field's bytes stay as they came.
    for (size_t v = 0; v + type->size <= field.size; v += type->size) {
      std::reverse(value + v, value + v + type->size);
    }
  }
  if (field.baseType == kStringType) ZeroTruncatedUtf8Tail(value, field.size);

  fieldByteOffset_ = 0;
  ++fieldIndex_;
  if (fieldIndex_ < def.knownFieldCount) return false;
  // Every known field is in.
  const uint16_t at = TimestampOffset(profile_);
  if (at != kNoOffset && at + 4u <= buffer_.size()) {
    const uint32_t timestamp = ReadLe32(&buffer_[at]);
    if (timestamp != kInvalidTimestamp) {
      lastTimestamp_ = timestamp;
      lastTimeOffset_ = timestamp & 0x1F;
    }
  }
  fieldIndex_ = 0;
  // When developer bytes follow, the message is reported at their end instead.
  if (def.developerSize != 0) return false;
  status = DecodeStatus::MessageAvailable;
  return true;
}

void FitStreamDecoder::FillMissingFields(std::span<const uint8_t> templateRecord) {
  // Reads the current local type's definition, so it belongs after MessageAvailable and before
  // feeding on.
  if (!profile_) return;
  const LocalDefinition& def = definitions_[localType_];
  size_t offset = 0;
  for (const ProfileField& field : profile_->Fields()) {
    const auto known = std::span(def.knownFields).first(def.knownFieldCount);
    const bool supplied = std::any_of(
        known.begin(), known.end(), [&](const KnownField& k) { return k.recordOffset == offset; });
    const size_t end = offset + field.size;
    if (!supplied && end <= templateRecord.size() && end <= buffer_.size()) {
      std::memcpy(&buffer_[offset], &templateRecord[offset], field.size);
    }
    offset = end;
  }
}

// A function-local instance is created on first use and shared by the three wrappers below, so all
// their callers share its position and definitions.
FitStreamDecoder& EngineDecoder() {
  static FitStreamDecoder decoder;
  return decoder;
}

void DecoderReset() {
  EngineDecoder().Reset();
}

DecodeStatus DecoderFeed(const uint8_t* chunk, uint32_t length) {
  return EngineDecoder().Feed(chunk, length);
}

void FillMissingFields(std::span<const uint8_t> templateRecord) {
  EngineDecoder().FillMissingFields(templateRecord);
}

}  // namespace korva
