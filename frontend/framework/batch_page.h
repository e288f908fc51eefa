#pragma once
// The Batch Repair page: the file list, its buttons, the batch progress and the
// batch Start button. Only the controls and their texts live here so far; the
// batch flow fills them later.

#include "frontend/framework/zunf_panel.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace korva::front {

struct TLangStrings;

class TBatchPage : public TZUNFPanel {
  Q_OBJECT

 public:
  explicit TBatchPage(QWidget* parent = nullptr);

  void ApplyTexts(const TLangStrings& strings);

  QLabel* labBatchFileListPrompt;
  QTreeWidget* FileList;
  QPushButton* btnAddFiles;
  QPushButton* btnSearchFiles;
  QPushButton* btnRemoveFiles;
  QPushButton* btnRemoveAll;
  QProgressBar* BatchGauge;
  QLabel* labBatchProgress;
  QLabel* labBatchConsumedTimePrompt;
  QLabel* labBatchConsumedTime;
  QPushButton* btnBatchSaveLog;
  QPushButton* btnRepairFiles;
};

}  // namespace korva::front
