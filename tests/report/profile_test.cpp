/*
 * Checks the engine's message profile table against an expected copy of it, entry by entry: name,
 * global number, field count and record size. It also checks that field sizes add up to the record
 * size and are whole multiples of their base type's size, and that lookups by global number and by
 * base type byte return the right rows. Further tests pin the field offsets the content report
 * reads and which messages start with a timestamp. The last test checks that InitDecodedMessage
 * fills a record with invalid markers, one per value, and refuses a buffer too small for the
 * record.
 */
#include "engine/report/profile.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace korva {
namespace {

// One expected row; kExpected[i] is compared with kProfileMessages[i], so the order of the table
// is checked along with its contents.
struct ExpectedEntry {
  const char* name;
  uint16_t global;
  uint8_t fieldCount;
  uint16_t recordSize;
};

// The table's published layout: name, global number, field count, record size.
constexpr ExpectedEntry kExpected[kProfileMessageCount] = {
    {"pad", 105, 0, 0},
    {"file_id", 0, 7, 35},
    {"file_creator", 49, 2, 3},
    {"software", 35, 3, 20},
    {"slave_device", 106, 2, 4},
    {"capabilities", 1, 4, 13},
    {"file_capabilities", 37, 6, 26},
    {"mesg_capabilities", 38, 5, 8},
    {"field_capabilities", 39, 5, 8},
    {"device_settings", 2, 17, 36},
    {"user_profile", 3, 25, 50},
    {"hrm_profile", 4, 5, 7},
    {"sdm_profile", 5, 8, 14},
    {"bike_profile", 6, 32, 59},
    {"connectivity", 127, 13, 36},
    {"zones_target", 7, 5, 6},
    {"sport", 12, 3, 18},
    {"hr_zone", 8, 3, 19},
    {"speed_zone", 53, 3, 20},
    {"cadence_zone", 131, 3, 19},
    {"power_zone", 9, 3, 20},
    {"met_zone", 10, 4, 6},
    {"dive_settings", 258, 2, 17},
    {"goal", 15, 13, 27},
    {"activity", 34, 8, 18},
    {"session", 18, 95, 234},
    {"lap", 19, 84, 190},
    {"length", 101, 18, 38},
    {"record", 20, 48, 99},
    {"event", 21, 14, 23},
    {"device_info", 23, 18, 51},
    {"device_aux_battery_info", 375, 5, 9},
    {"training_file", 72, 6, 17},
    {"weather_conditions", 128, 16, 93},
    {"weather_alert", 129, 6, 26},
    {"nmea_sentence", 177, 3, 89},
    {"aviation_attitude", 178, 12, 26},
    {"video_title", 185, 3, 84},
    {"video_description", 186, 3, 254},
    {"set", 225, 1, 2},
    {"field_description", 206, 10, 90},
    {"developer_data_id", 207, 5, 39},
    {"course", 31, 4, 22},
    {"course_point", 32, 8, 36},
    {"segment_id", 148, 9, 15},
    {"segment_leaderboard_entry", 149, 6, 16},
    {"segment_point", 150, 6, 20},
    {"segment_lap", 142, 73, 210},
    {"segment_file", 151, 7, 17},
    {"workout", 26, 8, 29},
    {"workout_session", 158, 7, 11},
    {"workout_step", 27, 16, 103},
    {"exercise_title", 264, 4, 206},
    {"schedule", 28, 7, 18},
    {"totals", 33, 9, 29},
    {"weight_scale", 30, 14, 27},
    {"blood_pressure", 51, 11, 21},
    {"monitoring_info", 103, 2, 8},
    {"monitoring", 55, 12, 31},
    {"monitoring_hr_data", 211, 3, 6},
    {"hr", 132, 6, 13},
    {"ant_rx", 80, 6, 25},
    {"ant_tx", 81, 6, 25},
    {"exd_screen_configuration", 200, 4, 4},
    {"exd_data_field_configuration", 201, 6, 6},
    {"exd_data_concept_configuration", 202, 11, 11},
    {"hrv", 78, 1, 2},
};

// Both tables are walked in step, so moving one entry fails on the name even when every value is
// still present somewhere.
TEST(ProfileTable, EveryEntryHasItsPublishedPositionCountAndSize) {
  for (size_t i = 0; i < kProfileMessageCount; ++i) {
    const ProfileMessage& entry = kProfileMessages[i];
    // Every failure inside this iteration, including the per-field ones, is tagged with the
    // expected message name.
    SCOPED_TRACE(kExpected[i].name);
    EXPECT_STREQ(entry.name, kExpected[i].name);
    EXPECT_EQ(entry.globalNumber, kExpected[i].global);
    EXPECT_EQ(entry.fieldCount, kExpected[i].fieldCount);
    EXPECT_EQ(entry.recordSize, kExpected[i].recordSize);
    uint32_t sum = 0;
    // Each field is counted once, so a matching sum means the record has no gaps or padding; for
    // hrv, one 2-byte field sums to its record size of 2.
    for (const ProfileField& f : entry.Fields()) {
      const BaseTypeInfo* type = FindBaseType(f.baseType);
      // An ASSERT inside the loop leaves the whole test, so an unknown base type stops the checks
      // of all later entries too.
      ASSERT_NE(type, nullptr);
      // FindBaseType matches only the low five bits, so this comparison catches a field byte that
      // finds a row without being that row's byte, such as 0x04 finding the 0x84 row.
      EXPECT_EQ(type->byte, f.baseType) << "field " << int{f.number};
      // An array field must hold whole values: five bytes of a one-byte type pass, while three
      // bytes of a two-byte type would fail.
      EXPECT_EQ(f.size % type->size, 0) << "field " << int{f.number};
      sum += f.size;
    }
    EXPECT_EQ(sum, entry.recordSize);
  }
}

// FindProfileMessage looks entries up by global number, so a duplicate would hide one of the two
// entries.
TEST(ProfileTable, GlobalNumbersAreUniqueAndLimitsHold) {
  std::set<uint16_t> globals;
  size_t largestRecord = 0, mostFields = 0;
  for (const ProfileMessage& entry : kProfileMessages) {
    EXPECT_TRUE(globals.insert(entry.globalNumber).second) << entry.name;
    // The explicit size_t is needed because recordSize and the running maximum have different
    // types, and std::max cannot deduce one type from both.
    largestRecord = std::max<size_t>(largestRecord, entry.recordSize);
    mostFields = std::max<size_t>(mostFields, entry.fieldCount);
  }
  // The limits must equal the largest values exactly, not merely bound them; with the expected
  // table these are 254 bytes (video_description) and 95 fields (session).
  EXPECT_EQ(largestRecord, kMaxRecordSize);
  EXPECT_EQ(mostFields, kMaxProfileFields);
}

TEST(ProfileTable, BaseTypesMatchTheProtocol) {
  const uint8_t bytes[kBaseTypeCount] = {0x00, 0x01, 0x02, 0x83, 0x84, 0x85, 0x86, 0x07, 0x88,
                                         0x89, 0x0A, 0x8B, 0x8C, 0x0D, 0x8E, 0x8F, 0x90};
  const uint8_t sizes[kBaseTypeCount] = {1, 1, 1, 2, 2, 4, 4, 1, 4, 8, 1, 2, 4, 1, 8, 8, 8};
  for (size_t i = 0; i < kBaseTypeCount; ++i) {
    // The address is compared as well, so FindBaseType must return the table row itself.
    EXPECT_EQ(kBaseTypes[i].byte, bytes[i]);
    EXPECT_EQ(kBaseTypes[i].size, sizes[i]);
    EXPECT_EQ(FindBaseType(bytes[i]), &kBaseTypes[i]);
  }
  EXPECT_EQ(kBaseTypes[3].invalid, 0x7FFFu);
  EXPECT_EQ(kBaseTypes[14].invalid, 0x7FFFFFFFFFFFFFFFu);
  // Lookups go by the low five bits only; numbers 17..31 have no row.
  EXPECT_EQ(FindBaseType(0x04), &kBaseTypes[4]);
  // 0x91 masks to 17 and 0x1F to 31, both past the last row, 16.
  EXPECT_EQ(FindBaseType(0x91), nullptr);
  EXPECT_EQ(FindBaseType(0x1F), nullptr);
}

// The fields the content report reads must sit where it reads them.
TEST(ProfileTable, ReportFieldsAreAtTheirListedOffsets) {
  // A global message number, a field number and the byte offset at which the report expects that
  // field in the decoded record.
  struct Case {
    uint16_t global;
    uint8_t field;
    uint16_t offset;
  };
  // Offsets follow the order of fields in the table, not their numbers: in file_id, field 5 sits
  // at 32 and field 0 at 34. Field 253 sits at 0 in every timestamped message listed here.
  const Case cases[] = {{0, 5, 32},   {0, 0, 34},   {3, 4, 18},   {34, 253, 0}, {34, 1, 12},
                        {34, 2, 14},  {34, 3, 15},  {34, 4, 16},  {18, 253, 0}, {19, 253, 0},
                        {21, 253, 0}, {23, 253, 0}, {20, 253, 0}, {20, 8, 74}};
  for (const Case& c : cases) {
    // The result of FindProfileMessage is passed on unchecked, so every global number listed here
    // must be in the table.
    EXPECT_EQ(FieldOffset(FindProfileMessage(c.global), c.field), c.offset)
        << "global " << c.global << " field " << int{c.field};
  }
}

TEST(ProfileTable, LookupAndTimestampOffsets) {
  const ProfileMessage* pad = FindProfileMessage(105);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->fieldCount, 0);
  std::array<uint8_t, 4> untouched = {1, 2, 3, 4};
  // With no fields, initialisation succeeds and leaves all four bytes untouched.
  EXPECT_TRUE(InitDecodedMessage(untouched, *pad));
  EXPECT_EQ(untouched, (std::array<uint8_t, 4>{1, 2, 3, 4}));

