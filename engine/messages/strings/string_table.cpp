// Lookup of engine strings by Windows language id and string number.
#include "engine/messages/strings/string_table.h"

#include <algorithm>
#include <array>

#include "engine/messages/strings/string_data.h"

namespace korva {
namespace {

using strings_detail::kCarriedStringIds;
using strings_detail::kLanguageIds;
using strings_detail::kLanguageTexts;
using strings_detail::LanguageTexts;

// Pairs an id with its text; these ids are outside kCarriedStringIds and have English texts only.
struct FrameworkString {
  uint32_t id;
  const char16_t* text;
};

// The framework's own error texts exist in English only; other languages fall
// back to English for them through the loader.
constexpr std::array<FrameworkString, 2> kEnglishFrameworkStrings = {{
    {kStrNoErrorMessage, u"No error message is available."},
    {kStrOutOfMemory, u"Out of memory."},
}};

// An empty slot becomes nullptr, so a missing translation reads as absent rather than as an empty
// text.
const char16_t* NonEmptyOrNull(const char16_t* text) {
  return text != nullptr && text[0] != u'\0' ? text : nullptr;
}

const char16_t* FindFrameworkString(uint32_t id) {
  for (const FrameworkString& entry : kEnglishFrameworkStrings) {
    if (entry.id == id) return entry.text;
  }
  return nullptr;
}

// lower_bound needs kLanguageTexts ascending by langId and lands on the first entry not below the
// id. The equality check rejects near misses: if entries were 0x0407 and 0x0409, asking for 0x0408
// would stop on 0x0409 and yield nullptr.
const LanguageTexts* FindLanguage(uint16_t langId) {
  const auto* it = std::lower_bound(
      kLanguageTexts.begin(), kLanguageTexts.end(), langId,
      [](const LanguageTexts& entry, uint16_t wanted) { return entry.langId < wanted; });
  return it != kLanguageTexts.end() && it->langId == langId ? &*it : nullptr;
}

}  // namespace

const char16_t* FindEngineString(uint16_t langId, uint32_t id) {
  // Framework texts are consulted only for US English; other languages get nullptr for them here.
  if (langId == kLangEnglishUS) {
    if (const char16_t* text = FindFrameworkString(id)) return text;
  }
  if (const char16_t* text = FindExtraEngineString(langId, id)) return text;
  const LanguageTexts* language = FindLanguage(langId);
  if (language == nullptr) return nullptr;
  // The id's position among the carried ids is its column in texts, e.g. id 28 is at index 5, so
  // texts[5] holds it.
  const auto* slot = std::find(kCarriedStringIds.begin(), kCarriedStringIds.end(), id);
  if (slot == kCarriedStringIds.end()) return nullptr;
  return NonEmptyOrNull(
      language->texts[static_cast<std::size_t>(slot - kCarriedStringIds.begin())]);
}

std::span<const uint16_t> EngineLanguages() {
  return kLanguageIds;
}

}  // namespace korva
