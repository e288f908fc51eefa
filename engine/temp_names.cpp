/*
 * Picks names for temporary files of the form directory/prefix<n>.extension by counting n up from
 * 0 until a name is free. The same counting serves two callers: MakeUniqueTempName only checks
 * names, while CreateUniqueTempFile also opens the file exclusively. Both first trim the directory
 * with TrimmedDirectory and build each candidate with NumberedName. Existence checks use lstat, so
 * a symbolic link counts as taken even when its target is missing.
 */
#include "engine/temp_names.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "engine/errors.h"
#include "engine/platform/utf16.h"

namespace korva {

namespace {

// lstat does not follow links, so a dangling link still reports the name as existing.
bool NameExists(const std::u16string& path) {
  struct stat st = {};
  return ::lstat(platform::ToUtf8(path).c_str(), &st) == 0;
}

std::u16string TrimmedDirectory(const std::u16string& directory) {
  // An empty directory would otherwise yield "/prefix0.ext" at the root.
  if (directory.empty()) throw DescribedError::FromErrno(EINVAL);
  std::u16string dir = directory;
  // One trailing slash is dropped, but "/" stays whole so that NumberedName can recognise the
  // root.
  if (dir.size() > 1 && dir.back() == u'/') dir.pop_back();
  return dir;
}

std::u16string NumberedName(const std::u16string& dir, const std::u16string& prefix, unsigned n,
                            const std::u16string& extension) {
  // The root already ends in a slash, so dir "/" gives "/KORVA0.FIT", while dir "/tmp", prefix
  // "KORVA", n 7 and extension "FIT" give "/tmp/KORVA7.FIT".
  const std::u16string separator = dir == u"/" ? u"" : u"/";
  return dir + separator + prefix + platform::Widen(std::to_string(n)) + u"." + extension;
}

}  // namespace

std::u16string GetTempDirectory() {
  const char* dir = std::getenv("TMPDIR");
  // An empty TMPDIR is treated like an unset one.
  return platform::FromUtf8(dir && *dir ? dir : "/tmp");
}

std::u16string MakeUniqueTempName(const std::u16string& directory, const std::u16string& prefix,
                                  const std::u16string& extension) {
  const std::u16string dir = TrimmedDirectory(directory);
  // Only checks names and creates nothing; the loop ends at the first number whose name is free.
  for (unsigned n = 0;; ++n) {
    std::u16string name = NumberedName(dir, prefix, n, extension);
    if (!NameExists(name)) return name;
  }
}

std::u16string ReplaceExtension(const std::u16string& path, const std::u16string& extension) {
  // Searching for '.' and '/' together finds the last of either; a '/' found last means the final
  // component has no extension.
  const size_t last = path.find_last_of(u"./");
  std::u16string out =
      (last != std::u16string::npos && path[last] == u'.') ? path.substr(0, last) : path;
  return out + extension;
}

bool CreateUniqueTempFile(platform::PlatformFile& file, const std::u16string& directory,
                          const std::u16string& prefix, const std::u16string& extension,
                          const std::u16string& companionExtension, unsigned extraFlags) {
  const std::u16string dir = TrimmedDirectory(directory);
  // Bounded so that a directory we cannot create in is not tried forever.
  constexpr unsigned kMaxAttempts = 100000;
  for (unsigned n = 0; n < kMaxAttempts; ++n) {
    const std::u16string name = NumberedName(dir, prefix, n, extension);
    // The companion name is derived here with a dot added to companionExtension, so both
    // KORVAn.FIT and KORVAn.LOG must be free before n is used.
    if (NameExists(name) || NameExists(ReplaceExtension(name, u"." + companionExtension))) continue;
    FileErrorCause cause = FileErrorCause::kNone;
    if (file.Open(name,
                  platform::kOpenReadWrite | platform::kOpenCreate | platform::kOpenExclusive |
                      extraFlags,
                  &cause))
      return true;
    // If the open failed while the name is still free, another process taking the name is not the
    // cause, so trying further numbers would not help.
    if (!NameExists(name)) return false;  // not a race for the name: give up
  }
  return false;
}

}  // namespace korva
