#pragma once
// A recursive file search of our own: walks folders on a worker thread and
// reports what it finds on the thread that owns the search object, as the five
// events found, folder change, finished, cancelled and end.
//
// File attributes are the Linux meanings of the four the dialog offers:
//   read-only  the user running the program cannot write the file;
//   hidden     the name starts with a dot;
//   system     the file belongs to a system account (user id below 1000) other
//              than the user running the program: it is part of the system;
//   archive    the file is due for backup: it lacks the file system's "no dump"
//              flag (chattr +d). Where the file system keeps no such flag every
//              file counts as archive, as every new file does on the system the
//              attribute comes from.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace korva::front {

enum TFileAttribute : unsigned {
  faReadOnly = 1u << 0,
  faHidden = 1u << 1,
  faSystem = 1u << 2,
  faArchive = 1u << 3,
};

struct TSearchSettings {
  QString FileMasks;   // "*.fit", several separated by ";"
  QString SearchDirs;  // folders separated by ";"
  bool RecurseSubDirs = true;
  qint64 MinSize = 0;         // bytes, 0 for no limit
  qint64 MaxSize = 0;         // bytes, 0 for no limit
  bool AnyAttributes = true;  // when false, a file needs every attribute in Attributes
  unsigned Attributes = 0;
  bool CheckCreated = false;
  bool CheckAccessed = false;
  bool CheckModified = false;
  QDateTime CreatedAfter;
  QDateTime AccessedAfter;
  QDateTime ModifiedAfter;
};

struct TFoundFile {
  QString Folder;  // as walked from the search folder, without a trailing "/" (but "/")
  QString Name;
  qint64 Size = 0;
  unsigned Attributes = 0;
  // Birth time where the file system records it, else the modification time:
  // a file cannot have been created after its content was last written.
  QDateTime Created;
  QDateTime LastAccessed;
  QDateTime LastModified;
};

// Wildcards "*" and "?", letters compared without case (FIT files are often
// written in capitals by the devices).
bool MatchesFileMask(const QString& name, const QString& masks);
// The size, attribute and time criteria of settings.
bool MatchesCriteria(const TFoundFile& file, const TSearchSettings& settings);
// The search folders of a ";"-separated text: trimmed, empty pieces dropped.
QStringList SplitSearchDirs(const QString& dirs);

class TFileSearchWorker;

class TFileSearch : public QObject {
  Q_OBJECT

 public:
  explicit TFileSearch(QObject* parent = nullptr);
  ~TFileSearch() override;

  TSearchSettings Settings;

  // Starts a search with the current settings; false when one is running.
  bool Execute();
  // Asks the running search to stop; it ends with Cancelled and End. Nothing
  // found after this call is reported.
  void Cancel();
  bool IsRunning() const { return FWorker != nullptr; }

 signals:
  void Found(const korva::front::TFoundFile& file);
  void DirChange(const QString& folder);
  void Finished();
  void Cancelled();
  void End();

 private:
  friend class TFileSearchWorker;
  void DeliverFound(quint64 run, const TFoundFile& file);
  void DeliverDirChange(quint64 run, const QString& folder);
  void DeliverDone(quint64 run);
  void StopWorker();

  std::unique_ptr<TFileSearchWorker> FWorker;
  quint64 FRun = 0;
  bool FCancelled = false;
};

}  // namespace korva::front
