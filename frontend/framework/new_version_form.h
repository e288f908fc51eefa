#pragma once
// The offer of a newer version: what is new in it and the question whether to
// upgrade. Yes accepts the window, No (or closing it) rejects it.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace korva::front {

class TNewVersionForm : public QDialog {
  Q_OBJECT

 public:
  // newVerStr as the update information names it ("3,1,0,12" is shown as 3.1.0.12).
  TNewVersionForm(QWidget* owner, const QString& newVerStr);

  QLabel* labNewVersionPrompt;
  QLabel* labUpgradePrompt;
  QPlainTextEdit* txtWhatsNew;
  QPushButton* btnYes;
  QPushButton* btnNo;
};

}  // namespace korva::front
