/*
 * Splits the program's parameters into the file to repair and the O and E switches.
 * ParseCommandLine takes the first parameter that is not a switch as the source, then scans all
 * parameters for two-character switches by letter.
 */
#include "frontend/framework/command_line.h"

#include <QFileInfo>

namespace korva::front {
namespace {

// Only two-character switches count, so "-o" and "/O" match the letter O but "-open" does not.
bool HasSwitch(const QStringList& parameters, QChar letter) {
  for (const QString& parameter : parameters) {
    if (parameter.size() == 2 && IsSwitchParameter(parameter) &&
        parameter[1].toUpper() == letter.toUpper())
      return true;
  }
  return false;
}

}  // namespace

bool IsSwitchParameter(const QString& parameter) {
  if (parameter.startsWith(QLatin1Char('-'))) return true;
  if (!parameter.startsWith(QLatin1Char('/'))) return false;
  // "/tmp/a.fit" holds a further slash and so is a path; "/O" is a switch unless a file named "/O"
  // exists.
  return !parameter.mid(1).contains(QLatin1Char('/')) && !QFileInfo::exists(parameter);
}

TCommandLine ParseCommandLine(const QStringList& parameters) {
  TCommandLine line;
  line.HasParameters = !parameters.isEmpty();
  for (const QString& parameter : parameters) {
    if (!IsSwitchParameter(parameter)) {
      // Later parameters that are not switches are ignored.
      line.Source = parameter;
      break;
    }
  }
  line.OpenFixed = HasSwitch(parameters, QLatin1Char('O'));
  line.ExitAfterRepair = HasSwitch(parameters, QLatin1Char('E'));
  return line;
}

}  // namespace korva::front
