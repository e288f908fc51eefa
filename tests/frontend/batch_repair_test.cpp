// The Batch Repair page: a real run of three damaged rides, the answers to the
// questions once and for all and per kind of question, Cancel, a stop during a
// row, a failed row, a folder that cannot be made, duplicates, the Delete key
// and the settings kept at the start. Every question must be scripted.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "frontend/framework/batch_page.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/options_page.h"
#include "frontend/framework/repair_page.h"
#include "frontend/product/setting.h"
#include "tests/cli/ride_fixture.h"
#include "tests/frontend/batch_window.h"
#include "tests/support/test_files.h"

namespace korva::front::test {
namespace {

// Text of one column for every top-level row, in list order. The tests use column 0 for sources, 1
// for targets and 2 for statuses.
QStringList Column(const QTreeWidget* list, int column) {
  QStringList texts;
  for (int row = 0; row < list->topLevelItemCount(); ++row)
    texts << list->topLevelItem(row)->text(column);
  return texts;
}

}  // namespace

// Each test gets a new work folder, a new engine temporary folder that TMPDIR points at, an empty
// dialog script and a new window. The configuration folder is shared by the whole run.
class BatchRepairTest : public QObject {
  Q_OBJECT

 private:
  // QSettings is pointed here in initTestCase, so settings saved by the page never touch the
  // user's own configuration.
  QTemporaryDir FConfig;
  std::unique_ptr<QTemporaryDir> FWork;
  // Engine temporary files land here, which lets a test check that none are left behind after a
  // run.
  std::unique_ptr<QTemporaryDir> FEngineTemp;
  QByteArray FSavedTmpDir;
  // Holds the scripted answers for message boxes and file dialogs, and records every box shown.
  TBoxScript FScript;
  QList<QUrl> FOpened;
  std::unique_ptr<TBatchWindow> FForm;

  QString PathOf(const QString& name) const { return QDir(FWork->path()).filePath(name); }
  // Writes a damaged ride into the work folder and returns its full path.
  QString WriteRide(const QString& name) {
    ::korva::test::WriteFile(PathOf(name).toStdString(), ::korva::test::MakeDamagedRide(200));
    return PathOf(name);
  }
  TBatchPage* Batch() const { return FForm->BatchPage(); }
  QTreeWidget* List() const { return Batch()->FileList; }
  QStringList Statuses() const { return Column(List(), 2); }
  // Three rows whose fixed files exist already, so each row asks once.
  void AddThreeRowsWithExistingTargets() {
    for (const char* name : {"a.fit", "b.fit", "c.fit"}) {
      const QString src = PathOf(QString::fromLatin1(name));
      QVERIFY(FForm->AddFileToList(src));
      QFile target(List()->topLevelItem(List()->topLevelItemCount() - 1)->text(1));
      QVERIFY(target.open(QIODevice::WriteOnly));
    }
  }
  // Only confirmation boxes count. The closing information summary and any error boxes are left
  // out.
  int QuestionsAsked() const {
    int count = 0;
    for (const TAskedBox& box : FScript.Asked) count += box.Kind == TDialogKind::Confirmation;
    return count;
  }

 private slots:
  void initTestCase() {
    QVERIFY(FConfig.isValid());
    // Set before any window exists, so every TSetting load and save in the run goes to the
    // temporary folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FConfig.path());
    qputenv("LC_ALL", "en_US.UTF-8");
    FSavedTmpDir = qgetenv("TMPDIR");
  }
  void init() {
    FWork = std::make_unique<QTemporaryDir>();
    FEngineTemp = std::make_unique<QTemporaryDir>();
    qputenv("TMPDIR", FEngineTemp->path().toLocal8Bit());
    FScript = TBoxScript();
    FOpened.clear();
    FForm = MakeBatchWindow(FScript, FOpened, FWork->path());
  }
  // Any box the script did not expect fails the test here. The window is destroyed before TMPDIR
  // is restored.
  void cleanup() {
    QCOMPARE(FScript.Unexpected, 0);
    FForm.reset();
    qputenv("TMPDIR", FSavedTmpDir);
  }

