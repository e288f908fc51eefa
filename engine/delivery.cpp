/*
 * Delivers a repaired file to its destination path, refusing when the destination is the open
 * source file itself, a directory, or write-locked by another program. The repaired file gets the
 * permissions a new file would get under the process umask, is synced, and is renamed onto the
 * destination. When the two paths lie on different file systems, its contents are copied into a
 * hidden staging file beside the destination, which is then synced and renamed in turn. The result
 * tells the caller which of the two paths was taken.
 */
#include "engine/delivery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/platform/utf16.h"

namespace korva {

namespace {

// The process umask, read without changing it (umask() would race with other
// threads of the caller that create files).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  // If the file cannot be read or has no Umask line, the common default 022 is assumed.
  return 022;
}

bool HeldByAnotherProgram(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  // A destination that cannot be opened is treated as not held.
  if (fd < 0) return false;
  struct flock probe = {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  // With l_start and l_len zero the probe covers the whole file; l_type stays F_UNLCK unless some
  // open file description holds a conflicting lock.
  const bool locked = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(fd);
  return locked;
}

class StagingFile {
 public:
  explicit StagingFile(const std::string& destination) {
    const size_t slash = destination.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : destination.substr(0, slash + 1);
    const std::string base =
        slash == std::string::npos ? destination : destination.substr(slash + 1);
    // For "/data/run.fit" this gives "/data/.run.fit.korva-XXXXXX". Keeping it in the
    // destination's directory keeps the final rename on one file system.
    path_ = (slash == std::string::npos ? std::string() : dir) + "." + base + ".korva-XXXXXX";
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0) error_ = errno;
  }
  ~StagingFile() {
    if (fd_ >= 0) ::close(fd_);
    // The temporary is removed unless it now carries the destination's name; nothing is removed
    // when mkostemp failed.
    if (!renamed_ && fd_ != -1) ::unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  int error() const { return error_; }
  const std::string& path() const { return path_; }
  void MarkRenamed() { renamed_ = true; }

 private:
  std::string path_;
  int fd_ = -1;
  int error_ = 0;
  bool renamed_ = false;
};

// Copies in the kernel where it can (no trip through user memory; a reflink
// on file systems that share extents), with plain reads and writes elsewhere.
void CopyWhole(int in, int out, const std::u16string& inPath, const std::u16string& outPath) {
  for (;;) {
    // Up to 1 GiB per call; a return of 0 means the input is exhausted.
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t{1} << 30, 0);
    if (n > 0) continue;
    if (n == 0) return;
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
      throw FileError::FromErrno(errno, errno == ENOSPC || errno == EFBIG ? outPath : inPath);
    break;  // not supported between these files: copy by hand from here
  }
  std::vector<char> block(1 << 20);
  for (;;) {
    const ssize_t got = ::read(in, block.data(), block.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError::FromErrno(errno, inPath);
    }
    if (got == 0) return;
    // Short writes are resumed until the whole block is written.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out, block.data() + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        throw FileError::FromErrno(errno, outPath);
      }
      done += put;
    }
  }
}

}  // namespace

bool DeliverRepairedFile(const std::u16string& repairedPath, const std::u16string& destination,
                         const platform::PlatformFile& source) {
  const std::string dest = platform::ToUtf8(destination);
  auto fail = [&](int error) { throw FileError::FromErrno(error, destination); };

  struct stat destStat = {};
  struct stat sourceStat = {};
  // These checks run only when something already exists at the destination.
  if (::stat(dest.c_str(), &destStat) == 0) {
    if (::fstat(source.Descriptor(), &sourceStat) == 0 && destStat.st_dev == sourceStat.st_dev &&
        destStat.st_ino == sourceStat.st_ino)
      throw FileError(FileErrorCause::kSharingViolation, destination);
    if (S_ISDIR(destStat.st_mode)) fail(EISDIR);
    if (HeldByAnotherProgram(dest)) throw FileError(FileErrorCause::kSharingViolation, destination);
  }

  const std::string repaired = platform::ToUtf8(repairedPath);
  const int in = ::open(repaired.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) throw FileError::FromErrno(errno, repairedPath);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closeIn{in};

  // On the same file system the complete repaired file itself takes the
  // destination's name: one atomic rename, no copy.
  const mode_t mode = 0666 & ~CurrentUmask();
  if (::fchmod(in, mode) != 0) throw FileError::FromErrno(errno, repairedPath);
  // Syncing before the rename means the destination name never refers to unwritten data.
  if (::fsync(in) != 0) throw FileError::FromErrno(errno, repairedPath);
  if (::rename(repaired.c_str(), dest.c_str()) == 0) return true;
  // Only a cross-device failure falls back to copying.
  if (errno != EXDEV) fail(errno);

  StagingFile staging(dest);
  if (staging.fd() < 0) fail(staging.error());
  CopyWhole(in, staging.fd(), repairedPath, destination);
  if (::fchmod(staging.fd(), mode) != 0) fail(errno);
  if (::fsync(staging.fd()) != 0) fail(errno);
  if (::rename(staging.path().c_str(), dest.c_str()) != 0) fail(errno);
  staging.MarkRenamed();
  // False means the repaired file still exists at its own path.
  return false;
}

}  // namespace korva
