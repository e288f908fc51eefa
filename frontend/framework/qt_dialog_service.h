#pragma once
// The dialog service a person sees: QMessageBox and QFileDialog, with titles and
// button captions from the language file's StandardResStrings section.

#include "frontend/framework/dialog_service.h"

namespace korva::front {

class TQtDialogService : public IDialogService {
 public:
  TDialogButton ShowMessage(QWidget* parent, TDialogKind kind, const QString& text,
                            const TDialogButtons& buttons) override;
  std::optional<TFileDialogResult> ChooseOpenFiles(QWidget* parent,
                                                   const TFileDialogRequest& request) override;
  std::optional<TFileDialogResult> ChooseSaveFile(QWidget* parent,
                                                  const TFileDialogRequest& request) override;
};

}  // namespace korva::front
