// UTF-16 (the interface's text) to and from UTF-8 (file names and text on disk).
#pragma once

#include <string>
#include <string_view>

namespace korva::platform {

// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// Malformed sequences become U+FFFD.
std::u16string FromUtf8(std::string_view text);
// Plain ASCII widening, for the engine's own fixed texts.
std::u16string Widen(std::string_view ascii);

}  // namespace korva::platform
