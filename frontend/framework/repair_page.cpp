/*
 * Builds the Repair page's widgets and places them in one grid. The rows are, in order: source,
 * destination, the log that takes all spare height, a progress row, and a right-aligned button
 * row. Every widget is a public member created once in the constructor. ApplyTexts only sets
 * captions and tool tips, so it can be called again with other language strings.
 * SetRepairButtonSkin switches the Start/Stop look through the "skin" property.
 */
#include "frontend/framework/repair_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include "frontend/framework/drag_edit.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/widget_factory.h"

namespace korva::front {

// Each widget gets an object name so that it can be found and styled by name.
TRepairPage::TRepairPage(QWidget* parent) : TZUNFPanel(parent, QStringLiteral("palRepairTab")) {
  labSelSrcFile = MakeLabel(this, "labSelSrcFile");
  txtSrcFile = new TDragEdit(this);
  txtSrcFile->setObjectName(QStringLiteral("txtSrcFile"));
  btnSrcMore = MakeButton(this, "btnSrcMore", QStringLiteral("..."));
  // This button has no caption, only the standard "contents view" icon.
  btnSrcSearch = MakeButton(this, "btnSrcSearch", {});
  btnSrcSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  labSelDstFile = MakeLabel(this, "labSelDstFile");
  txtDstFile = new QLineEdit(this);
  txtDstFile->setObjectName(QStringLiteral("txtDstFile"));
  btnDstMore = MakeButton(this, "btnDstMore", QStringLiteral("..."));
  // With a buddy set, the label's access key moves focus to the input next to it.
  labSelSrcFile->setBuddy(txtSrcFile);
  labSelDstFile->setBuddy(txtDstFile);
  // A fixed width keeps the three small buttons the same size whatever their caption.
  for (QPushButton* small : {btnSrcMore, btnSrcSearch, btnDstMore}) small->setFixedWidth(36);

  labRepairLogPrompt = MakeLabel(this, "labRepairLogPrompt");
  txtRepairLog = new QPlainTextEdit(this);
  txtRepairLog->setObjectName(QStringLiteral("txtRepairLog"));
  // The log is read-only output. With no wrapping and both scroll bars always shown, long lines
  // stay whole and the layout does not shift as the text grows.
  txtRepairLog->setReadOnly(true);
  txtRepairLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtRepairLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtRepairLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  labRepairLogPrompt->setBuddy(txtRepairLog);

  Gauge = MakeGauge(this, "Gauge");
  labProgress = MakeLabel(this, "labProgress");
  labConsumedTimePrompt = MakeLabel(this, "labConsumedTimePrompt");
  labConsumedTime = MakeLabel(this, "labConsumedTime");
  btnSaveLog = MakeButton(this, "btnSaveLog", {});
  btnRepair = MakeButton(this, "btnRepair", {});
  // Starts with the "startbutton" entry, one of the two values SetRepairButtonSkin switches
  // between.
  btnRepair->setProperty("skin", QStringLiteral("startbutton"));
  btnRepair->setMinimumWidth(150);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(18, 14, 18, 10);
  grid->setHorizontalSpacing(7);
  grid->setVerticalSpacing(8);
  // Column 0 holds the labels, 1 the inputs, 2 the "..." buttons and 3 the search button. The rows
  // below span all four columns.
  grid->addWidget(labSelSrcFile, 0, 0);
  grid->addWidget(txtSrcFile, 0, 1);
  grid->addWidget(btnSrcMore, 0, 2);
  grid->addWidget(btnSrcSearch, 0, 3);
  grid->addWidget(labSelDstFile, 1, 0);
  grid->addWidget(txtDstFile, 1, 1);
  grid->addWidget(btnDstMore, 1, 2);
  grid->addWidget(labRepairLogPrompt, 2, 0, 1, 4);
  grid->addWidget(txtRepairLog, 3, 0, 1, 4);
  // Only row 3, the log, takes extra height when the page grows.
  grid->setRowStretch(3, 1);

  auto* progress = new QHBoxLayout;
  progress->addWidget(Gauge, 1);
  progress->addSpacing(8);
  progress->addWidget(labProgress);
  progress->addSpacing(16);
  progress->addWidget(labConsumedTimePrompt);
  progress->addWidget(labConsumedTime);
  grid->addLayout(progress, 4, 0, 1, 4);

  // The footer's buttons lie over the lower left; this row keeps to the right.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnSaveLog);
  buttons->addSpacing(8);
  buttons->addWidget(btnRepair);
  grid->addLayout(buttons, 5, 0, 1, 4);
}

// Sets only captions and tool tips. btnRepair's caption and the progress texts are not set here.
void TRepairPage::ApplyTexts(const TLangStrings& strings) {
  labSelSrcFile->setText(strings.SSelSrcFileLabel);
  labSelDstFile->setText(strings.SSelDstFileLabel);
  txtSrcFile->setToolTip(strings.StxtSrcFileHint);
  btnSrcMore->setToolTip(strings.SbtnSrcMoreHint);
  btnSrcSearch->setToolTip(strings.SbtnSrcSearchHint);
  txtDstFile->setToolTip(strings.StxtDstFileHint);
  btnDstMore->setToolTip(strings.SbtnDstMoreHint);
  labRepairLogPrompt->setText(strings.SRepairLogPrompt);
  labConsumedTimePrompt->setText(strings.SConsumedTimePromptLabel);
  btnSaveLog->setText(strings.SSaveLogCaption);
}

void SetRepairButtonSkin(QPushButton* button, const QString& caption, const char* skin) {
  button->setText(caption);
  button->setProperty("skin", QString::fromLatin1(skin));
  // A dynamic property is not watched by the style sheet: polish again.
  button->style()->unpolish(button);
  button->style()->polish(button);
  button->repaint();
}

}  // namespace korva::front
