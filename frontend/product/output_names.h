#pragma once
// The product's rules for the fixed file's name.

#include <QString>

namespace korva::front {

// The extensions a fixed file may have, separated by ";".
inline const QString kValidOutputExtensions = QStringLiteral(".fit");

// The source without its extension, "_fixed", then the extension; a dot in a
// folder name is not an extension ("/data.old/run" gives "/data.old/run_fixed").
QString FixedFileName(const QString& srcFile);

// True when the extension of dstFile (from its last dot, dot included) equals one
// entry of validExtensions, ignoring letter case and blanks around entries.
bool HasValidExtension(const QString& dstFile, const QString& validExtensions);

}  // namespace korva::front
