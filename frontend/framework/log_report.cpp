/*
 * Assembles the lines of a saved log and writes them to disk. BuildLogReport frames an information
 * section, filled by two optional callbacks such as one built on AddSettingLines, and then the log
 * section. WriteLogFile joins the finished list into one UTF-8 block and saves it through
 * QSaveFile.
 */
#include "frontend/framework/log_report.h"

#include <QSaveFile>

#include "frontend/framework/lang_strings.h"
#include "frontend/framework/log_text.h"

namespace korva::front {

void BuildLogReport(QStringList& lines, const TLinesAdder& addSystemInformation,
                    const TLinesAdder& addSettingInformation, const QStringList& logLines) {
  const TLangStrings& strings = LangStrings();
  lines << kLogSeparator << strings.SInfoSectionTitle << kLogSeparator;
  // An empty std::function is skipped, so either part can be left out while titles and separators
  // stay in place.
  if (addSystemInformation) addSystemInformation(lines);
  if (addSettingInformation) addSettingInformation(lines);
  lines << QString() << QString();
  lines << kLogSeparator << strings.SLogSectionTitle << kLogSeparator;
  lines << logLines;
  lines << kLogSeparator;
}

void AddSettingLines(QStringList& lines, const QString& checkCaption, bool checked,
                     const QList<TSettingLine>& values) {
  lines << QStringLiteral("Setting Information:");
  lines << checkCaption + QStringLiteral(": ") +
               (checked ? QStringLiteral("Yes") : QStringLiteral("No"));
  // Caption and value are joined by one blank: caption "&Buffer" and value "4096" give "&Buffer
  // 4096".
  for (const TSettingLine& value : values) lines << value.Caption + QLatin1Char(' ') + value.Value;
  lines << kLogSeparator << QStringLiteral("End of Setting Information") << kLogSeparator;
}

bool WriteLogFile(const QString& path, const QStringList& lines, QString* error) {
  QByteArray text;
  for (const QString& line : lines) text += line.toUtf8() + "\r\n";
  // Written beside the target and renamed over it: an existing log is replaced
  // whole or not at all.
  QSaveFile file(path);
  // A short write counts as failure, and without commit QSaveFile discards its temporary file, so
  // the old target stays untouched.
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace korva::front
