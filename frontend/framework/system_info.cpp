/*
 * Gathers facts about the machine and process from Linux calls and /proc files into a
 * TSystemFacts, then turns them into fixed English report lines. CollectSystemFacts fills the
 * version, kernel release, three folders, memory figures, environment and mounted drives, and each
 * part keeps its defaults when its query fails. AddSystemInformation only formats a TSystemFacts
 * that was already collected, so the two can be called apart, for example with prepared facts.
 */
#include "frontend/framework/system_info.h"

#include <dlfcn.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdlib>

#include "frontend/framework/catalogue_format.h"
#include "frontend/framework/log_text.h"
#include "frontend/framework/program_version.h"

extern char** environ;

namespace korva::front {
namespace {

// The user part of a 64-bit address space on the common 48-bit machines.
constexpr qint64 kUserAddressSpace = qint64{1} << 47;

// An empty path reports errorWhenEmpty, a path stat cannot reach reports stat's errno, and
// otherwise the path is returned with error 0.
TFolderFact FolderFact(const QByteArray& path, int errorWhenEmpty) {
  if (path.isEmpty()) return {{}, errorWhenEmpty};
  struct stat info {};
  if (stat(path.constData(), &info) != 0) return {{}, errno};
  return {QFile::decodeName(path), 0};
}

TFolderFact HomeFolder() {
  // A set, nonempty HOME wins even if it names a missing folder; that case reports stat's error
  // and does not fall back to the password entry.
  if (const char* home = std::getenv("HOME"); home && *home) return FolderFact(home, ENOENT);
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[4096];
  // getpwuid_r returns its error number instead of setting errno; an entry too large for the
  // 4096-byte buffer gives ERANGE.
  const int error = getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found);
  if (error != 0) return {{}, error};
  if (!found || !found->pw_dir) return {{}, ENOENT};
  return FolderFact(found->pw_dir, ENOENT);
}

// Where the system's C library lies: what the system folder is to programs here.
TFolderFact SystemFolder() {
  Dl_info info{};
  // dladdr finds the shared object that holds getpid, which is the C library; its canonical path
  // resolves symlinks before the folder is taken.
  if (dladdr(reinterpret_cast<void*>(&::getpid), &info) == 0 || !info.dli_fname)
    return {{}, ENOENT};
  const QString library = QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
  if (library.isEmpty()) return {{}, ENOENT};
  return FolderFact(QFile::encodeName(QFileInfo(library).absolutePath()), ENOENT);
}

TFolderFact TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return FolderFact(tmp && *tmp ? QByteArray(tmp) : QByteArray("/tmp"), ENOENT);
}

// One "Name:   123 kB" value of /proc/meminfo in bytes; -1 when missing.
qint64 MemInfoBytes(const QByteArray& text, const char* name) {
  const QByteArray key = QByteArray(name) + ':';
  for (const QByteArray& line : text.split('\n')) {
    if (!line.startsWith(key)) continue;
    bool ok = false;
    // Takes the first word after the colon, so "MemAvailable:   2048 kB" gives 2048 × 1024 =
    // 2097152 bytes; a negative or non-numeric value gives -1.
    const qint64 kb = line.mid(key.size()).trimmed().split(' ').value(0).toLongLong(&ok);
    return ok && kb >= 0 ? kb * 1024 : -1;
  }
  return -1;
}

