/*
 * Builds the Options tab: a strip of two sub-page buttons and the two sub-pages below it. The
 * constructor creates every control with an object name and arranges it, without setting any
 * language texts. ApplyTexts then sets the captions from a string table. Because it only sets
 * text, it can run again with another table without touching values or layout.
 */
#include "frontend/framework/options_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "frontend/framework/lang_strings.h"
#include "frontend/framework/widget_factory.h"

namespace korva::front {
namespace {

QCheckBox* MakeCheckBox(QWidget* parent, const char* name) {
  // Created without a caption; its text is set outside this function.
  auto* box = new QCheckBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

// One row: the label, the control 8 pixels after it, then any extras 5 pixels
// after the control.
QHBoxLayout* LabelledRow(QLabel* label, QWidget* control, std::initializer_list<QWidget*> extras) {
  auto* row = new QHBoxLayout;
  // Spacing 0 leaves only the explicit gaps between widgets. For example, the buffer row is label,
  // 8 px, spin box, 5 px, unit label.
  row->setSpacing(0);
  row->addWidget(label);
  row->addSpacing(kLabelToControlGap);
  row->addWidget(control);
  for (QWidget* extra : extras) {
    row->addSpacing(kControlToExtraGap);
    row->addWidget(extra);
  }
  // The trailing stretch keeps the row packed to the left instead of spreading the controls over
  // the width.
  row->addStretch(1);
  // The buddy lets a mnemonic in the label's text move the focus to the control.
  label->setBuddy(control);
  return row;
}

}  // namespace

TOptionsPage::TOptionsPage(QWidget* parent) : TZUNFPanel(parent, QStringLiteral("palOptionsTab")) {
  palSubTabs = new TZUNFPanel(this, QStringLiteral("palSubTabs"));
  btnOptionsSubTab = MakeTabButton(palSubTabs, "btnOptionsSubTab", 1);
  btnAdvOptionsSubTab = MakeTabButton(palSubTabs, "btnAdvOptionsSubTab", 2);
  auto* subTabs = new QHBoxLayout(palSubTabs);
  subTabs->setContentsMargins(0, 0, 0, 0);
  subTabs->setSpacing(2);
  subTabs->addWidget(btnOptionsSubTab);
  subTabs->addWidget(btnAdvOptionsSubTab);
  subTabs->addStretch(1);

  palOptionsSubTab = new TZUNFPanel(this, QStringLiteral("palOptionsSubTab"));
  chkOpenFixed = MakeCheckBox(palOptionsSubTab, "chkOpenFixed");
  auto* options = new QVBoxLayout(palOptionsSubTab);
  // Same margins as the advanced sub-page, so the contents of both sub-pages start at the same
  // place.
  options->setContentsMargins(20, 18, 20, 18);
  options->addWidget(chkOpenFixed);
  options->addStretch(1);

  palAdvOptionsSubTab = new TZUNFPanel(this, QStringLiteral("palAdvOptionsSubTab"));
  labTempDir = MakeLabel(palAdvOptionsSubTab, "labTempDir");
  txtTempDir = new QLineEdit(palAdvOptionsSubTab);
  txtTempDir->setObjectName(QStringLiteral("txtTempDir"));
  txtTempDir->setMinimumWidth(420);
  btnMoreDir = MakeButton(palAdvOptionsSubTab, "btnMoreDir", QStringLiteral("..."));
  // A fixed narrow width keeps the browse button small beside the wide folder field.
  btnMoreDir->setFixedWidth(32);
  labBufSize = MakeLabel(palAdvOptionsSubTab, "labBufSize");
  txtBufSize = new QSpinBox(palAdvOptionsSubTab);
  txtBufSize->setObjectName(QStringLiteral("txtBufSize"));
  // A value outside the range is shown, and saved, as the nearer bound.
  txtBufSize->setRange(kMinBufSize, kMaxBufSize);
  txtBufSize->setSingleStep(1);
  txtBufSize->setMinimumWidth(100);
  labBufSizeUnit = MakeLabel(palAdvOptionsSubTab, "labBufSizeUnit");
  chkAutoUpdate = MakeCheckBox(palAdvOptionsSubTab, "chkAutoUpdate");
  labLanguage = MakeLabel(palAdvOptionsSubTab, "labLanguage");
  cmbLang = new QComboBox(palAdvOptionsSubTab);
  cmbLang->setObjectName(QStringLiteral("cmbLang"));
  cmbLang->setMinimumWidth(260);
  // Shows up to 16 languages before the drop-down list scrolls.
  cmbLang->setMaxVisibleItems(16);
  chkDeepRecovery = MakeCheckBox(palAdvOptionsSubTab, "chkDeepRecovery");

  auto* advanced = new QVBoxLayout(palAdvOptionsSubTab);
  advanced->setContentsMargins(20, 18, 20, 18);
  advanced->setSpacing(14);
  advanced->addLayout(LabelledRow(labTempDir, txtTempDir, {btnMoreDir}));
  advanced->addLayout(LabelledRow(labBufSize, txtBufSize, {labBufSizeUnit}));
  advanced->addWidget(chkAutoUpdate);
  advanced->addLayout(LabelledRow(labLanguage, cmbLang, {}));
  advanced->addWidget(chkDeepRecovery);
  advanced->addStretch(1);

  // Both sub-pages share one place; switching shows one and hides the other.
  auto* page = new QVBoxLayout(this);
  // The bottom margin leaves room for the footer's Help button.
  page->setContentsMargins(18, 14, 18, 48);
  page->setSpacing(0);
  page->addWidget(palSubTabs);
  // Both sub-pages get stretch 1; while one is hidden, the visible one takes all the height below
  // the tab strip.
  page->addWidget(palOptionsSubTab, 1);
  page->addWidget(palAdvOptionsSubTab, 1);
}

void TOptionsPage::ApplyTexts(const TLangStrings& strings) {
  // Check box captions other than the update check are left as they are here.
  btnOptionsSubTab->setText(strings.SOptionsSubTabCaption);
  btnAdvOptionsSubTab->setText(strings.SAdvancedOptionsSubTabCaption);
  labTempDir->setText(strings.STempDirPromptLabel);
  labBufSize->setText(strings.SInternalBufSizeLabel);
  labBufSizeUnit->setText(strings.SSizeByteUnit);
  chkAutoUpdate->setText(strings.SAutoUpdate);
  labLanguage->setText(strings.SLanguagePromptLabel);
}

}  // namespace korva::front
