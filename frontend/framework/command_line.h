#pragma once
// The program's parameters: the file to repair and the switches O (open the
// fixed file when finished) and E (end the program after the repair).

#include <QString>
#include <QStringList>

namespace korva::front {

struct TCommandLine {
  bool HasParameters = false;
  QString Source;  // the first parameter that is not a switch; empty when none
  bool OpenFixed = false;
  bool ExitAfterRepair = false;
};

// Switches start with "-" or "/" and are matched in any letter case. An absolute
// path also starts with "/": a parameter counts as a "/" switch only when no
// further "/" follows and no file of that name exists.
bool IsSwitchParameter(const QString& parameter);

// parameters: without the program's own name.
TCommandLine ParseCommandLine(const QStringList& parameters);

}  // namespace korva::front
