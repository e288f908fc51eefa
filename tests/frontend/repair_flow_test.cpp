// Single-file repairs driven through the real window, with the real engine and
// scripted answers: success, the warnings, the input checks, failure and stop,
// a file named like a link, planted and oversized reports, and the settings
// kept at the start.
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTest>
#include <QTimer>

#include "frontend/framework/batch_page.h"
#include "frontend/framework/drag_edit.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/log_text.h"
#include "frontend/framework/options_page.h"
#include "frontend/framework/repair_page.h"
#include "frontend/product/report_text.h"
#include "frontend/product/setting.h"
#include "tests/frontend/compare_case.h"
#include "tests/frontend/front_fixture.h"

namespace korva::front::test {
namespace {

using B = TDialogButton;

// Describes one warning raised before a repair. Prepare sets up the folder and returns the
// destination path. Question is the exact dialog text, with %1 standing for the work folder and %2
// for the drive root. AvailableBytes is handed to FakeAvailableBytes; 0 forces the free-space
// warning, and nullopt leaves the real free space in place.
struct WarningCase {
  const char* Name;
  std::function<QString(FrontWindowTest&)> Prepare;  // returns the destination
  QString Question;                                  // %1: work folder
  std::optional<qint64> AvailableBytes;
};

// Must match the number of entries in the array below, because the data function loops up to it.
constexpr int kWarningCaseCount = 4;

// The array is built once, on the first call; index must be in 0..kWarningCaseCount-1.
const WarningCase& WarningCaseAt(int index) {
  static const WarningCase cases[kWarningCaseCount] = {
      {"extension", [](FrontWindowTest& t) { return t.PathOf("ride_fixed.txt"); },
       "Warning 2: Extension of destination file 'ride_fixed.txt' is invalid! Still proceed?",
       std::nullopt},
      {"missing folder", [](FrontWindowTest& t) { return t.PathOf("a/b/out.fit"); },
       "Warning 4: The path '%1/a/b' for destination file 'out.fit' does not exist. Create it?",
       std::nullopt},
      {"existing file",
       [](FrontWindowTest& t) {
         // The existing file gets known contents, "keep", so the test can later show it was not
         // overwritten.
         const QString dst = t.PathOf("out.fit");
         QFile file(dst);
         (void)file.open(QIODevice::WriteOnly);
         file.write("keep");
         return dst;
       },
       "Warning 1: A file named 'out.fit' already exists. Overwrite it?", std::nullopt},
      {"free space", [](FrontWindowTest& t) { return t.PathOf("out.fit"); },
       "Warning 3: Free spaces on drive '%2' may not be enough for destination file '%1/out.fit'! "
       "Still proceed?",
       0},
  };
  return cases[index];
}

}  // namespace

class RepairFlowTest : public FrontWindowTest {
  Q_OBJECT

 private:
  // The repair page of the form that init creates for each test.
  TRepairPage& Page() const { return *FForm->RepairPage(); }
  // Sets both paths and then clicks. The checks that follow each call rely on the repair having
  // ended by the time the click returns.
  void Repair(const QString& src, const QString& dst) {
    Page().txtSrcFile->setText(src);
    Page().txtDstFile->setText(dst);
    Page().btnRepair->click();
  }
  // Checks that the form is back in its start state: not repairing, with the start caption and the
  // "startbutton" skin, and with the inputs and the batch start button enabled again. A failing
  // QVERIFY here returns only from this helper.
  void ExpectIdle() const {
    QVERIFY(!FForm->InRepair());
    QCOMPARE(Page().btnRepair->text(), LangStrings().SStartRepairCaption);
    QCOMPARE(Page().btnRepair->property("skin").toString(), "startbutton");
    QVERIFY(Page().txtSrcFile->isEnabled());
    QVERIFY(Page().btnDstMore->isEnabled());
    QVERIFY(FForm->BatchPage()->btnRepairFiles->isEnabled());
  }

