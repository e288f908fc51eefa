#include "engine/format/fitrules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace korva {
namespace {

TEST(FitRules, BaseTypes) {
  struct Case {
    uint8_t fieldNumber, size, baseType;
    bool valid;
  };
  const Case cases[] = {
      {1, 3, 0x07, true},     // string of any size
      {1, 3, 0x84, false},    // uint16 needs an even size
      {1, 2, 0x04, false},    // uint16 without the endian flag
      {1, 1, 0x82, false},    // uint8 with the endian flag
      {1, 1, 0x20, false},    // bits 5/6 set
      {1, 0, 0x02, false},    // empty field
      {255, 1, 0x02, false},  // invalid field number
      {1, 16, 0x90, true},    // two uint64z
      {1, 12, 0x8C, true},    // three uint32z
      {1, 6, 0x88, false},    // float32 needs a multiple of 4
      {1, 1, 0x11, false},    // base type number 17
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsValidFieldDefinition(c.fieldNumber, c.size, c.baseType), c.valid)
        << int(c.fieldNumber) << "/" << int(c.size) << "/" << std::hex << int(c.baseType);
}

TEST(FitRules, GlobalNumberRange) {
  EXPECT_TRUE(IsValidGlobalNumber(500));
  EXPECT_FALSE(IsValidGlobalNumber(501));
  EXPECT_TRUE(IsValidGlobalNumber(65280));
  EXPECT_FALSE(IsValidGlobalNumber(65279));
  EXPECT_FALSE(IsValidGlobalNumber(65535));
  EXPECT_TRUE(IsValidGlobalNumber(0));
}

TEST(FitRules, CrcCheckValues) {
  const char* digits = "123456789";
  uint16_t crc = 0;
  for (int i = 0; i < 9; ++i) crc = FitCrc16(crc, static_cast<uint8_t>(digits[i]));
  EXPECT_EQ(crc, 0xBB3D);
  EXPECT_EQ(FitCrc16Block(0, reinterpret_cast<const uint8_t*>(digits), 9), 0xBB3D);

  const uint8_t header[12] = {0x0E, 0x20, 0x95, 0x52, 0, 0, 0, 0, 0x2E, 0x46, 0x49, 0x54};
  EXPECT_EQ(HeaderCrc(header), 0x8B6F);
  // The CRC over the header with its CRC appended is 0, so an empty file's CRC is 0000.
  const uint8_t withCrc[14] = {0x0E, 0x20, 0x95, 0x52, 0,    0,    0,
                               0,    0x2E, 0x46, 0x49, 0x54, 0x6F, 0x8B};
  EXPECT_EQ(FitCrc16Block(0, withCrc, 14), 0);
}

TEST(FitRules, BlockCrcMatchesByteCrcFromAnyStart) {
  uint8_t data[257];
  for (int i = 0; i < 257; ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
  for (uint16_t start : {0x0000, 0x1234, 0xFFFF}) {
    uint16_t byByte = start;
    for (uint8_t b : data) byByte = FitCrc16(byByte, b);
    EXPECT_EQ(FitCrc16Block(start, data, sizeof data), byByte);
  }
}

TEST(FitRules, CombinedCrcEqualsTheCrcOfBothParts) {
  std::vector<uint8_t> data(70000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 7));
  for (size_t split : {size_t{0}, size_t{1}, size_t{14}, size_t{4097}, data.size()}) {
    SCOPED_TRACE(split);
    const uint16_t first = FitCrc16Block(0, data.data(), split);
    const uint16_t second = FitCrc16Block(0, data.data() + split, data.size() - split);
    EXPECT_EQ(FitCrc16Combine(first, second, data.size() - split),
              FitCrc16Block(0, data.data(), data.size()));
  }
}

TEST(FitRules, RecordHeaderKinds) {
  EXPECT_TRUE(IsDefinitionHeader(0x40));
  EXPECT_TRUE(IsDefinitionHeader(0x6F));   // developer bit allowed
  EXPECT_FALSE(IsDefinitionHeader(0x50));  // reserved bit 4
  EXPECT_FALSE(IsDefinitionHeader(0xC0));  // compressed header
  EXPECT_EQ(DataLocalType(0xE5), 3);       // compressed: bits 5 and 6
  EXPECT_EQ(DataLocalType(0x3A), 0x0A);    // normal: bits 0 to 3, bits 4/5 ignored
  EXPECT_TRUE(IsDataHeader(0x30));
  EXPECT_FALSE(IsDataHeader(0x42));
}

}  // namespace
}  // namespace korva
