#pragma once
// The system part of a saved log: the program's version, the operating system,
// its folders, memory, environment and drives, as fixed English lines.
//
// The lines keep the layout of the report support staff know, with Linux facts
// in it: the system's name and kernel version from uname, the home folder where
// the Windows folder stood, the folder of the C library as the system folder,
// swap as the page file, the process's address space as virtual memory, and one
// line per mounted file system where drive letters stood. Byte counts are 64-bit.

#include <QList>
#include <QString>
#include <QStringList>

#include "frontend/framework/mounted_drives.h"

namespace korva::front {

struct TFolderFact {
  QString Path;
  int ErrorCode = 0;  // errno when the folder could not be found; Path is then unused
};

struct TDriveFact {
  QString Root;
  TDriveKind Kind = TDriveKind::Unknown;
  qint64 TotalBytes = -1;  // fixed drives only; -1 when the query failed
  qint64 FreeBytes = -1;   // available to the user
};

struct TSystemFacts {
  QString FileVersion;
  QString ProductVersion;
  QString OsName;  // "Linux"
  int OsMajor = 0;
  int OsMinor = 0;
  int OsBuild = 0;
  TFolderFact HomeDir;
  TFolderFact SystemDir;
  TFolderFact TempDir;
  unsigned MemoryLoad = 0;  // percent in use
  qint64 TotalPhys = 0;
  qint64 AvailPhys = 0;
  qint64 TotalPageFile = 0;
  qint64 AvailPageFile = 0;
  qint64 TotalVirtual = 0;
  qint64 AvailVirtual = 0;
  QStringList Environment;  // "NAME=value", in the process's order
  QList<TDriveFact> Drives;
};

// What this machine and process report now.
TSystemFacts CollectSystemFacts();

// Appends the system part, from "Version Information:" to the separator after
// "End of System Information".
void AddSystemInformation(QStringList& lines, const TSystemFacts& facts);

}  // namespace korva::front
