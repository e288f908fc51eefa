/*
 * Runs the update check inside a modal "please wait" window. The first showEvent posts a private
 * event, so the check starts only once the dialog is on screen. customEvent then runs
 * TWebUpdate::CheckUpdate synchronously, and FChecking makes reject ignore close requests while it
 * runs. When CheckUpdate reports that it has ended, the window closes itself.
 */
#include "frontend/framework/check_update_form.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/framework/download_form.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/update_event.h"
#include "frontend/framework/widget_factory.h"

namespace korva::front {

TCheckUpdateForm::TCheckUpdateForm(QWidget* owner, TUpdateContext context) : QDialog(owner) {
  const TLangStrings& s = LangStrings();
  setObjectName(QStringLiteral("CheckUpdateForm"));
  setWindowTitle(s.SCheckUpdateFormTitle);
  // TWebUpdate gets this window as its owner and takes over the context.
  FWebUpdate = std::make_unique<TWebUpdate>(this, std::move(context));
  imgIcon = MakeInformationIcon(this);
  labMsg = MakeLabel(this, "labMsg");
  labMsg->setTextFormat(Qt::RichText);
  labMsg->setWordWrap(true);
  labMsg->setMinimumWidth(320);
  labMsg->setText(s.SCheckUpdatePrompt);
  btnClose = MakeButton(this, "btnClose", s.SCloseCaption);
  btnClose->setDefault(true);
  connect(btnClose, &QPushButton::clicked, this, &TCheckUpdateForm::reject);

  auto* message = new QHBoxLayout;
  message->addWidget(imgIcon);
  message->addWidget(labMsg, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnClose);
  auto* main = new QVBoxLayout(this);
  main->addLayout(message);
  main->addLayout(buttons);
}

TCheckUpdateForm::~TCheckUpdateForm() = default;

// While CheckUpdate runs, the close box, Escape and the Close button do nothing; after it returns
// they close the window normally.
void TCheckUpdateForm::reject() {
  if (!FChecking) QDialog::reject();
}

void TCheckUpdateForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (FShown) return;
  FShown = true;
  // Posted rather than handled here, so the check waits until the event loop has finished showing
  // the window.
  QCoreApplication::postEvent(this, new QEvent(kFirstShowEvent));
}

void TCheckUpdateForm::customEvent(QEvent* event) {
  if (event->type() != kFirstShowEvent) {
    QDialog::customEvent(event);
    return;
  }
  QCoreApplication::processEvents();  // paint the window first
  FChecking = true;
  // CheckUpdate blocks this handler until it returns; its result decides whether the window closes
  // itself.
  const bool ended = FWebUpdate->CheckUpdate();
  FChecking = false;
  // Without a temporary file the error was shown; the user closes the window.
  if (ended) QDialog::reject();
}

}  // namespace korva::front
