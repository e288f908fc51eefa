#pragma once
// The Repair page: source and destination inputs, the repair log, the progress
// gauge with its labels and the Start/Stop button.

#include "frontend/framework/zunf_panel.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QLineEdit;

namespace korva::front {

class TDragEdit;
struct TLangStrings;

class TRepairPage : public TZUNFPanel {
  Q_OBJECT

 public:
  explicit TRepairPage(QWidget* parent = nullptr);

  void ApplyTexts(const TLangStrings& strings);

  QLabel* labSelSrcFile;
  TDragEdit* txtSrcFile;
  QPushButton* btnSrcMore;
  QPushButton* btnSrcSearch;
  QLabel* labSelDstFile;
  QLineEdit* txtDstFile;
  QPushButton* btnDstMore;
  QLabel* labRepairLogPrompt;
  QPlainTextEdit* txtRepairLog;
  QProgressBar* Gauge;
  QLabel* labProgress;
  QLabel* labConsumedTimePrompt;
  QLabel* labConsumedTime;
  QPushButton* btnSaveLog;
  QPushButton* btnRepair;
};

// Sets the Start/Stop button's caption and its style-sheet entry
// ("startbutton" or "stopbutton") and redraws it.
void SetRepairButtonSkin(QPushButton* button, const QString& caption, const char* skin);

}  // namespace korva::front
