/*
 * Turns the build's KORVA_VERSION into dotted text and into the packed value that ParseVersion
 * builds: four 16-bit parts at shifts 48, 32, 16 and 0.
 */
#include "frontend/framework/program_version.h"

#include <QRegularExpression>
#include <QStringList>

namespace korva::front {

QString ProgramVersionText() {
  QStringList parts = QStringLiteral(KORVA_VERSION).split(QLatin1Char('.'));
  while (parts.size() < 4) parts << QStringLiteral("0");
  return parts.mid(0, 4).join(QLatin1Char('.'));
}

quint64 ProgramVersion() {
  return ParseVersion(QStringLiteral(KORVA_VERSION));
}

quint64 ParseVersion(const QString& text) {
  static const QRegularExpression separators(QStringLiteral("[.,]"));
  QStringList pieces;
  for (const QString& piece : text.split(separators)) {
    qsizetype start = 0;
    while (start < piece.size() && piece[start].isSpace()) ++start;
    if (start < piece.size()) pieces << piece.mid(start);
  }
  quint64 version = 0;
  for (qsizetype i = 0; i < pieces.size() && i < 4; ++i) {
    bool ok = false;
    // Whole numbers beyond 64 bits read as 0, like any other non-number.
    const qulonglong value = pieces[i].toULongLong(&ok);
    const quint64 part = ok ? (value & 0xFFFFu) : 0;
    // Example: "2, 10" splits into "2" and " 10"; the blank is skipped, so the value is 2<<48 |
    // 10<<32, and the two missing parts stay 0.
    version |= part << (48 - 16 * i);
  }
  return version;
}

}  // namespace korva::front
