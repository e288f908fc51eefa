// The content report the engine leaves in the temporary folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korva::cli {

// text with every CR LF (and lone CR) turned into LF.
std::string ToLfLineEnds(std::string_view text);

// The report at path with LF line ends; empty when it cannot be read.
std::optional<std::string> ReadReport(const std::string& path);

// Deletes the report; a report that is already gone is fine.
void DeleteReport(const std::string& path);

}  // namespace korva::cli
