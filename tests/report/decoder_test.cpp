#include "engine/report/decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "tests/support/fit_builder.h"

namespace korva {
namespace {

using test::Bytes;
using test::FieldDef;
using test::FitBuilder;
using test::Join;
using test::U16;
using test::U32;

constexpr uint16_t kFileId = 0, kRecord = 20, kManufacturer = 65280;
constexpr uint8_t kEnum = 0x00, kU8 = 0x02, kU16 = 0x84, kU32 = 0x86, kStr = 0x07;

struct Delivered {
  uint16_t global;
  Bytes record;
  size_t end;  // stream offset just past the last chunk fed when it was delivered

  bool operator==(const Delivered& o) const { return global == o.global && record == o.record; }
};

struct Outcome {
  DecodeStatus status = DecodeStatus::Continue;
  std::vector<Delivered> messages;
  size_t end = 0;  // stream offset just past the chunk that gave the final status
};

Outcome Decode(FitStreamDecoder& decoder, const Bytes& stream, size_t chunk) {
  decoder.Reset();
  Outcome out;
  for (size_t start = 0; start < stream.size(); start += chunk) {
    const uint32_t length = static_cast<uint32_t>(std::min(chunk, stream.size() - start));
    out.end = start + length;
    DecodeStatus status = decoder.Feed(stream.data() + start, length);
    while (status == DecodeStatus::MessageAvailable) {
      const auto record = decoder.Message();
      out.messages.push_back(
          {decoder.CurrentGlobalNumber(), Bytes(record.begin(), record.end()), start + length});
      status = decoder.Feed(stream.data() + start, length);
    }
    out.status = status;
    if (status != DecodeStatus::Continue) break;
  }
  return out;
}

std::vector<uint16_t> Globals(const Outcome& o) {
  std::vector<uint16_t> globals;
  for (const Delivered& m : o.messages) globals.push_back(m.global);
  return globals;
}

uint16_t Offset(uint16_t global, uint8_t field) {
  return FieldOffset(FindProfileMessage(global), field);
}
uint32_t Le32(const Bytes& r, size_t at) {
  return r[at] | r[at + 1] << 8 | r[at + 2] << 16 | static_cast<uint32_t>(r[at + 3]) << 24;
}
uint16_t Le16(const Bytes& r, size_t at) {
  return static_cast<uint16_t>(r[at] | r[at + 1] << 8);
}

FitBuilder& AddFileId(FitBuilder& b, uint8_t local = 0) {
  return b.Definition(local, kFileId, {{0, 1, kEnum}, {5, 2, kU16}})
      .Data(local, Join({{4}, U16(7)}));
}

Bytes FileIdFile(FitBuilder b = FitBuilder()) {
  return AddFileId(b).Build();
}

Bytes WithHeaderByte(Bytes file, size_t at, uint8_t value) {
  file[at] = value;
  return file;
}

// Sets the header's data size (the file CRC is left as it was).
Bytes WithDataSize(Bytes file, uint32_t size) {
  for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(size >> (8 * i));
  return file;
}

class DecoderTest : public ::testing::Test {
 protected:
  std::unique_ptr<FitStreamDecoder> decoder_ = std::make_unique<FitStreamDecoder>();

