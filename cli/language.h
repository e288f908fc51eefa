// The language of the engine's messages: from --lang or from the user's locale.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korva::cli {

// "1031", "0x0407" or a locale code such as "de", "de_DE", "de-DE", "zh_TW"
// to a Windows language id; empty when the text names no language.
std::optional<uint16_t> ParseLanguageArgument(std::string_view text);

// The language id of the first of LC_ALL, LC_MESSAGES and LANG that is set
// and non-empty, looked up with getenv; 1033 when it names no known language.
using EnvironmentLookup = std::function<const char*(const char* name)>;
uint16_t LanguageFromEnvironment(const EnvironmentLookup& getenv);

}  // namespace korva::cli
