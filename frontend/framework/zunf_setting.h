#pragma once
// The user's settings as the windows read them. Only the values and their
// defaults live here for now; reading and writing the store comes separately.

#include <QDir>
#include <QString>

namespace korva::front {

struct TZUNFSetting {
  virtual ~TZUNFSetting() = default;

  QString OpenDirectory;  // where the open-file dialog starts
  int OpenFilterIndex = 1;
  int SaveFilterIndex = 1;
  bool OpenFixed = false;
  QString TempDir = QDir::tempPath();
  int BufSize = 512;
  bool AutoUpdate = true;
  QString Language = QStringLiteral("ENU");  // three-letter code of the interface language
  quint16 LanguageId = 1033;                 // Windows language id of that language
};

}  // namespace korva::front
