#pragma once
// Files in the shared temporary folder. Any local user can create names there,
// so a name the program expects (the content report, a download) may have been
// planted as a link, a FIFO or someone else's file. Such a name is opened
// without following links and without blocking, and is used only when it is a
// regular file of this user with a single name; the opened descriptor is what
// is read or written from then on.

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <optional>

namespace korva::front {

class TOwnTempFile {
 public:
  // accessFlags is O_RDONLY, O_WRONLY or O_RDWR (no O_CREAT, no O_TRUNC). Empty
  // when path cannot be opened or is not this user's regular single-link file.
  static std::optional<TOwnTempFile> Open(const QString& path, int accessFlags);

  TOwnTempFile(TOwnTempFile&& other) noexcept;
  TOwnTempFile& operator=(TOwnTempFile&& other) noexcept;
  TOwnTempFile(const TOwnTempFile&) = delete;
  TOwnTempFile& operator=(const TOwnTempFile&) = delete;
  ~TOwnTempFile();

  int Handle() const { return FHandle; }
  // Removes the name when it still names the opened file; true when it did.
  bool RemoveName();

 private:
  TOwnTempFile(QString path, int handle, dev_t device, ino_t inode);

  QString FPath;
  int FHandle = -1;
  dev_t FDevice = 0;
  ino_t FInode = 0;
};

// At most maxBytes of path, read through Open; empty when Open refuses it.
std::optional<QByteArray> ReadOwnTempFile(const QString& path, qint64 maxBytes);

// Removes path only when it is this user's regular single-link file; a link,
// FIFO or foreign file under that name stays. True when it was removed.
bool RemoveOwnTempFile(const QString& path);

}  // namespace korva::front
