#pragma once
// The mounted file systems as the program's "drives": what kind each one is and
// which of them count as the local hard disks that a file search covers.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace korva::front {

// Numbered as the drive kinds the saved log names.
enum class TDriveKind {
  Unknown = 0,
  InvalidRoot = 1,
  Removable = 2,
  Fixed = 3,
  Network = 4,
  CdRom = 5,
  RamDisk = 6,
};

struct TMountedDrive {
  QString Root;    // the mount point
  QString FsType;  // "ext4", "nfs4", "tmpfs", ...
  TDriveKind Kind = TDriveKind::Unknown;
};

// What the kernel tells about the block device behind a mount (major:minor).
struct TBlockDeviceFacts {
  bool Exists = false;     // a real block device stands behind the mount
  bool Removable = false;  // removable medium or a disk on a USB bus
  bool Optical = false;    // an optical drive
};
using TBlockDeviceProbe = std::function<TBlockDeviceFacts(unsigned major, unsigned minor)>;

// Reads the text of /proc/self/mountinfo. Kernel and pseudo file systems
// (proc, sysfs, cgroup, ...) are left out; a mount point mounted again is
// listed once, with the kind of the mount that is visible now.
QList<TMountedDrive> ParseMountInfo(const QByteArray& text, const TBlockDeviceProbe& probe);

// The drives of this machine (mount points that are folders), from the kernel.
QList<TMountedDrive> MountedDrives();

// The fixed drives' roots, each followed by ";": "/;/home;".
QString FixedDriveList(const QList<TMountedDrive>& drives);

// The name of a kind as the saved log writes it ("Fixed Drive", "RAM Disk", ...).
QString DriveKindName(TDriveKind kind);

}  // namespace korva::front
