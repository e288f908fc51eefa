// Single-file repairs driven through the real window, with the real engine and
// scripted answers: success, the warnings, the input checks, failure and stop.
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
#include <QTimer>

#include "frontend/framework/batch_page.h"
#include "frontend/framework/drag_edit.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/log_text.h"
#include "frontend/framework/options_page.h"
#include "frontend/framework/repair_page.h"
#include "tests/frontend/front_fixture.h"

namespace korva::front::test {
namespace {

using B = TDialogButton;

class RepairFlowTest : public FrontWindowTest {
 protected:
  void SetUp() override {
    FForm = MakeForm();
    FForm->show();
  }
  TRepairPage& Page() const { return *FForm->RepairPage(); }
  void Repair(const QString& src, const QString& dst) {
    Page().txtSrcFile->setText(src);
    Page().txtDstFile->setText(dst);
    Page().btnRepair->click();
  }
  void ExpectIdle() const {
    EXPECT_FALSE(FForm->InRepair());
    EXPECT_EQ(Page().btnRepair->text(), LangStrings().SStartRepairCaption);
    EXPECT_EQ(Page().btnRepair->property("skin").toString(), "startbutton");
    EXPECT_TRUE(Page().txtSrcFile->isEnabled());
    EXPECT_TRUE(Page().btnDstMore->isEnabled());
    EXPECT_TRUE(FForm->BatchPage()->btnRepairFiles->isEnabled());
  }

