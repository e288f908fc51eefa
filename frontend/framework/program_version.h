#pragma once
// The program's own version, as compiled in from the build, and the 64-bit
// version value that update checks compare: four 16-bit parts, the first in
// the top bits.

#include <QString>
#include <QtGlobal>

namespace korva::front {

// "1.2.3" from the build as four dotted numbers: "1.2.3.0".
QString ProgramVersionText();
// The same as a version value; 0 when the build names no version.
quint64 ProgramVersion();

// Splits text at every "," and "."; blanks at the start of a piece are skipped
// and empty pieces dropped; the first four pieces count, each as a whole number
// (0 when it is none) of which only the low 16 bits are kept.
quint64 ParseVersion(const QString& text);

}  // namespace korva::front
