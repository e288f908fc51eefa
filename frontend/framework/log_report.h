#pragma once
// A saved repair log: the optional report in front of the log lines, and the
// file it is written to.

#include <QString>
#include <QStringList>
#include <functional>

namespace korva::front {

using TLinesAdder = std::function<void(QStringList&)>;

// The title block, the system part, the settings part, two empty lines, the
// log block with every log line and a closing separator.
void BuildLogReport(QStringList& lines, const TLinesAdder& addSystemInformation,
                    const TLinesAdder& addSettingInformation, const QStringList& logLines);

// The settings part: a check box as "caption: Yes/No", two values as "caption value".
struct TSettingLine {
  QString Caption;  // as set in the window, "&" included
  QString Value;
};
void AddSettingLines(QStringList& lines, const QString& checkCaption, bool checked,
                     const QList<TSettingLine>& values);

// Writes every line followed by CR LF, as UTF-8 without byte-order mark,
// replacing the file. False with the reason in error when it fails.
bool WriteLogFile(const QString& path, const QStringList& lines, QString* error);

}  // namespace korva::front
