#pragma once
// The product's settings: its own copies of three values, with the product's
// defaults (the fixed file is opened after a repair unless the user says no).

#include "frontend/framework/zunf_setting.h"

namespace korva::front {

struct TSetting : TZUNFSetting {
  bool OpenFixed = true;
  QString TempDir = QDir::tempPath();
  int BufSize = 512;
};

}  // namespace korva::front
