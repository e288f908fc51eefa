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
#include <QTest>

#include "frontend/framework/about_page.h"
#include "frontend/framework/batch_page.h"
#include "frontend/framework/drag_edit.h"
#include "frontend/framework/footer_bar.h"
#include "frontend/framework/header_bar.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/options_page.h"
#include "frontend/framework/repair_page.h"
#include "frontend/framework/zunf_panel.h"
#include "tests/frontend/compare_case.h"
#include "tests/frontend/front_fixture.h"

namespace korva::front::test {
namespace {

using B = TDialogButton;

}  // namespace

// Each slot builds a fresh form with MakeForm. It then inspects the form's widgets, FDialogs
// (which scripts answers and records every dialog shown) and FOpenedUrls (which records each
// address the form opens).
class MainWindowTest : public FrontWindowTest {
  Q_OBJECT

 private:
  // Creates the parent folders first so the open can succeed in a new folder. The file is closed
  // when QFile goes out of scope, before the caller builds a form that reads it.
  void WriteDataFile(const std::string& relative, const QByteArray& content) {
    QDir().mkpath(QFileInfo(PathOf(relative)).absolutePath());
    QFile file(PathOf(relative));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

 private slots:
  // The window opens at a fixed 955 by 545, with minimum equal to maximum, on main page 1 and
  // sub-page 1. The timer is stopped, the progress and time labels are at zero, and the open-fixed
  // checkbox starts checked.
  void opensAtFixedSizeOnTheRepairPage() {
    auto form = MakeForm();
    form->show();
    QCOMPARE(form->size(), QSize(955, 545));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QCOMPARE(form->windowTitle(), "Veltrix FIT Repair");
    QCOMPARE(form->GetActiveMainTabIndex(), 1);
    QCOMPARE(form->GetActiveSubTabIndex(), 1);
    QVERIFY(form->RepairPage()->isVisible());
    QVERIFY(form->Header()->btnRepairTab->isChecked());
    QCOMPARE(form->RepairPage()->labProgress->text(), "0% completed");
    QCOMPARE(form->RepairPage()->labConsumedTime->text(), "0 day(s) 0 hour(s) 0 minute(s) ");
    QCOMPARE(form->RepairPage()->btnRepair->text(), "&Start Repair");
    QCOMPARE(form->OptionsPage()->chkOpenFixed->text(), "Op&en the fixed file when finished");
    QVERIFY2(form->OptionsPage()->chkOpenFixed->isChecked(), "the product opens it by default");
    QVERIFY(!form->Timer()->isActive());
  }

  // The About page hides the footer, the repair and batch pages show all three footer buttons, and
  // Options shows only Help.
  void pageButtonsSwitchPagesAndTheFooterFollows() {
    auto form = MakeForm();
    form->show();
    THeaderBar* header = form->Header();
    TFooterBar* footer = form->Footer();
    TOptionsPage* options = form->OptionsPage();

    header->btnAboutTab->click();
    QVERIFY(form->AboutPage()->isVisible());
    QVERIFY(!form->RepairPage()->isVisible());
    QVERIFY(!footer->isVisible());
    QCOMPARE(form->GetActiveMainTabIndex(), 4);

    header->btnRepairTab->click();
    QVERIFY(footer->isVisible());
    QVERIFY(footer->btnHelp->isVisible());
    QVERIFY(footer->btnFacebook->isVisible());
    QVERIFY(footer->btnFeedback->isVisible());
    // The footer's width is trimmed to end one pixel past its last visible button, so it must
    // shrink when Options hides two buttons.
    QCOMPARE(footer->width(), footer->btnFeedback->geometry().right() + 1);

    header->btnBatchRepairTab->click();
    QVERIFY(form->BatchPage()->isVisible());
    QVERIFY(footer->btnFeedback->isVisible());

    header->btnOptionsTab->click();
    QVERIFY(options->isVisible());
    QVERIFY(options->palOptionsSubTab->isVisible());
    QVERIFY(!options->palAdvOptionsSubTab->isVisible());
    QVERIFY(footer->btnHelp->isVisible());
    QVERIFY(!footer->btnFacebook->isVisible());
    QVERIFY(!footer->btnFeedback->isVisible());
    QCOMPARE(footer->width(), footer->btnHelp->geometry().right() + 1);

    options->btnAdvOptionsSubTab->click();
    QCOMPARE(form->GetActiveSubTabIndex(), 2);
    QVERIFY(options->palAdvOptionsSubTab->isVisible());
    QVERIFY(!options->palOptionsSubTab->isVisible());
    QVERIFY(!options->btnOptionsSubTab->isChecked());

    // Coming back to Options shows the sub-page that was active last.
    header->btnRepairTab->click();
    header->btnOptionsTab->click();
    QVERIFY(options->palAdvOptionsSubTab->isVisible());
    QVERIFY(!options->palOptionsSubTab->isVisible());
    // Only the Options button stays checked, and any mismatch is reported with that button's text.
    for (QPushButton* button : header->PageButtons())
      KORVA_COMPARE_CASE(button->isChecked(), button == header->btnOptionsTab, button->text());
  }

  // Section and key names in the language file match regardless of case and line ending, as the
  // two files show. Only the keys the file holds are replaced, so other captions and strings such
  // as SOpenFilter keep their built-in text. An empty value replaces a caption with an empty
  // string rather than falling back.
  void languageFileReplacesOnlyTheTextsItHolds() {
    WriteDataFile("Lang/KorvaFront_ENU.ini", "[mainform]\r\nsrepairtabcaption=Reparieren\r\n");
    {
      // Scoped so this form is destroyed before its language file is removed and rewritten for the
      // second form.
      auto form = MakeForm();
      QCOMPARE(form->Header()->btnRepairTab->text(), "Reparieren");
      QCOMPARE(form->Header()->btnBatchRepairTab->text(), "&Batch Repair");
      QCOMPARE(form->RepairPage()->labSelSrcFile->text(), "Select &FIT file to be repaired:");
      QCOMPARE(LangStrings().SOpenFilter, "Garmin FIT files (*.fit)|*.fit|All files (*.*)|*.*");
    }
    QFile::remove(PathOf("Lang/KorvaFront_ENU.ini"));
    WriteDataFile("Lang/KorvaFront_ENU.ini", "[MainForm]\nSRepairTabCaption=\n");
    auto form = MakeForm();
    QCOMPARE(form->Header()->btnRepairTab->text(), "");
  }

  // Captions marked with & give access keys. The labels get their edit fields as buddies, and the
  // buttons get Alt plus the marked letter as their shortcut.
  void accessKeysOfCaptionsReachTheirControls() {
    auto form = MakeForm();
    form->show();
    QCOMPARE(form->RepairPage()->labSelSrcFile->buddy(), form->RepairPage()->txtSrcFile);
    QCOMPARE(form->RepairPage()->labSelDstFile->buddy(), form->RepairPage()->txtDstFile);
    QCOMPARE(form->Header()->btnOptionsTab->shortcut(), QKeySequence(QStringLiteral("Alt+O")));
    QCOMPARE(form->RepairPage()->btnRepair->shortcut(), QKeySequence(QStringLiteral("Alt+S")));
  }

  // Help opens the help file as a local-file address, recorded once in FOpenedUrls, and shows no
  // dialog.
  void helpOpensTheLanguagesHelpPage() {
    WriteDataFile("Help/KorvaFront_ENU.html", "<html></html>");
    auto form = MakeForm();
    form->show();
    form->Footer()->btnHelp->click();
    QCOMPARE(FOpenedUrls.size(), 1);
    QCOMPARE(FOpenedUrls.front(), QUrl::fromLocalFile(PathOf("Help/KorvaFront_ENU.html")));
    QVERIFY(FDialogs.Shown().empty());
  }

  // With -o and /E, the open-fixed option is turned on despite being cleared, and the output
  // becomes ride_fixed.fit beside the source. One result window is seen, the fixed file is opened,
  // and ProcessCommandLine returns true.
  void commandLineWithSwitchesRepairsOpensAndAsksToEnd() {
    const QString src = WriteDamagedRide("ride.fit");
    auto form = MakeForm();
    form->OptionsPage()->chkOpenFixed->setChecked(false);
    TResultWindowCloser closer(*form);
    QVERIFY(form->ProcessCommandLine({src, QStringLiteral("-o"), QStringLiteral("/E")}));
    QVERIFY(form->isVisible());
    QVERIFY(form->OptionsPage()->chkOpenFixed->isChecked());
    QCOMPARE(form->RepairPage()->txtDstFile->text(), PathOf("ride_fixed.fit"));
    QCOMPARE(closer.Seen().Count, 1);
    QCOMPARE(FOpenedUrls, QList<QUrl>{QUrl::fromLocalFile(PathOf("ride_fixed.fit"))});
    QVERIFY(FDialogs.Shown().empty());
  }

  // With only a file, the repair still runs and writes ride_fixed.fit. The option ends up
  // unchecked, although a new form starts with it checked, so nothing is opened and the call
  // returns false.
  void commandLineWithoutSwitchesRepairsAndStays() {
    const QString src = WriteDamagedRide("ride.fit");
    auto form = MakeForm();
    TResultWindowCloser closer(*form);
    QVERIFY(!form->ProcessCommandLine({src}));
    QVERIFY(!form->OptionsPage()->chkOpenFixed->isChecked());
    QCOMPARE(closer.Seen().Count, 1);
    QVERIFY(QFileInfo(PathOf("ride_fixed.fit")).isFile());
    QVERIFY(FOpenedUrls.isEmpty());
  }

  // Switches in either case with no file report an empty name, a missing file reports its path,
  // and no parameters show nothing. Every case returns false and logs no line.
  void commandLineWithoutAFileReportsIt() {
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
      // Fresh scripted dialogs for each case, so ShownTexts holds only that case's messages.
      FDialogs = TScriptedDialogs();
      auto form = MakeForm();
      // The joined parameters name the failing case in each report.
      const QString parameters = c.Parameters.join(u' ');
      KORVA_VERIFY_CASE(!form->ProcessCommandLine(c.Parameters), parameters);
      KORVA_COMPARE_CASE(FDialogs.ShownTexts(), c.Shown, parameters);
      KORVA_VERIFY_CASE(form->LogLines().isEmpty(), parameters);
    }
  }

