/*
 * Builds the framework message dialog and its three child widgets. Link clicks and F1 both go
 * through the context's OpenUrl callback, so a form built with an empty callback opens nothing.
 * showEvent freezes whatever size was set before showing and centres the dialog on the owner's
 * window.
 */
#include "frontend/framework/zunf_msg_form.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

#include "frontend/framework/lang_strings.h"

namespace korva::front {

TZUNFMsgForm::TZUNFMsgForm(QWidget* owner, TMsgFormContext context)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FContext(std::move(context)) {
  setObjectName(QStringLiteral("MsgForm"));
  setWindowTitle(LangStrings().MSG_CAP_INFORMATION);
  setModal(true);

  imgIcon = new QLabel(this);
  imgIcon->setObjectName(QStringLiteral("imgIcon"));
  imgIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  imgIcon->setGeometry(21, 25, 32, 32);

  labMsg = new QLabel(this);
  labMsg->setObjectName(QStringLiteral("labMsg"));
  labMsg->setTextFormat(Qt::RichText);
  labMsg->setWordWrap(true);
  labMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  labMsg->setTextInteractionFlags(Qt::TextBrowserInteraction);
  labMsg->setOpenExternalLinks(false);
  // Qt does not open links itself here, since external links are off; each activated href becomes
  // a QUrl for OpenUrl, and its bool result is ignored.
  connect(labMsg, &QLabel::linkActivated, this, [this](const QString& link) {
    if (FContext.OpenUrl) FContext.OpenUrl(QUrl(link));
  });

  btnClose = new QPushButton(this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setDefault(true);
  // Close rejects the dialog, so a modal exec returns Rejected.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TZUNFMsgForm::showEvent(QShowEvent* event) {
  // Fixing the size at show time rather than in the constructor keeps any size a derived form set
  // after construction.
  setFixedSize(size());
  if (parentWidget()) {
    const QRect owner = parentWidget()->window()->frameGeometry();
    // Example: an owner frame centred at (500,400) and a 200x100 dialog whose rect centre is
    // (99,49) moves to (401,351).
    move(owner.center() - rect().center());
  }
  QDialog::showEvent(event);
}

void TZUNFMsgForm::keyPressEvent(QKeyEvent* event) {
  // F1 is consumed even when there is no help file or callback, so it never reaches QDialog.
  if (event->key() == Qt::Key_F1) {
    FormHelp();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TZUNFMsgForm::FormHelp() {
  if (FContext.OpenUrl && !FContext.HelpFile.isEmpty())
    FContext.OpenUrl(QUrl::fromLocalFile(FContext.HelpFile));
}

}  // namespace korva::front
