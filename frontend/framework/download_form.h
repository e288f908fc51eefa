#pragma once
// The installer download window: shows the bytes received so far and lets the
// user abort.

#include <QDialog>
#include <QUrl>
#include <memory>

class QLabel;
class QPushButton;

namespace korva::front {

class IDialogService;
class TDownloadThread;

class TDownloadForm : public QDialog {
  Q_OBJECT

 public:
  TDownloadForm(QWidget* owner, IDialogService& dialogs, QUrl url, QString fileName);
  ~TDownloadForm() override;

  // Shows the progress; false when the user has asked to abort.
  bool UpdateProgress(qint64 progress);
  bool IsSuccess() const { return FIsSuccess; }
  void btnAbortClick();

  QLabel* imgIcon;
  QLabel* labMsg;
  QPushButton* btnAbort;

 public slots:
  // The close box asks to abort, as the Abort button does.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void customEvent(QEvent* event) override;

 private:
  void StartDownload();

  IDialogService& FSkinMessage;
  QUrl FURL;
  QString FFileName;
  bool FAbort = false;
  bool FIsSuccess = false;
  bool FShown = false;
  std::unique_ptr<TDownloadThread> FDownload;
};

// The information icon of the update windows.
QLabel* MakeInformationIcon(QWidget* parent);

}  // namespace korva::front
