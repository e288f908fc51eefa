/*
 * Implements the scripted dialog service and the factory for the test window. TBoxScript records
 * every message box and file dialog request it receives, then answers each one from its queues.
 * MakeBatchWindow puts that script, a recorder for opened addresses and the data folder into the
 * services the window is built from.
 */
#include "tests/frontend/batch_window.h"

namespace korva::front::test {

QStringList TBoxScript::AskedTexts() const {
  QStringList texts;
  for (const TAskedBox& box : Asked) texts << box.Text;
  return texts;
}

TDialogButton TBoxScript::ShowMessage(QWidget* /*parent*/, TDialogKind kind, const QString& text,
                                      const TDialogButtons& buttons) {
  // The box is recorded before it is answered, so AskedTexts also lists boxes that were never
  // scripted.
  Asked << TAskedBox{kind, text, buttons};
  if (Answers.empty()) {
    if (buttons.size() == 1) return buttons.first();
    ++Unexpected;
    return TDialogButton::Cancel;
  }
  const TDialogButton answer = Answers.front();
  Answers.pop_front();
  return answer;
}

std::optional<TFileDialogResult> TBoxScript::ChooseOpenFiles(QWidget* /*parent*/,
                                                             const TFileDialogRequest& request) {
  FileRequests << request;
  // An empty queue acts as if the user cancelled the dialog, and the request is still recorded in
  // FileRequests.
  if (OpenResults.empty()) return std::nullopt;
  TFileDialogResult result = OpenResults.front();
  OpenResults.pop_front();
  return result;
}

std::optional<TFileDialogResult> TBoxScript::ChooseSaveFile(QWidget* /*parent*/,
                                                            const TFileDialogRequest& request) {
  FileRequests << request;
  return std::nullopt;
}

std::unique_ptr<TBatchWindow> MakeBatchWindow(TBoxScript& script, QList<QUrl>& opened,
                                              const QString& dataRoot) {
  TFrontServices services;
  services.Dialogs = &script;
  // The lambda captures opened by reference, so the list must outlive the window. Every address is
  // recorded and reported as opened.
  services.OpenUrl = [&opened](const QUrl& url) {
    opened << url;
    return true;
  };
  services.DataRoot = dataRoot;
  return std::make_unique<TBatchWindow>(services);
}

}  // namespace korva::front::test
