/*
 * Builds the lower-left footer with three buttons and places them by hand, without a layout.
 * ApplyTexts sets the captions and then reruns FitToVisibleButtons, because a new caption changes
 * each button's size hint, which changes the positions and the panel width.
 */
#include "frontend/framework/footer_bar.h"

#include <QPushButton>

#include "frontend/framework/lang_strings.h"
#include "frontend/framework/widget_factory.h"

namespace korva::front {
namespace {

constexpr int kMargin = 18;
constexpr int kSpacing = 6;
constexpr int kButtonHeight = 28;

}  // namespace

TFooterBar::TFooterBar(QWidget* parent) : TZUNFPanel(parent, QStringLiteral("palLeftFooter")) {
  SetTransparent(true);
  btnHelp = MakeButton(this, "btnHelp", {});
  btnFacebook = MakeButton(this, "btnFacebook", {});
  btnFeedback = MakeButton(this, "btnFeedback", {});
}

void TFooterBar::ApplyTexts(const TLangStrings& strings) {
  btnHelp->setText(strings.SHelpCaption);
  btnFacebook->setText(strings.SFacebookCaption);
  btnFeedback->setText(strings.SFeedbackCaption);
  FitToVisibleButtons();
}

void TFooterBar::FitToVisibleButtons() {
  // Help, Facebook, Feedback from left to right; the panel ends at the last shown.
  int right = kMargin;
  for (QPushButton* button : {btnHelp, btnFacebook, btnFeedback}) {
    if (button->isHidden()) continue;
    // Each button is at least 80 pixels wide, even when its caption is short.
    const int width = std::max(button->sizeHint().width(), 80);
    button->setGeometry(right, (height() - kButtonHeight) / 2, width, kButtonHeight);
    right += width + kSpacing;
  }
  // For example, with visible widths 90 and 100, the buttons sit at x 18 and 114 and right reaches
  // 220, so the panel becomes 214 wide. If every button is hidden, the width is 12.
  resize(right - kSpacing, height());
}

}  // namespace korva::front
