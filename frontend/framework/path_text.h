#pragma once
// Path helpers in the terms the repair flows use.

#include <QString>

namespace korva::front {

// The absolute, cleaned form of a path as typed (relative to the current folder).
QString ExpandFileName(const QString& path);
// The part after the last "/", the whole text when there is none.
QString ExtractFileName(const QString& path);
// The folder of the expanded path, without a trailing "/" (except for "/").
QString ExtractFolder(const QString& expandedPath);
// The mount point that holds the path (or would hold it, for a missing path):
// what stands for a drive here.
QString DriveOf(const QString& expandedPath);
// Whether a file (not a folder) exists at the path as given.
bool FileExists(const QString& path);

}  // namespace korva::front
