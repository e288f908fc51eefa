#include "engine/io/delivery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/messages/errors.h"
#include "engine/io/platform/utf16.h"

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
  return 022;
}

bool HeldByAnotherProgram(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct flock probe = {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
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
    path_ = (slash == std::string::npos ? std::string() : dir) + "." + base + ".korva-XXXXXX";
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0) error_ = errno;
  }
  ~StagingFile() {
    if (fd_ >= 0) ::close(fd_);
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

// Renames without replacing what may have appeared at `to` meanwhile, also
// on file systems without RENAME_NOREPLACE (a hard link cannot replace).
int RenameNoReplace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::link(from, to) != 0) return -1;
  ::unlink(from);
  return 0;
}

int Rename(const char* from, const char* to, bool replace) {
  return replace ? ::rename(from, to) : RenameNoReplace(from, to);
}

// Makes a rename in the folder of path durable.
void SyncFolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string dir =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

Delivered DeliverRepairedFile(const std::u16string& repairedPath, const std::u16string& destination,
                              const platform::PlatformFile& source, ExistingDestination existing) {
  const std::string dest = platform::ToUtf8(destination);
  auto fail = [&](int error) { throw FileError::FromErrno(error, destination); };

  mode_t mode = 0666 & ~CurrentUmask();
  struct stat destStat = {};
  if (::lstat(dest.c_str(), &destStat) == 0) {
    struct stat sourceStat = {};
    struct stat target = {};
    if (::stat(dest.c_str(), &target) == 0 && ::fstat(source.Descriptor(), &sourceStat) == 0 &&
        target.st_dev == sourceStat.st_dev && target.st_ino == sourceStat.st_ino)
      throw FileError(FileErrorCause::kSharingViolation, destination);
    if (!S_ISREG(destStat.st_mode))
      throw FileError(FileErrorCause::kNotARegularDestination, destination);
    if (existing == ExistingDestination::kKeep) return Delivered::kKeptExisting;
    if (existing == ExistingDestination::kRefuse)
      throw FileError(FileErrorCause::kAlreadyExists, destination);
    if (HeldByAnotherProgram(dest)) throw FileError(FileErrorCause::kSharingViolation, destination);
    mode = destStat.st_mode & 07777;
  }
  const bool replace = existing == ExistingDestination::kReplace;
  // What appeared at the destination since it was looked at.
  auto appeared = [&](int error) {
    if (error != EEXIST) fail(error);
    if (existing == ExistingDestination::kKeep) return Delivered::kKeptExisting;
    throw FileError(FileErrorCause::kAlreadyExists, destination);
  };

  const std::string repaired = platform::ToUtf8(repairedPath);
  const int in = ::open(repaired.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) throw FileError::FromErrno(errno, repairedPath);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closeIn{in};

  // On the same file system the complete repaired file itself takes the
  // destination's name: one atomic rename, no copy. Its mode changes only
  // once it has left the shared temporary folder.
  if (::fsync(in) != 0) throw FileError::FromErrno(errno, repairedPath);
  if (Rename(repaired.c_str(), dest.c_str(), replace) == 0) {
    ::fchmod(in, mode);
    SyncFolderOf(dest);
    return Delivered::kRenamed;
  }
  if (errno != EXDEV) return appeared(errno);

  StagingFile staging(dest);
  if (staging.fd() < 0) fail(staging.error());
  CopyWhole(in, staging.fd(), repairedPath, destination);
  if (::fchmod(staging.fd(), mode) != 0) fail(errno);
  if (::fsync(staging.fd()) != 0) fail(errno);
  if (Rename(staging.path().c_str(), dest.c_str(), replace) != 0) return appeared(errno);
  staging.MarkRenamed();
  SyncFolderOf(dest);
  return Delivered::kCopied;
}

}  // namespace korva
