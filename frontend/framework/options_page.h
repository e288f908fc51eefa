#pragma once
// The Options page: two sub-page buttons and the two sub-pages. The Options
// sub-page holds the "open the fixed file" check box; the Advanced Options
// controls come with the settings store.

#include "frontend/framework/zunf_panel.h"

class QCheckBox;
class QPushButton;

namespace korva::front {

struct TLangStrings;

class TOptionsPage : public TZUNFPanel {
  Q_OBJECT

 public:
  explicit TOptionsPage(QWidget* parent = nullptr);

  void ApplyTexts(const TLangStrings& strings);

  TZUNFPanel* palSubTabs;
  QPushButton* btnOptionsSubTab;
  QPushButton* btnAdvOptionsSubTab;
  TZUNFPanel* palOptionsSubTab;
  TZUNFPanel* palAdvOptionsSubTab;
  QCheckBox* chkOpenFixed;
};

}  // namespace korva::front
