// Names of the engine's temporary files (KORVAn.FIT, KORVAn.LOG).
#pragma once

#include <string>

#include "engine/io/platform/posix_file.h"

namespace korva {

// $TMPDIR when set and non-empty, else /tmp.
std::u16string GetTempDirectory();

// The first directory/prefix<n>.extension (n = 0, 1, ...) that names nothing.
// An empty directory is an invalid argument (raises DescribedError).
std::u16string MakeUniqueTempName(const std::u16string& directory, const std::u16string& prefix,
                                  const std::u16string& extension);

// Cuts the path's extension (the part from its last '.', when no '/' follows
// it) and appends extension, which includes its dot.
std::u16string ReplaceExtension(const std::u16string& path, const std::u16string& extension);

// Reserves a temporary file and its companion (KORVAn.FIT and KORVAn.LOG)
// together: for n = 0, 1, ... both names are created with O_EXCL|O_NOFOLLOW
// and mode 0600, so that a name planted in a shared folder (a file, a link,
// a pipe) is skipped, never followed or shared, and two runs in one folder
// never share a number. Returns 0, or the errno that shows the folder cannot
// be used; both files are closed then.
int CreateUniqueTempFiles(platform::PlatformFile& file, platform::PlatformFile& companion,
                          const std::u16string& directory, const std::u16string& prefix,
                          const std::u16string& extension, const std::u16string& companionExtension,
                          unsigned extraFlags);

}  // namespace korva
