#include "frontend/framework/own_temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <utility>

namespace korva::front {
namespace {

bool IsOwnSingleLinkFile(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_uid == geteuid() && info.st_nlink == 1;
}

}  // namespace

std::optional<TOwnTempFile> TOwnTempFile::Open(const QString& path, int accessFlags) {
  if (path.isEmpty()) return std::nullopt;
  const QByteArray name = QFile::encodeName(path);
  // O_NONBLOCK: opening a planted FIFO must not wait for a writer.
  const int handle = open(name.constData(), accessFlags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) return std::nullopt;
  struct stat info {};
  if (fstat(handle, &info) != 0 || !IsOwnSingleLinkFile(info)) {
    close(handle);
    return std::nullopt;
  }
  // Reads and writes of the regular file block as usual from here on.
  const int flags = fcntl(handle, F_GETFL);
  if (flags >= 0) fcntl(handle, F_SETFL, flags & ~O_NONBLOCK);
  return TOwnTempFile(path, handle, info.st_dev, info.st_ino);
}

TOwnTempFile::TOwnTempFile(QString path, int handle, dev_t device, ino_t inode)
    : FPath(std::move(path)), FHandle(handle), FDevice(device), FInode(inode) {}

TOwnTempFile::TOwnTempFile(TOwnTempFile&& other) noexcept
    : FPath(std::move(other.FPath)),
      FHandle(std::exchange(other.FHandle, -1)),
      FDevice(other.FDevice),
      FInode(other.FInode) {}

TOwnTempFile& TOwnTempFile::operator=(TOwnTempFile&& other) noexcept {
  if (this != &other) {
    if (FHandle >= 0) close(FHandle);
    FPath = std::move(other.FPath);
    FHandle = std::exchange(other.FHandle, -1);
    FDevice = other.FDevice;
    FInode = other.FInode;
  }
  return *this;
}

TOwnTempFile::~TOwnTempFile() {
  if (FHandle >= 0) close(FHandle);
}

bool TOwnTempFile::RemoveName() {
  // The name is checked again just before it goes: only a swap in the moment
  // between the two calls could remove another entry, and in a sticky
  // temporary folder that entry could only be one of this user's own.
  const QByteArray name = QFile::encodeName(FPath);
  struct stat current {};
  if (lstat(name.constData(), &current) != 0 || current.st_dev != FDevice ||
      current.st_ino != FInode)
    return false;
  return unlink(name.constData()) == 0;
}

std::optional<QByteArray> ReadOwnTempFile(const QString& path, qint64 maxBytes) {
  const std::optional<TOwnTempFile> owned = TOwnTempFile::Open(path, O_RDONLY);
  QFile file;
  if (!owned || !file.open(owned->Handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
    return std::nullopt;
  return file.read(maxBytes);
}

bool RemoveOwnTempFile(const QString& path) {
  std::optional<TOwnTempFile> file = TOwnTempFile::Open(path, O_RDONLY);
  return file && file->RemoveName();
}

}  // namespace korva::front
