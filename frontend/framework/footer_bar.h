#pragma once
// The footer on the lower left: Feedback, Facebook and Help. Its width follows
// its last visible button.

#include "frontend/framework/zunf_panel.h"

class QPushButton;

namespace korva::front {

struct TLangStrings;

class TFooterBar : public TZUNFPanel {
  Q_OBJECT

 public:
  explicit TFooterBar(QWidget* parent = nullptr);

  void ApplyTexts(const TLangStrings& strings);
  // Lays the visible buttons out from the left and sets the width to the right
  // edge of the last visible one.
  void FitToVisibleButtons();

  QPushButton* btnHelp;
  QPushButton* btnFacebook;
  QPushButton* btnFeedback;
};

}  // namespace korva::front
