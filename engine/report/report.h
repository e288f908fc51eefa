// The content report: a readable line per decoded message of a FIT file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace korva {

class CCommunicator;

class CFITDecoder {
 public:
  virtual ~CFITDecoder() = default;
  // Decodes the FIT file at fitPath into the report file the repair reserved
  // for it (reportFd, open for writing; reportPath names it in errors). A FIT
  // file that cannot be opened is told to the caller as MSG_USER_MESSAGE and
  // returns false. A report that cannot be written whole (disk full, out of
  // memory) raises, so that no half report is announced as the repair's.
  bool DecodeToLog(const std::u16string& fitPath, int reportFd, const std::u16string& reportPath,
                   CCommunicator& channel);
};

// Writes the report lines of the FIT data read from `fit` to `out`, each line
// ended by lineEnd, followed by the closing status text. Returns the decoder's
// final status (0 when the data ended before the decoder finished, 2..5 as
// DecodeStatus). Uses the engine's one decoder.
// A file of tiny messages gives a report many times its size: the report
// ends with a note once it has passed maxBytes, so that it cannot fill the
// temporary folder's disk.
inline constexpr uint64_t kMaxReportBytes = uint64_t{256} << 20;
int WriteReport(std::FILE* fit, std::FILE* out, const char* lineEnd = "\r\n",
                uint64_t maxBytes = kMaxReportBytes);

}  // namespace korva