QByteArray ReadProcFile(const char* path) {
  QFile file(QString::fromLatin1(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Reads at most 1 MiB. A file that cannot be opened gives empty data, which MemInfoBytes turns
  // into -1.
  return file.read(1 << 20);
}

void CollectMemory(TSystemFacts& facts) {
  struct sysinfo info {};
  if (sysinfo(&info) == 0) {
    // Counts are in units of mem_unit, and a zero unit is taken as 1.
    const qint64 unit = info.mem_unit ? info.mem_unit : 1;
    facts.TotalPhys = static_cast<qint64>(info.totalram) * unit;
    facts.AvailPhys = static_cast<qint64>(info.freeram) * unit;
    facts.TotalPageFile = static_cast<qint64>(info.totalswap) * unit;
    facts.AvailPageFile = static_cast<qint64>(info.freeswap) * unit;
  }
  // "Available" counts the caches the kernel gives back on demand.
  const QByteArray memInfo = ReadProcFile("/proc/meminfo");
  if (const qint64 available = MemInfoBytes(memInfo, "MemAvailable"); available >= 0)
    facts.AvailPhys = available;
  // Example: 8 GiB total and 2 GiB available gives (8 − 2) × 100 / 8 = 75; the min keeps the load
  // at 0 or more when available exceeds total.
  if (facts.TotalPhys > 0)
    facts.MemoryLoad = static_cast<unsigned>(
        (facts.TotalPhys - std::min(facts.AvailPhys, facts.TotalPhys)) * 100 / facts.TotalPhys);

  struct rlimit limit {};
  facts.TotalVirtual = kUserAddressSpace;
  // A finite RLIMIT_AS smaller than the 47-bit user space lowers the total; an unlimited one keeps
  // 2^47 bytes.
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    facts.TotalVirtual = static_cast<qint64>(std::min<rlim_t>(limit.rlim_cur, kUserAddressSpace));
  const qint64 used = MemInfoBytes(ReadProcFile("/proc/self/status"), "VmSize");
  // The process's VmSize is taken from the total and floored at 0; the result is -1 when
  // /proc/self/status lacks VmSize.
  facts.AvailVirtual = used >= 0 ? std::max<qint64>(0, facts.TotalVirtual - used) : -1;
}

void CollectOs(TSystemFacts& facts) {
  struct utsname name {};
  if (uname(&name) != 0) return;
  facts.OsName = QString::fromLocal8Bit(name.sysname);
  // "6.1.0-18-amd64": major, minor and patch level.
  static const QRegularExpression release(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
  const QRegularExpressionMatch match = release.match(QString::fromLocal8Bit(name.release));
  // A release that does not start with a digit leaves all three numbers at 0. A missing minor or
  // patch group captures empty text, which toInt makes 0, so "5.15" gives 5, 15, 0.
  if (!match.hasMatch()) return;
  facts.OsMajor = match.captured(1).toInt();
  facts.OsMinor = match.captured(2).toInt();
  facts.OsBuild = match.captured(3).toInt();
}

QString FolderLine(const char* title, const TFolderFact& folder) {
  // A folder that failed shows the error message and its code in place of a path.
  const QString value = folder.ErrorCode == 0
                            ? folder.Path
                            : QStringLiteral("Cannot get the required infomation. Error Code: %1.")
                                  .arg(folder.ErrorCode);
  return QString::fromLatin1(title) + value;
}

QString DriveLine(const TDriveFact& drive) {
  const QString kind = DriveKindName(drive.Kind);
  // Only fixed drives carry sizes; other kinds show root and kind alone.
  if (drive.Kind != TDriveKind::Fixed)
    return FormatCatalogueText(QStringLiteral("%s, %s"), {drive.Root, kind});
  return FormatCatalogueText(
      QStringLiteral("%s, %s, Total Disk Spaces: %.0n bytes, Free Disk Spaces: %.0n bytes."),
      {drive.Root, kind, drive.TotalBytes, drive.FreeBytes});
}

QString BytesLine(const char* text, qint64 bytes) {
  return FormatCatalogueText(QString::fromLatin1(text), {bytes});
}

}  // namespace

TSystemFacts CollectSystemFacts() {
  TSystemFacts facts;
  facts.FileVersion = facts.ProductVersion = ProgramVersionText();
  CollectOs(facts);
  facts.HomeDir = HomeFolder();
  facts.SystemDir = SystemFolder();
  facts.TempDir = TempFolder();
  CollectMemory(facts);
  for (char** entry = environ; entry && *entry; ++entry)
    facts.Environment << QString::fromLocal8Bit(*entry);
  for (const TMountedDrive& mounted : MountedDrives()) {
    TDriveFact drive{mounted.Root, mounted.Kind, -1, -1};
    struct statvfs space {};
    // Sizes are asked only of fixed drives; other drives and failed statvfs calls keep -1.
    if (drive.Kind == TDriveKind::Fixed &&
        statvfs(QFile::encodeName(drive.Root).constData(), &space) == 0) {
      // Sizes are blocks times fragment size; f_bavail counts the blocks free to unprivileged
      // users, so FreeBytes can be below the raw free space.
      drive.TotalBytes = static_cast<qint64>(space.f_blocks) * static_cast<qint64>(space.f_frsize);
      drive.FreeBytes = static_cast<qint64>(space.f_bavail) * static_cast<qint64>(space.f_frsize);
    }
    facts.Drives << drive;
  }
  return facts;
}

void AddSystemInformation(QStringList& lines, const TSystemFacts& facts) {
  lines << QStringLiteral("Version Information:")
        << QStringLiteral("File Version: ") + facts.FileVersion
        << QStringLiteral("Product Version: ") + facts.ProductVersion << kLogSeparator;
  lines << QStringLiteral("Operating System: %1 %2.%3.%4")
               .arg(facts.OsName)
               .arg(facts.OsMajor)
               .arg(facts.OsMinor, 2, 10, QLatin1Char('0'))
               .arg(facts.OsBuild)
        << kLogSeparator;
  lines << FolderLine("Home Directory: ", facts.HomeDir)
        << FolderLine("System Directory: ", facts.SystemDir)
        << FolderLine("Temporary Directory: ", facts.TempDir) << kLogSeparator;
  lines << QStringLiteral("Memory Status:")
        << QStringLiteral("Memory in use: %1%").arg(facts.MemoryLoad)
        << BytesLine("Total physical memory: %.0n bytes", facts.TotalPhys)
        << BytesLine("Free physical memory: %.0n bytes", facts.AvailPhys)
        << BytesLine("Total page file memory: %.0n bytes", facts.TotalPageFile)
        << BytesLine("Free page file memory: %.0n bytes", facts.AvailPageFile)
        << BytesLine("Total virtual memory: %.0n bytes", facts.TotalVirtual)
        << BytesLine("Free virtual memory: %.0n bytes", facts.AvailVirtual) << kLogSeparator;
  lines << QStringLiteral("Environment Information:") << facts.Environment << kLogSeparator;
  lines << QStringLiteral("Drive Information:");
  for (const TDriveFact& drive : facts.Drives) lines << DriveLine(drive);
  lines << kLogSeparator << QStringLiteral("End of System Information") << kLogSeparator;
}

}  // namespace korva::front
