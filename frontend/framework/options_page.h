#pragma once
// The Options page: two sub-page buttons and the two sub-pages. Options holds
// the "open the fixed file" check box; Advanced Options the temporary folder,
// the buffer size, the update check, the interface language and deep
// recovery (its texts are the product's, which owns the engine's options),
// each control 8 pixels after its label.

#include "frontend/framework/zunf_panel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace korva::front {

struct TLangStrings;

inline constexpr int kLabelToControlGap = 8;
inline constexpr int kControlToExtraGap = 5;
inline constexpr int kMinBufSize = 1;
inline constexpr int kMaxBufSize = 65536;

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

  QLabel* labTempDir;
  QLineEdit* txtTempDir;
  QPushButton* btnMoreDir;
  QLabel* labBufSize;
  QSpinBox* txtBufSize;
  QLabel* labBufSizeUnit;
  QCheckBox* chkAutoUpdate;
  QLabel* labLanguage;
  QComboBox* cmbLang;
  QCheckBox* chkDeepRecovery;
};

}  // namespace korva::front