  // A fresh form is made per test in init and destroyed in cleanup before the fixture's own
  // cleanup runs.
  std::unique_ptr<TTestMainForm> FForm;

 private slots:
  void init() {
    FrontWindowTest::init();
    FForm = MakeForm();
    FForm->show();
  }
  void cleanup() {
    FForm.reset();
    FrontWindowTest::cleanup();
  }

  void successfulRepairLogsInOrderShowsTheReportAndDeletesIt() {
    const QString src = WriteDamagedRide("ride.fit");
    Page().txtSrcFile->setText(src);
    // Entering only a source proposes <name>_fixed.fit in the same folder; Repair then overrides
    // it.
    QCOMPARE(Page().txtDstFile->text(), PathOf("ride_fixed.fit"));
    // A destination in a missing nested folder: Warning 4 once, then all levels made.
    const QString dst = PathOf("out/nested/ride_fixed.fit");
    // A single Yes is queued. The check on the shown texts proves that two missing folder levels
    // raised just one Warning 4.
    FDialogs.Answer({B::Yes});
    // The closer is made before the repair starts, so it catches the result window when it opens.
    TResultWindowCloser closer(*FForm);
    Repair(src, dst);

    QCOMPARE(FDialogs.ShownTexts(),
             QStringList{QStringLiteral("Warning 4: The path '%1' for destination file "
                                        "'ride_fixed.fit' does not exist. Create it?")
                             .arg(PathOf("out/nested"))});
    QCOMPARE(FDialogs.Unexpected(), 0);
    QVERIFY(QFileInfo(dst).isFile());
    QCOMPARE_GT(QFileInfo(dst).size(), 0);

    const QStringList log = FForm->LogLines();
    const QStringList header = LogHeader(src, QFileInfo(src).size(), dst);
    // The log must be longer than the header plus the 8-line footer, so the engine wrote lines of
    // its own.
    QCOMPARE_GT(log.size(), header.size() + 8);
    QCOMPARE(log.mid(0, header.size()), header);
    // The footer is, in order: separator, consumed time, separator, completion line, separator,
    // lead, blank line, statement.
    const QStringList tail = log.mid(log.size() - 8);
    QCOMPARE(tail[0], kLogSeparator);
    QVERIFY2(QRegularExpression(
                 QStringLiteral("^Consumed time: 0 day\\(s\\) 0 hour\\(s\\) 0 minute\\(s\\) "
                                "\\d+ second\\(s\\) \\d+ millisecond\\(s\\)\\.$"))
                 .match(tail[1])
                 .hasMatch(),
             qPrintable(tail[1]));
    QCOMPARE(tail[2], kLogSeparator);
    QCOMPARE(tail[3], "Repair process completes.");
    QCOMPARE(tail[4], kLogSeparator);
    // The sample's broken header, zeroed stretch and cut end: a few percent
    // skipped, said in words and in the engine's numbers.
    QVERIFY2(
        QRegularExpression(
            QStringLiteral("^FIT file 'ride\\.fit' has been repaired, but about \\d% of it was "
                           "too damaged to recover\\. Now you can check its contents below\\.$"))
            .match(tail[5])
            .hasMatch(),
        qPrintable(tail[5]));
    QCOMPARE(tail[6], "");
    const QRegularExpressionMatch statement =
        QRegularExpression(QStringLiteral("^Recovered \\d+ messages; skipped \\d+ of ([^ ]+) "
                                          "bytes \\(\\d%\\) in \\d+ places\\.$"))
            .match(tail[7]);
    QVERIFY2(statement.hasMatch(), qPrintable(tail[7]));
    // The byte count is compared after removing non-digits, so grouping separators do not matter;
    // it must equal the source file's size.
    QCOMPARE(statement.captured(1).remove(QRegularExpression(QStringLiteral("\\D"))),
             QString::number(QFileInfo(src).size()));
    // The engine's own lines lie between the header and the footer.
    const QStringList engineLines = log.mid(header.size(), log.size() - header.size() - 8);
    QVERIFY(!engineLines.isEmpty());
    QVERIFY(!engineLines.contains(kLogSeparator));

    const TResultWindowSeen& seen = closer.Seen();
    QCOMPARE(seen.Count, 1);
    QCOMPARE(seen.Title, "Successful!");
    // The window shows the lead and the statement joined by <BR><BR>, while the log holds the same
    // two texts on separate lines with a blank line between.
    QCOMPARE(seen.Message, tail[5] + "<BR><BR>" + tail[7]);
    QCOMPARE(seen.Heading, "<B>Contents of the fixed FIT file:</B>");
    QVERIFY2(seen.Report.contains("File ID"), qPrintable(seen.Report));
    QVERIFY(seen.Report.contains("Record: timestamp="));
    QVERIFY(!seen.Report.contains('\r'));
    QVERIFY(seen.CutNote.isEmpty());
    QVERIFY(seen.ReportExisted);
    // The report file must exist while the window is open and be gone after Close, and the form
    // then holds no report path.
    QVERIFY2(!QFileInfo::exists(seen.ReportPath), "the report is deleted after Close");
    QVERIFY(FForm->DecodeFile().isEmpty());

    // The fixed file is opened exactly once.
    QCOMPARE(FOpenedUrls, QList<QUrl>{QUrl::fromLocalFile(dst)});
    QCOMPARE(Page().Gauge->value(), 100);
    QCOMPARE(Page().labProgress->text(), "100% completed");
    ExpectIdle();
  }

