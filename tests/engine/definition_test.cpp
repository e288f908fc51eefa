#include "engine/format/definition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace korva {
namespace {

using Bytes = std::vector<uint8_t>;

// Header 0x41 (local type 1), reserved 0, little endian, global 20, then the
// fields given as (number, size, base type) triples.
Bytes Definition(std::initializer_list<uint8_t> fields, uint8_t header = 0x41,
                 uint8_t reserved = 0) {
  Bytes bytes = {header, reserved, 0, 20, 0, static_cast<uint8_t>(fields.size() / 3)};
  bytes.insert(bytes.end(), fields.begin(), fields.end());
  return bytes;
}

TEST(DefinitionParser, EachRuleAcceptsWhatItShould) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool any, plausible, strict;
  };
  const Case cases[] = {
      {"timestamp and uint8", Definition({253, 4, 0x86, 3, 1, 0x02}), true, true, true},
      {"reserved byte set", Definition({3, 1, 0x02}, 0x41, 7), true, false, false},
      {"reserved header bit", Definition({3, 1, 0x02}, 0x51), true, false, false},
      // Strict readers mask the base type to its low five bits.
      {"uint16 without endian flag", Definition({3, 2, 0x04}), true, true, false},
      {"base type number 17", Definition({3, 1, 0x11}), true, false, false},
      {"uint16 of odd size", Definition({3, 3, 0x84}), true, false, false},
      {"empty field", Definition({3, 0, 0x02}), true, false, false},
      {"field number 255", Definition({255, 1, 0x02}), true, true, false},
      {"no fields", Definition({}), true, true, false},
  };
  for (const Case& c : cases) {
    DefinitionLayout layout;
    auto valid = [&](DefinitionRule rule) {
      return ParseDefinition(c.bytes.data(), c.bytes.size(), rule, layout) ==
             DefinitionVerdict::kValid;
    };
    EXPECT_EQ(valid(DefinitionRule::kAny), c.any) << c.what;
    EXPECT_EQ(valid(DefinitionRule::kPlausible), c.plausible) << c.what;
    EXPECT_EQ(valid(DefinitionRule::kStrict), c.strict) << c.what;
  }
}

TEST(DefinitionParser, LayoutOfLittleAndBigEndianDefinitions) {
  Bytes bytes = Definition({3, 1, 0x02, 253, 4, 0x86, 0, 8, 0x85});
  DefinitionLayout layout;
  ASSERT_EQ(ParseDefinition(bytes.data(), bytes.size(), DefinitionRule::kStrict, layout),
            DefinitionVerdict::kValid);
  EXPECT_EQ(layout.length, 15u);
  EXPECT_EQ(layout.dataLength, 14u);
  EXPECT_EQ(layout.timestampOffset, 2);
  EXPECT_EQ(layout.global, 20);
  EXPECT_FALSE(layout.bigEndian);

  bytes[2] = 1;  // big endian: the global number reads the other way round
  ASSERT_EQ(ParseDefinition(bytes.data(), bytes.size(), DefinitionRule::kAny, layout),
            DefinitionVerdict::kValid);
  EXPECT_EQ(layout.global, 20 << 8);
  EXPECT_TRUE(layout.bigEndian);
}

TEST(DefinitionParser, DeveloperFieldsCountInTheLengths) {
  Bytes bytes = Definition({3, 1, 0x02}, 0x61);
  bytes.insert(bytes.end(), {2, 0, 4, 0, 1, 2, 0});
  DefinitionLayout layout;
  ASSERT_EQ(ParseDefinition(bytes.data(), bytes.size(), DefinitionRule::kPlausible, layout),
            DefinitionVerdict::kValid);
  EXPECT_EQ(layout.length, 16u);
  EXPECT_EQ(layout.dataLength, 1u + 1 + 4 + 2);
  bytes[11] = 0;  // an empty developer field is no pattern evidence
  EXPECT_EQ(ParseDefinition(bytes.data(), bytes.size(), DefinitionRule::kStrict, layout),
            DefinitionVerdict::kInvalid);
}

// A definition that is valid as far as the bytes go, but runs past them, is
// told apart from one that is invalid: the scan ends there, not skips it.
TEST(DefinitionParser, CutShortOnlyWhereEveryByteThereWasValid) {
  const Bytes bytes = Definition({3, 1, 0x02, 4, 1, 0x02});
  DefinitionLayout layout;
  for (size_t available = 0; available < bytes.size(); ++available)
    EXPECT_EQ(ParseDefinition(bytes.data(), available, DefinitionRule::kStrict, layout),
              DefinitionVerdict::kCutShort)
        << available;
  const Bytes invalid = Definition({3, 3, 0x84, 4, 1, 0x02});
  EXPECT_EQ(ParseDefinition(invalid.data(), 10, DefinitionRule::kStrict, layout),
            DefinitionVerdict::kInvalid);
}

}  // namespace
}  // namespace korva
