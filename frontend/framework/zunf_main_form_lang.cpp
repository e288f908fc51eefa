// The main window's texts: loading the catalogue from the language file and
// applying it to every page.
#include <QApplication>
#include <QDate>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include "frontend/framework/about_page.h"
#include "frontend/framework/app_paths.h"
#include "frontend/framework/batch_page.h"
#include "frontend/framework/footer_bar.h"
#include "frontend/framework/header_bar.h"
#include "frontend/framework/ini_file.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/log_text.h"
#include "frontend/framework/options_page.h"
#include "frontend/framework/repair_page.h"
#include "frontend/framework/search_form.h"
#include "frontend/framework/zunf_main_form.h"

namespace korva::front {
namespace {

// The version compiled in from the build, as four dotted numbers.
QString FileVersion() {
  // Loads texts into the shared catalogue from the language file through LoadLangStrings and
  // ReadLangStrings. InitMainUI then pushes them to the header, pages and footer, and
  // ApplyOtherWindowTexts passes them to the search form. cmbLangChange runs these in that order;
  // reading must come first because InitMainUI and the other windows read the catalogue it fills.
  QStringList parts = QStringLiteral(KORVA_VERSION).split(QLatin1Char('.'));
  while (parts.size() < 4) parts << QStringLiteral("0");
  return parts.mid(0, 4).join(QLatin1Char('.'));
}

}  // namespace

QString TZUNFMainForm::GetLangIniFileName() const {
  return FAppLang.GetLangIniFileName(FServices.DataRoot);
}

QString TZUNFMainForm::GetHelpFileName() const {
  return FAppLang.GetHelpFileName(FServices.DataRoot);
}

void TZUNFMainForm::cmbLangChange() {
  FAppLang.SetCurLangInfo(TAppLang::GetLangComboBoxInfo(palOptionsTab->cmbLang));
  LoadLangStrings();
  InitMainUI();
  ApplyOtherWindowTexts();
}

void TZUNFMainForm::ApplyOtherWindowTexts() {
  if (FSearchForm) FSearchForm->InitUI();
}

void TZUNFMainForm::LoadLangStrings() {
  // A missing file reads as an empty one: every entry takes its default.
  const TIniFile file(GetLangIniFileName());
  ReadLangStrings(&file);
}

void TZUNFMainForm::ReadLangStrings(const TIniFile* file) {
  TLangStrings& strings = MutableLangStrings();
  ReadFrameworkStrings(file, strings);
  // The English list is filled only on the first load and then kept across later language changes.
  if (strings.EnglishStandardResStrings.isEmpty())
    strings.EnglishStandardResStrings = EnglishStandardResStringList();
  ReadStandardResStrings(file, strings.StandardResStrings, strings.EnglishStandardResStrings);
}

void TZUNFMainForm::InitMainUI() {
  const TLangStrings& strings = LangStrings();
  const QString title = ApplicationTitle();
  QApplication::setApplicationName(title);
  setWindowTitle(title);

  palHeader->ApplyTexts(strings, title);
  palRepairTab->ApplyTexts(strings);
  palBatchRepairTab->ApplyTexts(strings);
  palOptionsTab->ApplyTexts(strings);
  // The year comes from today's date on each call.
  palAboutTab->ApplyTexts(strings, title, FileVersion(), QDate::currentDate().year());
  palAboutTab->SetWebAddresses(FAppLang.LocalizeURL(FSetting->ProductURL),
                               FAppLang.LocalizeURL(FSetting->SupportURL));
  palLeftFooter->ApplyTexts(strings);
  // The image button keeps its picture when the language has none.
  const QPixmap skin = FAppLang.LoadResourceImage(QStringLiteral("BUTTON_SKIN"));
  if (!skin.isNull()) {
    palHeader->btnFacebookImage->setIcon(QIcon(skin));
    palHeader->btnFacebookImage->setText({});
  }

  // The progress and time labels of both pages are rewritten at zero in the new language; a
  // running repair writes them again at its next update.
  const QString zeroPercent = FormatCatalogueText(strings.SGaugePercentCompleted, {0});
  const QString zeroTime = FormatElapsed(strings.SConsumedTimeLabel, 0);
  palRepairTab->labProgress->setText(zeroPercent);
  palRepairTab->labConsumedTime->setText(zeroTime);
  palBatchRepairTab->labBatchProgress->setText(zeroPercent);
  palBatchRepairTab->labBatchConsumedTime->setText(zeroTime);
  palRepairTab->btnRepair->setText(FInRepair ? strings.SStopRepairCaption
                                             : strings.SStartRepairCaption);
  palBatchRepairTab->btnRepairFiles->setText(FInBatchRepair ? strings.SStopRepairCaption
                                                            : strings.SStartRepairCaption);

  // FTimer drives only the single-repair time label, so it is stopped when no single repair is
  // running.
  if (!FInRepair) FTimer->stop();
}

}  // namespace korva::front