  // The result window says what the engine kept and lost; a repair that
  // skipped half the file or more is titled as only partly recovered.
  void resultWindowSaysWhatWasKeptAndLost_data() {
    // Each row feeds its own summary to the form, so the title and texts follow from these numbers
    // alone: 90 of 900 bytes (10%) keeps "Successful!", while 675 of 900 bytes (75%) becomes
    // "Partly recovered".
    QTest::addColumn<quint64>("sourceBytes");
    QTest::addColumn<quint64>("skippedBytes");
    QTest::addColumn<uint>("stretches");
    QTest::addColumn<bool>("intact");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("lead");
    QTest::addColumn<QString>("statement");
    // Numbers below a thousand: no grouping, whatever the locale.
    QTest::newRow("intact") << quint64{900} << quint64{0} << 0u << true << "Successful!"
                            << "FIT file 'ride.fit' has been repaired successfully! Now you can "
                               "check its contents below."
                            << "Recovered 40 messages. The file was intact.";
    QTest::newRow("a little skipped")
        << quint64{900} << quint64{90} << 1u << false << "Successful!"
        << "FIT file 'ride.fit' has been repaired, but about 10% of it was too damaged to recover. "
           "Now you can check its contents below."
        << "Recovered 40 messages; skipped 90 of 900 bytes (10%) in one place.";
    QTest::newRow("little recovered")
        << quint64{900} << quint64{675} << 2u << false << "Partly recovered"
        << "Only part of FIT file 'ride.fit' could be recovered: about 75% of it was too damaged "
           "to recover and is missing from the fixed file. Now you can check what was saved below."
        << "Recovered 40 messages; skipped 675 of 900 bytes (75%) in 2 places.";
  }
  void resultWindowSaysWhatWasKeptAndLost() {
    QFETCH(quint64, sourceBytes);
    QFETCH(quint64, skippedBytes);
    QFETCH(uint, stretches);
    QFETCH(bool, intact);
    QFETCH(QString, title);
    QFETCH(QString, lead);
    QFETCH(QString, statement);
    // The message count is fixed at 40 in every row, matching the expected statements.
    const KorvaRecoverySummary summary{sourceBytes, skippedBytes, stretches, 40, intact, 0};
    // Said by the test in place of the engine, just before the engine's finish.
    FForm->AfterEngineMessage = [&](int32_t msg) {
      // Only the finish message triggers the injected summary; every other engine message passes
      // through unchanged.
      if (msg != MSG_FINISHED) return;
      bool handled = false;
      FForm->HandleEngineMessage(MSG_RECOVERY_SUMMARY, reinterpret_cast<uintptr_t>(&summary),
                                 handled);
    };
    const QString src = WriteDamagedRide("ride.fit");
    TResultWindowCloser closer(*FForm);
    Repair(src, PathOf("ride_fixed.fit"));

    const TResultWindowSeen& seen = closer.Seen();
    QCOMPARE(seen.Count, 1);
    QCOMPARE(seen.Title, title);
    QCOMPARE(seen.Message, lead + "<BR><BR>" + statement);
    QVERIFY2(seen.Report.contains("File ID"), qPrintable(seen.Report));
    const QStringList log = FForm->LogLines();
    // The last four log lines are separator, lead, blank line and statement.
    QCOMPARE(log.mid(log.size() - 4), QStringList({kLogSeparator, lead, "", statement}));
    ExpectIdle();
  }

