/*
 * Builds the batch-repair tab: a three-column file list with add, search and remove buttons beside
 * it, a progress row, and a row holding the save-log and repair buttons. The constructor creates
 * the widgets and the grid but sets no language text. ApplyTexts fills the captions, column
 * headers and hints, and can be called again whenever the language changes. The widgets are public
 * members so that the owning window can wire their signals and update the list and the progress.
 */
#include "frontend/framework/batch_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "frontend/framework/lang_strings.h"
#include "frontend/framework/widget_factory.h"

namespace korva::front {

TBatchPage::TBatchPage(QWidget* parent) : TZUNFPanel(parent, QStringLiteral("palBatchRepairTab")) {
  labBatchFileListPrompt = MakeLabel(this, "labBatchFileListPrompt");
  // A QTreeWidget serves as a flat multi-column list, which is why the root decoration is switched
  // off.
  FileList = new QTreeWidget(this);
  FileList->setObjectName(QStringLiteral("FileList"));
  FileList->setRootIsDecorated(false);
  // Extended selection allows Shift and Ctrl multi-selection, so several files can be removed at
  // once.
  FileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The three columns hold the source name, destination name and status, in the order ApplyTexts
  // gives their headers; the widths below are in pixels.
  FileList->setColumnCount(3);
  FileList->setColumnWidth(0, 300);
  FileList->setColumnWidth(1, 300);
  FileList->setColumnWidth(2, 189);
  // The buddy makes the prompt's mnemonic move focus to the list.
  labBatchFileListPrompt->setBuddy(FileList);

  // The buttons start without captions; ApplyTexts sets them.
  btnAddFiles = MakeButton(this, "btnAddFiles", {});
  btnSearchFiles = MakeButton(this, "btnSearchFiles", {});
  btnRemoveFiles = MakeButton(this, "btnRemoveFiles", {});
  btnRemoveAll = MakeButton(this, "btnRemoveAll", {});
  BatchGauge = MakeGauge(this, "BatchGauge");
  labBatchProgress = MakeLabel(this, "labBatchProgress");
  labBatchConsumedTimePrompt = MakeLabel(this, "labBatchConsumedTimePrompt");
  labBatchConsumedTime = MakeLabel(this, "labBatchConsumedTime");
  btnBatchSaveLog = MakeButton(this, "btnBatchSaveLog", {});
  btnRepairFiles = MakeButton(this, "btnRepairFiles", {});
  // A dynamic property that an application style sheet can match with a [skin="startbutton"]
  // selector.
  btnRepairFiles->setProperty("skin", QStringLiteral("startbutton"));
  btnRepairFiles->setMinimumWidth(150);

  auto* listButtons = new QVBoxLayout;
  for (QPushButton* button : {btnAddFiles, btnSearchFiles, btnRemoveFiles, btnRemoveAll})
    listButtons->addWidget(button);
  // The stretch keeps the four buttons packed at the top beside the list.
  listButtons->addStretch(1);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(18, 14, 18, 10);
  grid->setVerticalSpacing(8);
  grid->addWidget(labBatchFileListPrompt, 0, 0, 1, 2);
  grid->addWidget(FileList, 1, 0);
  grid->addLayout(listButtons, 1, 1);
  // Only row 1 grows, so extra height goes to the file list.
  grid->setRowStretch(1, 1);

  auto* progress = new QHBoxLayout;
  // A stretch factor of 1 lets the gauge take the spare width of the progress row.
  progress->addWidget(BatchGauge, 1);
  progress->addSpacing(8);
  progress->addWidget(labBatchProgress);
  progress->addSpacing(16);
  progress->addWidget(labBatchConsumedTimePrompt);
  progress->addWidget(labBatchConsumedTime);
  grid->addLayout(progress, 2, 0, 1, 2);

  // The footer's buttons lie over the lower left; this row keeps to the right.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnBatchSaveLog);
  buttons->addSpacing(8);
  buttons->addWidget(btnRepairFiles);
  grid->addLayout(buttons, 3, 0, 1, 2);
}

void TBatchPage::ApplyTexts(const TLangStrings& strings) {
  labBatchFileListPrompt->setText(strings.SBatchFileListPromptLabel);
  // The header order must match the column order fixed in the constructor.
  FileList->setHeaderLabels({strings.SBatchSrcFileNameColumn, strings.SBatchDstFileNameColumn,
                             strings.SBatchRepairStatusColumn});
  btnAddFiles->setText(strings.SAddFilesCaption);
  btnSearchFiles->setText(strings.SSearchFilesCaption);
  btnRemoveFiles->setText(strings.SRemoveFilesCaption);
  btnRemoveAll->setText(strings.SRemoveAllCaption);
  btnAddFiles->setToolTip(strings.SbtnAddFilesHint);
  btnSearchFiles->setToolTip(strings.SbtnSearchFilesHint);
  btnRemoveFiles->setToolTip(strings.SbtnRemoveFilesHint);
  btnRemoveAll->setToolTip(strings.SbtnRemoveAllHint);
  labBatchConsumedTimePrompt->setText(strings.SConsumedTimePromptLabel);
  btnBatchSaveLog->setText(strings.SSaveLogCaption);
}

}  // namespace korva::front