  // A real engine run over three rows with no scripted answers, so the only box is the closing
  // summary.
  void threeRidesAreRepairedWithTheGaugeCountingRows() {
    for (const char* name : {"one.fit", "two.fit", "three.fit"})
      QVERIFY(FForm->AddFileToList(WriteRide(QString::fromLatin1(name))));
    QCOMPARE(Column(List(), 1).first(), PathOf(QStringLiteral("one_fixed.fit")));
    QCOMPARE(Statuses(), QStringList(3, QStringLiteral("Not Repaired")));
    QSignalSpy gauge(Batch()->BatchGauge, &QProgressBar::valueChanged);

    Batch()->btnRepairFiles->click();

    QList<int> values;
    for (const QList<QVariant>& change : gauge) values << change.first().toInt();
    // The gauge moves once per finished row: 1 × 100 / 3 gives 33, then 2 × 100 / 3 gives 66, then
    // 3 rows give 100.
    QCOMPARE(values, (QList<int>{33, 66, 100}));
    QCOMPARE(Batch()->labBatchProgress->text(), QStringLiteral("100% completed"));
    QCOMPARE(Statuses(), QStringList(3, QStringLiteral("Successful")));
    for (const char* name : {"one_fixed.fit", "two_fixed.fit", "three_fixed.fit"})
      QVERIFY(QFile::exists(PathOf(QString::fromLatin1(name))));
    const QStringList log = FForm->LogLines();
    QCOMPARE(log.first(), QStringLiteral("Start batch repair process ..."));
    QVERIFY(log.contains(QStringLiteral("Total file(s) to be repaired: 3.")));
    QCOMPARE(log.last(), QStringLiteral("3 file(s) repaired successfully."));
    // The completion line sits two lines above the last, so the log ends with completion, one more
    // line, then the summary count.
    QCOMPARE(log.at(log.size() - 3), QStringLiteral("Batch repair process completes."));
    QCOMPARE(FScript.AskedTexts(), QStringList{QStringLiteral("3 file(s) repaired successfully.")});
    QCOMPARE(FScript.Asked.first().Kind, TDialogKind::Information);
    // Each row's content report went with the row.
    QCOMPARE(QDir(FEngineTemp->path()).entryList(QDir::Files), QStringList());
    // After the run the start button has its label back, the other controls are enabled again, and
    // the batch timer is stopped.
    QCOMPARE(Batch()->btnRepairFiles->text(), QStringLiteral("&Start Repair"));
    QVERIFY(FForm->RepairPage()->btnRepair->isEnabled());
    QVERIFY(Batch()->btnAddFiles->isEnabled());
    QVERIFY(!FForm->BatchTimer()->isActive());
  }

  // Each row lists the scripted answers, the statuses of the three rows, how many confirmations
  // were asked, and how many rows the summary counts.
  void answersOnceAndForAll_data() {
    QTest::addColumn<QList<TDialogButton>>("answers");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("repaired");
    const QString ok = QStringLiteral("Successful");
    const QString skipped = QStringLiteral("Skipped");
    QTest::newRow("Yes to All asks once")
        << QList<TDialogButton>{TDialogButton::YesToAll} << QStringList{ok, ok, ok} << 1 << 3;
    QTest::newRow("No to All skips every row") << QList<TDialogButton>{TDialogButton::NoToAll}
                                               << QStringList{skipped, skipped, skipped} << 1 << 0;
    QTest::newRow("Yes, No, Yes asks each row")
        << QList<TDialogButton>{TDialogButton::Yes, TDialogButton::No, TDialogButton::Yes}
        << QStringList{ok, skipped, ok} << 3 << 2;
    // Cancel at row two marks that row Aborted and leaves row three untouched, so only two
    // questions are asked and one row is repaired.
    QTest::newRow("Cancel at the second row")
        << QList<TDialogButton>{TDialogButton::Yes, TDialogButton::Cancel}
        << QStringList{ok, QStringLiteral("Aborted"), QStringLiteral("Not Repaired")} << 2 << 1;
    // A box closed without any button counts as proceeding, so all three rows are repaired with
    // one question each.
    QTest::newRow("a box closed without a button proceeds")
        << QList<TDialogButton>{TDialogButton::None, TDialogButton::None, TDialogButton::None}
        << QStringList{ok, ok, ok} << 3 << 3;
  }
  void answersOnceAndForAll() {
    QFETCH(QList<TDialogButton>, answers);
    QFETCH(QStringList, statuses);
    QFETCH(int, questions);
    QFETCH(int, repaired);
    AddThreeRowsWithExistingTargets();
    // The fake repair returns 1 without running the engine, so only the answers decide each row's
    // status.
    FForm->FakeRepair = [](const QString&, const QString&) { return 1; };
    FScript.Answers.assign(answers.begin(), answers.end());

    Batch()->btnRepairFiles->click();

    QCOMPARE(Statuses(), statuses);
    QCOMPARE(QuestionsAsked(), questions);
    const TAskedBox& question = FScript.Asked.first();
    // The first question offers all five answers, whichever one the script gives.
    QCOMPARE(question.Buttons,
             (TDialogButtons{TDialogButton::Yes, TDialogButton::No, TDialogButton::Cancel,
                             TDialogButton::NoToAll, TDialogButton::YesToAll}));
    QVERIFY(question.Text.contains(QStringLiteral("a_fixed.fit")));
    const QString count =
        QString::number(repaired) + QStringLiteral(" file(s) repaired successfully.");
    QCOMPARE(FForm->LogLines().last(), count);
    // The summary count appears both as the last log line and as the text of the last box shown.
    QCOMPARE(FScript.Asked.last().Text, count);
    QCOMPARE(Batch()->BatchGauge->value(), 100);
    QVERIFY(FForm->LogLines().contains(QStringLiteral("Batch repair process completes.")));
  }