  EXPECT_EQ(FindProfileMessage(65280), nullptr);
  EXPECT_EQ(FindProfileMessage(0xFFFF), nullptr);
  // A null message is accepted and gives kNoOffset, the same as file_id, which has no timestamp.
  EXPECT_EQ(TimestampOffset(nullptr), kNoOffset);
  EXPECT_EQ(TimestampOffset(FindProfileMessage(0)), kNoOffset);

  const std::set<std::string> withTimestamp = {"activity",
                                               "session",
                                               "lap",
                                               "length",
                                               "record",
                                               "event",
                                               "device_info",
                                               "device_aux_battery_info",
                                               "training_file",
                                               "weather_conditions",
                                               "weather_alert",
                                               "nmea_sentence",
                                               "aviation_attitude",
                                               "segment_lap",
                                               "totals",
                                               "weight_scale",
                                               "blood_pressure",
                                               "monitoring_info",
                                               "monitoring",
                                               "monitoring_hr_data",
                                               "hr",
                                               "ant_rx",
                                               "ant_tx"};
  for (const ProfileMessage& entry : kProfileMessages) {
    const bool has = withTimestamp.count(entry.name) > 0;
    // The check runs both ways: listed messages must have their timestamp at offset 0, and every
    // other message must report kNoOffset.
    EXPECT_EQ(TimestampOffset(&entry), has ? 0 : kNoOffset) << entry.name;
    if (has) {
      // An offset of 0 is only meaningful if the first field is the timestamp itself, with the
      // 4-byte base type 0x86.
      EXPECT_EQ(entry.fields[0].number, kTimestampField);
      EXPECT_EQ(entry.fields[0].baseType, 0x86);
    }
  }
}