  // The first open request uses filter index 1. The chosen index 2 and the file's folder are
  // stored in Setting and become the start of the next request, and a cancelled dialog (nullopt)
  // leaves both fields as they were. The save dialog passes "fit" as default extension the first
  // time and an empty one once index 2 is remembered.
  void browseDialogsRememberFolderAndFilterIndexes() {
    const QString src = WriteDamagedRide("ride.fit");
    auto form = MakeForm();
    FDialogs.AnswerOpen(TFileDialogResult{{src}, 2});
    form->RepairPage()->btnSrcMore->click();
    QCOMPARE(FDialogs.FileRequests().size(), 1u);
    QCOMPARE(FDialogs.FileRequests()[0].FilterIndex, 1);
    QCOMPARE(FDialogs.FileRequests()[0].Filter, LangStrings().SOpenFilter);
    QCOMPARE(form->RepairPage()->txtSrcFile->text(), src);
    QCOMPARE(form->RepairPage()->txtDstFile->text(), PathOf("ride_fixed.fit"));
    QCOMPARE(form->Setting().OpenFilterIndex, 2);
    // PathOf("x") with its last character chopped is the test folder ending in a separator, the
    // form in which OpenDirectory is expected.
    QCOMPARE(form->Setting().OpenDirectory, PathOf("x").chopped(1));

    FDialogs.AnswerOpen(std::nullopt);
    form->RepairPage()->btnSrcMore->click();
    QCOMPARE(FDialogs.FileRequests()[1].FilterIndex, 2);
    QCOMPARE(FDialogs.FileRequests()[1].InitialDir, PathOf("x").chopped(1));

    FDialogs.AnswerSave(TFileDialogResult{{PathOf("chosen.fit")}, 2});
    form->RepairPage()->btnDstMore->click();
    QCOMPARE(FDialogs.FileRequests()[2].DefaultExtension, "fit");
    QCOMPARE(form->RepairPage()->txtDstFile->text(), PathOf("chosen.fit"));
    QCOMPARE(form->Setting().SaveFilterIndex, 2);
    FDialogs.AnswerSave(std::nullopt);
    form->RepairPage()->btnDstMore->click();
    QCOMPARE(FDialogs.FileRequests()[3].FilterIndex, 2);
    QCOMPARE(FDialogs.FileRequests()[3].DefaultExtension, "");
  }

