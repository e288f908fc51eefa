/*
 * Hands the engine's report file to the caller with LF line ends: OpenReport opens and checks it,
 * StreamReport reads the checked descriptor into a sink block by block, and DeleteReport removes
 * it. One LfLineEnds carries its CR state across blocks, so a CR LF split between two reads still
 * makes one line end.
 */
#include "cli/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace korva::cli {

std::string ToLfLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  LfLineEnds().Convert(text, out);
  return out;
}

void LfLineEnds::Convert(std::string_view piece, std::string& out) {
  for (const char c : piece) {
    // A CR always becomes LF and sets the flag, which drops an LF right after it: "a\r\nb" in one
    // piece, or "a\r" then "\nb" in two, both give "a\nb".
    if (c == '\r') {
      out += '\n';
      afterCr_ = true;
      continue;
    }
    if (!(c == '\n' && afterCr_)) out += c;
    afterCr_ = false;
  }
}

OpenedReport OpenReport(const std::string& path) {
  OpenedReport report;
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) {
    report.problem = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
    return report;
  }
  struct stat info {};
  // The checks use fstat on the opened descriptor, not the path, so the file judged is the file
  // that is then read.
  if (::fstat(fd.get(), &info) != 0) {
    report.problem = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    report.problem = "it is not a regular file";
  } else if (info.st_uid != ::geteuid()) {
    report.problem = "it belongs to another user";
  } else if (info.st_nlink != 1) {
    report.problem = "it has other names (hard links)";
  } else {
    report.fd = std::move(fd);
  }
  return report;
}

bool StreamReport(int fd, const std::function<void(std::string_view)>& sink, size_t blockSize) {
  std::vector<char> block(blockSize);
  std::string converted;
  LfLineEnds lineEnds;
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return true;
    converted.clear();
    lineEnds.Convert(std::string_view(block.data(), static_cast<size_t>(got)), converted);
    sink(converted);
  }
}

void DeleteReport(const std::string& path) {
  ::unlink(path.c_str());
}

}  // namespace korva::cli
