/*
 * Searches folders on a background thread for files that match masks, sizes, attributes and dates,
 * and delivers the results to the owning object. TFileSearch::Execute starts a TFileSearchWorker
 * stamped with a new run number. The worker walks the folders with statx and posts each folder
 * change, each match and its own end as queued calls to the owner's thread. The Deliver methods
 * drop posts from an older run, posts that arrive when no worker exists and posts that arrive
 * after Cancel. DeliverDone joins and frees the worker, then emits Cancelled or Finished, and End
 * after either.
 */
#include "frontend/framework/file_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QThread>
#include <algorithm>
#include <string>
#include <vector>

namespace korva::front {
namespace {

// The first user id that belongs to a person rather than to the system.
constexpr uid_t kFirstPersonUid = 1000;

// "*" any run of characters, "?" one character; iterative with one backtrack point.
bool WildcardMatch(const QString& name, const QString& mask) {
  // Backtracks to one character past the last "*". Matching "abc" against "*c": the star first
  // covers nothing, then "a", then "ab", and then "c" matches.
  qsizetype n = 0;
  qsizetype m = 0;
  qsizetype starMask = -1;
  qsizetype starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == QLatin1Char('?') || mask[m] == name[n])) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == QLatin1Char('*')) {
      starMask = m++;
      starName = n;
    } else if (starMask >= 0) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == QLatin1Char('*')) ++m;
  // Trailing stars match an empty rest, so "ab" matches "ab*".
  return m == mask.size();
}

QDateTime FromStatx(const struct statx_timestamp& time) {
  // Milliseconds since the epoch; the part below a millisecond is dropped.
  return QDateTime::fromMSecsSinceEpoch(time.tv_sec * 1000 + time.tv_nsec / 1000000);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // Avoids a double slash when the folder is "/".
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + '/' + name;
}

// A typed folder without its trailing "/" (but "/" itself).
std::string NormalFolder(const QString& folder) {
  // QFile::encodeName gives the file system's byte form, so names outside ASCII reach the system
  // calls as they are stored.
  std::string path = QFile::encodeName(folder).toStdString();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

unsigned AttributesOf(const std::string& path, const std::string& name, const struct statx& info) {
  unsigned attributes = 0;
  // Read-only means the effective user may not write the file, as faccessat reports it with
  // AT_EACCESS.
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) attributes |= faReadOnly;
  if (!name.empty() && name[0] == '.') attributes |= faHidden;
  // A file owned by an id below kFirstPersonUid counts as system, unless that id is the effective
  // user's own.
  if (info.stx_uid < kFirstPersonUid && info.stx_uid != geteuid()) attributes |= faSystem;
  const bool knowsNoDump = (info.stx_attributes_mask & STATX_ATTR_NODUMP) != 0;
  // Archive is set unless the file system reports the no-dump attribute; when it cannot report
  // that attribute, every file counts as archive.
  if (!knowsNoDump || (info.stx_attributes & STATX_ATTR_NODUMP) == 0) attributes |= faArchive;
  return attributes;
}

}  // namespace

bool MatchesFileMask(const QString& name, const QString& masks) {
  // Name and masks are both case-folded, so "*.FIT" matches "a.fit". Masks are split on ";" and
  // trimmed, and an empty mask list matches nothing.
  const QString folded = name.toCaseFolded();
  for (const QString& mask : masks.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString trimmed = mask.trimmed();
    if (!trimmed.isEmpty() && WildcardMatch(folded, trimmed.toCaseFolded())) return true;
  }
  return false;
}

bool MatchesCriteria(const TFoundFile& file, const TSearchSettings& settings) {
  // A limit of 0 or less means no limit on that side.
  if (settings.MinSize > 0 && file.Size < settings.MinSize) return false;
  if (settings.MaxSize > 0 && file.Size > settings.MaxSize) return false;
  // Every required attribute bit must be set, and extra bits on the file do not matter, so
  // requiring faHidden accepts a hidden read-only file.
  if (!settings.AnyAttributes && (file.Attributes & settings.Attributes) != settings.Attributes)
    return false;
  // Each date check keeps a file dated exactly at the bound.
  if (settings.CheckCreated && file.Created < settings.CreatedAfter) return false;
  if (settings.CheckAccessed && file.LastAccessed < settings.AccessedAfter) return false;
  if (settings.CheckModified && file.LastModified < settings.ModifiedAfter) return false;
  return true;
}

