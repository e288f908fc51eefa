/*
 * Builds the window's header row: the banner label on the left, and on the right a transparent
 * panel holding the four page buttons and a fixed 28 by 28 image button. Layouts place every
 * widget, so ApplyTexts only sets captions, tooltips and the banner title, which arrives
 * separately from the language strings.
 */
#include "frontend/framework/header_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "frontend/framework/lang_strings.h"
#include "frontend/framework/widget_factory.h"

namespace korva::front {

THeaderBar::THeaderBar(QWidget* parent) : TZUNFPanel(parent, QStringLiteral("palHeader")) {
  imgBanner = MakeLabel(this, "imgBanner");
  palRightHeader = new TZUNFPanel(this, QStringLiteral("palRightHeader"));
  palRightHeader->SetTransparent(true);
  // The tags 1 to 4 follow the same order as PageButtons returns them.
  btnRepairTab = MakeTabButton(palRightHeader, "btnRepairTab", 1);
  btnBatchRepairTab = MakeTabButton(palRightHeader, "btnBatchRepairTab", 2);
  btnOptionsTab = MakeTabButton(palRightHeader, "btnOptionsTab", 3);
  btnAboutTab = MakeTabButton(palRightHeader, "btnAboutTab", 4);
  btnFacebookImage = MakeButton(palRightHeader, "btnFacebookImage", QStringLiteral("f"));
  btnFacebookImage->setFixedSize(28, 28);

  auto* right = new QHBoxLayout(palRightHeader);
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(4);
  // The page buttons sit on the bottom edge of the row, while the image button is centred
  // vertically.
  for (QPushButton* button : PageButtons()) right->addWidget(button, 0, Qt::AlignBottom);
  right->addSpacing(10);
  right->addWidget(btnFacebookImage, 0, Qt::AlignVCenter);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(20, 0, 14, 0);
  row->addWidget(imgBanner);
  // The stretch takes the free width, which keeps the right-hand panel against the right margin.
  row->addStretch(1);
  row->addWidget(palRightHeader);
}

void THeaderBar::ApplyTexts(const TLangStrings& strings, const QString& title) {
  imgBanner->setText(title);
  btnRepairTab->setText(strings.SRepairTabCaption);
  btnBatchRepairTab->setText(strings.SBatchRepairTabCaption);
  btnOptionsTab->setText(strings.SOptionsTabCaption);
  btnAboutTab->setText(strings.SAboutTabCaption);
  btnRepairTab->setToolTip(strings.SbtnRepairTabHint);
  btnBatchRepairTab->setToolTip(strings.SbtnBatchRepairTabHint);
  btnOptionsTab->setToolTip(strings.SbtnOptionsTabHint);
  btnAboutTab->setToolTip(strings.SbtnAboutTabHint);
  // The image button only shows "f", so it takes the Facebook caption as its tooltip. The caption
  // is passed through StripAccessKeys because it carries an access-key marker.
  btnFacebookImage->setToolTip(StripAccessKeys(strings.SFacebookCaption));
}

QList<QPushButton*> THeaderBar::PageButtons() const {
  return {btnRepairTab, btnBatchRepairTab, btnOptionsTab, btnAboutTab};
}

}  // namespace korva::front
