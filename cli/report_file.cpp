#include "cli/report_file.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

namespace korva::cli {

std::string ToLfLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
      out += '\n';
    }
  }
  return out;
}

std::optional<std::string> ReadReport(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return std::nullopt;
  std::string raw;
  char buffer[64 * 1024];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) raw.append(buffer, got);
  if (std::ferror(file.get())) return std::nullopt;
  return ToLfLineEnds(raw);
}

void DeleteReport(const std::string& path) {
  unlink(path.c_str());
}

}  // namespace korva::cli
