// Names of repaired files.
#pragma once

#include <string>
#include <string_view>

namespace korva::cli {

// The name the desktop program proposes for the repaired copy of source:
// "_fixed" inserted before the extension of the last path component, or
// appended when that component has no dot ("a/b.FIT" -> "a/b_fixed.FIT").
std::string DefaultOutputName(std::string_view source);

}  // namespace korva::cli