  // Decodes with several chunk sizes and checks that they agree.
  Outcome Run(const Bytes& stream) {
    const Outcome whole = Decode(*decoder_, stream, stream.size() ? stream.size() : 1);
    for (size_t chunk : {1, 2, 3, 7, 8, 64}) {
      const Outcome split = Decode(*decoder_, stream, chunk);
      EXPECT_EQ(split.status, whole.status) << "chunk " << chunk;
      EXPECT_EQ(split.messages, whole.messages) << "chunk " << chunk;
    }
    return Decode(*decoder_, stream, 1);  // byte-exact delivery offsets
  }
};

struct StreamCase {
  const char* name;
  Bytes stream;
  DecodeStatus status;
  std::vector<uint16_t> globals;
  size_t end;  // where the final status came; 0: at the end of the stream
};

const Bytes kGoodFile = FileIdFile();

std::vector<StreamCase> StreamCases() {
  Bytes changedData = kGoodFile;
  changedData[14 + 14] ^= 0x01;  // the number field's low byte
  const Bytes badTypeAndProtocol = WithHeaderByte(WithHeaderByte(kGoodFile, 8, 'X'), 1, 0x30);
  return {
      {"header_14_protocol_20", kGoodFile, DecodeStatus::EndOfFile, {kFileId}, 0},
      {"protocol_10", FileIdFile(FitBuilder(14, 0x10)), DecodeStatus::EndOfFile, {kFileId}, 0},
      {"protocol_2F", FileIdFile(FitBuilder(14, 0x2F)), DecodeStatus::EndOfFile, {kFileId}, 0},
      {"protocol_30", FileIdFile(FitBuilder(14, 0x30)), DecodeStatus::ProtocolNotSupported, {}, 14},
      {"not_fit", WithHeaderByte(kGoodFile, 9, 'f'), DecodeStatus::NotFit, {}, 14},
      {"not_fit_before_protocol", badTypeAndProtocol, DecodeStatus::NotFit, {}, 14},
      {"header_12", FileIdFile(FitBuilder(12)), DecodeStatus::EndOfFile, {kFileId}, 0},
      {"header_16", FileIdFile(FitBuilder(16)), DecodeStatus::EndOfFile, {kFileId}, 0},
      {"no_records", FitBuilder().Build(), DecodeStatus::EndOfFile, {}, 0},
      {"wrong_crc_after_all_messages", changedData, DecodeStatus::Error, {kFileId}, 0},
      {"data_size_ends_inside_record",
       WithDataSize(kGoodFile, 14),  // ends after the number field's first byte
       DecodeStatus::Error,
       {},
       14 + 15},
      {"stream_stops_early",
       Bytes(kGoodFile.begin(), kGoodFile.end() - 2),
       DecodeStatus::Continue,
       {kFileId},
       0},
      {"empty_stream", {}, DecodeStatus::Continue, {}, 0},
  };
}

TEST_F(DecoderTest, StreamCases) {
  for (const StreamCase& c : StreamCases()) {
    SCOPED_TRACE(c.name);
    const Outcome o = Run(c.stream);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(Globals(o), c.globals);
    EXPECT_EQ(o.end, c.end ? c.end : c.stream.size());
  }
}

TEST_F(DecoderTest, FileIdValuesAndAbsentFieldsInvalid) {
  const Outcome o = Run(kGoodFile);
  ASSERT_EQ(o.messages.size(), 1u);
  const Bytes& r = o.messages[0].record;
  EXPECT_EQ(r[Offset(kFileId, 0)], 4);
  EXPECT_EQ(Le16(r, Offset(kFileId, 5)), 7);
  EXPECT_EQ(Le32(r, Offset(kFileId, 4)), 0xFFFFFFFFu);  // time_created not in the file
  EXPECT_EQ(Le32(r, Offset(kFileId, 3)), 0u);           // uint32z serial number
}

TEST_F(DecoderTest, CompressedTimestampsAdvanceFromTheLastFullTimestamp) {
  struct Case {
    std::vector<uint8_t> offsets;
    std::vector<uint32_t> timestamps;
  };
  const Case cases[] = {
      {{5}, {1029}},  // 1000 has offset 8: (5 - 8) mod 32 = 29
      {{10}, {1002}},
      {{5, 3}, {1029, 1059}},  // each step from the previous compressed offset
      {{8, 8}, {1000, 1000}},
  };
  for (const Case& c : cases) {
    FitBuilder b;
    b.Definition(0, kRecord, {{253, 4, kU32}, {3, 1, kU8}}).Data(0, Join({U32(1000), {60}}));
    b.Definition(2, kRecord, {{3, 1, kU8}});
    for (uint8_t offset : c.offsets) b.CompressedData(2, offset, {61});
    const Outcome o = Run(b.Build());
    EXPECT_EQ(o.status, DecodeStatus::EndOfFile);
    ASSERT_EQ(o.messages.size(), c.timestamps.size() + 1);
    for (size_t i = 0; i < c.timestamps.size(); ++i) {
      EXPECT_EQ(Le32(o.messages[i + 1].record, 0), c.timestamps[i]) << "message " << i + 1;
      EXPECT_EQ(o.messages[i + 1].record[Offset(kRecord, 3)], 61);
    }
  }
}

TEST_F(DecoderTest, BigEndianFieldsAreSwappedOnlyWithTheEndianFlag) {
  struct Case {
    uint8_t baseType;
    uint8_t size;
    Bytes expected;  // bytes of field 2 (altitude, u16) in the record
  };
  const Case cases[] = {
      {0x84, 2, {0x02, 0x01}},  // value 0x0102
      {0x04, 2, {0x01, 0x02}},  // no endian flag: bytes kept in file order
      {0x84, 1, {0x01, 0xFF}},  // short field: first byte kept, no swap
  };
  for (const Case& c : cases) {
    FitBuilder b;
    b.Definition(0, kRecord, {{253, 4, kU32}, {2, c.size, c.baseType}}, /*bigEndian=*/true);
    Bytes payload = {0x00, 0x00, 0x03, 0xE8, 0x01, 0x02};
    payload.resize(4 + c.size);
    b.Data(0, payload);
    const Outcome o = Run(b.Build());
    ASSERT_EQ(o.messages.size(), 1u);
    EXPECT_EQ(o.messages[0].global, kRecord);  // global bytes 00 14 read big-endian
    EXPECT_EQ(Le32(o.messages[0].record, 0), 1000u);
    const uint16_t at = Offset(kRecord, 2);
    EXPECT_EQ(Bytes(o.messages[0].record.begin() + at, o.messages[0].record.begin() + at + 2),
              c.expected);
  }
}

TEST_F(DecoderTest, BigEndianFieldWithoutBaseTypeRowIsAnError) {
  FitBuilder b;
  b.Definition(0, kRecord, {{253, 4, 0x91}}, /*bigEndian=*/true).Data(0, U32(5));
  EXPECT_EQ(Run(b.Build()).status, DecodeStatus::Error);
}

TEST_F(DecoderTest, ShortLittleEndianFieldKeepsItsByteAndInvalidRest) {
  FitBuilder b;
  b.Definition(0, kRecord, {{253, 4, kU32}, {2, 1, kU16}}).Data(0, Join({U32(1), {0x07}}));
  const Outcome o = Run(b.Build());
  ASSERT_EQ(o.messages.size(), 1u);
  EXPECT_EQ(o.messages[0].record[Offset(kRecord, 2)], 0x07);
  EXPECT_EQ(o.messages[0].record[Offset(kRecord, 2) + 1], 0xFF);
}

TEST_F(DecoderTest, StringsCutInsideACharacterEndBeforeIt) {
  struct Case {
    Bytes text;
    Bytes expected;  // first bytes of the product name (file_id field 8, 20 bytes)
  };
  // Cut by the 20-byte profile size inside the two-byte character.
  const Bytes longText = Join({Bytes(19, 'a'), {0xC3, 0xA9, 'b', 'c'}});
  const Bytes longExpected = Join({Bytes(19, 'a'), {0}});
  const Case cases[] = {
      {{0x61, 0x62, 0x63, 0xC3}, {0x61, 0x62, 0x63, 0x00}},
      {{0x61, 0xC3, 0xA9, 0x62}, {0x61, 0xC3, 0xA9, 0x62}},
      {{0x61, 0x00, 0xE2, 0x82}, {0x61, 0x00, 0x00, 0x00}},  // 3-byte lead with 2 left
      {{0x61, 0x62, 0x63, 0xBF}, {0x61, 0x62, 0x63, 0xBF}},  // stray continuation counts as 1
      {{0xFF, 0x62, 0x63, 0x64}, {0x00, 0x00, 0x00, 0x00}},  // 0xFF announces 8 bytes
      {longText, longExpected},
  };
  for (const Case& c : cases) {
    FitBuilder b;
    b.Definition(0, kFileId, {{8, static_cast<uint8_t>(c.text.size()), kStr}}).Data(0, c.text);
    const Outcome o = Run(b.Build());
    ASSERT_EQ(o.messages.size(), 1u);
    const uint16_t at = Offset(kFileId, 8);
    EXPECT_EQ(Bytes(o.messages[0].record.begin() + at,
                    o.messages[0].record.begin() + at + c.expected.size()),
              c.expected);
  }
}

TEST_F(DecoderTest, UnknownMessagesAreDeliveredOnlyWithDeveloperData) {
  FitBuilder silent;
  silent.Definition(1, kManufacturer, {{0, 4, kU32}}).Data(1, U32(9));
  AddFileId(silent);
  const Outcome quiet = Run(silent.Build());
  EXPECT_EQ(quiet.status, DecodeStatus::EndOfFile);
  EXPECT_EQ(Globals(quiet), (std::vector<uint16_t>{kFileId}));

  FitBuilder withDev;
  AddFileId(withDev);
  withDev.Definition(1, kManufacturer, {{0, 4, kU32}}, false, {{0, 3, 0}});
  const size_t dataStart = 14 + withDev.Records().size();
  withDev.Data(1, Join({U32(9), {1, 2, 3}}));
  AddFileId(withDev, 2);
  const Outcome loud = Run(withDev.Build());
  EXPECT_EQ(loud.status, DecodeStatus::EndOfFile);
  ASSERT_EQ(Globals(loud), (std::vector<uint16_t>{kFileId, kManufacturer, kFileId}));
  EXPECT_EQ(loud.messages[1].end, dataStart + 1 + 4 + 3);  // after the last developer byte
  // The buffer still holds the previous message when the profile does not know the type.
  EXPECT_EQ(loud.messages[1].record, loud.messages[0].record);
}

TEST_F(DecoderTest, DeliveredAtLastKnownFieldThenConsumesTheRest) {
  FitBuilder b;
  b.Definition(0, kRecord, {{253, 4, kU32}, {3, 1, kU8}, {250, 1, kU8}, {251, 2, kU16}});
  const size_t dataStart = 14 + b.Records().size();
  b.Data(0, Join({U32(42), {99}, {0xAA}, U16(0xBBCC)}));
  b.Data(0, Join({U32(43), {98}, {0xAA}, U16(0xBBCC)}));
  const Outcome o = Run(b.Build());
  EXPECT_EQ(o.status, DecodeStatus::EndOfFile);
  ASSERT_EQ(o.messages.size(), 2u);
  EXPECT_EQ(o.messages[0].end, dataStart + 1 + 5);
  EXPECT_EQ(o.messages[1].end, dataStart + 9 + 1 + 5);
  EXPECT_EQ(Le32(o.messages[1].record, 0), 43u);
  EXPECT_EQ(o.messages[1].record[Offset(kRecord, 3)], 98);
}

// Developer field sizes add up past 255; the whole sum must be skipped or the
// decoder falls out of step with the records that follow.
TEST_F(DecoderTest, DeveloperDataLongerThan255BytesKeepsStep) {
  FitBuilder b;
  b.Definition(0, kRecord, {{253, 4, kU32}}, false, {{0, 200, kU8}, {1, 100, kU8}});
  const size_t dataStart = 14 + b.Records().size();
  b.Data(0, Join({U32(500), Bytes(300, 0x5A)}));
  AddFileId(b, 1);
  const Outcome o = Run(b.Build());
  EXPECT_EQ(o.status, DecodeStatus::EndOfFile);
  ASSERT_EQ(Globals(o), (std::vector<uint16_t>{kRecord, kFileId}));
  EXPECT_EQ(o.messages[0].end, dataStart + 1 + 4 + 300);
  EXPECT_EQ(Le32(o.messages[0].record, 0), 500u);
}

// A known field of size 0 receives no bytes; taking it as known would steal
// the next field's byte and never complete the message.
TEST_F(DecoderTest, KnownFieldOfSizeZeroIsPassedOver) {
  FitBuilder b;
  b.Definition(0, kRecord, {{253, 4, kU32}, {3, 0, kU8}, {4, 1, kU8}})
      .Data(0, Join({U32(7), {88}}));
  const Outcome o = Run(b.Build());
  EXPECT_EQ(o.status, DecodeStatus::EndOfFile);
  ASSERT_EQ(o.messages.size(), 1u);
  EXPECT_EQ(o.messages[0].record[Offset(kRecord, 3)], 0xFF);
  EXPECT_EQ(o.messages[0].record[Offset(kRecord, 4)], 88);
}

TEST_F(DecoderTest, KnownFieldsBeyondCapacityArePassedOver) {
  std::vector<FieldDef> fields(100, FieldDef{3, 1, kU8});  // heart rate, repeated
  fields.push_back({4, 1, kU8});                           // cadence, past the capacity
  Bytes payload;
  for (int i = 1; i <= 101; ++i) payload.push_back(static_cast<uint8_t>(i));
  FitBuilder b;
  b.Definition(0, kRecord, fields).Data(0, payload);
  AddFileId(b, 1);
  const Outcome o = Run(b.Build());
  EXPECT_EQ(o.status, DecodeStatus::EndOfFile);
  ASSERT_EQ(Globals(o), (std::vector<uint16_t>{kRecord, kFileId}));
  EXPECT_EQ(o.messages[0].record[Offset(kRecord, 3)], 95);  // the 95th entry was the last kept
  EXPECT_EQ(o.messages[0].record[Offset(kRecord, 4)], 0xFF);
}

TEST_F(DecoderTest, LocalDefinitionsSurviveReset) {
  FitBuilder first;
  first.Definition(3, kRecord, {{253, 4, kU32}});
  EXPECT_EQ(Run(first.Build()).status, DecodeStatus::EndOfFile);
  FitBuilder second;
  second.Data(3, U32(77));
  const Outcome o = Run(second.Build());
  ASSERT_EQ(Globals(o), (std::vector<uint16_t>{kRecord}));
  EXPECT_EQ(Le32(o.messages[0].record, 0), 77u);

  // A fresh decoder knows no definitions: the data record is zero bytes long,
  // so its payload is read as record headers and the framing breaks.
  FitStreamDecoder fresh;
  EXPECT_TRUE(Decode(fresh, second.Build(), 8).messages.empty());
}

TEST_F(DecoderTest, FillMissingFieldsCopiesOnlyAbsentFields) {
  FitBuilder b;
  b.Definition(0, 34, {{253, 4, kU32}, {2, 1, kEnum}}).Data(0, Join({U32(900), {0}}));
  const Bytes file = b.Build();
  decoder_->Reset();
  ASSERT_EQ(decoder_->Feed(file.data(), static_cast<uint32_t>(file.size())),
            DecodeStatus::MessageAvailable);
  const auto r = decoder_->Message();
  const uint8_t past = r[18];
  std::vector<uint8_t> templ(18, 0x11);
  decoder_->FillMissingFields(templ);
  EXPECT_EQ(r[0], 900 & 0xFF);  // supplied: kept
  EXPECT_EQ(r[14], 0);          // supplied: kept
  EXPECT_EQ(r[12], 0x11);       // num_sessions: from the template
  EXPECT_EQ(r[15], 0x11);
  EXPECT_EQ(r[18], past) << "nothing past the activity record";
  std::vector<uint8_t> tooShort(4, 0x22);
  decoder_->FillMissingFields(tooShort);  // copies only fields that fit
  EXPECT_EQ(r[4], 0x11);
}

TEST_F(DecoderTest, ModuleWideDecoderIsOneInstance) {
  DecoderReset();
  const Bytes file = kGoodFile;
  DecodeStatus s = DecoderFeed(file.data(), static_cast<uint32_t>(file.size()));
  ASSERT_EQ(s, DecodeStatus::MessageAvailable);
  EXPECT_EQ(EngineDecoder().CurrentGlobalNumber(), kFileId);
  EXPECT_EQ(DecoderFeed(file.data(), static_cast<uint32_t>(file.size())), DecodeStatus::EndOfFile);
}

}  // namespace
}  // namespace korva