  // The drag-enter event must be accepted before the drop is delivered. Only the first of the two
  // dropped files fills the source field and gives first_fixed.fit as output, and neither file
  // needs to exist.
  void droppedFilesFillTheSourceWithTheFirstOne() {
    auto form = MakeForm();
    form->show();
    TDragEdit* edit = form->RepairPage()->txtSrcFile;
    QVERIFY(edit->acceptDrops());
    QMimeData data;
    data.setUrls(
        {QUrl::fromLocalFile(PathOf("first.fit")), QUrl::fromLocalFile(PathOf("second.fit"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    QCOMPARE(edit->text(), PathOf("first.fit"));
    QCOMPARE(form->RepairPage()->txtDstFile->text(), PathOf("first_fixed.fit"));
  }

  // DispatchEngineMessage takes a message id and a pointer passed as an integer: a byte for
  // progress and a UTF-16 string for the rest. Each pointee is a local that outlives the call, and
  // handled reports whether the form acted on the message. A progress message updates the gauge
  // and label only when the percentage changes, a log line is appended, a report path is stored in
  // DecodeFile, and a user message shows an information box.
  void engineMessagesReachGaugeLogReportPathAndBoxes() {
    auto form = MakeForm();
    TRepairPage* page = form->RepairPage();
    bool handled = false;
    const uint8_t percent = 42;
    form->DispatchEngineMessage(MSG_PROGRESS, reinterpret_cast<uintptr_t>(&percent), handled);
    QVERIFY(handled);
    QCOMPARE(page->Gauge->value(), 42);
    QCOMPARE(page->labProgress->text(), "42% completed");
    // The same percentage again changes neither the gauge nor the label.
    page->labProgress->setText("unchanged");
    form->DispatchEngineMessage(MSG_PROGRESS, reinterpret_cast<uintptr_t>(&percent), handled);
    QCOMPARE(page->labProgress->text(), "unchanged");

    const std::u16string line = u"Scanning the damaged file";
    form->DispatchEngineMessage(MSG_LOG_LINE, reinterpret_cast<uintptr_t>(line.c_str()), handled);
    QCOMPARE(form->LogLines(), QStringList{"Scanning the damaged file"});

    const std::u16string report = u"/tmp/KORVA7.LOG";
    form->DispatchEngineMessage(MSG_REPORT_READY, reinterpret_cast<uintptr_t>(report.c_str()),
                                handled);
    QCOMPARE(form->DecodeFile(), "/tmp/KORVA7.LOG");

    const std::u16string notice = u"The disk is full.";
    FDialogs.Answer({B::Ok});
    form->DispatchEngineMessage(MSG_USER_MESSAGE, reinterpret_cast<uintptr_t>(notice.c_str()),
                                handled);
    QCOMPARE(FDialogs.ShownTexts(), QStringList{"The disk is full."});
    QCOMPARE(FDialogs.Shown().front().Kind, TDialogKind::Information);
    QVERIFY2(form->LogLines().size() == 1, "a message box text never enters the log");

    // These ids, including the unknown 4242, leave handled false and add nothing to the log.
    for (int32_t msg : {MSG_START, MSG_ERROR_LINE, MSG_FINISHED, 4242}) {
      const std::u16string text = u"ignored";
      form->DispatchEngineMessage(msg, reinterpret_cast<uintptr_t>(text.c_str()), handled);
      KORVA_VERIFY_CASE(!handled, msg);
    }
    QCOMPARE(form->LogLines().size(), 1);
  }
};

}  // namespace korva::front::test

QTEST_MAIN(korva::front::test::MainWindowTest)
#include "main_window_test.moc"
