/*
 * Loads and saves the product's four settings in a store named after the program file, each time
 * after the base class has handled the framework's settings. The read defaults match the field
 * initialisers, and the temp folder falls back to the user's.
 */
#include "frontend/product/setting.h"

#include <QCoreApplication>

#include "frontend/framework/app_paths.h"
#include "frontend/framework/setting_store.h"

namespace korva::front {

// Delegates so that both stores are named after the running executable's path.
TSetting::TSetting() : TSetting(QCoreApplication::applicationFilePath()) {}

TSetting::TSetting(const QString& programFile)
    : TZUNFSetting(FrameworkProgramName(programFile)),
      TempDir(UserTempDirectory()),
      FProductRegAppName(ProgramFileTitle(programFile)) {}

QString TSetting::GetDefaultOpenDirectory() const {
  return TZUNFSetting::GetDefaultOpenDirectory();
}

void TSetting::LoadSetting() {
  // The base values are loaded first, so the product's copies read below are the ones the product
  // uses.
  TZUNFSetting::LoadSetting();
  const TSettingStore store(FProductRegAppName);
  OpenFixed = store.ReadBool(QStringLiteral("OpenFixed"), true);
  // A missing entry falls back to the same user temp folder that the constructor sets.
  TempDir = store.ReadString(QStringLiteral("TempDir"), UserTempDirectory());
  BufSize = store.ReadInteger(QStringLiteral("BufSize"), 512);
  DeepRecovery = store.ReadBool(QStringLiteral("DeepRecovery"), true);
}

void TSetting::SaveSetting() {
  TZUNFSetting::SaveSetting();
  TSettingStore store(FProductRegAppName);
  store.WriteBool(QStringLiteral("OpenFixed"), OpenFixed);
  store.WriteString(QStringLiteral("TempDir"), TempDir);
  store.WriteInteger(QStringLiteral("BufSize"), BufSize);
  store.WriteBool(QStringLiteral("DeepRecovery"), DeepRecovery);
}

}  // namespace korva::front
