/*
 * Turns the kernel's mount table into a list of drives, each with a kind. MountedDrives reads
 * /proc/self/mountinfo. ParseMountInfo splits each line, drops pseudo file systems and asks the
 * probe about the block device behind major:minor. It classifies each mount with KindOf and keeps
 * one entry per mount point. ProbeSysfs answers the probe from sysfs, and FixedDriveList and
 * DriveKindName turn the result into stored and logged text.
 */
#include "frontend/framework/mounted_drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <array>

namespace korva::front {
namespace {

// Compared exactly, case included, against the type field; a mount of any of these is dropped
// before its device is probed.
constexpr std::array kPseudoFileSystems = {
    "proc",    "sysfs",      "cgroup",     "cgroup2",         "devpts",     "mqueue",
    "debugfs", "tracefs",    "securityfs", "pstore",          "bpf",        "configfs",
    "fusectl", "hugetlbfs",  "autofs",     "binfmt_misc",     "efivarfs",   "selinuxfs",
    "nsfs",    "rpc_pipefs", "devtmpfs",   "fuse.gvfsd-fuse", "fuse.portal"};

// FUSE-based mounts show up with their "fuse." prefix, hence entries like "fuse.sshfs".
constexpr std::array kNetworkFileSystems = {
    "nfs",  "nfs4",      "cifs",       "smb3",  "smbfs",       "ncpfs",       "afs",   "9p",
    "ceph", "glusterfs", "fuse.sshfs", "davfs", "fuse.davfs2", "fuse.rclone", "lustre"};

constexpr std::array kRamFileSystems = {"tmpfs", "ramfs"};
constexpr std::array kOpticalFileSystems = {"iso9660", "udf"};

template <size_t N>
bool IsOneOf(const QString& fsType, const std::array<const char*, N>& names) {
  for (const char* name : names)
    if (fsType == QLatin1String(name)) return true;
  return false;
}

// Mount points are written with octal escapes for blank, tab, newline and "\".
QByteArray Unescape(const QByteArray& field) {
  QByteArray out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    const char c = field[i];
    // Only a backslash followed by three octal digits, the first at most 3 so the value fits one
    // byte, is decoded. "\040" becomes 4*8 = 32, a blank; any other backslash is kept as is.
    if (c == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
        field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
      out.append(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                   (field[i + 3] - '0')));
      i += 3;
    } else {
      out.append(c);
    }
  }
  return out;
}

TDriveKind KindOf(const QString& fsType, const QString& source, const TBlockDeviceFacts& device) {
  // The order decides the kind. A network type or a "//server/share" source wins over any device
  // facts, and RAM and optical types come next. Only a real block device is then split into
  // removable and fixed; anything left is Unknown.
  if (IsOneOf(fsType, kNetworkFileSystems) || source.startsWith(QLatin1String("//")))
    return TDriveKind::Network;
  if (IsOneOf(fsType, kRamFileSystems)) return TDriveKind::RamDisk;
  if (IsOneOf(fsType, kOpticalFileSystems) || device.Optical) return TDriveKind::CdRom;
  if (!device.Exists) return TDriveKind::Unknown;
  return device.Removable ? TDriveKind::Removable : TDriveKind::Fixed;
}

QByteArray ReadSmallFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Reads at most 4096 bytes and trims the trailing newline of sysfs attributes, so "1\n" compares
  // equal to "1". An unreadable file gives an empty array.
  return file.read(4096).trimmed();
}

// sysfs: /sys/dev/block/M:m is the device; a partition's flags sit on its disk.
TBlockDeviceFacts ProbeSysfs(unsigned major, unsigned minor) {
  TBlockDeviceFacts facts;
  if (major == 0) return facts;  // anonymous devices: overlay, btrfs subvolumes, fuse
  const QString link = QStringLiteral("/sys/dev/block/%1:%2").arg(major).arg(minor);
  // Resolves the symlink to the device's own directory; the result is empty when no such device
  // exists.
  const QString device = QFileInfo(link).canonicalFilePath();
  if (device.isEmpty()) return facts;
  facts.Exists = true;
  QString disk = device;
  // A partition directory holds a "partition" file and sits inside its disk's directory, so the
  // flags are read from the parent.
  if (QFileInfo::exists(device + QStringLiteral("/partition")))
    disk = QFileInfo(device).absolutePath();
  facts.Removable = ReadSmallFile(disk + QStringLiteral("/removable")) == "1" ||
                    device.contains(QLatin1String("/usb"));
  facts.Optical = major == 11;  // SCSI CD-ROM (sr)
  return facts;
}

}  // namespace

