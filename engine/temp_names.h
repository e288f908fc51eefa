// Names of the engine's temporary files (KORVAn.FIT, KORVAn.LOG).
#pragma once

#include <string>

#include "engine/platform/posix_file.h"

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

// Creates the temporary file atomically: the first free name (whose companion
// with companionExtension is free as well) is created with O_EXCL|O_NOFOLLOW
// and mode 0600, so a name planted in a shared directory is skipped, never
// followed. Returns false, leaving file closed, when no file can be created.
bool CreateUniqueTempFile(platform::PlatformFile& file, const std::u16string& directory,
                          const std::u16string& prefix, const std::u16string& extension,
                          const std::u16string& companionExtension, unsigned extraFlags);

}  // namespace korva
