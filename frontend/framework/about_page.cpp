#include "frontend/framework/about_page.h"

#include <QGridLayout>
#include <QLabel>

#include "frontend/framework/lang_strings.h"
#include "frontend/framework/widget_factory.h"

namespace korva::front {

TAboutPage::TAboutPage(QWidget* parent) : TZUNFPanel(parent, QStringLiteral("palAboutTab")) {
  labTitle = MakeLabel(this, "labTitle");
  labVersionPrompt = MakeLabel(this, "labVersionPrompt");
  labVersion = MakeLabel(this, "labVersion");
  labCopyright = MakeLabel(this, "labCopyright");
  labNotice = MakeLabel(this, "labNotice");
  labNotice->setWordWrap(true);
  labNotice->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(40, 28, 40, 20);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(10);
  grid->addWidget(labTitle, 0, 0, 1, 3);
  grid->addWidget(labVersionPrompt, 1, 0);
  grid->addWidget(labVersion, 1, 1);
  grid->setColumnStretch(2, 1);
  grid->addWidget(labCopyright, 2, 0, 1, 3);
  grid->addWidget(labNotice, 3, 0, 1, 3);
  grid->setRowStretch(4, 1);
}

void TAboutPage::ApplyTexts(const TLangStrings& strings, const QString& title,
                            const QString& version, int year) {
  labTitle->setText(title);
  labVersionPrompt->setText(strings.SVersionPrompt);
  labVersion->setText(version);
  labCopyright->setText(FormatCatalogueText(strings.SCopyright, {year}));
  labNotice->setText(strings.SCopyrightNotice);
}

}  // namespace korva::front
