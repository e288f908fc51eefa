// The main window's file search, saved log and update check: the dialogs it
// owns for its whole life and the handlers of the buttons that open them.
#include "frontend/framework/zunf_main_form_tools.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "frontend/framework/batch_page.h"
#include "frontend/framework/check_update_form.h"
#include "frontend/framework/dialog_service.h"
#include "frontend/framework/drag_edit.h"
#include "frontend/framework/log_dialog.h"
#include "frontend/framework/log_report.h"
#include "frontend/framework/program_version.h"
#include "frontend/framework/repair_page.h"
#include "frontend/framework/search_form.h"
#include "frontend/framework/system_info.h"
#include "frontend/framework/update_event.h"
#include "frontend/framework/zunf_main_form.h"

namespace korva::front {

// CreateSearchAndLogDialogs makes the search form and the save-log dialog once, owned by the
// window, and connects the search button and both save-log buttons. ToolsFirstShow then gives the
// search form its texts and posts kFirstShowEvent, which customEvent turns into the update check
// once the event loop reaches it. The search form's Tag serves as its result: it is set to 0
// before exec, and 1 means rows were confirmed.
void PostUpdateCheck(QObject* form) {
  QCoreApplication::postEvent(form, new QEvent(kFirstShowEvent));
}

QList<std::pair<QString, QString>> ShowSearchForm(TSearchForm* form, bool isMultiSelect) {
  // A null form or any Tag other than 1 gives an empty list.
  if (!form) return {};
  form->SetMultiSelect(isMultiSelect);
  form->SetTag(0);
  form->exec();
  if (form->Tag() != 1) return {};
  return form->SelectedRows();
}

void TZUNFMainForm::CreateSearchAndLogDialogs() {
  TSearchFormServices search;
  search.Dialogs = FServices.Dialogs;
  search.Help = [this] { FormHelp(); };
  search.ChooseFolder = [this](QWidget*, const QString& caption, const QString& start) {
    // A cancelled folder choice gives an empty string to the search form.
    return SelectDirectory(caption, start).value_or(QString());
  };
  FSearchForm = new TSearchForm(std::move(search), this);
  FSaveLogDialog = new TSaveLogDialog(this);
  connect(palRepairTab->btnSrcSearch, &QPushButton::clicked, this,
          &TZUNFMainForm::btnSrcSearchClick);
  connect(palRepairTab->btnSaveLog, &QPushButton::clicked, this, &TZUNFMainForm::btnSaveLogClick);
  connect(palBatchRepairTab->btnBatchSaveLog, &QPushButton::clicked, this,
          &TZUNFMainForm::btnSaveLogClick);
}

void TZUNFMainForm::ToolsFirstShow() {
  // The catalogue is loaded by now.
  FSearchForm->InitUI();
  PostUpdateCheck(this);
}

void TZUNFMainForm::btnSrcSearchClick() {
  const QList<std::pair<QString, QString>> rows = ShowSearchForm(FSearchForm, false);
  if (rows.isEmpty()) return;
  // Only the first chosen row is used.
  palRepairTab->txtSrcFile->setText(SearchResultPath(rows.first().first, rows.first().second));
}

void TZUNFMainForm::BuildLogReport(QStringList& lines) const {
  ::korva::front::BuildLogReport(
      lines, [](QStringList& part) { AddSystemInformation(part, CollectSystemFacts()); },
      [this](QStringList& part) { AddSettingInformation(part); }, LogLines());
}

// Writes either the log box lines alone or a report with system and setting information added. A
// write failure shows the error text and returns false.
bool TZUNFMainForm::SaveLogTo(const QString& fileName, bool includeSysInfo) {
  QStringList lines;
  if (includeSysInfo)
    BuildLogReport(lines);
  else
    lines = LogLines();
  QString error;
  if (WriteLogFile(fileName, lines, &error)) return true;
  ShowError(Dialogs(), this, error);
  return false;
}

void TZUNFMainForm::btnSaveLogClick() {
  if (!FSaveLogDialog->Execute()) return;
  SaveLogTo(FSaveLogDialog->FileName(), FSaveLogDialog->IncludeSysInfo());
}

void TZUNFMainForm::customEvent(QEvent* event) {
  if (event->type() == kFirstShowEvent)
    StartUpdateCheck();
  else
    QWidget::customEvent(event);
}

void TZUNFMainForm::StartUpdateCheck() {
  // Nothing happens when automatic updates are off or there is no info URL.
  if (!FSetting->AutoUpdate || FServices.UpdateInfoUrl.isEmpty()) return;
  TUpdateContext context;
  context.Dialogs = FServices.Dialogs;
  context.InfoUrl = FServices.UpdateInfoUrl;
  context.CurrentVersion = ProgramVersion();
  // The close is queued, so it does not run inside the RequestQuit call itself.
  context.RequestQuit = [this] {
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  };
  TCheckUpdateForm form(this, std::move(context));
  form.exec();
}

}  // namespace korva::front
