#include "cli/output_names.h"

namespace korva::cli {

std::string DefaultOutputName(std::string_view source) {
  // Only a dot after the last slash starts an extension: "dir.old/run" has none.
  const size_t cut = source.find_last_of("./");
  if (cut == std::string_view::npos || source[cut] == '/') {
    return std::string(source) + "_fixed";
  }
  std::string name(source.substr(0, cut));
  name += "_fixed";
  name += source.substr(cut);
  return name;
}

}  // namespace korva::cli