  void skippedAndAbortedRowsAreLogged() {
    AddThreeRowsWithExistingTargets();
    FForm->FakeRepair = [](const QString&, const QString&) { return 1; };
    FScript.Answers = {TDialogButton::No, TDialogButton::Cancel};
    Batch()->btnRepairFiles->click();
    const QStringList log = FForm->LogLines();
    QVERIFY(log.contains(QStringLiteral("Skip repairing file 'a.fit'.")));
    QVERIFY(log.contains(QStringLiteral("Abort repairing file 'b.fit'.")));
    // No line names c.fit, because Cancel at b.fit ended the run before row three was reached.
    QVERIFY(!log.join(QLatin1Char('\n')).contains(QStringLiteral("c.fit")));
  }

  void stopDuringARowEndsTheRun_data() {
    QTest::addColumn<int>("engineResult");
    QTest::addColumn<QString>("stoppedRowStatus");
    QTest::newRow("engine gave up") << 0 << "Aborted";
    // Even when the engine reports success, a stop confirmed during the row marks it Aborted.
    QTest::newRow("engine had already succeeded") << 1 << "Aborted";
  }
  void stopDuringARowEndsTheRun() {
    QFETCH(int, engineResult);
    QFETCH(QString, stoppedRowStatus);
    for (const char* name : {"a.fit", "b.fit", "c.fit"})
      QVERIFY(FForm->AddFileToList(PathOf(QString::fromLatin1(name))));
    int calls = 0;
    // While the first row runs, the repair button acts as Stop and its question is answered Yes.
    // Delete and Shift+Delete pressed during the run must not remove any rows.
    FForm->FakeRepair = [&](const QString&, const QString&) {
      ++calls;
      // The user presses Stop Repair and confirms; Delete meanwhile does nothing.
      FScript.Answers = {TDialogButton::Yes};
      Batch()->btnRepairFiles->click();
      List()->selectAll();
      QTest::keyClick(List(), Qt::Key_Delete);
      QTest::keyClick(List(), Qt::Key_Delete, Qt::ShiftModifier);
      return engineResult;
    };
    Batch()->btnRepairFiles->click();
    // One call shows the run ended after the stopped row. The summary counts 0, even when the
    // engine had returned 1.
    QCOMPARE(calls, 1);
    QCOMPARE(Statuses(), (QStringList{stoppedRowStatus, QStringLiteral("Not Repaired"),
                                      QStringLiteral("Not Repaired")}));
    QCOMPARE(FScript.Asked.first().Text,
             QStringLiteral(
                 "The batch recovery process is still in progress. Are you sure to abort it?"));
    QVERIFY(FForm->LogLines().contains(LangStrings().SRepairUserAbort));
    QCOMPARE(FForm->LogLines().last(), QStringLiteral("0 file(s) repaired successfully."));
    QCOMPARE(Batch()->BatchGauge->value(), 100);
    QVERIFY(!FForm->InBatchRepair());
  }

