/*
 * Builds the upgrade offer dialog: two rich-text prompts, a read-only notes box, and Yes and No
 * buttons wired to accept and reject. The constructor leaves txtWhatsNew empty and shows nothing;
 * the result is read from the dialog's exec.
 */
#include "frontend/framework/new_version_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/framework/lang_strings.h"
#include "frontend/framework/widget_factory.h"

namespace korva::front {

TNewVersionForm::TNewVersionForm(QWidget* owner, const QString& newVerStr) : QDialog(owner) {
  const TLangStrings& s = LangStrings();
  setObjectName(QStringLiteral("NewVersionForm"));
  setWindowTitle(s.SNewVersionFormTitle);
  QString version = newVerStr;
  version.replace(QLatin1Char(','), QLatin1Char('.'));
  labNewVersionPrompt = MakeLabel(this, "labNewVersionPrompt");
  labNewVersionPrompt->setTextFormat(Qt::RichText);
  labNewVersionPrompt->setWordWrap(true);
  labNewVersionPrompt->setText(
      FormatCatalogueText(s.SNewVersionAvailablePrompt, {version.toHtmlEscaped()}));
  labUpgradePrompt = MakeLabel(this, "labUpgradePrompt");
  labUpgradePrompt->setTextFormat(Qt::RichText);
  labUpgradePrompt->setWordWrap(true);
  labUpgradePrompt->setText(s.SUpgradePrompt);
  txtWhatsNew = new QPlainTextEdit(this);
  txtWhatsNew->setObjectName(QStringLiteral("txtWhatsNew"));
  txtWhatsNew->setReadOnly(true);
  txtWhatsNew->setMinimumSize(420, 200);
  btnYes = MakeButton(this, "btnYes", s.SYesCaption);
  // As default button, Yes is pressed by Enter.
  btnYes->setDefault(true);
  btnNo = MakeButton(this, "btnNo", s.SNoCaption);
  connect(btnYes, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnYes);
  buttons->addWidget(btnNo);
  auto* main = new QVBoxLayout(this);
  main->addWidget(labNewVersionPrompt);
  // Stretch 1 gives all extra height to the notes box when the dialog grows.
  main->addWidget(txtWhatsNew, 1);
  main->addWidget(labUpgradePrompt);
  main->addLayout(buttons);
}

}  // namespace korva::front
