// Renders every page and the result window to PNG files in the build tree, so
// the look can be checked by eye: <build>/screenshots/*.png.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include "frontend/framework/drag_edit.h"
#include "frontend/framework/header_bar.h"
#include "frontend/framework/options_page.h"
#include "frontend/framework/repair_page.h"
#include "frontend/product/msg_form.h"
#include "frontend/product/report_text.h"
#include "tests/frontend/front_fixture.h"

namespace korva::front::test {

class ScreenshotsTest : public FrontWindowTest {
  Q_OBJECT

 private:
  // Joins a file name to the build-defined screenshot folder. Each slot creates that folder with
  // mkpath before saving.
  static QString Target(const char* name) {
    return QDir(QStringLiteral(KORVA_SCREENSHOT_DIR)).filePath(QString::fromLatin1(name));
  }

 private slots:
  // The repair runs first while the Repair page is showing. The closer's callback grabs the result
  // window before it closes, and resultSaved proves it appeared during the click. Each tab is then
  // opened and the whole form grabbed.
  void renderEveryPageAndTheResultWindow() {
    QVERIFY(QDir().mkpath(QStringLiteral(KORVA_SCREENSHOT_DIR)));
    auto form = MakeForm();
    form->show();
    form->RepairPage()->txtSrcFile->setText(WriteDamagedRide("morning_ride.fit", 400));
    bool resultSaved = false;
    // Runs against the result window when it opens, saving its image before the closer dismisses
    // it.
    TResultWindowCloser closer(*form, [&](TMsgForm& window) {
      resultSaved = window.grab().save(Target("result_window.png"));
    });
    form->RepairPage()->btnRepair->click();
    QVERIFY(resultSaved);

    QVERIFY(form->grab().save(Target("page_repair.png")));
    form->Header()->btnBatchRepairTab->click();
    QVERIFY(form->grab().save(Target("page_batch_repair.png")));
    form->Header()->btnOptionsTab->click();
    QVERIFY(form->grab().save(Target("page_options.png")));
    form->OptionsPage()->btnAdvOptionsSubTab->click();
    QVERIFY(form->grab().save(Target("page_advanced_options.png")));
    form->Header()->btnAboutTab->click();
    QVERIFY(form->grab().save(Target("page_about.png")));
  }

  // The result window of a repair that recovered only part of its file.
  void renderTheResultWindowOfAPartlyRecoveredFile() {
    QVERIFY(QDir().mkpath(QStringLiteral(KORVA_SCREENSHOT_DIR)));
    auto form = MakeForm();
    form->show();
    // Summary values supplied by hand, so the partly-recovered layout shows without a real partial
    // recovery.
    const KorvaRecoverySummary summary{812'000, 603'520, 3, 1'234, 0, 0};
    // After the engine's finish message, a summary message pointing at the local summary is
    // injected as if the engine had sent it. The summary outlives the click, so the pointer stays
    // valid.
    form->AfterEngineMessage = [&](int32_t msg) {
      if (msg != MSG_FINISHED) return;
      bool handled = false;
      form->HandleEngineMessage(MSG_RECOVERY_SUMMARY, reinterpret_cast<uintptr_t>(&summary),
                                handled);
    };
    form->RepairPage()->txtSrcFile->setText(WriteDamagedRide("morning_ride.fit", 400));
    bool resultSaved = false;
    TResultWindowCloser closer(*form, [&](TMsgForm& window) {
      resultSaved = window.grab().save(Target("result_window_partly_recovered.png"));
    });
    form->RepairPage()->btnRepair->click();
    QVERIFY(resultSaved);
  }

  // The result window with a report too long to show whole, and its note.
  void renderTheResultWindowWithACutReport() {
    QVERIFY(QDir().mkpath(QStringLiteral(KORVA_SCREENSHOT_DIR)));
    auto form = MakeForm();
    form->show();
    // When the report is ready, the decode file is overwritten with one repeated line. The loop
    // writes while the count so far is at most kMaxShownReportBytes, so the file ends strictly
    // larger than the limit and the window must cut it.
    form->AfterEngineMessage = [&](int32_t msg) {
      if (msg != MSG_REPORT_READY) return;
      QFile report(form->DecodeFile());
      QVERIFY(report.open(QIODevice::WriteOnly | QIODevice::Truncate));
      const QByteArray line = "Message 1 (20) - Record: timestamp=1000000000\r\n";
      for (qint64 written = 0; written <= kMaxShownReportBytes; written += line.size())
        report.write(line);
    };
    form->RepairPage()->txtSrcFile->setText(WriteDamagedRide("long_ride.fit"));
    bool resultSaved = false;
    TResultWindowCloser closer(*form, [&](TMsgForm& window) {
      resultSaved = window.grab().save(Target("result_window_cut_report.png"));
    });
    form->RepairPage()->btnRepair->click();
    QVERIFY(resultSaved);
  }
};

}  // namespace korva::front::test

QTEST_MAIN(korva::front::test::ScreenshotsTest)
#include "screenshots_test.moc"