  void failedRowIsMarkedFailedAndTheRunGoesOn() {
    for (const char* name : {"a.fit", "b.fit", "c.fit"})
      QVERIFY(FForm->AddFileToList(PathOf(QString::fromLatin1(name))));
    FForm->FakeRepair = [&](const QString& src, const QString&) {
      // Only b.fit fails. The run goes on to c.fit, and the failure line names b.fit by its full
      // path.
      return src.endsWith(QStringLiteral("b.fit")) ? 0 : 1;
    };
    Batch()->btnRepairFiles->click();
    QCOMPARE(Statuses(), (QStringList{QStringLiteral("Successful"), QStringLiteral("Failed"),
                                      QStringLiteral("Successful")}));
    const QStringList log = FForm->LogLines();
    QVERIFY(log.contains(QStringLiteral("Fail to repair file '%1'!").arg(PathOf("b.fit"))));
    QCOMPARE(log.last(), QStringLiteral("2 file(s) repaired successfully."));
  }

  // Each row's log says what the engine kept and lost; a row that skipped half
  // its file or more is only partly recovered, and the summary of one row does
  // not carry over to the next, which has none (an older engine).
  void rowsSayWhatWasKeptAndLost() {
    struct Row {
      const char* Name;
      std::optional<KorvaRecoverySummary> Summary;
      QString Status;
      QString Statement;
    };
    // The figures give the statements. For part.fit, 120 of 812 bytes is about 14.8%, shown as
    // 15%, so the row stays Successful. For lost.fit, 600 of 800 is 75%, so the row is only partly
    // recovered.
    const Row rows[] = {
        // Numbers below a thousand: no grouping, whatever the locale.
        {"intact.fit", KorvaRecoverySummary{812, 0, 0, 34, 1, 0}, "Successful",
         "Recovered 34 messages. The file was intact."},
        {"part.fit", KorvaRecoverySummary{812, 120, 3, 34, 0, 0}, "Successful",
         "Recovered 34 messages; skipped 120 of 812 bytes (15%) in 3 places."},
        {"lost.fit", KorvaRecoverySummary{800, 600, 2, 4, 0, 0}, "Partly recovered",
         "Recovered 4 messages; skipped 600 of 800 bytes (75%) in 2 places."},
        {"old.fit", std::nullopt, "Successful", {}},
    };
    for (const Row& row : rows)
      QVERIFY(FForm->AddFileToList(PathOf(QString::fromLatin1(row.Name))));
    // A row with a summary gets it sent through the window's engine-message handler before the
    // fake repair returns. old.fit sends none, so it must fall back to the plain success line.
    FForm->FakeRepair = [&](const QString& src, const QString&) {
      for (const Row& row : rows) {
        if (!src.endsWith(QLatin1String(row.Name)) || !row.Summary) continue;
        bool handled = false;
        FForm->DispatchEngineMessage(MSG_RECOVERY_SUMMARY,
                                     reinterpret_cast<uintptr_t>(&*row.Summary), handled);
      }
      return 1;
    };

    Batch()->btnRepairFiles->click();

    QStringList statuses;
    for (const Row& row : rows) statuses << row.Status;
    QCOMPARE(Statuses(), statuses);
    const QStringList log = FForm->LogLines();
    for (const Row& row : rows) {
      if (!row.Statement.isEmpty())
        QVERIFY2(log.contains(row.Statement), qPrintable(row.Statement));
    }
    QVERIFY(log.contains(
        "Only part of FIT file 'lost.fit' could be recovered: about 75% of it was too damaged to "
        "recover and is missing from the fixed file. Now you can check what was saved below."));
    QVERIFY(
        log.contains("FIT file 'old.fit' has been repaired successfully! Now you can check its "
                     "contents below."));
    // Three "Recovered" lines, one for each row with a summary, show that nothing carried over to
    // old.fit.
    QCOMPARE(log.filter(QStringLiteral("Recovered ")).size(), 3);
  }

