/*
 * Converts the catalogue's pipe-separated filter text into Qt name filters and back. ParseFilter
 * pairs description and pattern pieces, and the other helpers work on its entries. Indexes count
 * from 1, as in the dialog requests.
 */
#include "frontend/framework/file_filters.h"

namespace korva::front {

QList<TFilterEntry> ParseFilter(const QString& filter) {
  QList<TFilterEntry> entries;
  const QStringList parts = filter.split(QLatin1Char('|'));
  // Pieces are taken in pairs; a trailing description without patterns is dropped, so "Fit
  // files|*.fit|All" gives one entry.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    TFilterEntry entry;
    entry.Description = parts[i];
    for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
      entry.Patterns << pattern.trimmed();
    entries << entry;
  }
  return entries;
}

QStringList QtNameFilters(const QString& filter) {
  QStringList names;
  for (const TFilterEntry& entry : ParseFilter(filter)) {
    const QString spaced = entry.Patterns.join(QLatin1Char(' '));
    const QString semicolons = entry.Patterns.join(QLatin1Char(';'));
    const QString description = entry.Description.trimmed();
    // Either separator is accepted, so "Fit (*.fit;*.fix)" is kept as written, while "Fit" with
    // the patterns *.fit and *.fix becomes "Fit (*.fit *.fix)".
    if (description.endsWith(QLatin1Char('(') + spaced + QLatin1Char(')')) ||
        description.endsWith(QLatin1Char('(') + semicolons + QLatin1Char(')')))
      names << description;
    else
      names << description + QStringLiteral(" (") + spaced + QLatin1Char(')');
  }
  return names;
}

QString DefaultExtensionForFilter(const QString& filter, int filterIndex) {
  const QList<TFilterEntry> entries = ParseFilter(filter);
  if (filterIndex < 1 || filterIndex > entries.size()) return {};
  const QStringList& patterns = entries[filterIndex - 1].Patterns;
  if (patterns.isEmpty()) return {};
  const QString& pattern = patterns.first();
  const qsizetype dot = pattern.lastIndexOf(QLatin1Char('.'));
  // Takes the text after the last dot: "*.fit" gives "fit", "*.*" gives "*" and so an empty
  // result, and a pattern without a dot is taken whole.
  const QString extension = dot < 0 ? pattern : pattern.mid(dot + 1);
  return extension == QStringLiteral("*") ? QString() : extension;
}

int FilterIndexOf(const QString& filter, const QString& nameFilter) {
  const qsizetype index = QtNameFilters(filter).indexOf(nameFilter);
  // indexOf compares whole names exactly, so nameFilter must equal a name that QtNameFilters
  // produced.
  return index < 0 ? 1 : static_cast<int>(index) + 1;
}

}  // namespace korva::front
