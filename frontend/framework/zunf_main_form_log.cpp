// The main window's side of a running repair: engine messages, the progress
// gauge, the consumed-time display and the header and footer of the log.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

#include "frontend/framework/lang_strings.h"
#include "frontend/framework/log_text.h"
#include "frontend/framework/repair_page.h"
#include "frontend/framework/zunf_main_form.h"

namespace korva::front {
namespace {

// Engine messages enter through DispatchEngineMessage: progress messages move the Repair page
// gauge, and all others go to HandleEngineMessage. A single repair's log runs StartRepairLog, then
// the engine, then EndRepairLog, then EndRepair. FInRepair and FIsStopping are set at the start
// and cleared at the end, and FTimer drives TimerTimer in between. The log text lives only in the
// log box, and LogLines reads it back from there.
double DaysBetween(const QDateTime& from, const QDateTime& to) {
  return static_cast<double>(from.msecsTo(to)) / kMillisecondsPerDay;
}

}  // namespace

void TZUNFMainForm::DispatchEngineMessage(int32_t msg, uintptr_t wparam, bool& handled) {
  // Starts as handled; only HandleEngineMessage can change it for other messages.
  handled = true;
  if (msg != MSG_PROGRESS) {
    HandleEngineMessage(msg, wparam, handled);
    return;
  }
  // For a progress message, wparam holds the address of a single byte percentage; a null address
  // is ignored.
  const auto* percent = reinterpret_cast<const uint8_t*>(wparam);
  if (!percent) return;
  UpdateProgress(*percent, palRepairTab->Gauge, palRepairTab->labProgress);
  // Repaint while the worker waits for this message to be handled.
  QApplication::processEvents();
}

void TZUNFMainForm::UpdateProgress(int value, QProgressBar* gauge, QLabel* label) {
  // An unchanged value skips the label rewrite, so two 42s in a row format the text only once.
  if (value == gauge->value()) return;
  gauge->setValue(value);
  label->setText(FormatCatalogueText(LangStrings().SGaugePercentCompleted, {value}));
}

void TZUNFMainForm::AppendLogLine(const QString& text) {
  QString lines = text;
  // Turns CRLF into LF so that the appended text carries no stray carriage returns.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  palRepairTab->txtRepairLog->appendPlainText(lines);
}

QStringList TZUNFMainForm::LogLines() const {
  const QString text = palRepairTab->txtRepairLog->toPlainText();
  // An empty box gives an empty list rather than a list with one empty string, which split would
  // return.
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TZUNFMainForm::StartRepairLog(const QString& srcFile, const QString& dstFile) {
  const TLangStrings& strings = LangStrings();
  FInRepair = true;
  FIsStopping = false;
  AppendLogLine(strings.SRepairStart);
  AppendLogLine(kLogSeparator);
  // FileSizeOf gives 0 for a missing path or a folder.
  AppendLogLine(FormatCatalogueText(strings.SRepairSrcFile, {srcFile, FileSizeOf(srcFile)}));
  AppendLogLine(FormatCatalogueText(strings.SRepairDstFile, {dstFile}));
  AppendLogLine(kLogSeparator);
  FStartTime = QDateTime::currentDateTime();
  palRepairTab->labConsumedTime->setText(FormatElapsed(strings.SConsumedTimeLabel, 0));
  FTimer->start();
}

void TZUNFMainForm::EndRepairLog() {
  const TLangStrings& strings = LangStrings();
  FTimer->stop();
  AppendLogLine(kLogSeparator);
  AppendLogLine(
      FormatElapsed(strings.SConsumedTime, DaysBetween(FStartTime, QDateTime::currentDateTime())));
  AppendLogLine(kLogSeparator);
  AppendLogLine(strings.SRepairEnd);
  AppendLogLine(kLogSeparator);
}

void TZUNFMainForm::EndRepair() {
  FTimer->stop();
  FInRepair = false;
  FIsStopping = false;
}

void TZUNFMainForm::TimerTimer() {
  if (!FInRepair) return;
  palRepairTab->labConsumedTime->setText(FormatElapsed(
      LangStrings().SConsumedTimeLabel, DaysBetween(FStartTime, QDateTime::currentDateTime())));
}

}  // namespace korva::front