  // Through the engine: a short ride behind ten times its size of noise keeps
  // its messages, but the row does not pass for a plain success.
  void rideInMostlyNoiseIsPartlyRecovered() {
    ::korva::test::Bytes bytes(5000);
    uint32_t state = 2463534242u;  // xorshift: nothing that reads as FIT structures
    // A fixed xorshift sequence gives the same noise on every run.
    for (uint8_t& b : bytes) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      b = static_cast<uint8_t>(state);
    }
    const ::korva::test::Bytes ride = ::korva::test::MakeRide(20);
    // The ride is under a tenth of the file, so noise makes up most of the bytes.
    QCOMPARE_LT(ride.size() * 10, bytes.size());
    bytes.insert(bytes.end(), ride.begin(), ride.end());
    ::korva::test::WriteFile(PathOf("noisy.fit").toStdString(), bytes);
    QVERIFY(FForm->AddFileToList(PathOf("noisy.fit")));
    QVERIFY(FForm->AddFileToList(WriteRide(QStringLiteral("damaged.fit"))));

    Batch()->btnRepairFiles->click();

    // The damaged ride in the second row still passes as a plain success.
    QCOMPARE(Statuses(), (QStringList{"Partly recovered", "Successful"}));
    QVERIFY(QFile::exists(PathOf("noisy_fixed.fit")));
    QVERIFY(!FForm->LogLines()
                 .filter("Only part of FIT file 'noisy.fit' could be recovered")
                 .isEmpty());
  }

  void yesToAllAnswersOnlyItsOwnKindOfQuestion() {
    // Both rows have an invalid extension and an existing target: two kinds.
    for (const char* name : {"a.fit", "b.fit"}) {
      QVERIFY(FForm->AddFileToList(PathOf(QString::fromLatin1(name))));
      QTreeWidgetItem* row = List()->topLevelItem(List()->topLevelItemCount() - 1);
      // The target gets a .txt extension and is created empty, so each row meets both the
      // invalid-extension and the existing-target questions.
      row->setText(1, PathOf(QString::fromLatin1(name)) + QStringLiteral(".txt"));
      QFile target(row->text(1));
      QVERIFY(target.open(QIODevice::WriteOnly));
    }
    FForm->FakeRepair = [](const QString&, const QString&) { return 1; };
    FScript.Answers = {TDialogButton::YesToAll, TDialogButton::YesToAll};
    Batch()->btnRepairFiles->click();
    QCOMPARE(FScript.AskedTexts().mid(0, 2),
             (QStringList{
                 QStringLiteral("Warning 2: Extension of destination file 'a.fit.txt' is invalid! "
                                "Still proceed?"),
                 QStringLiteral("Warning 1: A file named 'a.fit.txt' already exists. "
                                "Overwrite it?")}));
    // Yes to All for the extension question does not answer the overwrite question, which a.fit
    // asks next. After both answers, b.fit asks nothing, for two questions in all.
    QCOMPARE(QuestionsAsked(), 2);
    QCOMPARE(Statuses(), QStringList(2, QStringLiteral("Successful")));
  }

