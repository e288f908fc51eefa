// The content report the engine leaves in the shared temporary folder.
//
// The folder is shared with other users, who can plant a link or a FIFO under
// the announced name; a report is only read from a descriptor whose file has
// been checked, and it is streamed, never held whole (a small damaged file can
// give a report of tens of megabytes).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "cli/unique_fd.h"

namespace korva::cli {

// text with every CR LF (and lone CR) turned into LF.
std::string ToLfLineEnds(std::string_view text);

// The same conversion over a text that arrives in pieces: a CR at the end of
// one piece and the LF at the start of the next make one line end.
class LfLineEnds {
 public:
  // Appends the converted piece to out.
  void Convert(std::string_view piece, std::string& out);

 private:
  bool afterCr_ = false;
};

// An opened report, or why it was not opened.
struct OpenedReport {
  UniqueFd fd;
  std::string problem;  // set when fd is empty
};

// Opens path without following a link and without blocking on a FIFO, and
// keeps it only when it is a regular file owned by this (effective) user with
// no other name: what the engine writes, and nothing another user could plant.
OpenedReport OpenReport(const std::string& path);

constexpr size_t kReportBlockSize = 64 * 1024;

// Reads fd to its end in blocks of blockSize and hands each block to sink with
// LF line ends. Returns false on a read error (what was read has been passed).
bool StreamReport(int fd, const std::function<void(std::string_view)>& sink,
                  size_t blockSize = kReportBlockSize);

// Deletes the report; a report that is already gone is fine.
void DeleteReport(const std::string& path);

}  // namespace korva::cli
