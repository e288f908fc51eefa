/*
 * Implements the dialog service with Qt widgets. A message box takes its title and button captions
 * from language keys through PackText, falls back to the built-in English, and reports which of
 * the requested buttons was clicked. A file dialog is built by MakeFileDialog, set up for opening
 * or saving by the service method, then run and deleted by RunFileDialog. RunFileDialog turns the
 * chosen name filter back into an index through FilterIndexOf.
 */
#include "frontend/framework/qt_dialog_service.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "frontend/framework/file_filters.h"
#include "frontend/framework/lang_strings.h"

namespace korva::front {
namespace {

// When the language text is empty, the built-in English text is used instead.
QString PackText(const char* key, const char* english) {
  const QString text = StandardResString(QString::fromLatin1(key));
  return text.isEmpty() ? QString::fromLatin1(english) : text;
}

QString TitleOf(TDialogKind kind) {
  switch (kind) {
    case TDialogKind::Information:
      return PackText("MSG_CAP_INFORMATION", "Information");
    case TDialogKind::Warning:
      return PackText("MSG_CAP_WARNING", "Warning");
    case TDialogKind::Confirmation:
      return PackText("MSG_CAP_CONFIRM", "Confirm");
    case TDialogKind::Error:
      return PackText("MSG_CAP_ERROR", "Error");
  }
  // A value outside the four listed kinds gets an empty title.
  return {};
}

QMessageBox::Icon IconOf(TDialogKind kind) {
  switch (kind) {
    case TDialogKind::Information:
      return QMessageBox::Information;
    case TDialogKind::Warning:
      return QMessageBox::Warning;
    case TDialogKind::Confirmation:
      return QMessageBox::Question;
    case TDialogKind::Error:
      return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

struct TButtonText {
  TDialogButton Button;
  const char* Key;
  const char* English;
  QMessageBox::ButtonRole Role;
};

// Each entry holds a caption key, an English fallback with its & access key, and the QMessageBox
// role that places the button. YesToAll and NoToAll share the roles of Yes and No.
constexpr TButtonText kButtonTexts[] = {
    {TDialogButton::Ok, "MSG_BTN_OK", "OK", QMessageBox::AcceptRole},
    {TDialogButton::Cancel, "MSG_BTN_CANCEL", "Cancel", QMessageBox::RejectRole},
    {TDialogButton::Yes, "MSG_BTN_YES", "&Yes", QMessageBox::YesRole},
    {TDialogButton::No, "MSG_BTN_NO", "&No", QMessageBox::NoRole},
    {TDialogButton::YesToAll, "MSG_BTN_YESTOALL", "Yes to &All", QMessageBox::YesRole},
    {TDialogButton::NoToAll, "MSG_BTN_NOTOALL", "No to A&ll", QMessageBox::NoRole},
};

// Linear lookup. A button missing from the table gives nullptr, and ShowMessage then leaves that
// button out.
const TButtonText* TextOf(TDialogButton button) {
  for (const TButtonText& text : kButtonTexts)
    if (text.Button == button) return &text;
  return nullptr;
}

QFileDialog* MakeFileDialog(QWidget* parent, const TFileDialogRequest& request) {
  auto* dialog = new QFileDialog(parent);
  const QStringList filters = QtNameFilters(request.Filter);
  dialog->setNameFilters(filters);
  // FilterIndex counts from one. Zero, or an index past the list, keeps the dialog's own first
  // choice. With three filters, index 2 selects filters[1].
  if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
    dialog->selectNameFilter(filters[request.FilterIndex - 1]);
  if (!request.InitialDir.isEmpty()) dialog->setDirectory(request.InitialDir);
  if (!request.FileName.isEmpty()) dialog->selectFile(request.FileName);
  // Always set, even when the request gives an empty extension.
  dialog->setDefaultSuffix(request.DefaultExtension);
  return dialog;
}

// Takes ownership of dialog and deletes it on every path. A cancel, or an accept with no file
// selected, gives an empty result.
std::optional<TFileDialogResult> RunFileDialog(QFileDialog* dialog, const QString& filter) {
  std::optional<TFileDialogResult> result;
  if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
    result = TFileDialogResult{dialog->selectedFiles(),
                               FilterIndexOf(filter, dialog->selectedNameFilter())};
  // The result already holds the file list and the filter index, so the dialog can go before the
  // return.
  delete dialog;
  return result;
}

}  // namespace

TDialogButton TQtDialogService::ShowMessage(QWidget* parent, TDialogKind kind, const QString& text,
                                            const TDialogButtons& buttons) {
  // Created with no buttons, so that only the requested ones appear, each with its translated
  // caption.
  QMessageBox box(IconOf(kind), TitleOf(kind), text, QMessageBox::NoButton, parent);
  // Plain text keeps markup characters in the message from being shown as rich text.
  box.setTextFormat(Qt::PlainText);
  QList<std::pair<QAbstractButton*, TDialogButton>> added;
  for (TDialogButton button : buttons) {
    const TButtonText* caption = TextOf(button);
    if (!caption) continue;
    QPushButton* pushButton =
        box.addButton(PackText(caption->Key, caption->English), caption->Role);
    added.append({pushButton, button});
  }
  // The first requested button becomes the default, so the order of buttons decides what Enter
  // picks.
  if (!added.isEmpty()) box.setDefaultButton(qobject_cast<QPushButton*>(added.first().first));
  box.exec();
  // When none of the added buttons was clicked, the result is None.
  for (const auto& [widget, button] : added)
    if (box.clickedButton() == widget) return button;
  return TDialogButton::None;
}

std::optional<TFileDialogResult> TQtDialogService::ChooseOpenFiles(
    QWidget* parent, const TFileDialogRequest& request) {
  QFileDialog* dialog = MakeFileDialog(parent, request);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(request.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  // Keeps the dialog's file model writable.
  dialog->setOption(QFileDialog::ReadOnly, false);
  return RunFileDialog(dialog, request.Filter);
}

std::optional<TFileDialogResult> TQtDialogService::ChooseSaveFile(
    QWidget* parent, const TFileDialogRequest& request) {
  QFileDialog* dialog = MakeFileDialog(parent, request);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  // The default extension follows the chosen file type, as the type changes.
  const QString filter = request.Filter;
  // The filter is captured by value. The connection belongs to dialog, so it ends when
  // RunFileDialog deletes the dialog.
  QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                   [dialog, filter](const QString& nameFilter) {
                     // Choosing the second file type, for example, gives that type's default
                     // extension for a name typed without one.
                     dialog->setDefaultSuffix(
                         DefaultExtensionForFilter(filter, FilterIndexOf(filter, nameFilter)));
                   });
  return RunFileDialog(dialog, request.Filter);
}

}  // namespace korva::front
