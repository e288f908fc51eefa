/*
 * Shows the installer download in a modal window and drives a TDownloadThread from it. The first
 * show posts kFirstShowEvent, and customEvent then starts the download, so it begins once the
 * window is up. Each progress report rewrites the message through UpdateProgress, and a false
 * return from it aborts the download. The Abort button and the close box ask first, then set
 * FAbort and abort at once. Done records the outcome in FIsSuccess and always accepts the dialog,
 * so the caller reads IsSuccess rather than the dialog's result.
 */
#include "frontend/framework/download_form.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "frontend/framework/dialog_service.h"
#include "frontend/framework/download_thread.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/update_event.h"
#include "frontend/framework/widget_factory.h"

namespace korva::front {
namespace {

// The installer is a program, not a disc image: a larger answer is refused.
constexpr qint64 kMaxInstallerBytes = qint64{1} << 30;

}  // namespace

// The information icon of the current style at 32 pixels, aligned to the top so it stays beside
// the first line of a wrapped message.
QLabel* MakeInformationIcon(QWidget* parent) {
  QLabel* icon = MakeLabel(parent, "imgIcon");
  icon->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  return icon;
}

TDownloadForm::TDownloadForm(QWidget* owner, IDialogService& dialogs, QUrl url, QString fileName)
    : QDialog(owner), FSkinMessage(dialogs), FURL(std::move(url)), FFileName(std::move(fileName)) {
  setObjectName(QStringLiteral("DownloadForm"));
  setWindowTitle(LangStrings().SDownloadFormTitle);
  imgIcon = MakeInformationIcon(this);
  labMsg = MakeLabel(this, "labMsg");
  labMsg->setTextFormat(Qt::RichText);
  labMsg->setWordWrap(true);
  labMsg->setMinimumWidth(380);
  btnAbort = MakeButton(this, "btnAbort", LangStrings().SAbortCaption);
  connect(btnAbort, &QPushButton::clicked, this, &TDownloadForm::btnAbortClick);

  auto* message = new QHBoxLayout;
  message->addWidget(imgIcon);
  message->addWidget(labMsg, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnAbort);
  auto* main = new QVBoxLayout(this);
  main->addLayout(message);
  main->addLayout(buttons);
  // Fills in the message before any download, showing 0 bytes received.
  UpdateProgress(0);
}

TDownloadForm::~TDownloadForm() = default;

bool TDownloadForm::UpdateProgress(qint64 progress) {
  // The address is HTML-escaped because labMsg shows rich text; the byte count is the second
  // argument.
  labMsg->setText(FormatCatalogueText(LangStrings().SDownloadProgress,
                                      {FURL.toString().toHtmlEscaped(), progress}));
  // Returns false once FAbort is set, and the Progress handler turns that into an abort.
  return !FAbort;
}

void TDownloadForm::btnAbortClick() {
  // Asked as an Information box with Yes and No; any answer but Yes, including closing the box,
  // keeps the download running.
  const TDialogButton answer =
      FSkinMessage.ShowMessage(this, TDialogKind::Information, LangStrings().SAbortDownloadPrompt,
                               {TDialogButton::Yes, TDialogButton::No});
  if (answer != TDialogButton::Yes) return;
  FAbort = true;
  // Stopped at once rather than at the next report: a stalled server sends none.
  if (FDownload) FDownload->Abort();
}

void TDownloadForm::reject() {
  // While the reply runs, Escape or the close box goes through the same question instead of
  // closing. Before the start and after the end, the dialog closes normally.
  if (FDownload && FDownload->IsRunning()) {
    btnAbortClick();
    return;
  }
  QDialog::reject();
}

void TDownloadForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (FShown) return;
  FShown = true;
  QCoreApplication::postEvent(this, new QEvent(kFirstShowEvent));
}

void TDownloadForm::customEvent(QEvent* event) {
  if (event->type() == kFirstShowEvent)
    StartDownload();
  else
    QDialog::customEvent(event);
}

void TDownloadForm::StartDownload() {
  // A new download object for each start; the limit kMaxInstallerBytes makes a larger answer fail.
  FDownload = std::make_unique<TDownloadThread>(FURL, FFileName, kMaxInstallerBytes);
  connect(FDownload.get(), &TDownloadThread::Progress, this, [this](qint64 received) {
    if (!UpdateProgress(received)) FDownload->Abort();
  });
  connect(FDownload.get(), &TDownloadThread::Done, this, [this](bool success) {
    // A user abort counts as a failure even when the download object reported success.
    FIsSuccess = success && !FAbort;
    // Closed once the download's own handler has returned.
    QMetaObject::invokeMethod(
        this, [this] { QDialog::accept(); }, Qt::QueuedConnection);
  });
  // Start can emit Done(false) before it returns, when the address or target file is refused; the
  // queued accept still closes the window then.
  FDownload->Start();
}

}  // namespace korva::front
