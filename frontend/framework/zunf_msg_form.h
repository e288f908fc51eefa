#pragma once
// The framework's message window: an information icon, a label that renders
// <B>, <BR> and links, and a Close button. Fixed size, no title-bar buttons,
// centred on its owner.

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QUrl;

namespace korva::front {

struct TMsgFormContext {
  std::function<bool(const QUrl&)> OpenUrl;  // shell "open" of links
  QString HelpFile;                          // opened by F1
};

class TZUNFMsgForm : public QDialog {
  Q_OBJECT

 public:
  TZUNFMsgForm(QWidget* owner, TMsgFormContext context);

  QLabel* imgIcon;
  QLabel* labMsg;
  QPushButton* btnClose;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormHelp();

  TMsgFormContext FContext;
};

}  // namespace korva::front