  // One row per warning case, named after the case.
  void warningAnsweredNoLeavesTheHeaderAndExactlyTheAbortLine_data() {
    QTest::addColumn<int>("index");
    for (int index = 0; index < kWarningCaseCount; ++index) {
      QTest::newRow(WarningCaseAt(index).Name) << index;
    }
  }

  void warningAnsweredNoLeavesTheHeaderAndExactlyTheAbortLine() {
    QFETCH(int, index);
    const WarningCase& c = WarningCaseAt(index);
    const QString src = WriteDamagedRide("ride.fit");
    const QString dst = c.Prepare(*this);
    // Records the destination's contents before the repair, or an empty array when there is no
    // file, so the test can prove they stayed unchanged.
    const QByteArray before = QFileInfo::exists(dst) ? [&] {
      QFile file(dst);
      (void)file.open(QIODevice::ReadOnly);
      return file.readAll();
    }()
                                                     : QByteArray();
    // nullopt keeps the real free space, and 0 makes the space check find no room.
    FForm->FakeAvailableBytes = c.AvailableBytes;
    // Answers No to the single expected warning.
    FDialogs.Answer({B::No});
    Repair(src, dst);

    // Dropping "/x" from PathOf("x") gives the work folder.
    const QString workFolder = PathOf("x").chopped(2);
    QString question = c.Question;
    // Each arg call fills the lowest placeholder left, so %1 is filled first and %2 after it.
    if (question.contains("%1")) question = question.arg(workFolder);
    if (question.contains("%2")) question = question.arg(QStorageInfo(workFolder).rootPath());
    QCOMPARE(FDialogs.ShownTexts(), QStringList{question});
    QCOMPARE(FDialogs.Unexpected(), 0);
    QStringList expected = LogHeader(src, QFileInfo(src).size(), dst);
    expected << "Abort repairing file 'ride.fit'.";
    // The log holds exactly the header and one abort line.
    QCOMPARE(FForm->LogLines(), expected);
    // The engine was not called: nothing was written or created.
    if (before.isEmpty()) {
      QVERIFY(!QFileInfo::exists(dst));
    } else {
      QFile file(dst);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QCOMPARE(file.readAll(), before);
    }
    // Answering No to the missing-folder case must not create the folder "a".
    QVERIFY(!QFileInfo::exists(PathOf("a")));
    QVERIFY(FOpenedUrls.isEmpty());
    ExpectIdle();
  }

