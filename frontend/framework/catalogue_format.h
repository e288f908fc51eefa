#pragma once
// Text helpers for catalogue entries: their printf-like placeholders and access-key markers.

#include <QString>
#include <QVariantList>

namespace korva::front {

// Replaces %s (text), %d (whole number), %u (non-negative whole number), %.0n (whole number or
// floating value, rounded, thousands grouped) and %% with args in order. A missing argument or
// one of the wrong kind inserts nothing and still uses up its position; an unknown "%" sequence
// is kept as written.
// %.0n groups with the separator of the default QLocale (the system locale unless the program
// sets another) and always groups, also under the C locale, whose separator is ",".
QString FormatCatalogueText(const QString& format, const QVariantList& args);

// A caption as plain text: "&&" becomes "&", a lone "&" is dropped.
QString StripAccessKeys(const QString& caption);

}  // namespace korva::front
