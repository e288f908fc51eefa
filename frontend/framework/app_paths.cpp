#include "frontend/framework/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace korva::front {
namespace {

const QString kFallbackCode = QStringLiteral("ENU");

}  // namespace

QString FindDataFolder(const QString& name, const QString& preferredRoot) {
  const QString programDir = QCoreApplication::applicationDirPath();
  // An installed program also finds its data relative to itself, wherever the
  // installation was moved.
  const QStringList roots = {preferredRoot, programDir,
                             QDir(programDir).filePath(QStringLiteral("../share/korva")),
#ifdef KORVA_DATA_DIR
                             QStringLiteral(KORVA_DATA_DIR)
#endif
  };
  for (const QString& root : roots) {
    if (root.isEmpty()) continue;
    const QString candidate = QDir(root).filePath(name);
    if (QFileInfo(candidate).isDir()) return candidate;
  }
  return {};
}

QString ProgramFileTitle(const QString& programFile) {
  return QFileInfo(programFile).completeBaseName();
}

QString FrameworkProgramName(const QString& programFile) {
  QString name = ProgramFileTitle(programFile);
  if (name.endsWith(QStringLiteral("64"))) name.chop(2);
  return name;
}

QString ProgramBaseName() {
  const QString program = FrameworkProgramName(QCoreApplication::applicationFilePath());
  // The tests run inside other executables; the data files keep the product's name.
  return program.startsWith(QStringLiteral("KorvaFront")) ? program : QStringLiteral("KorvaFront");
}

QString LanguageFilePath(const QString& folderName, const QString& code, const QString& extension,
                         const QString& preferredRoot) {
  QString folder = FindDataFolder(folderName, preferredRoot);
  // Without any folder the name still points beside the program: a missing
  // file reads as an empty one.
  if (folder.isEmpty()) folder = QDir(QCoreApplication::applicationDirPath()).filePath(folderName);
  const auto fileFor = [&](const QString& languageCode) {
    return QDir(folder).filePath(ProgramBaseName() + QLatin1Char('_') + languageCode +
                                 QLatin1Char('.') + extension);
  };
  const QString wanted = fileFor(code);
  return QFileInfo::exists(wanted) ? wanted : fileFor(kFallbackCode);
}

}  // namespace korva::front
