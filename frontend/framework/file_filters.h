#pragma once
// The catalogue writes file-dialog filters as "description|pattern|description|pattern"
// (patterns separated by ";"); these helpers turn them into what Qt's dialogs take.

#include <QString>
#include <QStringList>

namespace korva::front {

struct TFilterEntry {
  QString Description;
  QStringList Patterns;  // "*.fit", "*.*"
};

QList<TFilterEntry> ParseFilter(const QString& filter);

// One Qt name filter per entry: the description, with the patterns appended in
// parentheses unless the description already ends with them.
QStringList QtNameFilters(const QString& filter);

// The default extension of the entry at the 1-based index: the first pattern's
// extension without the dot, empty for "*" or an index out of range.
QString DefaultExtensionForFilter(const QString& filter, int filterIndex);

// 1-based index of nameFilter among QtNameFilters(filter); 1 when not found.
int FilterIndexOf(const QString& filter, const QString& nameFilter);

}  // namespace korva::front
