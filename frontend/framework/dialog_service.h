#pragma once
// Every modal box and file dialog of the front-end goes through one service, so
// that tests can answer them from a script instead of a person.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace korva::front {

enum class TDialogKind { Information, Warning, Confirmation, Error };

enum class TDialogButton { None, Ok, Cancel, Yes, No, YesToAll, NoToAll };

using TDialogButtons = QList<TDialogButton>;

// What an open or save dialog starts with. Filter is the catalogue's
// "description|pattern|description|pattern" text; indexes are 1-based.
struct TFileDialogRequest {
  QString Filter;
  int FilterIndex = 1;
  QString InitialDir;
  QString FileName;
  QString DefaultExtension;  // without the dot; empty for none
  bool MultiSelect = false;
};

struct TFileDialogResult {
  QStringList Files;  // full paths, in the order the dialog gave them
  int FilterIndex = 1;
};

class IDialogService {
 public:
  virtual ~IDialogService() = default;

  // Shows text modally and returns the button pressed (None when the box was
  // closed without one).
  virtual TDialogButton ShowMessage(QWidget* parent, TDialogKind kind, const QString& text,
                                    const TDialogButtons& buttons) = 0;
  // Empty when the user cancels.
  virtual std::optional<TFileDialogResult> ChooseOpenFiles(QWidget* parent,
                                                           const TFileDialogRequest& request) = 0;
  virtual std::optional<TFileDialogResult> ChooseSaveFile(QWidget* parent,
                                                          const TFileDialogRequest& request) = 0;
};

// Short forms for the boxes the repair flows show.
void ShowInformation(IDialogService& dialogs, QWidget* parent, const QString& text);
void ShowError(IDialogService& dialogs, QWidget* parent, const QString& text);
bool AskWarningYesNo(IDialogService& dialogs, QWidget* parent, const QString& text);
bool AskConfirmationYesNo(IDialogService& dialogs, QWidget* parent, const QString& text);

}  // namespace korva::front
