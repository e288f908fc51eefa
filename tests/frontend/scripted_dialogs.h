// A dialog service that answers from a script and records every box, so the
// window's flows run without a person.
#pragma once

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "frontend/framework/dialog_service.h"

namespace korva::front::test {

struct TShownMessage {
  TDialogKind Kind;
  QString Text;
  TDialogButtons Buttons;
};

class TScriptedDialogs : public IDialogService {
 public:
  // Answers for the next boxes, in order. A box without a scripted answer gets
  // its first button and is counted as unexpected.
  void Answer(std::initializer_list<TDialogButton> answers);
  // A file dialog's answer; nullopt stands for Cancel.
  void AnswerOpen(std::optional<TFileDialogResult> result) { FOpenResults.push_back(Wrap(result)); }
  void AnswerSave(std::optional<TFileDialogResult> result) { FSaveResults.push_back(Wrap(result)); }

  const std::vector<TShownMessage>& Shown() const { return FShown; }
  QStringList ShownTexts() const;
  int Unexpected() const { return FUnexpected; }
  size_t PendingAnswers() const { return FAnswers.size(); }
  const std::vector<TFileDialogRequest>& FileRequests() const { return FFileRequests; }

  TDialogButton ShowMessage(QWidget* parent, TDialogKind kind, const QString& text,
                            const TDialogButtons& buttons) override;
  std::optional<TFileDialogResult> ChooseOpenFiles(QWidget* parent,
                                                   const TFileDialogRequest& request) override;
  std::optional<TFileDialogResult> ChooseSaveFile(QWidget* parent,
                                                  const TFileDialogRequest& request) override;

 private:
  std::deque<TDialogButton> FAnswers;
  struct TFileAnswer {
    bool Confirmed = false;
    TFileDialogResult Result;
  };
  static TFileAnswer Wrap(const std::optional<TFileDialogResult>& result) {
    return result ? TFileAnswer{true, *result} : TFileAnswer{};
  }
  static std::optional<TFileDialogResult> Pop(std::deque<TFileAnswer>& answers);

  std::deque<TFileAnswer> FOpenResults;
  std::deque<TFileAnswer> FSaveResults;
  std::vector<TShownMessage> FShown;
  std::vector<TFileDialogRequest> FFileRequests;
  int FUnexpected = 0;
};

}  // namespace korva::front::test
