// The one JSON document that `korva repair --json` prints.
#pragma once

#include <string>
#include <vector>

#include "cli/file_result.h"

namespace korva::cli {

// {"files":[{"source","destination","result","count","stopped","log",
// "errors","messages","report"}...],"summary":{"files","recovered"}}
// followed by a newline; "report" is null when there is none.
std::string RepairDocument(const std::vector<FileResult>& results);

}  // namespace korva::cli