  void rowWhoseFolderCannotBeMadeIsSkipped() {
    // A plain file stands where the row's folder would have to be made.
    QFile blocker(PathOf(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    QVERIFY(FForm->AddFileToList(PathOf(QStringLiteral("a.fit"))));
    // The new folder would have to sit under a plain file, so creating it fails even after the Yes
    // answer.
    List()->topLevelItem(0)->setText(1, PathOf(QStringLiteral("blocker/sub/a_fixed.fit")));
    QVERIFY(FForm->AddFileToList(PathOf(QStringLiteral("b.fit"))));
    FForm->FakeRepair = [](const QString&, const QString&) { return 1; };
    FScript.Answers = {TDialogButton::Yes};
    Batch()->btnRepairFiles->click();
    const QString folder = PathOf(QStringLiteral("blocker/sub"));
    QCOMPARE(FScript.AskedTexts().mid(0, 2),
             (QStringList{QStringLiteral("Warning 4: The path '%1' for destination file "
                                         "'a_fixed.fit' does not exist. Create it?")
                              .arg(folder),
                          QStringLiteral("Cannot create the directory '%1'!").arg(folder)}));
    // The failure is shown as an error box, not a question. The row is skipped and the next row is
    // still repaired.
    QCOMPARE(FScript.Asked.at(1).Kind, TDialogKind::Error);
    QCOMPARE(Statuses(), (QStringList{QStringLiteral("Skipped"), QStringLiteral("Successful")}));
    QVERIFY(FForm->LogLines().contains(QStringLiteral("Skip repairing file 'a.fit'.")));
  }

  void settingsAreSavedWhenABatchStarts() {
    FForm->OptionsPage()->chkOpenFixed->setChecked(false);
    QVERIFY(FForm->AddFileToList(PathOf(QStringLiteral("a.fit"))));
    std::optional<bool> storedOpenFixed;
    // The fake repair reads the stored settings during the first row. Seeing the unchecked option
    // there shows the settings were saved when the batch started, not after it.
    FForm->FakeRepair = [&](const QString&, const QString&) {
      TSetting stored;
      stored.LoadSetting();
      storedOpenFixed = stored.OpenFixed;
      return 1;
    };
    Batch()->btnRepairFiles->click();
    QCOMPARE(storedOpenFixed, std::optional<bool>(false));
  }

  void duplicatesAreRefusedIgnoringLetterCase() {
    const QStringList paths = {QStringLiteral("/rides/Ride.fit"), QStringLiteral("/rides/ride.FIT"),
                               QStringLiteral("/rides/ÄRGER.fit"),
                               QStringLiteral("/rides/ärger.fit"),
                               QStringLiteral("/rides/arger.fit")};
    for (const QString& path : paths) FForm->AddFileToList(path);
    // Comparison ignores letter case, non-ASCII letters included, so "ärger" repeats "ÄRGER".
    // "arger" without the umlaut is a different name and is kept.
    QCOMPARE(Column(List(), 0),
             (QStringList{QStringLiteral("/rides/Ride.fit"), QStringLiteral("/rides/ÄRGER.fit"),
                          QStringLiteral("/rides/arger.fit")}));
    // Each refused path shows one error box.
    QCOMPARE(FScript.AskedTexts(),
             QStringList(2, QStringLiteral("File already exists in the list!")));
    QCOMPARE(FScript.Asked.first().Kind, TDialogKind::Error);
  }

  void addAndSearchFillTheList() {
    FScript.OpenResults.push_back(
        TFileDialogResult{{QStringLiteral("/r/a.fit"), QStringLiteral("/r/b.fit")}, 2});
    Batch()->btnAddFiles->click();
    QVERIFY(FScript.FileRequests.first().MultiSelect);
    QCOMPARE(FForm->Setting().OpenFilterIndex, 2);
    // Search results join folder and name with exactly one slash, with or without a trailing slash
    // on the folder.
    FForm->FakeSearchResults = {{QStringLiteral("/s"), QStringLiteral("c.fit")},
                                {QStringLiteral("/s/"), QStringLiteral("d.fit")}};
    Batch()->btnSearchFiles->click();
    QCOMPARE(Column(List(), 0),
             (QStringList{QStringLiteral("/r/a.fit"), QStringLiteral("/r/b.fit"),
                          QStringLiteral("/s/c.fit"), QStringLiteral("/s/d.fit")}));
  }

  void deleteKeyRemovesSelectedOrAll() {
    for (const char* name : {"/r/a.fit", "/r/b.fit", "/r/c.fit", "/r/d.fit"})
      FForm->AddFileToList(QString::fromLatin1(name));
    List()->topLevelItem(1)->setSelected(true);
    List()->topLevelItem(3)->setSelected(true);
    // Delete removes only the selected rows 1 and 3, and Shift+Delete then clears the whole list.
    QTest::keyClick(List(), Qt::Key_Delete);
    QCOMPARE(Column(List(), 0),
             (QStringList{QStringLiteral("/r/a.fit"), QStringLiteral("/r/c.fit")}));
    QTest::keyClick(List(), Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(List()->topLevelItemCount(), 0);
  }

  void emptyListAsksForFiles() {
    // An empty list shows one message box and no batch starts.
    Batch()->btnRepairFiles->click();
    QCOMPARE(FScript.AskedTexts(),
             QStringList{QStringLiteral("Please add files to the list first!")});
    QVERIFY(!FForm->InBatchRepair());
  }
};

}  // namespace korva::front::test

QTEST_MAIN(korva::front::test::BatchRepairTest)
#include "batch_repair_test.moc"
