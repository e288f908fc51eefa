#pragma once
// The product's settings: its own copies of three values with the product's
// defaults (the fixed file is opened after a repair unless the user says no),
// and the deep-recovery choice. They lie in the product's store, named after
// the program file as it is (a trailing "64" stays).

#include "frontend/framework/zunf_setting.h"

namespace korva::front {

class TSetting : public TZUNFSetting {
 public:
  // Both stores named after the running program.
  TSetting();
  // Both stores named after programFile ("/opt/KorvaFront64" or "KorvaFront").
  explicit TSetting(const QString& programFile);

  QString GetDefaultOpenDirectory() const override;
  void SaveSetting() override;
  void LoadSetting() override;

  const QString& ProductRegAppName() const { return FProductRegAppName; }

  // These hide the framework's copies within the product.
  bool OpenFixed = true;
  QString TempDir;
  int BufSize = 512;
  // Walk damaged stretches record by record instead of the standard repair:
  // on for a new user, a stored choice is kept.
  bool DeepRecovery = true;

 private:
  QString FProductRegAppName;
};

}  // namespace korva::front
