#include "cli/report_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cli/console.h"
#include "engine/report.h"

namespace korva::cli {
namespace {

// WriteReport's status when the last CRC byte was read and the CRC is right.
constexpr int kDecodedToEnd = 3;

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

int NoClose(std::FILE*) {
  return 0;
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
  // Written to memory first: the report's last line has no line end of its own.
  char* buffer = nullptr;
  size_t size = 0;
  FilePtr memory(open_memstream(&buffer, &size), std::fclose);
  if (!memory) {
    PrintFileError(path, std::strerror(errno));
    return 1;
  }
  const int status = WriteReport(fit.get(), memory.get(), "\n");
  memory.reset();  // closing sets buffer and size
  std::string report(buffer, size);
  std::free(buffer);
  if (!report.empty() && report.back() != '\n') report += '\n';
  PrintResult(report);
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
