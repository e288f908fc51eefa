/*
 * Builds the fixed file's name from a source path and checks a destination's extension against a
 * ";" list; both functions find the extension through the same helper, which takes the last dot
 * only when no slash follows it.
 */
#include "frontend/product/output_names.h"

#include <QRegularExpression>
#include <QStringList>

namespace korva::front {
namespace {

// Index of the extension's dot, or -1 when the last name part has none.
qsizetype ExtensionDot(const QString& path) {
  // The last dot or slash wins: in "/data.old/run" the slash at 9 is found, so there is no
  // extension; in "run.fit" the dot at 3 is.
  const qsizetype mark = path.lastIndexOf(QRegularExpression(QStringLiteral("[./]")));
  return mark >= 0 && path[mark] == QLatin1Char('.') ? mark : -1;
}

}  // namespace

QString FixedFileName(const QString& srcFile) {
  const qsizetype dot = ExtensionDot(srcFile);
  if (dot < 0) return srcFile + QStringLiteral("_fixed");
  return srcFile.left(dot) + QStringLiteral("_fixed") + srcFile.mid(dot);
}

bool HasValidExtension(const QString& dstFile, const QString& validExtensions) {
  const qsizetype dot = ExtensionDot(dstFile);
  const QString extension = dot < 0 ? QString() : dstFile.mid(dot);
  for (const QString& entry : validExtensions.split(QLatin1Char(';'))) {
    const QString valid = entry.trimmed();
    // Empty entries, such as one after a trailing ";", are skipped, so a name without an extension
    // never matches.
    if (!valid.isEmpty() && extension.compare(valid, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace korva::front
