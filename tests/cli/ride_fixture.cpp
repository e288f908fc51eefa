/*
 * Builds the rides the command-line tests read, with FitBuilder. Each ride is a file_id message
 * under local type 0, then a definition of global message 20 under local type 1 with one data
 * message per record, one second apart from kStart. MakeDamagedRide breaks such a ride in three
 * ways.
 */
#include "tests/cli/ride_fixture.h"

#include <algorithm>

namespace korva::test {
namespace {

constexpr uint8_t kEnum = 0x00;
constexpr uint8_t kUint8 = 0x02;
constexpr uint8_t kSint32 = 0x85;
constexpr uint8_t kUint16 = 0x84;
constexpr uint8_t kUint32 = 0x86;
constexpr uint8_t kUint32z = 0x8C;
constexpr uint32_t kStart = 1000000000;  // FIT seconds

// Reuses U32 through a cast, so negative values keep their two's-complement bits.
Bytes I32(int32_t v) {
  return U32(static_cast<uint32_t>(v));
}

}  // namespace

Bytes MakeRide(int records) {
  FitBuilder fit;
  fit.Definition(
      0, 0, {{0, 1, kEnum}, {1, 2, kUint16}, {2, 2, kUint16}, {3, 4, kUint32z}, {4, 4, kUint32}});
  fit.Data(0, Join({{4}, U16(1), U16(2697), U32(3912345678u), U32(kStart)}));
  fit.Definition(
      1, 20,
      {{253, 4, kUint32}, {0, 4, kSint32}, {1, 4, kSint32}, {2, 2, kUint16}, {3, 1, kUint8}});
  // Altitude cycles through 50 values and heart rate through 40; for i = 53 they are 2603 and 133.
  for (int i = 0; i < records; ++i) {
    fit.Data(1, Join({U32(kStart + static_cast<uint32_t>(i)),
                      I32(716'000'000 + i * 900),
                      I32(297'000'000 + i * 700),
                      U16(static_cast<uint16_t>(2600 + i % 50)),
                      {static_cast<uint8_t>(120 + i % 40)}}));
  }
  return fit.Build();
}

Bytes MakeDamagedRide(int records) {
  Bytes bytes = MakeRide(records);
  bytes[9] = 'X';  // ".FIT" -> ".XIT"
  const size_t middle = bytes.size() / 2;
  // The zeroed stretch is up to 64 bytes from the middle, capped at the file's end.
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(middle),
            bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), middle + 64)), 0);
  // Cutting the last 30 bytes drops the trailing file CRC along with the end of the records.
  bytes.resize(bytes.size() - 30);
  return bytes;
}

}  // namespace korva::test
