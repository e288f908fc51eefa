/*
 * Holds a fixed table of 95 language rows, each a numeric LangID with two text codes, and offers
 * it two ways: LangCandidates hands out the whole table in stored order, and FindLangData looks up
 * one row by LangID. The table is constexpr inside an unnamed namespace, so both functions point
 * into storage that lasts the whole program and never changes.
 */
#include "frontend/framework/lang_table_data.h"

#include <array>

namespace korva::front {
namespace {

// The declared size must match the row count: fewer rows would leave the trailing rows
// value-initialized, and more rows would not compile. Row order here is the order LangCandidates
// exposes.
constexpr std::array<TLangData, 95> kCandidates{{
    {1033, "en-US", "ENU"},      {3082, "es-ES", "ESN"},
    {12, "fr", "FRA"},           {7, "de", "DEU"},
    {16, "it", "ITA"},           {22, "pt", "PIG"},
    {1049, "ru-RU", "RUS"},      {1041, "ja-JP", "JPN"},
    {1042, "ko-KR", "KOR"},      {2052, "zh-CN", "CHS"},
    {1055, "tr-TR", "TRK"},      {1026, "bg-BG", "BGR"},
    {1029, "cs-CZ", "CSY"},      {1030, "da-DK", "DAN"},
    {1032, "el-GR", "ELL"},      {1061, "et-EE", "ETI"},
    {1035, "fi-FI", "FIN"},      {1038, "hu-HU", "HUN"},
    {1057, "id-ID", "IND"},      {1063, "lt-LT", "LTH"},
    {1062, "lv-LV", "LVI"},      {1043, "nl-NL", "NLD"},
    {1044, "nb-NO", "NOR"},      {1045, "pl-PL", "PLK"},
    {1048, "ro-RO", "ROM"},      {1051, "sk-SK", "SKY"},
    {1060, "sl-SI", "SLV"},      {1053, "sv-SE", "SVE"},
    {1058, "uk-UA", "UKR"},      {1078, "af-ZA", "AFK"},
    {1118, "am-ET", "AMH"},      {1025, "ar-SA", "ARA"},
    {1101, "as-IN", "ASM"},      {1068, "az-Latn-AZ", "AZE"},
    {1059, "be-BY", "BEL"},      {1093, "bn-IN", "BNG"},
    {5146, "bs-Latn-BA", "BSB"}, {1027, "ca-ES", "CAT"},
    {1028, "zh-TW", "CHT"},      {1155, "co-FR", "COS"},
    {1106, "cy-GB", "CYM"},      {1125, "dv-MV", "DIV"},
    {1069, "eu-ES", "EUQ"},      {1065, "fa-IR", "FAR"},
    {1124, "fil-PH", "FPO"},     {1122, "fy-NL", "FYN"},
    {1169, "gd-GB", "GLA"},      {1110, "gl-ES", "GLC"},
    {1095, "gu-IN", "GUJ"},      {1128, "ha-Latn-NG", "HAU"},
    {1037, "he-IL", "HEB"},      {1081, "hi-IN", "HIN"},
    {1050, "hr-HR", "HRV"},      {1067, "hy-AM", "HYE"},
    {1136, "ig-NG", "IBO"},      {60, "ga", "IRE"},
    {1039, "is-IS", "ISL"},      {1079, "ka-GE", "KAT"},
    {1099, "kn-IN", "KDI"},      {1107, "km-KH", "KHM"},
    {1159, "rw-RW", "KIN"},      {1087, "kk-KZ", "KKZ"},
    {1088, "ky-KG", "KYR"},      {1108, "lo-LA", "LAO"},
    {1134, "lb-LU", "LBX"},      {1102, "mr-IN", "MAR"},
    {1071, "mk-MK", "MKI"},      {1082, "mt-MT", "MLT"},
    {1104, "mn-MN", "MNN"},      {1153, "mi-NZ", "MRI"},
    {1086, "ms-MY", "MSL"},      {1100, "ml-IN", "MYM"},
    {1121, "ne-NP", "NEP"},      {1132, "nso-ZA", "NSO"},
    {1096, "or-IN", "ORI"},      {1094, "pa-IN", "PAN"},
    {1123, "ps-AF", "PAS"},      {1103, "sa-IN", "SAN"},
    {1115, "si-LK", "SIN"},      {1052, "sq-AL", "SQI"},
    {3098, "sr-Cyrl-CS", "SRB"}, {1089, "sw-KE", "SWK"},
    {1064, "tg-Cyrl-TJ", "TAJ"}, {1097, "ta-IN", "TAM"},
    {1098, "te-IN", "TEL"},      {1054, "th-TH", "THA"},
    {1092, "tt-RU", "TTT"},      {1090, "tk-TM", "TUK"},
    {1152, "ug-CN", "UIG"},      {1056, "ur-PK", "URD"},
    {1091, "uz-Latn-UZ", "UZB"}, {1066, "vi-VN", "VIT"},
    {1076, "xh-ZA", "XHO"},      {1130, "yo-NG", "YOR"},
    {1077, "zu-ZA", "ZUL"},
}};

}  // namespace

// The span covers all 95 rows and stays valid for the program's lifetime, so callers may keep it.
std::span<const TLangData> LangCandidates() {
  return kCandidates;
}

// Scans the rows in table order and returns the first whose LangID equals langId. For example,
// 1049 yields the ru-RU row, and 12 yields the fr row. An ID absent from the table, such as 0,
// falls through to nullptr, which callers must check before dereferencing.
const TLangData* FindLangData(uint32_t langId) {
  for (const TLangData& row : kCandidates)
    if (row.LangID == langId) return &row;
  return nullptr;
}

}  // namespace korva::front