QStringList SplitSearchDirs(const QString& dirs) {
  QStringList folders;
  for (const QString& piece : dirs.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (!piece.trimmed().isEmpty()) folders << piece.trimmed();
  return folders;
}

// Walks every search folder depth first, folders and files in name order. It
// stays on the file system of each search folder, as a search of one drive
// would, and follows no symbolic links, so it cannot loop.
class TFileSearchWorker : public QThread {
 public:
  TFileSearchWorker(TFileSearch* owner, quint64 run, TSearchSettings settings)
      : FOwner(owner), FRun(run), FSettings(std::move(settings)) {}

 protected:
  void run() override {
    for (const QString& folder : SplitSearchDirs(FSettings.SearchDirs)) {
      if (isInterruptionRequested()) break;
      Walk(NormalFolder(folder));
    }
    // The queued call captures the owner and the run by value, so it never touches the worker,
    // which DeliverDone destroys.
    TFileSearch* owner = FOwner;
    const quint64 run = FRun;
    // Posted even after an interruption, so the owner always learns that the run has ended.
    QMetaObject::invokeMethod(
        owner, [owner, run] { owner->DeliverDone(run); }, Qt::QueuedConnection);
  }

 private:
  void Walk(const std::string& root) {
    struct statx rootInfo {};
    // A search folder that is missing or not a folder is skipped. Its device numbers mark the file
    // system that the walk stays on.
    if (statx(AT_FDCWD, root.c_str(), AT_NO_AUTOMOUNT, STATX_TYPE, &rootInfo) != 0 ||
        !S_ISDIR(rootInfo.stx_mode))
      return;
    std::vector<std::string> pending{root};
    while (!pending.empty() && !isInterruptionRequested()) {
      // pending works as a stack, which makes the walk depth first.
      const std::string folder = std::move(pending.back());
      pending.pop_back();
      std::vector<std::string> subFolders = ListFolder(folder, rootInfo);
      // Reversed, so the first in name order is walked next.
      pending.insert(pending.end(), subFolders.rbegin(), subFolders.rend());
    }
  }

  // Reports the folder and its matching files; returns its sub-folders to walk.
  std::vector<std::string> ListFolder(const std::string& folder, const struct statx& rootInfo) {
    std::vector<std::string> subFolders;
    // Reported before the folder is opened, so a folder that cannot be read still appears in
    // DirChange.
    PostDirChange(QFile::decodeName(folder.c_str()));
    DIR* dir = opendir(folder.c_str());
    if (!dir) return subFolders;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    // A byte-wise sort of the encoded names, so upper-case ASCII sorts before lower case.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      if (isInterruptionRequested()) break;
      const std::string path = JoinPath(folder, name);
      struct statx info {};
      // Symbolic links are examined themselves rather than followed; they are neither folders nor
      // regular files, so they are skipped.
      if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        continue;
      if (S_ISDIR(info.stx_mode)) {
        const bool sameDevice = info.stx_dev_major == rootInfo.stx_dev_major &&
                                info.stx_dev_minor == rootInfo.stx_dev_minor;
        // A folder on another device, such as a mount point, is not entered.
        if (FSettings.RecurseSubDirs && sameDevice) subFolders.push_back(path);
      } else if (S_ISREG(info.stx_mode)) {
        ConsiderFile(folder, name, path, info);
      }
    }
    return subFolders;
  }

  void ConsiderFile(const std::string& folder, const std::string& name, const std::string& path,
                    const struct statx& info) {
    TFoundFile file;
    file.Name = QFile::decodeName(name.c_str());
    // The mask is checked first, before the attribute and date work, which calls faccessat.
    if (!MatchesFileMask(file.Name, FSettings.FileMasks)) return;
    file.Folder = QFile::decodeName(folder.c_str());
    file.Size = static_cast<qint64>(info.stx_size);
    file.Attributes = AttributesOf(path, name, info);
    file.LastAccessed = FromStatx(info.stx_atime);
    file.LastModified = FromStatx(info.stx_mtime);
    // When the file system gives no birth time, the creation date falls back to the modification
    // date.
    file.Created = (info.stx_mask & STATX_BTIME) ? FromStatx(info.stx_btime) : file.LastModified;
    if (!MatchesCriteria(file, FSettings)) return;
    TFileSearch* owner = FOwner;
    const quint64 run = FRun;
    QMetaObject::invokeMethod(
        owner, [owner, run, file] { owner->DeliverFound(run, file); }, Qt::QueuedConnection);
  }

  void PostDirChange(const QString& folder) {
    TFileSearch* owner = FOwner;
    const quint64 run = FRun;
    QMetaObject::invokeMethod(
        owner, [owner, run, folder] { owner->DeliverDirChange(run, folder); },
        Qt::QueuedConnection);
  }

  TFileSearch* FOwner;
  quint64 FRun;
  TSearchSettings FSettings;
};

TFileSearch::TFileSearch(QObject* parent) : QObject(parent) {}

TFileSearch::~TFileSearch() {
  StopWorker();
}

void TFileSearch::StopWorker() {
  if (!FWorker) return;
  FWorker->requestInterruption();
  // wait joins the thread, so no worker outlives this object. Posts still queued are then dropped,
  // because FWorker is null.
  FWorker->wait();
  FWorker.reset();
}

bool TFileSearch::Execute() {
  // One search at a time: returns false while a worker exists, which includes the time after
  // Cancel until DeliverDone.
  if (FWorker) return false;
  FCancelled = false;
  // Settings is copied into the worker, so changing it during the search does not affect this run.
  FWorker = std::make_unique<TFileSearchWorker>(this, ++FRun, Settings);
  FWorker->start(QThread::LowestPriority);
  return true;
}

void TFileSearch::Cancel() {
  if (!FWorker) return;
  // Only requests the interruption; the worker stops at its next check, and DeliverDone then emits
  // Cancelled.
  FCancelled = true;
  FWorker->requestInterruption();
}

void TFileSearch::DeliverFound(quint64 run, const TFoundFile& file) {
  if (run == FRun && FWorker && !FCancelled) emit Found(file);
}

void TFileSearch::DeliverDirChange(quint64 run, const QString& folder) {
  if (run == FRun && FWorker && !FCancelled) emit DirChange(folder);
}

void TFileSearch::DeliverDone(quint64 run) {
  if (run != FRun || !FWorker) return;
  // Posting Done is the worker's last action, so wait returns as soon as run returns.
  FWorker->wait();
  FWorker.reset();
  if (FCancelled)
    emit Cancelled();
  else
    emit Finished();
  // End follows either outcome.
  emit End();
}

}  // namespace korva::front
