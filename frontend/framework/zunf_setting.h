#pragma once
// The user's settings, framework layer: every value with its default, read
// from and written to the framework's store. The store is named after the
// program file without a trailing "64", so a 32- and a 64-bit build share it.

#include <QString>

namespace korva::front {

class TSettingStore;

class TZUNFSetting {
 public:
  // The store named after the running program.
  TZUNFSetting();
  explicit TZUNFSetting(const QString& regAppName);
  virtual ~TZUNFSetting() = default;
  TZUNFSetting(const TZUNFSetting&) = delete;
  TZUNFSetting& operator=(const TZUNFSetting&) = delete;

  virtual QString GetDefaultOpenDirectory() const;
  virtual void SaveSetting();
  virtual void LoadSetting();

  const QString& RegAppName() const { return FRegAppName; }
  // The read-only "TrackingCode" of the framework's store; empty when missing.
  QString TrackingCode() const;

  QString OpenDirectory;  // where the open-file dialog starts
  int OpenFilterIndex = 1;
  int SaveFilterIndex = 1;
  bool OpenFixed = false;
  QString TempDir;
  int BufSize = 512;
  bool AutoUpdate = true;
  QString Language;  // three-letter code of the interface language
  QString ProductURL;
  QString SupportURL;
  QString FacebookURL;
  QString FeedbackURL;

 protected:
  QString FRegAppName;
};

// The user's temporary folder with its trailing "/".
QString UserTempDirectory();

}  // namespace korva::front
