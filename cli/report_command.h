// `korva report FILE`: the content report of a FIT file, nothing repaired.
#pragma once

#include <string>

namespace korva::cli {

// Prints the report of path ("-" reads standard input) to stdout. Returns 0
// when the file decoded to its end, 1 when it could not be opened or the FIT
// data is damaged or incomplete (what could be read is still printed).
int RunReportCommand(const std::string& path);

}  // namespace korva::cli
