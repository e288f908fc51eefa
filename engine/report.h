// The content report: a readable line per decoded message of a FIT file.
#pragma once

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

}  // namespace korva
