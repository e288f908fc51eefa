// The update check against a small HTTP server on 127.0.0.1 that the test runs:
// no newer version, an offer declined, an installer downloaded, checked,
// aborted or started, and broken answers. Never touches another network.
#include "frontend/framework/web_update.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "frontend/framework/check_update_form.h"
#include "frontend/framework/download_form.h"
#include "frontend/framework/download_thread.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/new_version_form.h"
#include "frontend/framework/program_version.h"
#include "tests/frontend/fake_http_server.h"
#include "tests/frontend/scripted_dialogs.h"

using namespace korva::front;
using korva::front::test::TFakeServer;
using korva::front::test::TRoute;
using korva::front::test::TScriptedDialogs;

namespace {

// Acts on the update windows as they appear: records the offer, answers it,
// and presses Abort once in the download window when told to.
class TWindowDriver : public QObject {
 public:
  // Chooses which button the driver presses in the offer window: Yes when true, No when false.
  bool AcceptOffer = false;
  // Works as a one-shot flag: Check clears it as it presses Abort, so Abort is pressed only once.
  bool AbortDownload = false;
  // Counts the timer ticks that found a visible offer window and answered it.
  int Offers = 0;
  QString OfferPrompt;
  QString WhatsNew;
  // Counts distinct download windows; FSeen tells a new window apart from one already counted.
  int Downloads = 0;
  // Holds the download label's text as of the last tick, which lets a test check the final
  // progress message.
  QString LastProgress;

  // CheckUpdate shows its windows and returns only after they close. The 10 ms timer must
  // therefore fire inside the modal windows' own event loops while the check is still running.
  TWindowDriver() {
    connect(&FTimer, &QTimer::timeout, this, &TWindowDriver::Check);
    FTimer.start(10);
  }

 private:
  // Only the active modal widget is inspected; other windows are ignored. A hidden window of the
  // right type is also skipped.
  void Check() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* offer = qobject_cast<TNewVersionForm*>(modal); offer && offer->isVisible()) {
      ++Offers;
      OfferPrompt = offer->labNewVersionPrompt->text();
      WhatsNew = offer->txtWhatsNew->toPlainText();
      (AcceptOffer ? offer->btnYes : offer->btnNo)->click();
    } else if (auto* download = qobject_cast<TDownloadForm*>(modal);
               download && download->isVisible()) {
      LastProgress = download->labMsg->text();
      if (FSeen != download) {
        FSeen = download;
        ++Downloads;
      }
      // The five-byte mark matches the stalling route in abortedDownloadFails, so Abort is pressed
      // while the transfer is stuck, not after it ends.
      if (AbortDownload && LastProgress.contains(QLatin1String("<B>5 bytes"))) {
        AbortDownload = false;
        download->btnAbort->click();
      }
    }
  }
  QTimer FTimer;
  // QPointer becomes null when the window is deleted. A later window created at the same address
  // is then still counted as new.
  QPointer<TDownloadForm> FSeen;
};

// When run, the script writes "ran" into a file named installer-ran beside itself.
// installerStartsAndTheProgramIsAskedToEnd waits for that file to appear.
const QByteArray kInstaller = "#!/bin/sh\necho ran > \"$(dirname \"$0\")/installer-ran\"\n";

// Returns the digest as hex text, the form in which the tests put it on the information file's
// sha256= line.
QByteArray Sha256(const QByteArray& data) {
  return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

}  // namespace

