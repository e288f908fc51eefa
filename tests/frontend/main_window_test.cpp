// The main window itself: frame, pages and footer, texts from a language file,
// help, the command line, the browse dialogs, dropped files and engine messages.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "frontend/framework/about_page.h"
#include "frontend/framework/batch_page.h"
#include "frontend/framework/drag_edit.h"
#include "frontend/framework/footer_bar.h"
#include "frontend/framework/header_bar.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/options_page.h"
#include "frontend/framework/repair_page.h"
#include "frontend/framework/zunf_panel.h"
#include "tests/frontend/front_fixture.h"

namespace korva::front::test {
namespace {

using B = TDialogButton;

class MainWindowTest : public FrontWindowTest {
 protected:
  void WriteDataFile(const std::string& relative, const QByteArray& content) {
    QDir().mkpath(QFileInfo(PathOf(relative)).absolutePath());
    QFile file(PathOf(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
};

TEST_F(MainWindowTest, OpensAtFixedSizeOnTheRepairPage) {
  auto form = MakeForm();
  form->show();
  EXPECT_EQ(form->size(), QSize(955, 545));
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  EXPECT_EQ(form->windowTitle(), "Veltrix FIT Repair");
  EXPECT_EQ(form->GetActiveMainTabIndex(), 1);
  EXPECT_EQ(form->GetActiveSubTabIndex(), 1);
  EXPECT_TRUE(form->RepairPage()->isVisible());
  EXPECT_TRUE(form->Header()->btnRepairTab->isChecked());
  EXPECT_EQ(form->RepairPage()->labProgress->text(), "0% completed");
  EXPECT_EQ(form->RepairPage()->labConsumedTime->text(), "0 day(s) 0 hour(s) 0 minute(s) ");
  EXPECT_EQ(form->RepairPage()->btnRepair->text(), "&Start Repair");
  EXPECT_EQ(form->OptionsPage()->chkOpenFixed->text(), "Op&en the fixed file when finished");
  EXPECT_TRUE(form->OptionsPage()->chkOpenFixed->isChecked()) << "the product opens it by default";
  EXPECT_FALSE(form->Timer()->isActive());
}

TEST_F(MainWindowTest, PageButtonsSwitchPagesAndTheFooterFollows) {
  auto form = MakeForm();
  form->show();
  THeaderBar* header = form->Header();
  TFooterBar* footer = form->Footer();
  TOptionsPage* options = form->OptionsPage();

  header->btnAboutTab->click();
  EXPECT_TRUE(form->AboutPage()->isVisible());
  EXPECT_FALSE(form->RepairPage()->isVisible());
  EXPECT_FALSE(footer->isVisible());
  EXPECT_EQ(form->GetActiveMainTabIndex(), 4);

  header->btnRepairTab->click();
  EXPECT_TRUE(footer->isVisible());
  EXPECT_TRUE(footer->btnHelp->isVisible());
  EXPECT_TRUE(footer->btnFacebook->isVisible());
  EXPECT_TRUE(footer->btnFeedback->isVisible());
  EXPECT_EQ(footer->width(), footer->btnFeedback->geometry().right() + 1);

  header->btnBatchRepairTab->click();
  EXPECT_TRUE(form->BatchPage()->isVisible());
  EXPECT_TRUE(footer->btnFeedback->isVisible());

  header->btnOptionsTab->click();
  EXPECT_TRUE(options->isVisible());
  EXPECT_TRUE(options->palOptionsSubTab->isVisible());
  EXPECT_FALSE(options->palAdvOptionsSubTab->isVisible());
  EXPECT_TRUE(footer->btnHelp->isVisible());
  EXPECT_FALSE(footer->btnFacebook->isVisible());
  EXPECT_FALSE(footer->btnFeedback->isVisible());
  EXPECT_EQ(footer->width(), footer->btnHelp->geometry().right() + 1);

  options->btnAdvOptionsSubTab->click();
  EXPECT_EQ(form->GetActiveSubTabIndex(), 2);
  EXPECT_TRUE(options->palAdvOptionsSubTab->isVisible());
  EXPECT_FALSE(options->palOptionsSubTab->isVisible());
  EXPECT_FALSE(options->btnOptionsSubTab->isChecked());

  // Coming back to Options shows the sub-page that was active last.
  header->btnRepairTab->click();
  header->btnOptionsTab->click();
  EXPECT_TRUE(options->palAdvOptionsSubTab->isVisible());
  EXPECT_FALSE(options->palOptionsSubTab->isVisible());
  for (QPushButton* button : header->PageButtons())
    EXPECT_EQ(button->isChecked(), button == header->btnOptionsTab);
}

TEST_F(MainWindowTest, LanguageFileReplacesOnlyTheTextsItHolds) {
  WriteDataFile("Lang/KorvaFront_ENU.ini", "[mainform]\r\nsrepairtabcaption=Reparieren\r\n");
  {
    auto form = MakeForm();
    EXPECT_EQ(form->Header()->btnRepairTab->text(), "Reparieren");
    EXPECT_EQ(form->Header()->btnBatchRepairTab->text(), "&Batch Repair");
    EXPECT_EQ(form->RepairPage()->labSelSrcFile->text(), "Select &FIT file to be repaired:");
    EXPECT_EQ(LangStrings().SOpenFilter, "Garmin FIT files (*.fit)|*.fit|All files (*.*)|*.*");
  }
  QFile::remove(PathOf("Lang/KorvaFront_ENU.ini"));
  WriteDataFile("Lang/KorvaFront_ENU.ini", "[MainForm]\nSRepairTabCaption=\n");
  auto form = MakeForm();
  EXPECT_EQ(form->Header()->btnRepairTab->text(), "");
}

TEST_F(MainWindowTest, AccessKeysOfCaptionsReachTheirControls) {
  auto form = MakeForm();
  form->show();
  EXPECT_EQ(form->RepairPage()->labSelSrcFile->buddy(), form->RepairPage()->txtSrcFile);
  EXPECT_EQ(form->RepairPage()->labSelDstFile->buddy(), form->RepairPage()->txtDstFile);
  EXPECT_EQ(form->Header()->btnOptionsTab->shortcut(), QKeySequence(QStringLiteral("Alt+O")));
  EXPECT_EQ(form->RepairPage()->btnRepair->shortcut(), QKeySequence(QStringLiteral("Alt+S")));
}

TEST_F(MainWindowTest, HelpOpensTheLanguagesHelpPage) {
  WriteDataFile("Help/KorvaFront_ENU.html", "<html></html>");
  auto form = MakeForm();
  form->show();
  form->Footer()->btnHelp->click();
  ASSERT_EQ(FOpenedUrls.size(), 1);
  EXPECT_EQ(FOpenedUrls.front(), QUrl::fromLocalFile(PathOf("Help/KorvaFront_ENU.html")));
  EXPECT_TRUE(FDialogs.Shown().empty());
}

TEST_F(MainWindowTest, CommandLineWithSwitchesRepairsOpensAndAsksToEnd) {
  const QString src = WriteDamagedRide("ride.fit");
  auto form = MakeForm();
  form->OptionsPage()->chkOpenFixed->setChecked(false);
  TResultWindowCloser closer(*form);
  EXPECT_TRUE(form->ProcessCommandLine({src, QStringLiteral("-o"), QStringLiteral("/E")}));
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->OptionsPage()->chkOpenFixed->isChecked());
  EXPECT_EQ(form->RepairPage()->txtDstFile->text(), PathOf("ride_fixed.fit"));
  EXPECT_EQ(closer.Seen().Count, 1);
  EXPECT_EQ(FOpenedUrls, QList<QUrl>{QUrl::fromLocalFile(PathOf("ride_fixed.fit"))});
  EXPECT_TRUE(FDialogs.Shown().empty());
}

TEST_F(MainWindowTest, CommandLineWithoutSwitchesRepairsAndStays) {
  const QString src = WriteDamagedRide("ride.fit");
  auto form = MakeForm();
  TResultWindowCloser closer(*form);
  EXPECT_FALSE(form->ProcessCommandLine({src}));
  EXPECT_FALSE(form->OptionsPage()->chkOpenFixed->isChecked());
  EXPECT_EQ(closer.Seen().Count, 1);
  EXPECT_TRUE(QFileInfo(PathOf("ride_fixed.fit")).isFile());
  EXPECT_TRUE(FOpenedUrls.isEmpty());
}

TEST_F(MainWindowTest, CommandLineWithoutAFileReportsIt) {
  const struct {
    QStringList Parameters;
    QStringList Shown;
  } cases[] = {
      {{"-O", "/e"}, {"Cannot open file ''!"}},
      {{PathOf("missing.fit")},
       {QStringLiteral("Cannot open file '%1'!").arg(PathOf("missing.fit"))}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    FDialogs = TScriptedDialogs();
    auto form = MakeForm();
    EXPECT_FALSE(form->ProcessCommandLine(c.Parameters));
    EXPECT_EQ(FDialogs.ShownTexts(), c.Shown);
    EXPECT_TRUE(form->LogLines().isEmpty());
  }
}

TEST_F(MainWindowTest, BrowseDialogsRememberFolderAndFilterIndexes) {
  const QString src = WriteDamagedRide("ride.fit");
  auto form = MakeForm();
  FDialogs.AnswerOpen(TFileDialogResult{{src}, 2});
  form->RepairPage()->btnSrcMore->click();
  ASSERT_EQ(FDialogs.FileRequests().size(), 1u);
  EXPECT_EQ(FDialogs.FileRequests()[0].FilterIndex, 1);
  EXPECT_EQ(FDialogs.FileRequests()[0].Filter, LangStrings().SOpenFilter);
  EXPECT_EQ(form->RepairPage()->txtSrcFile->text(), src);
  EXPECT_EQ(form->RepairPage()->txtDstFile->text(), PathOf("ride_fixed.fit"));
  EXPECT_EQ(form->Setting().OpenFilterIndex, 2);
  EXPECT_EQ(form->Setting().OpenDirectory, PathOf("x").chopped(1));

  FDialogs.AnswerOpen(std::nullopt);
  form->RepairPage()->btnSrcMore->click();
  EXPECT_EQ(FDialogs.FileRequests()[1].FilterIndex, 2);
  EXPECT_EQ(FDialogs.FileRequests()[1].InitialDir, PathOf("x").chopped(1));

  FDialogs.AnswerSave(TFileDialogResult{{PathOf("chosen.fit")}, 2});
  form->RepairPage()->btnDstMore->click();
  EXPECT_EQ(FDialogs.FileRequests()[2].DefaultExtension, "fit");
  EXPECT_EQ(form->RepairPage()->txtDstFile->text(), PathOf("chosen.fit"));
  EXPECT_EQ(form->Setting().SaveFilterIndex, 2);
  FDialogs.AnswerSave(std::nullopt);
  form->RepairPage()->btnDstMore->click();
  EXPECT_EQ(FDialogs.FileRequests()[3].FilterIndex, 2);
  EXPECT_EQ(FDialogs.FileRequests()[3].DefaultExtension, "");
}

TEST_F(MainWindowTest, DroppedFilesFillTheSourceWithTheFirstOne) {
  auto form = MakeForm();
  form->show();
  TDragEdit* edit = form->RepairPage()->txtSrcFile;
  EXPECT_TRUE(edit->acceptDrops());
  QMimeData data;
  data.setUrls(
      {QUrl::fromLocalFile(PathOf("first.fit")), QUrl::fromLocalFile(PathOf("second.fit"))});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit, &drop);
  EXPECT_EQ(edit->text(), PathOf("first.fit"));
  EXPECT_EQ(form->RepairPage()->txtDstFile->text(), PathOf("first_fixed.fit"));
}

TEST_F(MainWindowTest, EngineMessagesReachGaugeLogReportPathAndBoxes) {
  auto form = MakeForm();
  TRepairPage* page = form->RepairPage();
  bool handled = false;
  const uint8_t percent = 42;
  form->DispatchEngineMessage(MSG_PROGRESS, reinterpret_cast<uintptr_t>(&percent), handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(page->Gauge->value(), 42);
  EXPECT_EQ(page->labProgress->text(), "42% completed");
  // The same percentage again changes neither the gauge nor the label.
  page->labProgress->setText("unchanged");
  form->DispatchEngineMessage(MSG_PROGRESS, reinterpret_cast<uintptr_t>(&percent), handled);
  EXPECT_EQ(page->labProgress->text(), "unchanged");

  const std::u16string line = u"Scanning the damaged file";
  form->DispatchEngineMessage(MSG_LOG_LINE, reinterpret_cast<uintptr_t>(line.c_str()), handled);
  EXPECT_EQ(form->LogLines(), QStringList{"Scanning the damaged file"});

  const std::u16string report = u"/tmp/KORVA7.LOG";
  form->DispatchEngineMessage(MSG_REPORT_READY, reinterpret_cast<uintptr_t>(report.c_str()),
                              handled);
  EXPECT_EQ(form->DecodeFile(), "/tmp/KORVA7.LOG");

  const std::u16string notice = u"The disk is full.";
  FDialogs.Answer({B::Ok});
  form->DispatchEngineMessage(MSG_USER_MESSAGE, reinterpret_cast<uintptr_t>(notice.c_str()),
                              handled);
  EXPECT_EQ(FDialogs.ShownTexts(), QStringList{"The disk is full."});
  EXPECT_EQ(FDialogs.Shown().front().Kind, TDialogKind::Information);
  EXPECT_EQ(form->LogLines().size(), 1) << "a message box text never enters the log";

  for (int32_t msg : {MSG_START, MSG_ERROR_LINE, MSG_FINISHED, 4242}) {
    const std::u16string text = u"ignored";
    form->DispatchEngineMessage(msg, reinterpret_cast<uintptr_t>(text.c_str()), handled);
    EXPECT_FALSE(handled) << msg;
  }
  EXPECT_EQ(form->LogLines().size(), 1);
}

}  // namespace
}  // namespace korva::front::test
