#pragma once
// The window shown for the whole update check: "please wait", then the check
// runs once the window is on screen, and the window closes when it has ended.

#include <QDialog>
#include <memory>

#include "frontend/framework/web_update.h"

class QLabel;
class QPushButton;

namespace korva::front {

class TCheckUpdateForm : public QDialog {
  Q_OBJECT

 public:
  TCheckUpdateForm(QWidget* owner, TUpdateContext context);
  ~TCheckUpdateForm() override;

  QLabel* imgIcon;
  QLabel* labMsg;
  QPushButton* btnClose;

 public slots:
  // Closing takes effect only once the check has ended.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void customEvent(QEvent* event) override;

 private:
  std::unique_ptr<TWebUpdate> FWebUpdate;
  bool FShown = false;
  bool FChecking = false;
};

}  // namespace korva::front