// Every test gets a fresh server, fresh scripted dialogs and an emptied temporary folder. TMPDIR
// points at FTemp, so the update code's temporary files can be listed there.
class WebUpdateTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir FTemp;
  std::unique_ptr<TFakeServer> FServer;
  // This raw pointer to the object FDialogsOwner owns is handed to every context. init replaces
  // both before each test.
  TScriptedDialogs* FDialogs = nullptr;
  std::unique_ptr<TScriptedDialogs> FDialogsOwner;
  // Records the paths the recording Launch received; an empty list means no installer was started.
  QStringList FLaunched;
  int FQuitRequests = 0;

  // The update information with the installer at /setup.run.
  void ServeInfo(const QByteArray& version, const QByteArray& extra = {}) {
    // The extra lines land inside the [update] section, just before [whatsnew], so extra must end
    // with "\r\n". For example, ServeInfo("3.2") yields
    // "[update]\r\nnewversion=3.2\r\nfile=<server>/setup.run\r\n[whatsnew]\r\nfile=<server>/whatsnew.txt\r\n".
    FServer->Routes["/update/korva/korva.inf"] = {
        200,
        "[update]\r\nnewversion=" + version + "\r\nfile=" + FServer->Url("/setup.run").toLatin1() +
            "\r\n" + extra + "[whatsnew]\r\nfile=" + FServer->Url("/whatsnew.txt").toLatin1() +
            "\r\n",
        false};
  }

  // Every offered version is compared with 3.1.0.11. With realLaunch false, Launch records the
  // path and reports success without running anything. With true, the context's own Launch is kept
  // and the installer really runs.
  TUpdateContext Context(bool realLaunch = false) {
    TUpdateContext context;
    context.Dialogs = FDialogs;
    context.InfoUrl = QUrl(FServer->Url("/update/korva/korva.inf"));
    context.CurrentVersion = ParseVersion(QStringLiteral("3.1.0.11"));
    if (!realLaunch)
      context.Launch = [this](const QString& path) {
        FLaunched << path;
        return true;
      };
    context.RequestQuit = [this] { ++FQuitRequests; };
    return context;
  }

  // Hidden and system files are listed too, so no leftover slips past the checks that the folder
  // is empty. The names come sorted.
  QStringList TempFiles() const {
    return QDir(FTemp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  }

 private slots:
  // TMPDIR must be set before any temporary name is made, because the expected File0.run path lies
  // under FTemp. The loaded language strings are the texts the tests compare shown messages
  // against.
  void initTestCase() {
    QVERIFY(FTemp.isValid());
    qputenv("TMPDIR", QFile::encodeName(FTemp.path()));
    LoadAllLangStrings(QString(), MutableLangStrings());
  }

  // Removing the earlier tests' files makes the first free installer name File0.run again and lets
  // the empty-folder checks start from nothing.
  void init() {
    FServer = std::make_unique<TFakeServer>();
    // The offer test expects "New maps\nFaster repair". The three leading bytes, the carriage
    // returns and the final line end must all be dropped when the text is read.
    FServer->Routes["/whatsnew.txt"] = {200, "\xEF\xBB\xBFNew maps\r\nFaster repair\r\n", false};
    FServer->Routes["/setup.run"] = {200, kInstaller, false};
    FDialogsOwner = std::make_unique<TScriptedDialogs>();
    FDialogs = FDialogsOwner.get();
    FLaunched.clear();
    FQuitRequests = 0;
    for (const QString& name : TempFiles()) QFile::remove(FTemp.path() + "/" + name);
  }

  // A download goes only into the empty file this user made; a name another
  // user planted in the temporary folder is left as it is.
  void downloadIntoAPlantedNameWritesNothing_data() {
    QTest::addColumn<bool>("symlink");
    QTest::newRow("symlink") << true;
    QTest::newRow("hard link") << false;
  }
  // The planted name is a link to victim. DownloadToFile must fail, must send no request at all,
  // and must leave victim's content untouched.
  void downloadIntoAPlantedNameWritesNothing() {
    QFETCH(bool, symlink);
    const QString victim = FTemp.path() + QStringLiteral("/victim");
    {
      QFile file(victim);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("keep me");
    }
    const QString planted = FTemp.path() + QStringLiteral("/tmpPLANTED");
    if (symlink)
      QVERIFY(QFile::link(victim, planted));
    else
      QCOMPARE(link(QFile::encodeName(victim).constData(), QFile::encodeName(planted).constData()),
               0);
    QVERIFY(!DownloadToFile(QUrl(FServer->Url("/setup.run")), planted, -1));
    QVERIFY(FServer->Requested.isEmpty());
    QFile kept(victim);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep me"));
  }

  void parseVersion_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("value");
    QTest::newRow("four parts") << "3.1.0.12" << Q_UINT64_C(0x000300010000000C);
    QTest::newRow("commas") << "3,1,0,12" << Q_UINT64_C(0x000300010000000C);
    QTest::newRow("two parts") << "3.1" << Q_UINT64_C(0x0003000100000000);
    QTest::newRow("fifth part ignored") << "1.2.3.4.5" << Q_UINT64_C(0x0001000200030004);
    QTest::newRow("empty piece dropped") << "1..2" << Q_UINT64_C(0x0001000200000000);
    QTest::newRow("low 16 bits only") << "70000" << Q_UINT64_C(0x1170000000000000);
    QTest::newRow("blanks before pieces") << " 2, 5" << Q_UINT64_C(0x0002000500000000);
    QTest::newRow("not a number") << "x.1" << Q_UINT64_C(0x0000000100000000);
    QTest::newRow("empty") << "" << Q_UINT64_C(0);
  }

  void parseVersion() {
    QFETCH(QString, text);
    QFETCH(quint64, value);
    QCOMPARE(ParseVersion(text), value);
  }

  // File0.run and File1.run are taken, so File2.run is the first free name. The file is created at
  // once, with no read permission for the group or others.
  void uniqueTempFileNameSkipsTakenNames() {
    for (const char* taken : {"/File0.run", "/File1.run"}) {
      QFile file(FTemp.path() + taken);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString name = MakeUniqueTempFileName(QStringLiteral(".run"));
    QCOMPARE(name, FTemp.path() + "/File2.run");
    QVERIFY(QFile::exists(name));
    QCOMPARE(QFile::permissions(name) & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
  }

  void noOfferUnlessNewer_data() {
    QTest::addColumn<QByteArray>("offered");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("offer");
    QTest::newRow("newer, with commas") << QByteArray("3,1,0,12") << "3.1.0.11" << true;
    QTest::newRow("equal") << QByteArray("3.1.0.11") << "3.1.0.11" << false;
    QTest::newRow("older") << QByteArray("3.0.9.9") << "3.1.0.11" << false;
    QTest::newRow("shorter but newer") << QByteArray("3.1") << "3.0.9.9" << true;
    QTest::newRow("program without version") << QByteArray("9.9") << "" << false;
    QTest::newRow("no version offered") << QByteArray("") << "1.0" << false;
  }

  // CheckUpdate reports true in every case here, with or without an offer. Since the driver
  // declines each offer, the installer is never requested.
  void noOfferUnlessNewer() {
    QFETCH(QByteArray, offered);
    QFETCH(QString, current);
    QFETCH(bool, offer);
    ServeInfo(offered);
    TWindowDriver driver;
    TUpdateContext context = Context();
    context.CurrentVersion = ParseVersion(current);
    QVERIFY(TWebUpdate(nullptr, context).CheckUpdate());
    QCOMPARE(driver.Offers, offer ? 1 : 0);
    QCOMPARE(FDialogs->Shown().size(), size_t{0});
    QCOMPARE(FServer->Requested.contains("/setup.run"), false);
    QCOMPARE(TempFiles(), QStringList());  // information and what's-new files removed
  }

  // The version is served with commas but shown with dots in the prompt.
  void offerShowsVersionAndWhatsNewAndCanBeDeclined() {
    ServeInfo("3,1,0,12");
    TWindowDriver driver;
    QVERIFY(TWebUpdate(nullptr, Context()).CheckUpdate());
    QCOMPARE(driver.Offers, 1);
    QVERIFY(driver.OfferPrompt.contains(QLatin1String("3.1.0.12")));
    QCOMPARE(driver.WhatsNew, QStringLiteral("New maps\nFaster repair"));
    QCOMPARE(driver.Downloads, 0);
    QVERIFY(FDialogs->Shown().empty());
    QCOMPARE(TempFiles(), QStringList());
  }

  // With the route gone, the server has no what's-new file, and the offer shows the language's
  // fallback text instead.
  void missingWhatsNewSaysSo() {
    ServeInfo("4.0");
    FServer->Routes.remove("/whatsnew.txt");
    TWindowDriver driver;
    QVERIFY(TWebUpdate(nullptr, Context()).CheckUpdate());
    QCOMPARE(driver.WhatsNew, LangStrings().SNoWhatsNewInfoAvailable);
  }

  void brokenServerAnswersShowNothing_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("server error") << 500 << QByteArray("[update]\nnewversion=9.9\n");
    QTest::newRow("not found") << 404 << QByteArray();
    QTest::newRow("not an information file") << 200 << QByteArray("\x00\xFF<html>garbage", 16);
  }

  // Neither an error status nor an unreadable body may open a window or an error dialog, and the
  // temporary folder stays empty.
  void brokenServerAnswersShowNothing() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    FServer->Routes["/update/korva/korva.inf"] = {status, body, false};
    TWindowDriver driver;
    QVERIFY(TWebUpdate(nullptr, Context()).CheckUpdate());
    QCOMPARE(driver.Offers, 0);
    QVERIFY(FDialogs->Shown().empty());
    QCOMPARE(TempFiles(), QStringList());
  }

  // The digest matches the served installer. The No answer declines starting it now, so File0.run,
  // the first free name, stays with the downloaded bytes, and nothing is launched or asked to
  // quit.
  void downloadedInstallerIsKeptWhenTheUserWaits() {
    ServeInfo("3.2", "sha256=" + Sha256(kInstaller) + "\r\n");
    TWindowDriver driver;
    driver.AcceptOffer = true;
    FDialogs->Answer({TDialogButton::No});
    QVERIFY(TWebUpdate(nullptr, Context()).CheckUpdate());
    QCOMPARE(FDialogs->ShownTexts(), QStringList{LangStrings().SDownloadSuccessfully});
    QCOMPARE(TempFiles(), QStringList{"File0.run"});
    QFile installer(FTemp.path() + "/File0.run");
    QVERIFY(installer.open(QIODevice::ReadOnly));
    QCOMPARE(installer.readAll(), kInstaller);
    QVERIFY(FLaunched.isEmpty());
    QCOMPARE(FQuitRequests, 0);
  }

  // The Yes answer starts the real script and asks the program to end once. The script may finish
  // after CheckUpdate returns, so its mark file is polled for up to five seconds.
  void installerStartsAndTheProgramIsAskedToEnd() {
    ServeInfo("3.2");
    TWindowDriver driver;
    driver.AcceptOffer = true;
    FDialogs->Answer({TDialogButton::Yes});
    QVERIFY(TWebUpdate(nullptr, Context(true)).CheckUpdate());
    QCOMPARE(FQuitRequests, 1);
    QCOMPARE(FDialogs->ShownTexts(), QStringList{LangStrings().SDownloadSuccessfully});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(FTemp.path() + "/installer-ran"), 5000);
  }

  // The first row gives a digest of 64 'a' characters, which does not match the installer's. The
  // second makes the server answer the installer request with 500. The third points the installer
  // at plain http on another host.
  void refusedDownloadsEndWithDownloadFailed_data() {
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QString>("installerUrl");
    QTest::addColumn<int>("installerStatus");
    QTest::newRow("digest differs")
        << QByteArray("sha256=" + QByteArray(64, 'a') + "\r\n") << QString() << 200;
    QTest::newRow("server error") << QByteArray() << QString() << 500;
    QTest::newRow("plain http from another host")
        << QByteArray() << "http://192.0.2.1/setup.run" << 200;
  }

  void refusedDownloadsEndWithDownloadFailed() {
    QFETCH(QByteArray, extra);
    QFETCH(QString, installerUrl);
    QFETCH(int, installerStatus);
    ServeInfo("3.2", extra);
    if (!installerUrl.isEmpty()) {
      // The body is edited in place through the reference, so the served information names the
      // replaced installer address.
      QByteArray& info = FServer->Routes["/update/korva/korva.inf"].Body;
      info.replace(FServer->Url("/setup.run").toLatin1(), installerUrl.toLatin1());
    }
    FServer->Routes["/setup.run"].Status = installerStatus;
    TWindowDriver driver;
    driver.AcceptOffer = true;
    QVERIFY(TWebUpdate(nullptr, Context()).CheckUpdate());
    QCOMPARE(FDialogs->ShownTexts(), QStringList{LangStrings().SDownloadFailed});
    QCOMPARE(FDialogs->Shown()[0].Kind, TDialogKind::Error);
    QVERIFY(FLaunched.isEmpty());
    QCOMPARE(TempFiles(), QStringList());  // nothing of a refused installer is kept
  }

  // The route sends five bytes and then stalls, and the driver presses Abort at that mark. The Yes
  // answer confirms the abort prompt, after which the check reports that the download failed.
  void abortedDownloadFails() {
    ServeInfo("3.2");
    FServer->Routes["/setup.run"] = {200, "0123456789", true};  // five bytes, then silence
    TWindowDriver driver;
    driver.AcceptOffer = true;
    driver.AbortDownload = true;
    FDialogs->Answer({TDialogButton::Yes});  // "abort the download?"
    QVERIFY(TWebUpdate(nullptr, Context()).CheckUpdate());
    QCOMPARE(driver.Downloads, 1);
    QVERIFY(driver.LastProgress.contains(QLatin1String("<B>5 bytes downloaded</B>")));
    QCOMPARE(FDialogs->ShownTexts(),
             (QStringList{LangStrings().SAbortDownloadPrompt, LangStrings().SDownloadFailed}));
    QVERIFY(FLaunched.isEmpty());
  }

  // The offered version equals the current one. exec runs the check and returns Rejected when the
  // window closes without an offer, after the information file has been requested.
  void checkWindowRunsTheCheckAndCloses() {
    ServeInfo("3.1.0.11");
    TCheckUpdateForm form(nullptr, Context());
    QCOMPARE(form.labMsg->text(), LangStrings().SCheckUpdatePrompt);
    QCOMPARE(form.exec(), int(QDialog::Rejected));
    QVERIFY(FServer->Requested.contains("/update/korva/korva.inf"));
  }
};

// The update windows are widgets, so the test needs a full QApplication.
QTEST_MAIN(WebUpdateTest)
#include "web_update_test.moc"
