// The Batch Repair page's flow: the file list, the questions of a run with
// their to-all answers, the run over the rows and the finish that always
// restores the window.
#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <exception>

#include "frontend/framework/batch_page.h"
#include "frontend/framework/dialog_service.h"
#include "frontend/framework/file_filters.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/log_text.h"
#include "frontend/framework/path_text.h"
#include "frontend/framework/repair_page.h"
#include "frontend/framework/zunf_main_form.h"
#include "frontend/framework/zunf_main_form_tools.h"

namespace korva::front {
namespace {

// Runs a batch as StartBatchRun, then RunBatchRows, then FinishBatchRun, all from
// btnRepairFilesClick; exceptions are caught there so the finish always runs. For each row,
// RunBatchRows calls CheckBatchRow and then RepairBatchRow. The list's three columns hold the
// source path, the output path and the row status. The four to-all flag sets are cleared at the
// start and then shared by every row, so a to-all answer covers the rest of the run.
// FInBatchRepair and FIsBatchStopping are also read by the timer tick and by a stop press that
// arrives while the run processes events.
constexpr int kSrcColumn = 0;
constexpr int kDstColumn = 1;
constexpr int kStatusColumn = 2;

// Gives the elapsed milliseconds divided by kMillisecondsPerDay, the unit FormatElapsed is given
// in this file.
double DaysSince(const QDateTime& start) {
  return static_cast<double>(start.msecsTo(QDateTime::currentDateTime())) / kMillisecondsPerDay;
}

// Equal but for letter case, by the rules of the user's locale.
bool SamePathIgnoringCase(const QString& a, const QString& b) {
  // Uses the system locale with case ignored, so two paths that differ only in letter case count
  // as one entry, whatever the file system does.
  QCollator collator(QLocale::system());
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  return collator.compare(a, b) == 0;
}

}  // namespace

// Scans every row, so each add takes time in proportion to the list length. A duplicate shows an
// error and adds nothing. A new row gets its proposed output name from DefaultOutputName and the
// not-repaired status.
bool TZUNFMainForm::AddFileToList(const QString& path) {
  QTreeWidget* list = palBatchRepairTab->FileList;
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    if (SamePathIgnoringCase(list->topLevelItem(row)->text(kSrcColumn), path)) {
      ShowError(Dialogs(), this, LangStrings().SFileExistInList);
      return false;
    }
  }
  auto* item = new QTreeWidgetItem(
      QStringList{path, DefaultOutputName(path), LangStrings().SStatusNotRepaired});
  list->addTopLevelItem(item);
  return true;
}

// Each file is added on its own, so every duplicate in a multi-selection raises its own error box.
// The chosen filter is remembered for the next dialog.
void TZUNFMainForm::btnAddFilesClick() {
  TFileDialogRequest request;
  request.Filter = LangStrings().SOpenFilter;
  request.FilterIndex = FSetting->OpenFilterIndex;
  request.MultiSelect = true;  // for this one use only
  const auto chosen = Dialogs().ChooseOpenFiles(this, request);
  if (!chosen) return;
  FSetting->OpenFilterIndex = chosen->FilterIndex;
  for (const QString& file : chosen->Files) AddFileToList(file);
}

// Opens the search form in multi-select mode and returns folder and name pairs; the list is empty
// when the form was not confirmed.
QList<std::pair<QString, QString>> TZUNFMainForm::SearchFilesForBatch() {
  return ShowSearchForm(FSearchForm, true);
}

void TZUNFMainForm::btnSearchFilesClick() {
  for (const auto& [folder, name] : SearchFilesForBatch()) {
    // Adds a slash only when the folder lacks one: "C:/a" and "x" give "C:/a/x", and "C:/a/" and
    // "x" give the same.
    const bool delimited = folder.endsWith(QLatin1Char('/'));
    AddFileToList(delimited ? folder + name : folder + QLatin1Char('/') + name);
  }
}

// Walks from the last row backwards so that taking a row out does not shift the rows still to be
// visited; the taken item is deleted here.
void TZUNFMainForm::btnRemoveFilesClick() {
  QTreeWidget* list = palBatchRepairTab->FileList;
  for (int row = list->topLevelItemCount() - 1; row >= 0; --row)
    if (list->topLevelItem(row)->isSelected()) delete list->takeTopLevelItem(row);
}

