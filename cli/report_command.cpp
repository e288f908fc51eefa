#include "cli/report_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "cli/console.h"
#include "engine/report/report.h"

namespace korva::cli {
namespace {

// WriteReport's status when the last CRC byte was read and the CRC is right.
constexpr int kDecodedToEnd = 3;

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

int NoClose(std::FILE*) {
  return 0;
}

struct LastByte {
  char value = '\n';  // an empty report needs no line end
};

ssize_t WriteThrough(void* cookie, const char* data, size_t size) {
  if (size == 0) return 0;
  PrintResult(std::string_view(data, size));
  static_cast<LastByte*>(cookie)->value = data[size - 1];
  return static_cast<ssize_t>(size);
}

}  // namespace

int RunReportCommand(const std::string& path) {
  FilePtr fit =
      path == "-" ? FilePtr(stdin, NoClose) : FilePtr(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!fit) {
    PrintFileError(path, std::strerror(errno));
    return 1;
  }
  struct stat info {};
  if (fstat(fileno(fit.get()), &info) == 0 && S_ISDIR(info.st_mode)) {
    PrintFileError(path, std::strerror(EISDIR));
    return 1;
  }
  // Streamed to the output as it is decoded; only the last byte is kept, since
  // the report's last line has no line end of its own.
  LastByte last;
  FilePtr out(fopencookie(&last, "w", {nullptr, WriteThrough, nullptr, nullptr}), std::fclose);
  if (!out) {
    PrintFileError(path, std::strerror(errno));
    return 1;
  }
  const int status = WriteReport(fit.get(), out.get(), "\n");
  out.reset();  // flushes the last block
  if (last.value != '\n') PrintResult("\n");
  if (std::ferror(fit.get())) {
    PrintFileError(path, "read error; the report stops there");
    return 1;
  }
  if (status != kDecodedToEnd) {
    PrintFileError(path, "the FIT data is damaged or incomplete; the report shows what was read");
    return 1;
  }
  return 0;
}

}  // namespace korva::cli
