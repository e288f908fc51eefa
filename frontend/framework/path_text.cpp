/*
 * Path helpers that treat "/" as the only separator: expanding a typed path against the current
 * folder, splitting off the name or the folder, finding the mount point for a path that may not
 * exist yet, and testing for an entry that is not a folder. DriveOf uses ExtractFolder to climb to
 * an existing ancestor before it asks QStorageInfo.
 */
#include "frontend/framework/path_text.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace korva::front {

QString ExpandFileName(const QString& path) {
  // An empty path stays empty instead of turning into the current folder.
  if (path.isEmpty()) return {};
  return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString ExtractFileName(const QString& path) {
  return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ExtractFolder(const QString& expandedPath) {
  const qsizetype slash = expandedPath.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return {};
  // A slash at index 0, as in "/etc", gives "/" rather than an empty text.
  return slash == 0 ? QStringLiteral("/") : expandedPath.left(slash);
}

QString DriveOf(const QString& expandedPath) {
  // QStorageInfo needs an existing path: walk up to the nearest one.
  QString existing = expandedPath;
  while (!existing.isEmpty() && !QFileInfo::exists(existing) && existing != QStringLiteral("/"))
    existing = ExtractFolder(existing);
  const QStorageInfo storage(existing.isEmpty() ? QStringLiteral("/") : existing);
  return storage.isValid() ? storage.rootPath() : QString();
}

bool FileExists(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && !info.isDir();
}

}  // namespace korva::front