void TZUNFMainForm::btnRemoveAllClick() {
  palBatchRepairTab->FileList->clear();
}

// Delete removes the selected rows, and Shift+Delete removes them all.
void TZUNFMainForm::FileListKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (key != Qt::Key_Delete) return;
  // A disabled button means a run is going on: the key does nothing then.
  const TBatchPage* batch = palBatchRepairTab;
  if (modifiers.testFlag(Qt::ShiftModifier)) {
    if (batch->btnRemoveAll->isEnabled()) btnRemoveAllClick();
  } else if (batch->btnRemoveFiles->isEnabled()) {
    btnRemoveFilesClick();
  }
}

void TZUNFMainForm::BatchTimerTimer() {
  // A tick that arrives after the run has ended leaves the finished time label alone.
  if (!FInBatchRepair) return;
  palBatchRepairTab->labBatchConsumedTime->setText(
      FormatElapsed(LangStrings().SConsumedTimeLabel, DaysSince(FBatchStartTime)));
}

// The to-all flags are checked before any box is shown, with no-to-all first, so a set flag
// answers at once. The flags are references that the caller keeps across rows; only the two to-all
// buttons set them.
TZUNFMainForm::TAskAnswer TZUNFMainForm::AskForRow(const QString& question, bool& yesToAll,
                                                   bool& noToAll) {
  if (noToAll) return TAskAnswer::Skip;
  if (yesToAll) return TAskAnswer::Proceed;
  const TDialogButton answer =
      Dialogs().ShowMessage(this, TDialogKind::Confirmation, question,
                            {TDialogButton::Yes, TDialogButton::No, TDialogButton::Cancel,
                             TDialogButton::NoToAll, TDialogButton::YesToAll});
  switch (answer) {
    case TDialogButton::No:
      return TAskAnswer::Skip;
    case TDialogButton::NoToAll:
      noToAll = true;
      return TAskAnswer::Skip;
    case TDialogButton::YesToAll:
      yesToAll = true;
      return TAskAnswer::Proceed;
    case TDialogButton::Cancel:
      return TAskAnswer::Cancel;
    default:  // Yes, or the box closed another way
      return TAskAnswer::Proceed;
  }
}

QString TZUNFMainForm::SuccessfulRowStatus() const {
  return LangStrings().SStatusSuccess;
}

// topLevelItem gives null for a row that is out of range, so a missing row is ignored.
void TZUNFMainForm::SetRowStatus(int row, const QString& status) {
  if (QTreeWidgetItem* item = palBatchRepairTab->FileList->topLevelItem(row))
    item->setText(kStatusColumn, status);
}

// Writes a framed log entry naming only the file, then marks the row Skipped; AbortRow below does
// the same with the abort text and the Aborted status.
void TZUNFMainForm::SkipRow(int row, const QString& path) {
  AppendLogLine(kLogSeparator);
  AppendLogLine(FormatCatalogueText(LangStrings().SRepairSkip, {ExtractFileName(path)}));
  AppendLogLine(kLogSeparator);
  AppendLogLine(QString());
  SetRowStatus(row, LangStrings().SStatusSkipped);
}

void TZUNFMainForm::AbortRow(int row, const QString& path) {
  AppendLogLine(kLogSeparator);
  AppendLogLine(FormatCatalogueText(LangStrings().SRepairAbort, {ExtractFileName(path)}));
  AppendLogLine(kLogSeparator);
  AppendLogLine(QString());
  SetRowStatus(row, LangStrings().SStatusAborted);
}

// Besides switching the caption and skin, it disables the single-file Repair button while a batch
// runs, so the two kinds of run cannot overlap.
void TZUNFMainForm::ApplyBatchButton(bool running) {
  const TLangStrings& strings = LangStrings();
  QPushButton* button = palBatchRepairTab->btnRepairFiles;
  if (running)
    SetRepairButtonSkin(button, strings.SStopRepairCaption, "stopbutton");
  else
    SetRepairButtonSkin(button, strings.SStartRepairCaption, "startbutton");
  palRepairTab->btnRepair->setEnabled(!running);
}

