#pragma once
// The window's header: the product banner and, on the right, the four page
// buttons and the social-media image button.

#include "frontend/framework/zunf_panel.h"

class QLabel;
class QPushButton;

namespace korva::front {

struct TLangStrings;

class THeaderBar : public TZUNFPanel {
  Q_OBJECT

 public:
  explicit THeaderBar(QWidget* parent = nullptr);

  void ApplyTexts(const TLangStrings& strings, const QString& title);
  // The four page buttons in tag order (1 to 4).
  QList<QPushButton*> PageButtons() const;

  QLabel* imgBanner;
  TZUNFPanel* palRightHeader;
  QPushButton* btnRepairTab;
  QPushButton* btnBatchRepairTab;
  QPushButton* btnOptionsTab;
  QPushButton* btnAboutTab;
  QPushButton* btnFacebookImage;
};

}  // namespace korva::front
