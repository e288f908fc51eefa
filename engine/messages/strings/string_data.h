// Internal to the string table: the per-language texts of the engine strings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korva::strings_detail {

// The engine strings every language carries, in the order of LanguageTexts::texts.
inline constexpr std::array<uint32_t, 7> kCarriedStringIds = {7, 8, 10, 11, 12, 28, 29};

inline constexpr std::size_t kLanguageCount = 95;

struct LanguageTexts {
  uint16_t langId;
  std::array<const char16_t*, kCarriedStringIds.size()> texts;
};

// Ascending by langId, which is also the published language order, so the
// lookup can binary-search it.
extern const std::array<LanguageTexts, kLanguageCount> kLanguageTexts;

// The langId column of kLanguageTexts, for callers that want the ids alone.
extern const std::array<uint16_t, kLanguageCount> kLanguageIds;

}  // namespace korva::strings_detail