// The same button starts a run or asks to stop it. The run is synchronous inside this handler; the
// processEvents calls in the loop are what let a second press reach the stop branch. An empty list
// shows a hint and starts nothing.
void TZUNFMainForm::btnRepairFilesClick() {
  const TLangStrings& strings = LangStrings();
  if (FInBatchRepair) {
    // The run notices the flag before its next row, and the engine at once.
    if (AskWarningYesNo(Dialogs(), this, strings.SAbortBatchRepairWarning)) FIsBatchStopping = true;
    return;
  }
  if (palBatchRepairTab->FileList->topLevelItemCount() == 0) {
    ShowInformation(Dialogs(), this, strings.SAddFileToList);
    return;
  }
  StartBatchRun();
  // Set only when RunBatchRows returns normally; it chooses between the count message and the
  // error box after FinishBatchRun.
  bool completed = false;
  QString failure;
  try {
    RunBatchRows();
    completed = true;
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  } catch (...) {
    failure = QStringLiteral("Unknown error");
  }
  FinishBatchRun();
  if (completed) {
    // FBatchSuccessCount is raised by RepairBatchRow only for rows that were neither stopped nor
    // failed.
    const QString count =
        FormatCatalogueText(LangStrings().SNumberOfFilesRepaired, {FBatchSuccessCount});
    AppendLogLine(count);
    ShowInformation(Dialogs(), this, count);
  } else {
    ShowError(Dialogs(), this, failure);
  }
  // The close is queued with a zero delay so that it runs after this handler has returned. The
  // flag is then cleared for the next run.
  if (FCloseAfterRepair) QTimer::singleShot(0, this, &QWidget::close);
  FCloseAfterRepair = false;
}

void TZUNFMainForm::StartBatchRun() {
  const TLangStrings& strings = LangStrings();
  // The user's choices are kept now, so a later failure cannot lose them.
  SaveOptions();
  FInBatchRepair = true;
  FIsBatchStopping = false;
  ApplyBatchButton(true);
  palRepairTab->txtRepairLog->clear();
  // Repaints at once because the run keeps the event loop busy until its first processEvents.
  palRepairTab->txtRepairLog->repaint();
  // Answers from an earlier run must not carry over, so all four flag sets are reset together.
  FExtFlags = FFolderFlags = FExistFlags = FSpaceFlags = TToAllFlags{};
  EnableInputs(false);
  FBatchStartTime = QDateTime::currentDateTime();
  FBatchTimer->start();
  TBatchPage* batch = palBatchRepairTab;
  batch->BatchGauge->setValue(0);
  batch->labBatchProgress->setText(FormatCatalogueText(strings.SGaugePercentCompleted, {0}));
  batch->labBatchConsumedTime->setText(FormatElapsed(strings.SConsumedTimeLabel, 0));

  QTreeWidget* list = batch->FileList;
  // Every row returns to not-repaired, including rows that an earlier run marked.
  for (int row = 0; row < list->topLevelItemCount(); ++row)
    SetRowStatus(row, strings.SStatusNotRepaired);
  FBatchSuccessCount = 0;
  AppendLogLine(strings.SBatchRepairStart);
  AppendLogLine(kLogSeparator);
  AppendLogLine(FormatCatalogueText(strings.SBatchRepairFileCount, {list->topLevelItemCount()}));
  AppendLogLine(kLogSeparator);
  AppendLogLine(QString());
}

// The count is fixed at the start, and the loop also checks the current count so it stops if the
// list shrinks. The stop flag is read before each row. A skipped row does not move the gauge or
// process events; only repaired rows do.
void TZUNFMainForm::RunBatchRows() {
  QTreeWidget* list = palBatchRepairTab->FileList;
  const int rowCount = list->topLevelItemCount();
  for (int row = 0; row < rowCount && row < list->topLevelItemCount(); ++row) {
    // The stop flag is read here before each row starts.
    if (FIsBatchStopping) break;
    const QString src = list->topLevelItem(row)->text(kSrcColumn);
    const QString dst = list->topLevelItem(row)->text(kDstColumn);
    bool cancel = false;
    if (!CheckBatchRow(row, src, dst, cancel)) {
      if (cancel) break;
      continue;
    }
    RepairBatchRow(row, src, dst);
    // The percent is based on the count taken at the start: after row index 2 of 4, the value is 3
    // × 100 / 4 = 75.
    if (list->topLevelItemCount() > 0)
      UpdateProgress(static_cast<int>((row + 1) * 100.0 / rowCount), palBatchRepairTab->BatchGauge,
                     palBatchRepairTab->labBatchProgress);
    QApplication::processEvents();
  }
}

