// The content report: a readable line per decoded message of a FIT file.
#pragma once

#include <cstdio>
#include <string>

namespace korva {

class CCommunicator;

class CFITDecoder {
 public:
  virtual ~CFITDecoder() = default;
  // Decodes the FIT file at fitPath into the report file at reportPath. A file
  // that cannot be opened, or a report that cannot be created, is told to the
  // caller as MSG_USER_MESSAGE through channel; nothing is thrown.
  void DecodeToLog(const std::u16string& fitPath, const std::u16string& reportPath,
                   CCommunicator& channel);
};

// Writes the report lines of the FIT data read from `fit` to `out`, each line
// ended by lineEnd, followed by the closing status text. Returns the decoder's
// final status (0 when the data ended before the decoder finished, 2..5 as
// DecodeStatus). Uses the engine's one decoder.
int WriteReport(std::FILE* fit, std::FILE* out, const char* lineEnd = "\r\n");

}  // namespace korva