  // The cases are a blank source, a missing file in a missing folder, a source with a trailing
  // space (which is not trimmed, as the quoted name 'ride.fit ' shows) and a blank destination.
  // Each check shows an information box, writes no log lines and does not start the engine.
  void inputChecksShowTheirMessageAndChangeNothing() {
    const QString src = WriteDamagedRide("ride.fit");
    const struct {
      QString Src;
      QString Dst;
      QString Message;
    } cases[] = {
        {"   ", "x.fit", "Please select or input the file to be repaired!"},
        {PathOf("gone/missing.fit"), "x.fit",
         "'missing.fit' does not exist! Please select an existing file!"},
        {src + " ", "x.fit", "'ride.fit ' does not exist! Please select an existing file!"},
        {src, "  ", "Please input the fixed file name!"},
    };
    for (const auto& c : cases) {
      // Queues one Ok per case, for the information box that case raises.
      FDialogs.Answer({B::Ok});
      Repair(c.Src, c.Dst);
      KORVA_VERIFY_CASE(!FDialogs.Shown().empty(), c.Message);
      KORVA_COMPARE_CASE(FDialogs.Shown().back().Text, c.Message, c.Message);
      KORVA_COMPARE_CASE(FDialogs.Shown().back().Kind, TDialogKind::Information, c.Message);
      KORVA_VERIFY_CASE(FForm->LogLines().isEmpty(), c.Message);
    }
    QCOMPARE(FDialogs.Unexpected(), 0);
    ExpectIdle();
  }

  // 4096 bytes of 0x5A contain no usable data, so the engine fails.
  void failedRepairShowsTheFailureWithTheSourceAsTyped() {
    ::korva::test::WriteFile(WorkPath("noise.fit"), std::vector<uint8_t>(4096, 0x5A));
    const QString src = PathOf("noise.fit");
    const QString dst = PathOf("noise_fixed.fit");
    TResultWindowCloser closer(*FForm);
    Repair(src, dst);

    // The failure names the source path exactly as it was typed, not just the file name.
    const QString failure = QStringLiteral("Fail to repair file '%1'!").arg(src);
    QVERIFY(!FDialogs.Shown().empty());
    QCOMPARE(FDialogs.Shown().back().Text, failure);
    QCOMPARE(FDialogs.Shown().back().Kind, TDialogKind::Information);
    const QStringList log = FForm->LogLines();
    QCOMPARE(log.back(), failure);
    // Texts the engine asks to show go to a box, never into the log.
    for (size_t i = 0; i + 1 < FDialogs.Shown().size(); ++i)
      KORVA_VERIFY_CASE(!log.contains(FDialogs.Shown()[i].Text), FDialogs.Shown()[i].Text);
    // A failed repair opens no result window and no file.
    QCOMPARE(closer.Seen().Count, 0);
    QVERIFY(FOpenedUrls.isEmpty());
    ExpectIdle();
  }

