/*
 * Builds numbered names in a directory and reserves a temporary file with its companion by trying
 * n = 0, 1, ... until both can be created exclusively. lstat checks first skip taken names, links
 * included, without opening them, and the exclusive create settles races with other runs. When the
 * companion fails, its partner's creation is undone before the next number is tried.
 */
#include "engine/io/temp_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "engine/messages/errors.h"
#include "engine/io/platform/utf16.h"

namespace korva {

namespace {

bool NameExists(const std::u16string& path) {
  struct stat st = {};
  return ::lstat(platform::ToUtf8(path).c_str(), &st) == 0;
}

std::u16string TrimmedDirectory(const std::u16string& directory) {
  // An empty directory raises. A trailing slash is cut except on the root, so "/" stays "/".
  if (directory.empty()) throw DescribedError::FromErrno(EINVAL);
  std::u16string dir = directory;
  if (dir.size() > 1 && dir.back() == u'/') dir.pop_back();
  return dir;
}

std::u16string NumberedName(const std::u16string& dir, const std::u16string& prefix, unsigned n,
                            const std::u16string& extension) {
  // The root gets no separator, giving "/KORVA0.FIT" rather than "//KORVA0.FIT".
  const std::u16string separator = dir == u"/" ? u"" : u"/";
  return dir + separator + prefix + platform::Widen(std::to_string(n)) + u"." + extension;
}

}  // namespace

std::u16string GetTempDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return platform::FromUtf8(dir && *dir ? dir : "/tmp");
}

std::u16string MakeUniqueTempName(const std::u16string& directory, const std::u16string& prefix,
                                  const std::u16string& extension) {
  const std::u16string dir = TrimmedDirectory(directory);
  // The loop has no bound and returns at the first number whose name is free.
  for (unsigned n = 0;; ++n) {
    std::u16string name = NumberedName(dir, prefix, n, extension);
    if (!NameExists(name)) return name;
  }
}

std::u16string ReplaceExtension(const std::u16string& path, const std::u16string& extension) {
  // A '.' found after the last '/' starts the extension. When a '/' is found last, the final
  // component has none: "a.b/c" keeps "a.b/c" and gains the extension.
  const size_t last = path.find_last_of(u"./");
  std::u16string out =
      (last != std::u16string::npos && path[last] == u'.') ? path.substr(0, last) : path;
  return out + extension;
}

int CreateUniqueTempFiles(platform::PlatformFile& file, platform::PlatformFile& companion,
                          const std::u16string& directory, const std::u16string& prefix,
                          const std::u16string& extension, const std::u16string& companionExtension,
                          unsigned extraFlags) {
  const std::u16string dir = TrimmedDirectory(directory);
  const unsigned flags =
      platform::kOpenReadWrite | platform::kOpenCreate | platform::kOpenExclusive | extraFlags;
  // Bounded so that a folder full of planted names cannot keep the run here.
  constexpr unsigned kMaxAttempts = 100000;
  int lastError = EEXIST;
  for (unsigned n = 0; n < kMaxAttempts; ++n) {
    const std::u16string name = NumberedName(dir, prefix, n, extension);
    const std::u16string companionName = ReplaceExtension(name, u"." + companionExtension);
    // Taken names are passed by without trying them.
    if (NameExists(name) || NameExists(companionName)) continue;
    if (!file.Open(name, flags)) {
      lastError = errno;
      if (lastError == EEXIST) continue;  // taken meanwhile by another run
      return lastError;
    }
    if (companion.Open(companionName, flags)) return 0;
    lastError = errno;
    // The companion could not be created, so the file just created is closed and its name removed,
    // leaving no lone file. Only EEXIST moves on to the next number.
    file.Abort();
    ::unlink(platform::ToUtf8(name).c_str());
    if (lastError != EEXIST) return lastError;
  }
  return lastError;
}

}  // namespace korva