TEST(ProfileTable, InitDecodedMessageWritesInvalidValuesPerValue) {
  std::array<uint8_t, kMaxRecordSize> record;
  // A fill of 0xAA makes any byte the call leaves alone stand out from the 0xFF and 0x00 markers.
  record.fill(0xAA);
  ASSERT_TRUE(InitDecodedMessage(record, *FindProfileMessage(20)));
  // Bytes 0–3 are the timestamp and bytes 74–76 are the 3-byte field 8 located by the offset test.
  for (size_t i : {0, 1, 2, 3, 74, 75, 76}) EXPECT_EQ(record[i], 0xFF) << i;
  // The offset is looked up rather than hard-coded, so only the marker values are pinned here, not
  // the field's position.
  const uint16_t hr5 = FieldOffset(FindProfileMessage(20), 17);  // u8[5]
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(record[hr5 + i], 0xFF);
  EXPECT_EQ(record[4], 0xFF);  // s32 latitude 0x7FFFFFFF, little-endian
  // Byte 7 is the last byte of the 4-byte value at offset 4, so the 0x7F comes last, after the
  // bytes set to 0xFF.
  EXPECT_EQ(record[7], 0x7F);
  // The record message is 99 bytes long, so index 99 is the first byte past it.
  EXPECT_EQ(record[99], 0xAA);  // nothing past the record

  record.fill(0xAA);
  ASSERT_TRUE(InitDecodedMessage(record, *FindProfileMessage(0)));
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(record[i], 0x00);   // serial number, u32z
  for (size_t i = 8; i < 28; ++i) EXPECT_EQ(record[i], 0x00);  // product name
  // Offset 32 holds field 5, as the offset test shows; unlike the zero-filled fields above it, it
  // is set to 0xFF.
  EXPECT_EQ(record[32], 0xFF);

  record.fill(0xAA);
  ASSERT_TRUE(InitDecodedMessage(record, *FindProfileMessage(2)));  // device_settings
  // Each of the two 4-byte values gets its own marker, which covers bytes 4 through 11.
  for (size_t i = 4; i < 12; ++i) EXPECT_EQ(record[i], 0xFF);       // u32[2]

  std::array<uint8_t, 10> small{};
  // A 10-byte buffer is smaller than the 99-byte record, so the call returns false; callers must
  // check that result.
  EXPECT_FALSE(InitDecodedMessage(small, *FindProfileMessage(20)));  // never writes past
}

}  // namespace
}  // namespace korva