  // A fixed seed makes the noise file identical on every run.
  void stopDuringALongRepairEndsWithTheUserAbortNotice() {
    // 30 MB of noise keeps the engine scanning long enough to be stopped.
    std::vector<uint8_t> noise(30u * 1024 * 1024);
    uint32_t state = 12345;
    for (uint8_t& byte : noise) {
      // A linear congruential step that wraps modulo 2^32. The high byte is taken because the low
      // bits of such a generator repeat over short periods.
      state = state * 1103515245u + 12345u;
      byte = static_cast<uint8_t>(state >> 24);
    }
    ::korva::test::WriteFile(WorkPath("long.fit"), noise);
    const QString src = PathOf("long.fit");
    const QString dst = PathOf("long_fixed.fit");

    bool pressed = false;
    QString captionWhileRunning;
    QString skinWhileRunning;
    bool inputsEnabledWhileRunning = true;
    bool batchStartEnabledWhileRunning = true;
    QList<int> progress;
    // Records every progress value. At the first value of 3 or more it captures the running state
    // of the controls and queues the Stop click with a zero timer, so the click happens from the
    // event loop and not inside the valueChanged emission.
    QObject::connect(Page().Gauge, &QProgressBar::valueChanged, FForm.get(), [&](int value) {
      progress << value;
      if (pressed || value < 3) return;
      pressed = true;
      captionWhileRunning = Page().btnRepair->text();
      skinWhileRunning = Page().btnRepair->property("skin").toString();
      inputsEnabledWhileRunning = Page().txtSrcFile->isEnabled();
      batchStartEnabledWhileRunning = FForm->BatchPage()->btnRepairFiles->isEnabled();
      QTimer::singleShot(0, Page().btnRepair, &QPushButton::click);
    });
    // The main thread keeps serving its own timers while the engine works.
    int ticks = 0;
    // Counts 5 ms ticks to show the main event loop keeps running during the repair.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    // Yes confirms the stop question, and Ok closes the abort notice.
    FDialogs.Answer({B::Yes, B::Ok});
    Repair(src, dst);

    QVERIFY(pressed);
    QCOMPARE(captionWhileRunning, "&Stop Repair");
    QCOMPARE(skinWhileRunning, "stopbutton");
    QVERIFY(!inputsEnabledWhileRunning);
    QVERIFY(!batchStartEnabledWhileRunning);
    QCOMPARE_GT(ticks, 0);
    QCOMPARE(FDialogs.ShownTexts(),
             QStringList({"The recovery process is still in progress. Are you sure to abort it?",
                          "User aborts the repair process."}));
    QCOMPARE(FDialogs.Shown().front().Kind, TDialogKind::Warning);
    QCOMPARE(FForm->LogLines().back(), "User aborts the repair process.");
    // The engine stops at its next stop query and only reports its end (100 %).
    for (int value : progress) KORVA_VERIFY_CASE(value < 5 || value == 100, value);
    // A stopped repair leaves no destination file and opens nothing.
    QVERIFY(!QFileInfo::exists(dst));
    QVERIFY(FOpenedUrls.isEmpty());
    ExpectIdle();
  }

  void linkShapedFileNameShowsAsWrittenAndNeverAsALink_data() {
    QTest::addColumn<bool>("repairable");
    QTest::newRow("repaired") << true;
    QTest::newRow("failed") << false;
  }
  void linkShapedFileNameShowsAsWrittenAndNeverAsALink() {
    QFETCH(bool, repairable);
    // A file name holds no "/", so the link stays open: rich text makes all
    // that follows it a link.
    const std::string name = "<a href=\"https:x\">details.fit";
    // The name holds no "/", so it is a valid file name. A repairable ride and plain noise cover
    // both the result window and the failure box.
    if (repairable)
      WriteDamagedRide(name);
    else
      ::korva::test::WriteFile(WorkPath(name), std::vector<uint8_t>(4096, 0x5A));
    const QString src = PathOf(name);
    const QString written = QString::fromStdString(name);
    TResultWindowCloser closer(*FForm);
    Repair(src, PathOf("out.fit"));

    if (repairable) {
      const QString shown = QStringLiteral("FIT file '%1' has been repaired").arg(written);
      QCOMPARE(closer.Seen().Count, 1);
      // The message is rendered the way the window would render it. It must contain no link, and
      // its plain text must start with the name exactly as written.
      const TRenderedLabel message = RenderRichText(closer.Seen().Message);
      QVERIFY2(!message.HasLink, qPrintable(closer.Seen().Message));
      QVERIFY2(message.Text.startsWith(shown), qPrintable(message.Text));
      QVERIFY(!FForm->LogLines().filter(shown).isEmpty());
    } else {
      // A plain message keeps the name as written, in the box and in the log.
      const QString failure = QStringLiteral("Fail to repair file '%1'!").arg(src);
      QCOMPARE(FDialogs.Shown().back().Text, failure);
      QCOMPARE(FForm->LogLines().back(), failure);
    }
    ExpectIdle();
  }

