/*
 * Builds the damage suite's originals with FitBuilder from shared pieces. FileId writes a file_id
 * under local type 0. Records writes a definition of global message 20 and one data message per
 * second from kStart. Summary redefines local type 0 four times for the closing messages. Ride
 * varies header size and protocol. DeveloperRide mixes developer fields, compressed-timestamp
 * records and a big-endian definition. Chain joins two separately built files. DamageFixtures
 * names the four results.
 */
#include "tests/damage/damage_fixtures.h"

namespace korva::test {
namespace {

constexpr uint8_t kEnum = 0x00;
constexpr uint8_t kUint8 = 0x02;
constexpr uint8_t kString = 0x07;
constexpr uint8_t kBytes = 0x0D;
constexpr uint8_t kUint16 = 0x84;
constexpr uint8_t kSint32 = 0x85;
constexpr uint8_t kUint32 = 0x86;
constexpr uint8_t kUint32z = 0x8C;
constexpr uint32_t kStart = 1'000'000'000;  // FIT seconds

Bytes I32(int32_t v) {
  return U32(static_cast<uint32_t>(v));
}

// Most significant byte first, for the definition flagged big-endian below; 0x01020304 gives 01 02
// 03 04.
Bytes BigEndian32(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

void FileId(FitBuilder& fit, uint32_t serial) {
  fit.Definition(
      0, 0, {{0, 1, kEnum}, {1, 2, kUint16}, {2, 2, kUint16}, {3, 4, kUint32z}, {4, 4, kUint32}});
  fit.Data(0, Join({{4}, U16(1), U16(2697), U32(serial), U32(kStart)}));
}

// Fields in the order Records defines them. Record i is i seconds after kStart; i = 3 gives
// positions 716002700 and 297002100.
Bytes Record(uint32_t i) {
  return Join({U32(kStart + i),
               I32(716'000'000 + static_cast<int32_t>(i) * 900),
               I32(297'000'000 + static_cast<int32_t>(i) * 700),
               U16(static_cast<uint16_t>(2600 + i % 50)),
               {static_cast<uint8_t>(120 + i % 40)}});
}

// `from` lets a later file continue the count: Chain's second file writes records 15 to 29 with
// timestamps kStart + 15 onward.
void Records(FitBuilder& fit, uint8_t local, uint32_t from, uint32_t count) {
  fit.Definition(
      local, 20,
      {{253, 4, kUint32}, {0, 4, kSint32}, {1, 4, kSint32}, {2, 2, kUint16}, {3, 1, kUint8}});
  for (uint32_t i = from; i < from + count; ++i) fit.Data(local, Record(i));
}

// Lap, session and activity closing an activity that ran `seconds`.
void Summary(FitBuilder& fit, uint32_t seconds) {
  // The closing messages all carry the timestamp `seconds` past kStart; for 40 records that is
  // kStart + 40.
  const uint32_t end = kStart + seconds;
  // Redefining local type 0 replaces the file_id layout, so every following data message of type 0
  // uses this new definition.
  fit.Definition(0, 21, {{253, 4, kUint32}, {0, 1, kEnum}, {1, 1, kEnum}});
  fit.Data(0, Join({U32(end), {0}, {4}}));  // timer stop_all
  fit.Definition(0, 19, {{253, 4, kUint32}, {2, 4, kUint32}, {7, 4, kUint32}});
  // The duration field is seconds times a thousand: 40000 for a 40-second ride.
  fit.Data(0, Join({U32(end), U32(kStart), U32(seconds * 1000)}));
  fit.Definition(0, 18, {{253, 4, kUint32}, {2, 4, kUint32}, {7, 4, kUint32}, {5, 1, kEnum}});
  fit.Data(0, Join({U32(end), U32(kStart), U32(seconds * 1000), {2}}));
  fit.Definition(0, 34, {{253, 4, kUint32}, {1, 2, kUint16}});
  fit.Data(0, Join({U32(end), U16(1)}));
}

Bytes Ride(uint8_t headerSize, uint8_t protocol, uint32_t records) {
  FitBuilder fit(headerSize, protocol, 2140);
  FileId(fit, 3912345678u);
  Records(fit, 1, 0, records);
  Summary(fit, records);
  return fit.Build();
}

// Developer data, compressed timestamps and a big-endian definition.
Bytes DeveloperRide() {
  FitBuilder fit;
  FileId(fit, 11);
  // Local type 2 is defined twice in a row, so the second definition replaces the first before its
  // data.
  fit.Definition(2, 207, {{0, 16, kBytes}, {3, 1, kUint8}});
  fit.Data(2, Join({Bytes(16, 0xA5), {0}}));
  fit.Definition(2, 206, {{0, 1, kUint8}, {1, 1, kUint8}, {2, 1, kUint8}, {3, 8, kString}});
  fit.Data(2, Join({{0, 0, kUint16}, {'p', 'o', 'w', 'e', 'r', 0, 0, 0}}));
  // Each data message of this type appends the two-byte developer value U16(200 + i) after the
  // heart rate byte.
  fit.Definition(1, 20, {{253, 4, kUint32}, {3, 1, kUint8}}, false, {{0, 2, 0}});
  for (uint32_t i = 0; i < 12; ++i)
    fit.Data(1, Join({U32(kStart + i), {static_cast<uint8_t>(130 + i)}, U16(200 + i)}));
  fit.Definition(3, 20, {{0, 4, kSint32}, {1, 4, kSint32}});  // no timestamp field
  // These records have no timestamp field; their second argument runs from 12 to 23, carrying on
  // from the twelve timestamped records above.
  for (uint8_t i = 0; i < 12; ++i)
    fit.CompressedData(3, static_cast<uint8_t>(12 + i),
                       Join({I32(716'000'000 + i * 900), I32(297'000'000 + i * 700)}));
  fit.Definition(4, 20, {{253, 4, kUint32}, {0, 4, kSint32}}, true);
  // Timestamps continue from kStart + 24 to kStart + 35, and Summary(fit, 36) closes just after
  // them.
  for (uint32_t i = 24; i < 36; ++i)
    fit.Data(4, Join({BigEndian32(kStart + i), BigEndian32(716'000'000u + i * 900)}));
  Summary(fit, 36);
  return fit.Build();
}

// Two files back to back, the second with its own definitions.
Bytes Chain() {
  FitBuilder first;
  FileId(first, 21);
  Records(first, 1, 0, 15);
  // The second file takes a 12-byte header and protocol 0x10, unlike the first, which keeps
  // FitBuilder's defaults.
  FitBuilder second(12, 0x10, 1650);
  FileId(second, 22);
  Records(second, 5, 15, 15);
  // Only the second file carries the summary, covering all 30 records of both files.
  Summary(second, 30);
  Bytes bytes = first.Build();
  const Bytes tail = second.Build();
  // The second file starts right after the first file's CRC.
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

}  // namespace

std::vector<NamedOriginal> DamageFixtures() {
  return {{"fixture_ride_14", Ride(14, 0x20, 40)},
          {"fixture_ride_12", Ride(12, 0x10, 25)},
          {"fixture_developer", DeveloperRide()},
          {"fixture_chain", Chain()}};
}

}  // namespace korva::test
