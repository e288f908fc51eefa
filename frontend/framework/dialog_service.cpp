/*
 * Wraps IDialogService::ShowMessage in four fixed box shapes. The Yes/No forms return true only
 * for Yes, so No and a box closed without an answer (None) both count as a refusal.
 */
#include "frontend/framework/dialog_service.h"

namespace korva::front {

void ShowInformation(IDialogService& dialogs, QWidget* parent, const QString& text) {
  // An Ok-only box; the button that closed it is not looked at.
  dialogs.ShowMessage(parent, TDialogKind::Information, text, {TDialogButton::Ok});
}

void ShowError(IDialogService& dialogs, QWidget* parent, const QString& text) {
  dialogs.ShowMessage(parent, TDialogKind::Error, text, {TDialogButton::Ok});
}

bool AskWarningYesNo(IDialogService& dialogs, QWidget* parent, const QString& text) {
  return dialogs.ShowMessage(parent, TDialogKind::Warning, text,
                             {TDialogButton::Yes, TDialogButton::No}) == TDialogButton::Yes;
}

bool AskConfirmationYesNo(IDialogService& dialogs, QWidget* parent, const QString& text) {
  return dialogs.ShowMessage(parent, TDialogKind::Confirmation, text,
                             {TDialogButton::Yes, TDialogButton::No}) == TDialogButton::Yes;
}

}  // namespace korva::front