  std::unique_ptr<TTestMainForm> FForm;
};

TEST_F(RepairFlowTest, SuccessfulRepairLogsInOrderShowsTheReportAndDeletesIt) {
  const QString src = WriteDamagedRide("ride.fit");
  Page().txtSrcFile->setText(src);
  EXPECT_EQ(Page().txtDstFile->text(), PathOf("ride_fixed.fit"));
  // A destination in a missing nested folder: Warning 4 once, then all levels made.
  const QString dst = PathOf("out/nested/ride_fixed.fit");
  FDialogs.Answer({B::Yes});
  TResultWindowCloser closer(*FForm);
  Repair(src, dst);

  EXPECT_EQ(FDialogs.ShownTexts(),
            QStringList{QStringLiteral("Warning 4: The path '%1' for destination file "
                                       "'ride_fixed.fit' does not exist. Create it?")
                            .arg(PathOf("out/nested"))});
  EXPECT_EQ(FDialogs.Unexpected(), 0);
  ASSERT_TRUE(QFileInfo(dst).isFile());
  EXPECT_GT(QFileInfo(dst).size(), 0);

  const QStringList log = FForm->LogLines();
  const QStringList header = LogHeader(src, QFileInfo(src).size(), dst);
  ASSERT_GT(log.size(), header.size() + 8);
  EXPECT_EQ(log.mid(0, header.size()), header);
  const QStringList tail = log.mid(log.size() - 8);
  EXPECT_EQ(tail[0], kLogSeparator);
  EXPECT_TRUE(QRegularExpression(
                  QStringLiteral("^Consumed time: 0 day\\(s\\) 0 hour\\(s\\) 0 minute\\(s\\) "
                                 "\\d+ second\\(s\\) \\d+ millisecond\\(s\\)\\.$"))
                  .match(tail[1])
                  .hasMatch())
      << tail[1].toStdString();
  EXPECT_EQ(tail[2], kLogSeparator);
  EXPECT_EQ(tail[3], "Repair process completes.");
  EXPECT_EQ(tail[4], kLogSeparator);
  EXPECT_EQ(tail[5],
            "FIT file 'ride.fit' has been repaired successfully! Now you can check its "
            "contents below.");
  EXPECT_EQ(tail.mid(6), QStringList({"", ""}));
  // The engine's own lines lie between the header and the footer.
  const QStringList engineLines = log.mid(header.size(), log.size() - header.size() - 8);
  EXPECT_FALSE(engineLines.isEmpty());
  EXPECT_FALSE(engineLines.contains(kLogSeparator));

  const TResultWindowSeen& seen = closer.Seen();
  EXPECT_EQ(seen.Count, 1);
  EXPECT_EQ(seen.Title, "Successful!");
  EXPECT_EQ(seen.Message,
            "FIT file 'ride.fit' has been repaired successfully! Now you can check "
            "its contents below.<BR><BR>");
  EXPECT_EQ(seen.Heading, "<B>Contents of the fixed FIT file:</B>");
  EXPECT_TRUE(seen.Report.contains("File ID")) << seen.Report.toStdString();
  EXPECT_TRUE(seen.Report.contains("Record: timestamp="));
  EXPECT_FALSE(seen.Report.contains('\r'));
  EXPECT_TRUE(seen.ReportExisted);
  EXPECT_FALSE(QFileInfo::exists(seen.ReportPath)) << "the report is deleted after Close";
  EXPECT_TRUE(FForm->DecodeFile().isEmpty());

  EXPECT_EQ(FOpenedUrls, QList<QUrl>{QUrl::fromLocalFile(dst)});
  EXPECT_EQ(Page().Gauge->value(), 100);
  EXPECT_EQ(Page().labProgress->text(), "100% completed");
  ExpectIdle();
}

struct WarningCase {
  const char* Name;
  std::function<QString(FrontWindowTest&)> Prepare;  // returns the destination
  QString Question;                                  // %1: work folder
  std::optional<qint64> AvailableBytes;
};

class WarningAnsweredNo : public RepairFlowTest, public ::testing::WithParamInterface<int> {};

const WarningCase& WarningCaseAt(int index) {
  static const WarningCase cases[] = {
      {"extension", [](FrontWindowTest& t) { return t.PathOf("ride_fixed.txt"); },
       "Warning 2: Extension of destination file 'ride_fixed.txt' is invalid! Still proceed?",
       std::nullopt},
      {"missing folder", [](FrontWindowTest& t) { return t.PathOf("a/b/out.fit"); },
       "Warning 4: The path '%1/a/b' for destination file 'out.fit' does not exist. Create it?",
       std::nullopt},
      {"existing file",
       [](FrontWindowTest& t) {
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

TEST_P(WarningAnsweredNo, LeavesTheHeaderAndExactlyTheAbortLine) {
  const WarningCase& c = WarningCaseAt(GetParam());
  SCOPED_TRACE(c.Name);
  const QString src = WriteDamagedRide("ride.fit");
  const QString dst = c.Prepare(*this);
  const QByteArray before = QFileInfo::exists(dst) ? [&] {
    QFile file(dst);
    (void)file.open(QIODevice::ReadOnly);
    return file.readAll();
  }()
                                                   : QByteArray();
  FForm->FakeAvailableBytes = c.AvailableBytes;
  FDialogs.Answer({B::No});
  Repair(src, dst);

  const QString workFolder = PathOf("x").chopped(2);
  QString question = c.Question;
  if (question.contains("%1")) question = question.arg(workFolder);
  if (question.contains("%2")) question = question.arg(QStorageInfo(workFolder).rootPath());
  EXPECT_EQ(FDialogs.ShownTexts(), QStringList{question});
  EXPECT_EQ(FDialogs.Unexpected(), 0);
  QStringList expected = LogHeader(src, QFileInfo(src).size(), dst);
  expected << "Abort repairing file 'ride.fit'.";
  EXPECT_EQ(FForm->LogLines(), expected);
  // The engine was not called: nothing was written or created.
  if (before.isEmpty()) {
    EXPECT_FALSE(QFileInfo::exists(dst));
  } else {
    QFile file(dst);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
  }
  EXPECT_FALSE(QFileInfo::exists(PathOf("a")));
  EXPECT_TRUE(FOpenedUrls.isEmpty());
  ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(EachWarning, WarningAnsweredNo, ::testing::Range(0, 4));

TEST_F(RepairFlowTest, InputChecksShowTheirMessageAndChangeNothing) {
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
    FDialogs.Answer({B::Ok});
    Repair(c.Src, c.Dst);
    ASSERT_FALSE(FDialogs.Shown().empty());
    EXPECT_EQ(FDialogs.Shown().back().Text, c.Message);
    EXPECT_EQ(FDialogs.Shown().back().Kind, TDialogKind::Information);
    EXPECT_TRUE(FForm->LogLines().isEmpty());
  }
  EXPECT_EQ(FDialogs.Unexpected(), 0);
  ExpectIdle();
}

TEST_F(RepairFlowTest, FailedRepairShowsTheFailureWithTheSourceAsTyped) {
  ::korva::test::WriteFile(FWork / "noise.fit", std::vector<uint8_t>(4096, 0x5A));
  const QString src = PathOf("noise.fit");
  const QString dst = PathOf("noise_fixed.fit");
  TResultWindowCloser closer(*FForm);
  Repair(src, dst);

  const QString failure = QStringLiteral("Fail to repair file '%1'!").arg(src);
  ASSERT_FALSE(FDialogs.Shown().empty());
  EXPECT_EQ(FDialogs.Shown().back().Text, failure);
  EXPECT_EQ(FDialogs.Shown().back().Kind, TDialogKind::Information);
  const QStringList log = FForm->LogLines();
  EXPECT_EQ(log.back(), failure);
  // Texts the engine asks to show go to a box, never into the log.
  for (size_t i = 0; i + 1 < FDialogs.Shown().size(); ++i)
    EXPECT_FALSE(log.contains(FDialogs.Shown()[i].Text));
  EXPECT_EQ(closer.Seen().Count, 0);
  EXPECT_TRUE(FOpenedUrls.isEmpty());
  ExpectIdle();
}

TEST_F(RepairFlowTest, StopDuringALongRepairEndsWithTheUserAbortNotice) {
  // 30 MB of noise keeps the engine scanning long enough to be stopped.
  std::vector<uint8_t> noise(30u * 1024 * 1024);
  uint32_t state = 12345;
  for (uint8_t& byte : noise) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(state >> 24);
  }
  ::korva::test::WriteFile(FWork / "long.fit", noise);
  const QString src = PathOf("long.fit");
  const QString dst = PathOf("long_fixed.fit");

  bool pressed = false;
  QString captionWhileRunning;
  QString skinWhileRunning;
  bool inputsEnabledWhileRunning = true;
  bool batchStartEnabledWhileRunning = true;
  QList<int> progress;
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
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(5);
  FDialogs.Answer({B::Yes, B::Ok});
  Repair(src, dst);

  ASSERT_TRUE(pressed);
  EXPECT_EQ(captionWhileRunning, "&Stop Repair");
  EXPECT_EQ(skinWhileRunning, "stopbutton");
  EXPECT_FALSE(inputsEnabledWhileRunning);
  EXPECT_FALSE(batchStartEnabledWhileRunning);
  EXPECT_GT(ticks, 0);
  EXPECT_EQ(FDialogs.ShownTexts(),
            QStringList({"The recovery process is still in progress. Are you sure to abort it?",
                         "User aborts the repair process."}));
  EXPECT_EQ(FDialogs.Shown().front().Kind, TDialogKind::Warning);
  EXPECT_EQ(FForm->LogLines().back(), "User aborts the repair process.");
  // The engine stops at its next stop query and only reports its end (100 %).
  for (int value : progress) EXPECT_TRUE(value < 5 || value == 100) << value;
  EXPECT_FALSE(QFileInfo::exists(dst));
  EXPECT_TRUE(FOpenedUrls.isEmpty());
  ExpectIdle();
}

TEST_F(RepairFlowTest, StopAnsweredNoLetsTheRepairFinish) {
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
  EXPECT_TRUE(pressed);
  EXPECT_EQ(closer.Seen().Count, 1);
  EXPECT_TRUE(QFileInfo(dst).isFile());
  ExpectIdle();
}

}  // namespace
}  // namespace korva::front::test
