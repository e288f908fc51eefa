// The texts of --help and --version.
#pragma once

#include <string>

namespace korva::cli {

std::string HelpText();
std::string VersionText();

}  // namespace korva::cli