QList<TMountedDrive> ParseMountInfo(const QByteArray& text, const TBlockDeviceProbe& probe) {
  QList<TMountedDrive> drives;
  for (const QByteArray& line : text.split('\n')) {
    // simplified trims the line and collapses whitespace runs, so the fields split on single
    // blanks.
    const QList<QByteArray> fields = line.simplified().split(' ');
    // id parent major:minor root mount-point options [optional...] - type source super
    const qsizetype dash = fields.indexOf(QByteArray("-"));
    // The "-" must follow the six fixed fields and be followed by type and source. A missing "-"
    // (-1), blank lines and short lines are all skipped.
    if (dash < 6 || dash + 2 >= fields.size()) continue;
    const QString fsType = QString::fromUtf8(fields[dash + 1]);
    if (IsOneOf(fsType, kPseudoFileSystems)) continue;
    const QList<QByteArray> numbers = fields[2].split(':');
    bool majorOk = false;
    bool minorOk = false;
    // A malformed major:minor leaves an Ok flag false, and the mount is then classified with empty
    // device facts.
    const unsigned major = numbers.size() == 2 ? numbers[0].toUInt(&majorOk) : 0;
    const unsigned minor = numbers.size() == 2 ? numbers[1].toUInt(&minorOk) : 0;
    const TBlockDeviceFacts device =
        majorOk && minorOk && probe ? probe(major, minor) : TBlockDeviceFacts{};
    TMountedDrive drive;
    drive.Root = QFile::decodeName(Unescape(fields[4]));
    drive.FsType = fsType;
    drive.Kind = KindOf(fsType, QString::fromUtf8(fields[dash + 2]), device);
    // The last line for a mount point wins, while the entry keeps the position where that point
    // first appeared.
    const auto same = std::find_if(drives.begin(), drives.end(),
                                   [&](const TMountedDrive& d) { return d.Root == drive.Root; });
    if (same != drives.end())
      *same = drive;
    else
      drives.append(drive);
  }
  return drives;
}

QList<TMountedDrive> MountedDrives() {
  QFile file(QStringLiteral("/proc/self/mountinfo"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Bind mounts of single files (container set-ups) are no drives.
  QList<TMountedDrive> drives = ParseMountInfo(file.readAll(), ProbeSysfs);
  // isDir is also false for mount points that no longer exist or cannot be reached, so those are
  // dropped too.
  drives.removeIf([](const TMountedDrive& drive) { return !QFileInfo(drive.Root).isDir(); });
  return drives;
}

QString FixedDriveList(const QList<TMountedDrive>& drives) {
  QString list;
  for (const TMountedDrive& drive : drives)
    if (drive.Kind == TDriveKind::Fixed) list += drive.Root + QLatin1Char(';');
  return list;
}

QString DriveKindName(TDriveKind kind) {
  switch (kind) {
    case TDriveKind::Unknown:
      return QStringLiteral("Unknown Drive Type");
    case TDriveKind::InvalidRoot:
      return QStringLiteral("Invalid Root Path");
    case TDriveKind::Removable:
      return QStringLiteral("Removable Drive");
    case TDriveKind::Fixed:
      return QStringLiteral("Fixed Drive");
    case TDriveKind::Network:
      return QStringLiteral("Remote Network Drive");
    case TDriveKind::CdRom:
      return QStringLiteral("CD-ROM Drive");
    case TDriveKind::RamDisk:
      return QStringLiteral("RAM Disk");
  }
  // Reached only for a value outside the named members, such as one cast from a stored number.
  return QStringLiteral("Unknown Drive Type");
}

}  // namespace korva::front
