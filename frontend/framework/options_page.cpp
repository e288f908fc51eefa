#include "frontend/framework/options_page.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/framework/lang_strings.h"
#include "frontend/framework/widget_factory.h"

namespace korva::front {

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
  chkOpenFixed = new QCheckBox(palOptionsSubTab);
  chkOpenFixed->setObjectName(QStringLiteral("chkOpenFixed"));
  auto* options = new QVBoxLayout(palOptionsSubTab);
  options->setContentsMargins(20, 18, 20, 18);
  options->addWidget(chkOpenFixed);
  options->addStretch(1);

  palAdvOptionsSubTab = new TZUNFPanel(this, QStringLiteral("palAdvOptionsSubTab"));
  auto* advanced = new QVBoxLayout(palAdvOptionsSubTab);
  advanced->setContentsMargins(20, 18, 20, 18);
  advanced->addStretch(1);

  // Both sub-pages share one place; switching shows one and hides the other.
  auto* page = new QVBoxLayout(this);
  // The bottom margin leaves room for the footer's Help button.
  page->setContentsMargins(18, 14, 18, 48);
  page->setSpacing(0);
  page->addWidget(palSubTabs);
  page->addWidget(palOptionsSubTab, 1);
  page->addWidget(palAdvOptionsSubTab, 1);
}

void TOptionsPage::ApplyTexts(const TLangStrings& strings) {
  btnOptionsSubTab->setText(strings.SOptionsSubTabCaption);
  btnAdvOptionsSubTab->setText(strings.SAdvancedOptionsSubTabCaption);
}

}  // namespace korva::front
