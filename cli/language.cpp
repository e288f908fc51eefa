#include "cli/language.h"

#include <charconv>

#include "engine/messages/strings/string_table.h"

namespace korva::cli {
namespace {

std::optional<uint16_t> ParseNumber(std::string_view text) {
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  }
  unsigned value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || ec != std::errc() || stop != end || value == 0 || value > 0xFFFF) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(value);
}

// The engine matches whole language ids only, so a regional variant it does
// not carry (de_AT, en_GB, ga_IE) is sent as the carried variant of the same
// language; an Austrian user reads German, not English.
uint16_t CarriedVariant(uint16_t id) {
  if (FindEngineString(id, kStrAnalyzing)) return id;
  for (uint16_t carried : EngineLanguages())
    if ((carried & 0x3FF) == (id & 0x3FF)) return carried;
  return id;
}

}  // namespace

std::optional<uint16_t> ParseLanguageArgument(std::string_view text) {
  if (!text.empty() && text.front() >= '0' && text.front() <= '9') return ParseNumber(text);
  // Accept the tag form "de-DE" as well as the locale form "de_DE".
  std::string locale(text);
  for (char& c : locale) {
    if (c == '-') c = '_';
  }
  const uint16_t id = LangIdFromLocaleName(locale);
  if (id == 0) return std::nullopt;
  return CarriedVariant(id);
}

uint16_t LanguageFromEnvironment(const EnvironmentLookup& getenv) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    if (value == nullptr || *value == '\0') continue;
    // The first variable that is set decides, even when it says "C".
    const uint16_t id = LangIdFromLocaleName(value);
    return id != 0 ? CarriedVariant(id) : kLangEnglishUS;
  }
  return kLangEnglishUS;
}

}  // namespace korva::cli
