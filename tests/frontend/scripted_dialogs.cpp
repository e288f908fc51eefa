/*
 * A scripted dialog service: message boxes take answers in order from a queue, and every box is
 * recorded. When the queue is empty, the first offered button is returned (None if there are none)
 * and the box is counted as unexpected. File dialogs record each request and take answers from
 * separate open and save queues. An unconfirmed entry and an empty queue both read as Cancel.
 */
#include "tests/frontend/scripted_dialogs.h"

namespace korva::front::test {

void TScriptedDialogs::Answer(std::initializer_list<TDialogButton> answers) {
  FAnswers.insert(FAnswers.end(), answers.begin(), answers.end());
}

QStringList TScriptedDialogs::ShownTexts() const {
  QStringList texts;
  for (const TShownMessage& shown : FShown) texts << shown.Text;
  return texts;
}

TDialogButton TScriptedDialogs::ShowMessage(QWidget* /*parent*/, TDialogKind kind,
                                            const QString& text, const TDialogButtons& buttons) {
  FShown.push_back({kind, text, buttons});
  if (FAnswers.empty()) {
    ++FUnexpected;
    return buttons.isEmpty() ? TDialogButton::None : buttons.first();
  }
  const TDialogButton answer = FAnswers.front();
  FAnswers.pop_front();
  return answer;
}

std::optional<TFileDialogResult> TScriptedDialogs::Pop(std::deque<TFileAnswer>& answers) {
  if (answers.empty()) return std::nullopt;
  const TFileAnswer answer = answers.front();
  answers.pop_front();
  // A queued Cancel is still consumed, so the next request gets the next answer.
  if (!answer.Confirmed) return std::nullopt;
  return answer.Result;
}

std::optional<TFileDialogResult> TScriptedDialogs::ChooseOpenFiles(
    QWidget* /*parent*/, const TFileDialogRequest& request) {
  FFileRequests.push_back(request);
  return Pop(FOpenResults);
}

std::optional<TFileDialogResult> TScriptedDialogs::ChooseSaveFile(
    QWidget* /*parent*/, const TFileDialogRequest& request) {
  FFileRequests.push_back(request);
  return Pop(FSaveResults);
}

}  // namespace korva::front::test
