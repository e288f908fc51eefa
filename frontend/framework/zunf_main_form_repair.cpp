// The Repair page's flow: the inputs, the checks and questions before the engine
// is called, and the restore of the window afterwards.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <exception>

#include "frontend/framework/batch_page.h"
#include "frontend/framework/dialog_service.h"
#include "frontend/framework/drag_edit.h"
#include "frontend/framework/file_filters.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/log_text.h"
#include "frontend/framework/options_page.h"
#include "frontend/framework/path_text.h"
#include "frontend/framework/repair_page.h"
#include "frontend/framework/zunf_main_form.h"

namespace korva::front {

// btnRepairClick checks the inputs, saves the options, locks the window, opens the log and calls
// RunCheckedRepair. RunCheckedRepair asks the batch's four questions as plain yes or no, runs the
// engine and presents the result. The button, inputs and repair flags are restored after it,
// whether it returns or throws. IsValidOutputExtension and HasSpaceForOutput always return true
// here, so their questions never appear.
bool TZUNFMainForm::IsValidOutputExtension(const QString& /*dstFile*/) const {
  return true;
}

bool TZUNFMainForm::OutputFileExists(const QString& dstFile) const {
  return FileExists(dstFile);
}

bool TZUNFMainForm::HasSpaceForOutput(const QString& /*srcFile*/,
                                      const QString& /*dstFile*/) const {
  return true;
}

// Returns 0 for a missing path or a folder, so the log always gets a number.
qint64 TZUNFMainForm::FileSizeOf(const QString& path) const {
  const QFileInfo info(path);
  return info.exists() && !info.isDir() ? info.size() : 0;
}

// The same widget list is switched both ways. The two start buttons are not in it;
// ApplyRepairButton and ApplyBatchButton handle those.
void TZUNFMainForm::EnableInputs(bool enabled) {
  TRepairPage* repair = palRepairTab;
  TBatchPage* batch = palBatchRepairTab;
  for (QWidget* input : std::initializer_list<QWidget*>{
           repair->txtSrcFile, repair->btnSrcMore, repair->btnSrcSearch, repair->txtDstFile,
           repair->btnDstMore, repair->btnSaveLog, batch->btnAddFiles, batch->btnSearchFiles,
           batch->btnRemoveFiles, batch->btnRemoveAll, batch->btnBatchSaveLog})
    input->setEnabled(enabled);
}

void TZUNFMainForm::txtSrcFileChange(const QString& text) {
  // An empty source leaves the destination as it is; any other change replaces a destination the
  // user typed.
  if (!text.isEmpty()) palRepairTab->txtDstFile->setText(DefaultOutputName(text));
}

void TZUNFMainForm::txtSrcFileDropFile(const QString& file) {
  palRepairTab->txtSrcFile->setText(file);
}

void TZUNFMainForm::btnSrcMoreClick() {
  TFileDialogRequest request;
  request.Filter = LangStrings().SOpenFilter;
  request.FilterIndex = FSetting->OpenFilterIndex;
  request.InitialDir = FSetting->OpenDirectory;
  const auto chosen = Dialogs().ChooseOpenFiles(this, request);
  if (!chosen) return;
  // The dialog is not multi-select here, so the first file is the chosen one. Its folder is
  // remembered with a trailing slash.
  const QString file = chosen->Files.first();
  FSetting->OpenDirectory = ExtractFolder(ExpandFileName(file)) + QLatin1Char('/');
  FSetting->OpenFilterIndex = chosen->FilterIndex;
  palRepairTab->txtSrcFile->setText(file);
}

void TZUNFMainForm::btnDstMoreClick() {
  TFileDialogRequest request;
  request.Filter = LangStrings().SSaveFilter;
  request.FilterIndex = FSetting->SaveFilterIndex;
  // The default extension comes from the save filter text and the remembered index.
  request.DefaultExtension = DefaultExtensionForFilter(request.Filter, request.FilterIndex);
  const auto chosen = Dialogs().ChooseSaveFile(this, request);
  if (!chosen) return;
  FSetting->SaveFilterIndex = chosen->FilterIndex;
  palRepairTab->txtDstFile->setText(chosen->Files.first());
}

// Disables the batch start button while a single repair runs, mirroring ApplyBatchButton.
void TZUNFMainForm::ApplyRepairButton(bool running) {
  const TLangStrings& strings = LangStrings();
  if (running)
    SetRepairButtonSkin(palRepairTab->btnRepair, strings.SStopRepairCaption, "stopbutton");
  else
    SetRepairButtonSkin(palRepairTab->btnRepair, strings.SStartRepairCaption, "startbutton");
  palBatchRepairTab->btnRepairFiles->setEnabled(!running);
}

// The checks run in order: a blank source (whitespace only counts), a missing source (checked only
// when FCheckSrcFileExists is set), then a blank destination. Each check stops with a hint before
// anything changes.
void TZUNFMainForm::btnRepairClick() {
  const TLangStrings& strings = LangStrings();
  if (FInRepair) {
    // A second press while running only asks to stop; the running call notices.
    if (AskWarningYesNo(Dialogs(), this, strings.SAbortRepairWarning)) FIsStopping = true;
    return;
  }
  const QString srcText = palRepairTab->txtSrcFile->text();
  const QString dstText = palRepairTab->txtDstFile->text();
  if (srcText.trimmed().isEmpty()) {
    ShowInformation(Dialogs(), this, strings.SEmptySrcFileError);
    return;
  }
  if (FCheckSrcFileExists && !FileExists(srcText)) {
    ShowInformation(Dialogs(), this,
                    FormatCatalogueText(strings.SSrcFileNotExistError, {ExtractFileName(srcText)}));
    return;
  }
  if (dstText.trimmed().isEmpty()) {
    ShowInformation(Dialogs(), this, strings.SEmptyDstFileError);
    return;
  }

  // The user's choices are kept now, so a later failure cannot lose them.
  SaveOptions();
  ApplyRepairButton(true);
  palRepairTab->txtRepairLog->clear();
  palRepairTab->txtRepairLog->repaint();
  EnableInputs(false);
  // The log shows the expanded paths, while the questions later use the text as typed.
  StartRepairLog(ExpandFileName(srcText), ExpandFileName(dstText));
  try {
    // RunCheckedRepair may return early after AbandonRepair; the restore below still runs. A
    // non-standard exception shows no message.
    RunCheckedRepair(srcText, dstText);
  } catch (const std::exception& error) {
    ShowError(Dialogs(), this, QString::fromUtf8(error.what()));
  } catch (...) {
    // Anything else still leaves the window idle below.
  }
  ApplyRepairButton(false);
  EnableInputs(true);
  // EndRepair also stops the timer, which matters when the repair was abandoned before
  // EndRepairLog could run.
  EndRepair();
  if (FCloseAfterRepair) QTimer::singleShot(0, this, &QWidget::close);
  FCloseAfterRepair = false;
}

// Logs a single line with no separators, unlike the batch's framed entries.
void TZUNFMainForm::AbandonRepair(const QString& srcText) {
  AppendLogLine(FormatCatalogueText(LangStrings().SRepairAbort, {ExtractFileName(srcText)}));
}

// Returns true when the folder exists. Otherwise it asks, and on yes it creates every missing
// level. A no or a failed creation returns false; only the failure shows an error.
bool TZUNFMainForm::ConfirmOutputFolder(const QString& dstText) {
  const TLangStrings& strings = LangStrings();
  const QString folder = ExtractFolder(ExpandFileName(dstText));
  if (QFileInfo(folder).isDir()) return true;
  if (!AskConfirmationYesNo(
          Dialogs(), this,
          FormatCatalogueText(strings.SPathNotExistWarning, {folder, ExtractFileName(dstText)})))
    return false;
  if (QDir().mkpath(folder)) return true;
  ShowError(Dialogs(), this, FormatCatalogueText(strings.SCreateDirError, {folder}));
  return false;
}

void TZUNFMainForm::RunCheckedRepair(const QString& srcText, const QString& dstText) {
  const TLangStrings& strings = LangStrings();
  const QString dstName = ExtractFileName(dstText);
  if (!IsValidOutputExtension(dstText) &&
      !AskConfirmationYesNo(Dialogs(), this,
                            FormatCatalogueText(strings.SDstFileExtWarning, {dstName})))
    return AbandonRepair(srcText);
  if (!ConfirmOutputFolder(dstText)) return AbandonRepair(srcText);
  if (OutputFileExists(dstText) &&
      !AskConfirmationYesNo(Dialogs(), this,
                            FormatCatalogueText(strings.SFileExistWarning, {dstName})))
    return AbandonRepair(srcText);
  if (!HasSpaceForOutput(srcText, dstText) &&
      !AskConfirmationYesNo(Dialogs(), this,
                            FormatCatalogueText(strings.SFreeSpacesNotEnoughForDstWarning,
                                                {DriveOf(ExpandFileName(dstText)), dstText})))
    return AbandonRepair(srcText);

  // A nonzero result counts as success; the engine gets expanded paths.
  const bool success = RunRepairThread(ExpandFileName(srcText), ExpandFileName(dstText)) != 0;
  EndRepairLog();
  const bool stopped = IsStopRequested();
  PresentResult(srcText, dstText, success, stopped);
}

// A plain message goes to an information box, and a markup message goes to the result form. An
// empty or blank message shows nothing.
void TZUNFMainForm::PresentResult(const QString& srcText, const QString& dstText, bool success,
                                  bool stopped) {
  const TResultMessage result = ResultMessage(srcText, dstText, success, stopped);
  if (!result.Msg.trimmed().isEmpty()) {
    // A plain message holds names as written; only markup is made plain.
    AppendLogLine(result.ShowPlain ? result.Msg : HtmlToText(result.Msg));
    if (result.ShowPlain)
      ShowInformation(Dialogs(), this, result.Msg);
    else
      ShowResultForm(result.Msg);
  }
  // The output is opened only after a success that was not stopped, and only with the option on;
  // if opening fails, an error names the file.
  if (success && !stopped && palOptionsTab->chkOpenFixed->isChecked() &&
      !OpenUrl(QUrl::fromLocalFile(ExpandFileName(dstText))))
    ShowError(Dialogs(), this, FormatCatalogueText(LangStrings().SFOpenRunError, {dstText}));
}

}  // namespace korva::front
