/*
 * Holds the compiled-in message layouts and base-type rows, and the lookups that turn them into
 * decoded-record offsets and invalid-value fills. Each layout lists its fields in record order.
 * Entry sums the byte sizes that F builds into the message's record size while the table is
 * initialized. A caller finds an entry by global number, fills a buffer of at least its record
 * size with InitDecodedMessage, then reads fields at the offsets FieldOffset returns. Offsets are
 * running sums of sizes, so reordering or resizing a field moves every field after it in that
 * message.
 */
#include "engine/report/profile.h"

namespace korva {

// Row i must hold the type whose byte has i in its low five bits, because FindBaseType indexes by
// those bits alone; here each row's low bits equal its position, and the high bit is set on
// exactly the multibyte rows. The invalid value is zero for string and the z types, and all-ones
// or the largest positive value for the others.
const BaseTypeInfo kBaseTypes[kBaseTypeCount] = {
    {0x00, 1, 0xFF},                // enum
    {0x01, 1, 0x7F},                // sint8
    {0x02, 1, 0xFF},                // uint8
    {0x83, 2, 0x7FFF},              // sint16
    {0x84, 2, 0xFFFF},              // uint16
    {0x85, 4, 0x7FFFFFFF},          // sint32
    {0x86, 4, 0xFFFFFFFF},          // uint32
    {0x07, 1, 0x00},                // string
    {0x88, 4, 0xFFFFFFFF},          // float32
    {0x89, 8, 0xFFFFFFFFFFFFFFFF},  // float64
    {0x0A, 1, 0x00},                // uint8z
    {0x8B, 2, 0x0000},              // uint16z
    {0x8C, 4, 0x00000000},          // uint32z
    {0x0D, 1, 0xFF},                // byte
    {0x8E, 8, 0x7FFFFFFFFFFFFFFF},  // sint64
    {0x8F, 8, 0xFFFFFFFFFFFFFFFF},  // uint64
    {0x90, 8, 0x0000000000000000},  // uint64z
};

namespace {

// Type bytes used by the layouts below; each equals the byte of the kBaseTypes row of the same
// name, so FindBaseType maps it back to that row.
constexpr uint8_t kEnum = 0x00, kSint8 = 0x01, kUint8 = 0x02, kSint16 = 0x83, kUint16 = 0x84,
                  kSint32 = 0x85, kUint32 = 0x86, kString = 0x07, kUint8z = 0x0A, kUint16z = 0x8B,
                  kUint32z = 0x8C, kByte = 0x0D;

// Bytes per value for the types the layouts use; it must agree with the size column of kBaseTypes,
// since InitDecodedMessage steps through a field by that row's size. Types with no case here, such
// as string, enum and byte, count one byte per value.
constexpr uint8_t WidthOf(uint8_t baseType) {
  switch (baseType) {
    case kSint16:
    case kUint16:
    case kUint16z:
      return 2;
    case kSint32:
    case kUint32:
    case kUint32z:
      return 4;
    default:
      return 1;
  }
}

// A field of `count` values of one base type.
constexpr ProfileField F(uint8_t number, uint8_t baseType, uint8_t count = 1) {
  // The size is width times count, narrowed to uint8_t, so a field must stay within 255 bytes or
  // its size wraps; F(8, kString, 20) gives 20 bytes and F(2, kUint32, 2) gives 8.
  return {number, static_cast<uint8_t>(WidthOf(baseType) * count), baseType};
}

// Builds a table row whose fieldCount is the array length N; the row keeps only a pointer to the
// array, so the array must outlive it, as these namespace-scope constants do.
template <size_t N>
constexpr ProfileMessage Entry(const char* name, uint16_t global, const ProfileField (&fields)[N]) {
  // Compile-time bound that session, with 95 fields, meets exactly; a layout with more fields
  // fails to build.
  static_assert(N <= kMaxProfileFields);
  uint16_t size = 0;
  // With no padding, the last field ends at the summed size; for activity, 4+4+4+2+1+1+1+1 gives
  // 18.
  for (const ProfileField& f : fields) size = static_cast<uint16_t>(size + f.size);
  return {name, global, static_cast<uint8_t>(N), size, fields};
}

// Fields 3 and 4 take bytes 0-7 and the 20-byte string takes 8-27. Fields 1, 2 and 5 sit at 28, 30
// and 32, and enum field 0 sits at 34, for 35 bytes in all; the report reads offsets 32 and 34
// from this order.
constexpr ProfileField kFileId[] = {F(3, kUint32z), F(4, kUint32), F(8, kString, 20), F(1, kUint16),
                                    F(2, kUint16),  F(5, kUint16), F(0, kEnum)};
constexpr ProfileField kFileCreator[] = {F(0, kUint16), F(1, kUint8)};
constexpr ProfileField kSoftware[] = {F(5, kString, 16), F(254, kUint16), F(3, kUint16)};
constexpr ProfileField kSlaveDevice[] = {F(0, kUint16), F(1, kUint16)};
// Field 0 holds four one-byte values, filled with zeros because the z types' invalid value is
// zero.
constexpr ProfileField kCapabilities[] = {F(0, kUint8z, 4), F(21, kUint32z), F(23, kUint32z),
                                          F(1, kUint8z)};
constexpr ProfileField kFileCapabilities[] = {F(2, kString, 16), F(4, kUint32), F(254, kUint16),
                                              F(3, kUint16),     F(0, kEnum),   F(1, kUint8z)};
constexpr ProfileField kMesgCapabilities[] = {F(254, kUint16), F(1, kUint16), F(3, kUint16),
                                              F(0, kEnum), F(2, kEnum)};
constexpr ProfileField kFieldCapabilities[] = {F(254, kUint16), F(1, kUint16), F(3, kUint16),
                                               F(0, kEnum), F(2, kUint8)};
// F(2, kUint32, 2) is one 8-byte field of two values, so field 39 starts at 12; the two-value enum
// and sint8 fields take 2 bytes each.
constexpr ProfileField kDeviceSettings[] = {
    F(1, kUint32),  F(2, kUint32, 2), F(39, kUint32), F(40, kUint16), F(57, kUint16),
    F(58, kUint16), F(59, kUint16),   F(0, kUint8),   F(4, kEnum, 2), F(5, kSint8, 2),
    F(12, kEnum),   F(36, kEnum),     F(46, kEnum),   F(47, kEnum),   F(55, kEnum),
    F(56, kEnum),   F(174, kEnum)};
// The 16-byte string comes first, so field 254 is at 16 and field 4 at 18, the offset the report
// reads; field 23 is six bytes, each filled with 0xFF.
constexpr ProfileField kUserProfile[] = {
    F(0, kString, 16), F(254, kUint16), F(4, kUint16), F(22, kUint16),  F(31, kUint16),
    F(32, kUint16),    F(1, kEnum),     F(2, kUint8),  F(3, kUint8),    F(5, kEnum),
    F(6, kEnum),       F(7, kEnum),     F(8, kUint8),  F(9, kUint8),    F(10, kUint8),
    F(11, kUint8),     F(12, kEnum),    F(13, kEnum),  F(14, kEnum),    F(16, kEnum),
    F(17, kEnum),      F(18, kEnum),    F(21, kEnum),  F(23, kByte, 6), F(30, kEnum)};
// Field 1 is uint16z, so its invalid fill is two zero bytes, unlike the 0xFF bytes of a plain
// uint16.
constexpr ProfileField kHrmProfile[] = {F(254, kUint16), F(1, kUint16z), F(0, kEnum), F(2, kEnum),
                                        F(3, kUint8z)};
constexpr ProfileField kSdmProfile[] = {F(3, kUint32), F(254, kUint16), F(1, kUint16z),
                                        F(2, kUint16), F(0, kEnum),     F(4, kEnum),
                                        F(5, kUint8z), F(7, kUint8)};
// The 16-byte string, field 3, field 254 and eight 2-byte fields fill 0-37, so the one-byte fields
// begin with field 1 at 38.
constexpr ProfileField kBikeProfile[] = {
    F(0, kString, 16), F(3, kUint32),  F(254, kUint16), F(4, kUint16z), F(5, kUint16z),
    F(6, kUint16z),    F(7, kUint16z), F(8, kUint16),   F(9, kUint16),  F(10, kUint16),
    F(11, kUint16),    F(1, kEnum),    F(2, kEnum),     F(12, kEnum),   F(13, kEnum),
    F(14, kUint8),     F(15, kEnum),   F(16, kEnum),    F(17, kEnum),   F(18, kEnum),
    F(19, kUint8),     F(20, kEnum),   F(21, kUint8z),  F(22, kUint8z), F(23, kUint8z),
    F(24, kUint8z),    F(37, kUint8),  F(38, kUint8z),  F(39, kUint8z), F(40, kUint8z),
    F(41, kUint8z),    F(44, kEnum)};
// A 24-byte string first, then twelve one-byte enums at 24 through 35, giving a 36-byte record.
constexpr ProfileField kConnectivity[] = {
    F(3, kString, 24), F(0, kEnum),  F(1, kEnum), F(2, kEnum), F(4, kEnum),
    F(5, kEnum),       F(6, kEnum),  F(7, kEnum), F(8, kEnum), F(9, kEnum),
    F(10, kEnum),      F(11, kEnum), F(12, kEnum)};
constexpr ProfileField kZonesTarget[] = {F(3, kUint16), F(1, kUint8), F(2, kUint8), F(5, kEnum),
                                         F(7, kEnum)};
constexpr ProfileField kSport[] = {F(3, kString, 16), F(0, kEnum), F(1, kEnum)};
// The zone layouts put a 16-byte string first, so field 254 sits at 16 in each; met_zone has no
// string and starts with field 254 at 0.
constexpr ProfileField kHrZone[] = {F(2, kString, 16), F(254, kUint16), F(1, kUint8)};
constexpr ProfileField kSpeedZone[] = {F(1, kString, 16), F(254, kUint16), F(0, kUint16)};
constexpr ProfileField kCadenceZone[] = {F(1, kString, 16), F(254, kUint16), F(0, kUint8)};
constexpr ProfileField kPowerZone[] = {F(2, kString, 16), F(254, kUint16), F(1, kUint16)};
constexpr ProfileField kMetZone[] = {F(254, kUint16), F(2, kUint16), F(1, kUint8), F(3, kUint8)};
constexpr ProfileField kDiveSettings[] = {F(0, kString, 16), F(20, kUint8)};
constexpr ProfileField kGoal[] = {F(2, kUint32),   F(3, kUint32), F(5, kUint32), F(7, kUint32),
                                  F(254, kUint16), F(9, kUint16), F(0, kEnum),   F(1, kEnum),
                                  F(4, kEnum),     F(6, kEnum),   F(8, kEnum),   F(10, kEnum),
                                  F(11, kEnum)};
// Timestamp at 0, fields 0 and 5 at 4 and 8, field 1 at 12, and the enums 2, 3 and 4 at 14, 15 and
// 16. The report's activity line hard-codes these offsets.
constexpr ProfileField kActivity[] = {F(253, kUint32), F(0, kUint32), F(5, kUint32), F(1, kUint16),
                                      F(2, kEnum),     F(3, kEnum),   F(4, kEnum),   F(6, kUint8)};
// Ninety-five fields, the most of any layout and the value of kMaxProfileFields; F(84, kString)
// with no count is a one-byte string.
constexpr ProfileField kSession[] = {
    F(253, kUint32), F(2, kUint32),   F(3, kSint32),       F(4, kSint32),   F(7, kUint32),
    F(8, kUint32),   F(9, kUint32),   F(10, kUint32),      F(29, kSint32),  F(30, kSint32),
    F(31, kSint32),  F(32, kSint32),  F(38, kSint32),      F(39, kSint32),  F(41, kUint32),
    F(48, kUint32),  F(59, kUint32),  F(65, kUint32),      F(66, kUint32),  F(67, kUint32),
    F(68, kUint32),  F(69, kUint32),  F(110, kString, 16), F(124, kUint32), F(125, kUint32),
    F(126, kUint32), F(127, kUint32), F(128, kUint32),     F(254, kUint16), F(11, kUint16),
    F(13, kUint16),  F(14, kUint16),  F(15, kUint16),      F(20, kUint16),  F(21, kUint16),
    F(22, kUint16),  F(23, kUint16),  F(25, kUint16),      F(26, kUint16),  F(33, kUint16),
    F(34, kUint16),  F(35, kUint16),  F(36, kUint16),      F(37, kUint16),  F(42, kUint16),
    F(44, kUint16),  F(45, kUint16),  F(47, kUint16),      F(49, kUint16),  F(50, kUint16),
    F(52, kSint16),  F(53, kSint16),  F(54, kSint16),      F(55, kSint16),  F(56, kSint16),
    F(60, kSint16),  F(61, kSint16),  F(62, kSint16),      F(63, kSint16),  F(70, kUint16),
    F(71, kUint16),  F(82, kUint16),  F(83, kUint16),      F(85, kUint16),  F(86, kUint16),
    F(87, kUint16),  F(88, kUint16),  F(89, kUint16),      F(90, kUint16),  F(91, kUint16),
    F(139, kUint16), F(0, kEnum),     F(1, kEnum),         F(5, kEnum),     F(6, kEnum),
    F(16, kUint8),   F(17, kUint8),   F(18, kUint8),       F(19, kUint8),   F(24, kUint8),
    F(27, kUint8),   F(28, kEnum),    F(43, kEnum),        F(46, kEnum),    F(51, kUint8),
    F(57, kSint8),   F(58, kSint8),   F(64, kUint8),       F(84, kString),  F(92, kUint8),
    F(93, kUint8),   F(94, kUint8),   F(111, kUint8),      F(137, kUint8),  F(150, kSint8)};
// Timestamp at 0; the sint16 and sint8 fields are filled with their largest positive values, bytes
// FF 7F and 7F, rather than all-ones.
constexpr ProfileField kLap[] = {
    F(253, kUint32), F(2, kUint32),   F(3, kSint32),   F(4, kSint32),   F(5, kSint32),
    F(6, kSint32),   F(7, kUint32),   F(8, kUint32),   F(9, kUint32),   F(10, kUint32),
    F(41, kUint32),  F(52, kUint32),  F(57, kUint32),  F(58, kUint32),  F(59, kUint32),
    F(60, kUint32),  F(110, kUint32), F(111, kUint32), F(112, kUint32), F(113, kUint32),
    F(114, kUint32), F(254, kUint16), F(11, kUint16),  F(12, kUint16),  F(13, kUint16),
    F(14, kUint16),  F(19, kUint16),  F(20, kUint16),  F(21, kUint16),  F(22, kUint16),
    F(32, kUint16),  F(33, kUint16),  F(34, kUint16),  F(35, kUint16),  F(37, kUint16),
    F(40, kUint16),  F(42, kUint16),  F(43, kUint16),  F(45, kSint16),  F(46, kSint16),
    F(47, kSint16),  F(48, kSint16),  F(49, kSint16),  F(53, kSint16),  F(54, kSint16),
    F(55, kSint16),  F(56, kSint16),  F(61, kUint16),  F(62, kUint16),  F(71, kUint16),
    F(74, kUint16),  F(75, kUint16),  F(76, kUint16),  F(77, kUint16),  F(78, kUint16),
    F(79, kUint16),  F(83, kUint16),  F(84, kUint16),  F(85, kUint16),  F(86, kUint16),
    F(87, kUint16),  F(88, kUint16),  F(89, kUint16),  F(121, kUint16), F(0, kEnum),
    F(1, kEnum),     F(15, kUint8),   F(16, kUint8),   F(17, kUint8),   F(18, kUint8),
    F(23, kEnum),    F(24, kEnum),    F(25, kEnum),    F(26, kUint8),   F(38, kEnum),
    F(39, kEnum),    F(44, kUint8),   F(50, kSint8),   F(51, kSint8),   F(63, kUint8),
    F(80, kUint8),   F(81, kUint8),   F(82, kUint8),   F(124, kSint8)};
constexpr ProfileField kLength[] = {F(253, kUint32), F(2, kUint32),  F(3, kUint32),  F(4, kUint32),
                                    F(254, kUint16), F(5, kUint16),  F(6, kUint16),  F(11, kUint16),
                                    F(18, kUint16),  F(19, kUint16), F(20, kUint16), F(21, kUint16),
                                    F(0, kEnum),     F(1, kEnum),    F(7, kEnum),    F(9, kUint8),
                                    F(10, kUint8),   F(12, kEnum)};
// Nine 4-byte fields fill 0-35, eighteen 2-byte fields fill 36-71, and fields 3 and 4 take 72 and
// 73. That puts the three-byte field 8 at 74-76, where the report decodes speed and distance.
// Field 17 holds five one-byte values.
constexpr ProfileField kRecord[] = {
    F(253, kUint32), F(0, kSint32),  F(1, kSint32),  F(5, kUint32),    F(11, kSint32),
    F(19, kUint32),  F(29, kUint32), F(73, kUint32), F(78, kUint32),   F(2, kUint16),
    F(6, kUint16),   F(7, kUint16),  F(9, kSint16),  F(28, kUint16),   F(32, kSint16),
    F(33, kUint16),  F(39, kUint16), F(40, kUint16), F(41, kUint16),   F(51, kUint16),
    F(52, kUint16),  F(54, kUint16), F(55, kUint16), F(56, kUint16),   F(57, kUint16),
    F(58, kUint16),  F(59, kUint16), F(3, kUint8),   F(4, kUint8),     F(8, kByte, 3),
    F(10, kUint8),   F(12, kUint8),  F(13, kSint8),  F(17, kUint8, 5), F(18, kUint8),
    F(30, kUint8),   F(31, kUint8),  F(42, kEnum),   F(43, kUint8),    F(44, kUint8),
    F(45, kUint8),   F(46, kUint8),  F(47, kUint8),  F(48, kUint8),    F(49, kEnum),
    F(50, kUint8),   F(53, kUint8),  F(62, kUint8)};
constexpr ProfileField kEvent[] = {F(253, kUint32), F(3, kUint32),  F(2, kUint16),  F(7, kUint16),
                                   F(8, kUint16),   F(0, kEnum),    F(1, kEnum),    F(4, kUint8),
                                   F(9, kUint8z),   F(10, kUint8z), F(11, kUint8z), F(12, kUint8z),
                                   F(21, kEnum),    F(22, kUint8)};
// Field 3 is uint32z, so bytes 4-7 are filled with zeros; the 20-byte string occupies 12-31.
constexpr ProfileField kDeviceInfo[] = {
    F(253, kUint32), F(3, kUint32z), F(7, kUint32),  F(27, kString, 20), F(2, kUint16),
    F(4, kUint16),   F(5, kUint16),  F(10, kUint16), F(21, kUint16z),    F(0, kUint8),
    F(1, kUint8),    F(6, kUint8),   F(11, kUint8),  F(18, kEnum),       F(19, kString),
    F(20, kUint8z),  F(22, kEnum),   F(25, kEnum)};
constexpr ProfileField kDeviceAuxBatteryInfo[] = {F(253, kUint32), F(1, kUint16), F(0, kUint8),
                                                  F(2, kUint8), F(3, kUint8)};
constexpr ProfileField kTrainingFile[] = {F(253, kUint32), F(3, kUint32z), F(4, kUint32),
                                          F(1, kUint16),   F(2, kUint16),  F(0, kEnum)};
// The 64-byte string occupies 4-67, after the timestamp.
constexpr ProfileField kWeatherConditions[] = {
    F(253, kUint32), F(8, kString, 64), F(9, kUint32), F(10, kSint32),
    F(11, kSint32),  F(3, kUint16),     F(4, kUint16), F(0, kEnum),
    F(1, kSint8),    F(2, kEnum),       F(5, kUint8),  F(6, kSint8),
    F(7, kUint8),    F(12, kEnum),      F(13, kSint8), F(14, kSint8)};
constexpr ProfileField kWeatherAlert[] = {F(253, kUint32), F(0, kString, 12), F(1, kUint32),
                                          F(2, kUint32),   F(3, kEnum),       F(4, kEnum)};
// An 83-byte string after 6 bytes of numbers gives an 89-byte record.
constexpr ProfileField kNmeaSentence[] = {F(253, kUint32), F(0, kUint16), F(1, kString, 83)};
constexpr ProfileField kAviationAttitude[] = {
    F(253, kUint32), F(1, kUint32), F(0, kUint16), F(2, kSint16),  F(3, kSint16), F(4, kSint16),
    F(5, kSint16),   F(6, kSint16), F(9, kUint16), F(10, kUint16), F(7, kEnum),   F(8, kUint8)};
constexpr ProfileField kVideoTitle[] = {F(1, kString, 80), F(254, kUint16), F(0, kUint16)};
// 2 + 2 + 250 = 254 bytes, equal to kMaxRecordSize; the string starts at 4.
constexpr ProfileField kVideoDescription[] = {F(254, kUint16), F(0, kUint16), F(1, kString, 250)};
constexpr ProfileField kSet[] = {F(9, kUint16)};
constexpr ProfileField kFieldDescription[] = {
    F(3, kString, 64), F(8, kString, 16), F(13, kUint16), F(14, kUint16), F(0, kUint8),
    F(1, kUint8),      F(2, kUint8),      F(6, kUint8),   F(7, kSint8),   F(15, kUint8)};
// Two 16-byte arrays fill 0-31, so field 4 is at 32, field 2 at 36 and field 3 at 38, for 39
// bytes.
constexpr ProfileField kDeveloperDataId[] = {F(0, kByte, 16), F(1, kByte, 16), F(4, kUint32),
                                             F(2, kUint16), F(3, kUint8)};
constexpr ProfileField kCourse[] = {F(5, kString, 16), F(6, kUint32z), F(4, kEnum), F(7, kEnum)};
constexpr ProfileField kCoursePoint[] = {F(1, kUint32), F(2, kSint32),     F(3, kSint32),
                                         F(4, kUint32), F(6, kString, 16), F(254, kUint16),
                                         F(5, kEnum),   F(8, kEnum)};
// Fields 0 and 1 are one-byte strings, each filled with a zero byte.
constexpr ProfileField kSegmentId[] = {F(4, kUint32), F(5, kUint32), F(0, kString),
                                       F(1, kString), F(2, kEnum),   F(3, kEnum),
                                       F(6, kUint8),  F(7, kEnum),   F(8, kEnum)};
constexpr ProfileField kSegmentLeaderboardEntry[] = {F(2, kUint32),   F(3, kUint32), F(4, kUint32),
                                                     F(254, kUint16), F(0, kString), F(1, kEnum)};
constexpr ProfileField kSegmentPoint[] = {F(1, kSint32), F(2, kSint32),   F(3, kUint32),
                                          F(5, kUint32), F(254, kUint16), F(4, kUint16)};
constexpr ProfileField kSegmentLap[] = {
    F(253, kUint32), F(2, kUint32),  F(3, kSint32),   F(4, kSint32),  F(5, kSint32),
    F(6, kSint32),   F(7, kUint32),  F(8, kUint32),   F(9, kUint32),  F(10, kUint32),
    F(25, kSint32),  F(26, kSint32), F(27, kSint32),  F(28, kSint32), F(29, kString, 16),
    F(33, kUint32),  F(44, kUint32), F(49, kUint32),  F(50, kUint32), F(51, kUint32),
    F(52, kUint32),  F(56, kUint32), F(254, kUint16), F(11, kUint16), F(12, kUint16),
    F(13, kUint16),  F(14, kUint16), F(19, kUint16),  F(20, kUint16), F(21, kUint16),
    F(22, kUint16),  F(30, kUint16), F(31, kUint16),  F(34, kUint16), F(35, kUint16),
    F(37, kSint16),  F(38, kSint16), F(39, kSint16),  F(40, kSint16), F(41, kSint16),
    F(45, kSint16),  F(46, kSint16), F(47, kSint16),  F(48, kSint16), F(53, kUint16),
    F(54, kUint16),  F(57, kUint16), F(69, kUint16),  F(70, kUint16), F(0, kEnum),
    F(1, kEnum),     F(15, kUint8),  F(16, kUint8),   F(17, kUint8),  F(18, kUint8),
    F(23, kEnum),    F(24, kUint8),  F(32, kEnum),    F(36, kUint8),  F(42, kSint8),
    F(43, kSint8),   F(55, kUint8),  F(58, kEnum),    F(59, kUint8),  F(60, kUint8),
    F(61, kUint8),   F(62, kUint8),  F(63, kUint8),   F(64, kEnum),   F(65, kString, 33),
    F(66, kUint8),   F(67, kUint8),  F(68, kUint8)};
constexpr ProfileField kSegmentFile[] = {F(4, kUint32),   F(8, kUint32), F(9, kUint32),
                                         F(254, kUint16), F(1, kString), F(3, kEnum),
                                         F(7, kEnum)};
constexpr ProfileField kWorkout[] = {F(5, kUint32z), F(8, kString, 16), F(254, kUint16),
                                     F(6, kUint16),  F(14, kUint16),    F(4, kEnum),
                                     F(11, kEnum),   F(15, kEnum)};
constexpr ProfileField kWorkoutSession[] = {F(254, kUint16), F(2, kUint16), F(3, kUint16),
                                            F(4, kUint16),   F(0, kEnum),   F(1, kEnum),
                                            F(5, kEnum)};
constexpr ProfileField kWorkoutStep[] = {
    F(0, kString, 16), F(2, kUint32),     F(4, kUint32),  F(5, kUint32),
    F(6, kUint32),     F(20, kUint32),    F(21, kUint32), F(22, kUint32),
    F(254, kUint16),   F(10, kUint16),    F(1, kEnum),    F(3, kEnum),
    F(7, kEnum),       F(8, kString, 50), F(9, kEnum),    F(19, kEnum)};
// A 200-byte string, then three uint16 fields at 200, 202 and 204.
constexpr ProfileField kExerciseTitle[] = {F(2, kString, 200), F(254, kUint16), F(0, kUint16),
                                           F(1, kUint16)};
constexpr ProfileField kSchedule[] = {F(2, kUint32z), F(3, kUint32), F(6, kUint32), F(0, kUint16),
                                      F(1, kUint16),  F(4, kEnum),   F(5, kEnum)};
constexpr ProfileField kTotals[] = {F(253, kUint32), F(0, kUint32), F(1, kUint32),
                                    F(2, kUint32),   F(4, kUint32), F(6, kUint32),
                                    F(254, kUint16), F(5, kUint16), F(3, kEnum)};
constexpr ProfileField kWeightScale[] = {
    F(253, kUint32), F(0, kUint16), F(1, kUint16), F(2, kUint16), F(3, kUint16),
    F(4, kUint16),   F(5, kUint16), F(7, kUint16), F(9, kUint16), F(12, kUint16),
    F(13, kUint16),  F(8, kUint8),  F(10, kUint8), F(11, kUint8)};
constexpr ProfileField kBloodPressure[] = {
    F(253, kUint32), F(0, kUint16), F(1, kUint16), F(2, kUint16), F(3, kUint16), F(4, kUint16),
    F(5, kUint16),   F(9, kUint16), F(6, kUint8),  F(7, kEnum),   F(8, kEnum)};
constexpr ProfileField kMonitoringInfo[] = {F(253, kUint32), F(0, kUint32)};
constexpr ProfileField kMonitoring[] = {
    F(253, kUint32), F(2, kUint32), F(3, kUint32),  F(4, kUint32), F(11, kUint32), F(1, kUint16),
    F(8, kUint16),   F(9, kUint16), F(10, kUint16), F(0, kUint8),  F(5, kEnum),    F(6, kEnum)};
constexpr ProfileField kMonitoringHrData[] = {F(253, kUint32), F(0, kUint8), F(1, kUint8)};
constexpr ProfileField kHr[] = {F(253, kUint32), F(9, kUint32), F(0, kUint16),
                                F(1, kUint8),    F(6, kUint8),  F(10, kByte)};
// Same layout as ant_tx: field 4 fills 4-11, field 0 is at 12, field 1 at 14, and the nine-byte
// field 2 at 15-23.
constexpr ProfileField kAntRx[] = {F(253, kUint32), F(4, kByte, 8), F(0, kUint16),
                                   F(1, kByte),     F(2, kByte, 9), F(3, kUint8)};
constexpr ProfileField kAntTx[] = {F(253, kUint32), F(4, kByte, 8), F(0, kUint16),
                                   F(1, kByte),     F(2, kByte, 9), F(3, kUint8)};
constexpr ProfileField kExdScreenConfiguration[] = {F(0, kUint8), F(1, kUint8), F(2, kEnum),
                                                    F(3, kEnum)};
constexpr ProfileField kExdDataFieldConfiguration[] = {F(0, kUint8), F(1, kByte), F(2, kUint8),
                                                       F(3, kUint8), F(4, kEnum), F(5, kString)};
constexpr ProfileField kExdDataConceptConfiguration[] = {
    F(0, kUint8), F(1, kByte), F(2, kUint8), F(3, kUint8), F(4, kUint8), F(5, kUint8),
    F(6, kUint8), F(8, kEnum), F(9, kEnum),  F(10, kEnum), F(11, kEnum)};
// A single uint16 at 0 with no field 253, so TimestampOffset gives kNoOffset here.
constexpr ProfileField kHrv[] = {F(0, kUint16)};

}  // namespace

// FindProfileMessage scans this table in order. The pad row has no fields and a null pointer, so
// Fields() is empty: InitDecodedMessage writes nothing and returns true, and FieldOffset finds
// nothing. The 67 rows fill the bound; with fewer initializers the rest would be zeroed, with
// global number 0 and no fields.
const ProfileMessage kProfileMessages[kProfileMessageCount] = {
    {"pad", 105, 0, 0, nullptr},
    Entry("file_id", 0, kFileId),
    Entry("file_creator", 49, kFileCreator),
    Entry("software", 35, kSoftware),
    Entry("slave_device", 106, kSlaveDevice),
    Entry("capabilities", 1, kCapabilities),
    Entry("file_capabilities", 37, kFileCapabilities),
    Entry("mesg_capabilities", 38, kMesgCapabilities),
    Entry("field_capabilities", 39, kFieldCapabilities),
    Entry("device_settings", 2, kDeviceSettings),
    Entry("user_profile", 3, kUserProfile),
    Entry("hrm_profile", 4, kHrmProfile),
    Entry("sdm_profile", 5, kSdmProfile),
    Entry("bike_profile", 6, kBikeProfile),
    Entry("connectivity", 127, kConnectivity),
    Entry("zones_target", 7, kZonesTarget),
    Entry("sport", 12, kSport),
    Entry("hr_zone", 8, kHrZone),
    Entry("speed_zone", 53, kSpeedZone),
    Entry("cadence_zone", 131, kCadenceZone),
    Entry("power_zone", 9, kPowerZone),
    Entry("met_zone", 10, kMetZone),
    Entry("dive_settings", 258, kDiveSettings),
    Entry("goal", 15, kGoal),
    Entry("activity", 34, kActivity),
    Entry("session", 18, kSession),
    Entry("lap", 19, kLap),
    Entry("length", 101, kLength),
    Entry("record", 20, kRecord),
    Entry("event", 21, kEvent),
    Entry("device_info", 23, kDeviceInfo),
    Entry("device_aux_battery_info", 375, kDeviceAuxBatteryInfo),
    Entry("training_file", 72, kTrainingFile),
    Entry("weather_conditions", 128, kWeatherConditions),
    Entry("weather_alert", 129, kWeatherAlert),
    Entry("nmea_sentence", 177, kNmeaSentence),
    Entry("aviation_attitude", 178, kAviationAttitude),
    Entry("video_title", 185, kVideoTitle),
    Entry("video_description", 186, kVideoDescription),
    Entry("set", 225, kSet),
    Entry("field_description", 206, kFieldDescription),
    Entry("developer_data_id", 207, kDeveloperDataId),
    Entry("course", 31, kCourse),
    Entry("course_point", 32, kCoursePoint),
    Entry("segment_id", 148, kSegmentId),
    Entry("segment_leaderboard_entry", 149, kSegmentLeaderboardEntry),
    Entry("segment_point", 150, kSegmentPoint),
    Entry("segment_lap", 142, kSegmentLap),
    Entry("segment_file", 151, kSegmentFile),
    Entry("workout", 26, kWorkout),
    Entry("workout_session", 158, kWorkoutSession),
    Entry("workout_step", 27, kWorkoutStep),
    Entry("exercise_title", 264, kExerciseTitle),
    Entry("schedule", 28, kSchedule),
    Entry("totals", 33, kTotals),
    Entry("weight_scale", 30, kWeightScale),
    Entry("blood_pressure", 51, kBloodPressure),
    Entry("monitoring_info", 103, kMonitoringInfo),
    Entry("monitoring", 55, kMonitoring),
    Entry("monitoring_hr_data", 211, kMonitoringHrData),
    Entry("hr", 132, kHr),
    Entry("ant_rx", 80, kAntRx),
    Entry("ant_tx", 81, kAntTx),
    Entry("exd_screen_configuration", 200, kExdScreenConfiguration),
    Entry("exd_data_field_configuration", 201, kExdDataFieldConfiguration),
    Entry("exd_data_concept_configuration", 202, kExdDataConceptConfiguration),
    Entry("hrv", 78, kHrv),
};

const BaseTypeInfo* FindBaseType(uint8_t baseTypeByte) {
  // Only the low five bits count, so 0x84 and 0x04 both give row 4, uint16; numbers 17 to 31 have
  // no row and yield null.
  const size_t number = baseTypeByte & 0x1F;
  return number < kBaseTypeCount ? &kBaseTypes[number] : nullptr;
}

const ProfileMessage* FindProfileMessage(uint16_t globalNumber) {
  // A linear scan over every row; with a repeated number the first row in table order wins, and
  // 105 returns the empty pad row.
  for (const ProfileMessage& entry : kProfileMessages) {
    if (entry.globalNumber == globalNumber) return &entry;
  }
  return nullptr;
}

// Writes each field's invalid value into record in layout order; bytes past the last field keep
// whatever they held. A buffer of at least entry.recordSize bytes takes every field.
bool InitDecodedMessage(std::span<uint8_t> record, const ProfileMessage& entry) {
  size_t offset = 0;
  for (const ProfileField& field : entry.Fields()) {
    const BaseTypeInfo* type = FindBaseType(field.baseType);
    // The check comes before this field is written, so a short buffer stops at the first field
    // that does not fit, with earlier fields already filled.
    if (!type || offset + field.size > record.size()) return false;
    // Walks an array field one value at a time: F(17, kUint8, 5) gets five 0xFF bytes. A remainder
    // shorter than one value would be left unwritten.
    for (size_t value = 0; value + type->size <= field.size; value += type->size) {
      for (size_t i = 0; i < type->size; ++i) {
        // Byte i of the invalid value, little-endian: sint16's 0x7FFF becomes FF 7F, and uint32z's
        // zero becomes four zero bytes.
        record[offset + value + i] = static_cast<uint8_t>(type->invalid >> (8 * i));
      }
    }
    offset += field.size;
  }
  return true;
}

// The offset is the sum of the sizes before the first field with this number; in user_profile,
// field 4 gives 16 + 2 = 18. A null entry or an absent number gives kNoOffset.
uint16_t FieldOffset(const ProfileMessage* entry, uint8_t fieldNumber) {
  if (!entry) return kNoOffset;
  uint16_t offset = 0;
  for (const ProfileField& field : entry->Fields()) {
    if (field.number == fieldNumber) return offset;
    offset = static_cast<uint16_t>(offset + field.size);
  }
  return kNoOffset;
}

uint16_t TimestampOffset(const ProfileMessage* entry) {
  // Field 253 comes first in layouts such as record, lap, session and activity, so this gives 0
  // there, and kNoOffset for file_id or hrv.
  return FieldOffset(entry, kTimestampField);
}

}  // namespace korva