  // Another user may swap the announced report for a link, a FIFO or a second
  // name of another file before the window reads it.
  void plantedReportIsNeitherReadNorDeleted_data() {
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"symlink", "fifo", "hard link"})
      QTest::newRow(kind) << QString::fromLatin1(kind);
  }
  // secret.txt stands for another file. When the engine announces the report, the hook replaces
  // the report with a planted entry before the window reads it.
  void plantedReportIsNeitherReadNorDeleted() {
    QFETCH(QString, kind);
    const QString secret = PathOf("secret.txt");
    {
      QFile file(secret);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("SECRET\r\n");
    }
    QString report;
    FForm->AfterEngineMessage = [&](int32_t msg) {
      if (msg != MSG_REPORT_READY) return;
      report = FForm->DecodeFile();
      const QByteArray name = QFile::encodeName(report);
      // A hard link gives the report a second name, "second", without replacing it.
      if (kind == QLatin1String("hard link")) {
        QCOMPARE(link(name.constData(), QFile::encodeName(PathOf("second")).constData()), 0);
        return;
      }
      // For a symlink or a FIFO, the report is removed and the planted entry takes its name.
      QVERIFY(QFile::remove(report));
      if (kind == QLatin1String("symlink"))
        QVERIFY(QFile::link(secret, report));
      else
        QCOMPARE(mkfifo(name.constData(), 0600), 0);
    };
    TResultWindowCloser closer(*FForm);
    Repair(WriteDamagedRide("ride.fit"), PathOf("ride_fixed.fit"));

    QVERIFY(!report.isEmpty());
    QCOMPARE(closer.Seen().Count, 0);
    // Instead of the result window, an error box names the report that could not be opened.
    QCOMPARE(FDialogs.Shown().back().Kind, TDialogKind::Error);
    QCOMPARE(FDialogs.Shown().back().Text, QStringLiteral("Cannot open file '%1'!").arg(report));
    struct stat info {};
    // lstat does not follow links, so this proves the planted entry is still there.
    QCOMPARE(lstat(QFile::encodeName(report).constData(), &info), 0);
    QFile kept(secret);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("SECRET\r\n"));
    ExpectIdle();
  }

  void bigReportIsCutToWholeLinesWithANote() {
    // More than the window shows, with the cut falling inside a line.
    constexpr int kLines = 200000;
    QByteArray big;
    // Each line takes 28 bytes: 18 for "Record: timestamp=", 8 digits and CRLF. That makes 200,000
    // lines total 5,600,000 bytes.
    big.reserve(kLines * 28);
    for (int i = 0; i < kLines; ++i)
      big +=
          QByteArray("Record: timestamp=") + QByteArray::number(i).rightJustified(8, '0') + "\r\n";
    QCOMPARE_GT(big.size(), kMaxShownReportBytes);
    QString report;
    // Overwrites the engine's report with the large text before the window reads it.
    FForm->AfterEngineMessage = [&](int32_t msg) {
      if (msg != MSG_REPORT_READY) return;
      report = FForm->DecodeFile();
      QFile file(report);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      QCOMPARE(file.write(big), big.size());
    };
    TResultWindowCloser closer(*FForm);
    Repair(WriteDamagedRide("ride.fit"), PathOf("ride_fixed.fit"));

    const TResultWindowSeen& seen = closer.Seen();
    QCOMPARE(seen.Count, 1);
    // The expected shape is the whole lines, then an empty string, then the note as the final
    // line.
    QStringList lines = seen.Report.split(QLatin1Char('\n'));
    const QString note = lines.takeLast();
    QCOMPARE(lines.takeLast(), QString());  // the end of the last whole line
    const qsizetype shown = lines.size();
    QCOMPARE_GT(shown, 1000);
    QCOMPARE_LT(shown, kLines);
    // The shown text without the note stays within the limit. All the text is ASCII, so characters
    // and bytes count the same.
    QCOMPARE_LE(seen.Report.size() - note.size(), kMaxShownReportBytes);
    QCOMPARE(lines.first(), "Record: timestamp=00000000");
    // The lines are numbered from 0 and shown in order from the start, so the last shown line
    // carries the number shown-1.
    QCOMPARE(lines.last(),
             QStringLiteral("Record: timestamp=%1").arg(shown - 1, 8, 10, QLatin1Char('0')));
    const QString expectedNote = QStringLiteral(
                                     "Only the first %1 lines of the report are shown; the report "
                                     "is too long to show whole.")
                                     .arg(shown);
    QCOMPARE(note, expectedNote);
    QCOMPARE(seen.CutNote, expectedNote);
    // A report that was cut is still deleted after the window closes.
    QVERIFY(!QFileInfo::exists(report));
    ExpectIdle();
  }

  // Clicking Stop during the finish message, confirmed with Yes and followed by Ok on the notice,
  // still leaves the fixed file. It shows no result window and opens no file.
  void stopAfterTheEngineFinishedIsNotCalledSuccessful() {
    // Stop is confirmed while the engine reports its count: it still succeeds.
    FForm->AfterEngineMessage = [&](int32_t msg) {
      if (msg == MSG_FINISHED) Page().btnRepair->click();
    };
    FDialogs.Answer({B::Yes, B::Ok});
    TResultWindowCloser closer(*FForm);
    const QString dst = PathOf("ride_fixed.fit");
    Repair(WriteDamagedRide("ride.fit"), dst);

    QVERIFY(QFileInfo(dst).isFile());
    QCOMPARE(closer.Seen().Count, 0);
    QCOMPARE(FDialogs.ShownTexts(),
             QStringList({"The recovery process is still in progress. Are you sure to abort it?",
                          "User aborts the repair process."}));
    QCOMPARE(FForm->LogLines().back(), "User aborts the repair process.");
    QVERIFY(FOpenedUrls.isEmpty());
    // The report that was not shown does not stay behind.
    QCOMPARE(QDir(QString::fromStdString(FEngineTemp->path().string())).entryList(QDir::Files),
             QStringList());
    ExpectIdle();
  }

  // The option is cleared before the start. On the first engine message the hook reads the stored
  // settings once, so the stored value must already match the window.
  void settingsAreSavedWhenARepairStarts() {
    FForm->OptionsPage()->chkOpenFixed->setChecked(false);
    std::optional<bool> storedOpenFixed;
    FForm->AfterEngineMessage = [&](int32_t) {
      if (storedOpenFixed) return;
      TSetting stored;
      stored.LoadSetting();
      storedOpenFixed = stored.OpenFixed;
    };
    TResultWindowCloser closer(*FForm);
    Repair(WriteDamagedRide("ride.fit"), PathOf("ride_fixed.fit"));
    QCOMPARE(storedOpenFixed, std::optional<bool>(false));
  }

  // Stop is clicked at the first nonzero progress value, and the No answer lets the repair
  // continue to a normal result window and fixed file.
  void stopAnsweredNoLetsTheRepairFinish() {
    const QString src = WriteDamagedRide("ride.fit", 3000);
    const QString dst = PathOf("ride_fixed.fit");
    bool pressed = false;
    QObject::connect(Page().Gauge, &QProgressBar::valueChanged, FForm.get(), [&](int value) {
      if (pressed || value < 1) return;
      pressed = true;
      QTimer::singleShot(0, Page().btnRepair, &QPushButton::click);
    });
    FDialogs.Answer({B::No});
    TResultWindowCloser closer(*FForm);
    Repair(src, dst);
    QVERIFY(pressed);
    QCOMPARE(closer.Seen().Count, 1);
    QVERIFY(QFileInfo(dst).isFile());
    ExpectIdle();
  }
};

}  // namespace korva::front::test

// QTEST_MAIN creates a full application object, which the window's widgets need.
QTEST_MAIN(korva::front::test::RepairFlowTest)
#include "repair_flow_test.moc"
