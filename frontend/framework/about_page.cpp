#include "frontend/framework/about_page.h"

#include <QGridLayout>
#include <QLabel>

#include "frontend/framework/lang_strings.h"
#include "frontend/framework/widget_factory.h"

namespace korva::front {
namespace {

// A label that shows one address as a link and hands clicks to the page instead of the
// platform, so that the owner can add the tracking tag first.
QLabel* MakeLinkLabel(TAboutPage* page, const char* name) {
  QLabel* label = MakeLabel(page, name);
  label->setTextFormat(Qt::RichText);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setOpenExternalLinks(false);
  label->setCursor(Qt::PointingHandCursor);
  return label;
}

void ShowLink(QLabel* label, const QString& url) {
  // The address is the visible text; escaping keeps "&" and "<" in a query as they are.
  label->setText(url.isEmpty() ? QString()
                               : QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()));
  label->setProperty("address", url);
}

}  // namespace

TAboutPage::TAboutPage(QWidget* parent) : TZUNFPanel(parent, QStringLiteral("palAboutTab")) {
  labTitle = MakeLabel(this, "labTitle");
  labVersionPrompt = MakeLabel(this, "labVersionPrompt");
  labVersion = MakeLabel(this, "labVersion");
  labCopyright = MakeLabel(this, "labCopyright");
  labHomepagePrompt = MakeLabel(this, "labHomepagePrompt");
  labHomepage = MakeLinkLabel(this, "labHomepage");
  labSupportCenterPrompt = MakeLabel(this, "labSupportCenterPrompt");
  labSupportCenter = MakeLinkLabel(this, "labSupportCenter");
  labNotice = MakeLabel(this, "labNotice");
  labNotice->setWordWrap(true);
  labNotice->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // The link reports the address it shows, not the escaped href.
  for (QLabel* link : {labHomepage, labSupportCenter}) {
    connect(link, &QLabel::linkActivated, this, [this, link](const QString&) {
      emit WebAddressClicked(link->property("address").toString());
    });
  }

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(40, 28, 40, 20);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(10);
  grid->addWidget(labTitle, 0, 0, 1, 3);
  grid->addWidget(labVersionPrompt, 1, 0);
  grid->addWidget(labVersion, 1, 1);
  grid->setColumnStretch(2, 1);
  grid->addWidget(labCopyright, 2, 0, 1, 3);
  grid->addWidget(labHomepagePrompt, 3, 0);
  grid->addWidget(labHomepage, 3, 1, 1, 2);
  grid->addWidget(labSupportCenterPrompt, 4, 0);
  grid->addWidget(labSupportCenter, 4, 1, 1, 2);
  grid->addWidget(labNotice, 5, 0, 1, 3);
  grid->setRowStretch(6, 1);
}

void TAboutPage::ApplyTexts(const TLangStrings& strings, const QString& title,
                            const QString& version, int year) {
  labTitle->setText(title);
  labVersionPrompt->setText(strings.SVersionPrompt);
  labVersion->setText(version);
  labCopyright->setText(FormatCatalogueText(strings.SCopyright, {year}));
  labHomepagePrompt->setText(strings.SHomepagePrompt);
  labSupportCenterPrompt->setText(strings.SSupportCenterPrompt);
  labNotice->setText(strings.SCopyrightNotice);
}

void TAboutPage::SetWebAddresses(const QString& homepage, const QString& supportCenter) {
  ShowLink(labHomepage, homepage);
  ShowLink(labSupportCenter, supportCenter);
}

}  // namespace korva::front