// The checks run in a fixed order: extension, folder, existing output, then free space. Each has
// its own flag set, so for example a yes-to-all for overwriting does not answer the folder
// question. Returns false when the row goes no further; the row's status is set inside. cancel is
// set only by a Cancel answer.
bool TZUNFMainForm::CheckBatchRow(int row, const QString& src, const QString& dst, bool& cancel) {
  const TLangStrings& strings = LangStrings();
  const QString dstName = ExtractFileName(dst);
  // One question with its flags; false when the row goes no further.
  const auto ask = [&](const QString& question, TToAllFlags& flags) {
    switch (AskForRow(question, flags.YesToAll, flags.NoToAll)) {
      case TAskAnswer::Proceed:
        return true;
      case TAskAnswer::Cancel:
        cancel = true;
        AbortRow(row, src);
        return false;
      case TAskAnswer::Skip:
        break;
    }
    // Reached only from the Skip case, which breaks out of the switch.
    SkipRow(row, src);
    return false;
  };

  if (!IsValidOutputExtension(dst) &&
      !ask(FormatCatalogueText(strings.SDstFileExtWarning, {dstName}), FExtFlags))
    return false;
  const QString folder = ExtractFolder(ExpandFileName(dst));
  if (!QFileInfo(folder).isDir()) {
    if (!ask(FormatCatalogueText(strings.SPathNotExistWarning, {folder, dstName}), FFolderFlags))
      return false;
    // mkpath makes every missing level. If that fails, an error box is shown and only this row is
    // skipped; the run goes on.
    if (!QDir().mkpath(folder)) {
      ShowError(Dialogs(), this, FormatCatalogueText(strings.SCreateDirError, {folder}));
      SkipRow(row, src);
      return false;
    }
  }
  if (OutputFileExists(dst) &&
      !ask(FormatCatalogueText(strings.SFileExistWarning, {dstName}), FExistFlags))
    return false;
  if (!HasSpaceForOutput(src, dst) &&
      !ask(FormatCatalogueText(strings.SFreeSpacesNotEnoughForDstWarning,
                               {DriveOf(ExpandFileName(dst)), dst}),
           FSpaceFlags))
    return false;
  return true;
}

// Uses the same log and timer helpers as a single repair. StartRepairLog sets FInRepair and
// EndRepair clears it, so each row starts with clean flags. A nonzero RunRepairThread result
// counts as success. The result text goes to the log only; no box is shown per row.
void TZUNFMainForm::RepairBatchRow(int row, const QString& src, const QString& dst) {
  const TLangStrings& strings = LangStrings();
  StartRepairLog(src, dst);
  const bool success = RunRepairThread(src, dst) != 0;
  EndRepairLog();
  // Either the single-repair stop flag or the batch stop flag marks the row as stopped.
  const bool stopped = FIsStopping || FIsBatchStopping;
  const TResultMessage result = ResultMessage(src, dst, success, stopped);
  if (!result.Msg.trimmed().isEmpty())
    AppendLogLine(result.ShowPlain ? result.Msg : HtmlToText(result.Msg));
  AppendLogLine(kLogSeparator);
  AppendLogLine(QString());
  EndRepair();
  // A stopped row is aborted even when the engine had already finished: the
  // user asked for it not to be repaired, and the log says so.
  if (stopped) {
    SetRowStatus(row, strings.SStatusAborted);
  } else if (success) {
    SetRowStatus(row, SuccessfulRowStatus());
    ++FBatchSuccessCount;
  } else {
    SetRowStatus(row, strings.SStatusFailed);
  }
}

// Sets the gauge to 100 even after a stop or an exception. It then clears both run flags, restores
// the button and inputs, stops the timer and logs the total time.
void TZUNFMainForm::FinishBatchRun() {
  const TLangStrings& strings = LangStrings();
  UpdateProgress(100, palBatchRepairTab->BatchGauge, palBatchRepairTab->labBatchProgress);
  FInBatchRepair = false;
  FIsBatchStopping = false;
  ApplyBatchButton(false);
  EnableInputs(true);
  FBatchTimer->stop();
  AppendLogLine(kLogSeparator);
  AppendLogLine(FormatElapsed(strings.SBatchConsumedTime, DaysSince(FBatchStartTime)));
  AppendLogLine(kLogSeparator);
  AppendLogLine(strings.SBatchRepairEnd);
  AppendLogLine(kLogSeparator);
}

}  // namespace korva::front
