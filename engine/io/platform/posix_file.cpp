#include "engine/io/platform/posix_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "engine/io/platform/utf16.h"

namespace korva::platform {

PlatformFile::~PlatformFile() {
  Abort();
}

bool PlatformFile::Open(const std::u16string& path, unsigned flags, FileErrorCause* cause) {
  Abort();
  int oflags = O_CLOEXEC | ((flags & kOpenReadWrite) ? O_RDWR : O_RDONLY);
  if (flags & kOpenCreate)
    oflags |= O_CREAT | ((flags & kOpenExclusive) ? O_EXCL | O_NOFOLLOW : O_TRUNC);
  // An existing file is opened without waiting, so that a pipe named as the
  // file cannot block the open; what is not a file or a disk is refused.
  const bool existing = !(flags & kOpenCreate);
  if (existing) oflags |= O_NONBLOCK;
  const std::string name = ToUtf8(path);
  const int fd = ::open(name.c_str(), oflags, 0600);
  if (fd < 0) {
    if (cause) *cause = errno == EISDIR ? FileErrorCause::kNotAFile : CauseFromErrno(errno);
    return false;
  }
  if (existing) {
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISBLK(st.st_mode))) {
      ::close(fd);
      if (cause) *cause = FileErrorCause::kNotAFile;
      return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  if (flags & kOpenDenyWrite) {
    // A read lock keeps writers out; a writer takes a write lock so that a
    // reader that wants writers kept out cannot open it either.
    struct flock lock = {};
    lock.l_type = (flags & kOpenReadWrite) ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
      const int error = errno;
      ::close(fd);
      if (cause)
        *cause = (error == EAGAIN || error == EACCES) ? FileErrorCause::kSharingViolation
                                                      : CauseFromErrno(error);
      return false;
    }
  }
  fd_ = fd;
  path_ = path;
  return true;
}

void PlatformFile::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) Raise(errno);
}

void PlatformFile::Abort() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

uint64_t PlatformFile::GetLength() const {
  struct stat st = {};
  if (::fstat(fd_, &st) != 0) Raise(errno);
  // A card or disk image read from its device: the device's size.
  if (S_ISBLK(st.st_mode)) {
    uint64_t size = 0;
    if (::ioctl(fd_, BLKGETSIZE64, &size) != 0) Raise(errno);
    return size;
  }
  return static_cast<uint64_t>(st.st_size);
}

void PlatformFile::SetLength(uint64_t length) {
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) Raise(errno);
}

void PlatformFile::WriteAt(const void* data, size_t size, uint64_t offset) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd_, bytes, size, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      Raise(errno);
    }
    if (n == 0) Raise(ENOSPC);
    bytes += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
}

ssize_t PlatformFile::ReadPiece(void* data, size_t size, uint64_t offset) {
  ssize_t n;
  do {
    n = ::pread(fd_, data, size, static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  return n;
}

size_t PlatformFile::ReadAt(void* data, size_t size, uint64_t offset) {
  auto* bytes = static_cast<uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ReadPiece(bytes + done, size - done, offset + done);
    if (n < 0) Raise(errno);
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

void PlatformFile::Raise(int error) const {
  throw FileError::FromErrno(error, path_);
}

uint32_t SectorSizeOf(int fd) {
  struct stat st = {};
  if (::fstat(fd, &st) != 0) return 512;
  const unsigned major = major(st.st_dev);
  const unsigned minor = minor(st.st_dev);
  // A partition keeps its queue settings in the parent disk's folder.
  for (const char* suffix : {"/queue/logical_block_size", "/../queue/logical_block_size"}) {
    char path[128];
    std::snprintf(path, sizeof path, "/sys/dev/block/%u:%u%s", major, minor, suffix);
    std::ifstream in(path);
    uint32_t size = 0;
    if (in >> size && size > 0) return size;
  }
  return 512;
}

}  // namespace korva::platform
