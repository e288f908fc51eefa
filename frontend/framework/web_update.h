#pragma once
// The update check: fetches the update information, compares the version it
// offers with the program's own, offers the newer version with its what's-new
// text, downloads the installer and starts it.
//
// The update information is a profile (INI) file:
//   [update]   newversion = 3.1.0.12 (or 3,1,0,12)
//              file       = address of the installer
//              sha256     = hex digest of the installer (optional)
//   [whatsnew] file       = address of a plain-text description (optional)
// Every download must come over HTTPS (plain HTTP only from this machine's
// loopback address) and, when sha256 is given, an installer whose digest
// differs is refused: an installer fetched and started without such checks
// would run whatever anyone on the network path put in its place.

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

namespace korva::front {

class IDialogService;
class TIniFile;

struct TUpdateContext {
  IDialogService* Dialogs = nullptr;  // not owned
  QUrl InfoUrl;                       // the update-information file
  quint64 CurrentVersion = 0;         // the running program's version value
  // Starts the downloaded installer; a detached process in its folder when empty.
  std::function<bool(const QString&)> Launch;
  // Asks the program to end after the installer has started.
  std::function<void()> RequestQuit;
};

// The update server's address of the update information, unless the
// environment variable KORVA_UPDATE_URL names another.
QUrl DefaultUpdateInfoUrl();

// Creates the first free "<temp>/File<n><ext>" (n = 0, 1, ...) exclusively, mode
// 0600, and returns its path; empty when none could be created.
QString MakeUniqueTempFileName(const QString& ext);

class TWebUpdate {
 public:
  TWebUpdate(QWidget* owner, TUpdateContext context);

  // The whole check; false only when no temporary file could be created (the
  // error has then been shown).
  bool CheckUpdate();
  bool IsNewVersionAvailable(const TIniFile& ini, QString& newVerStr) const;

 private:
  bool DownloadWithProgress(const QUrl& url, const QString& fileName);
  QString DownloadWhatsNew(const TIniFile& ini);
  bool ShowNewVersion(const TIniFile& ini, const QString& newVerStr);
  bool DownloadAndInstall(const TIniFile& ini);
  bool LaunchInstaller(const QString& path);

  QWidget* FOwner;
  TUpdateContext FContext;
};

}  // namespace korva::front
