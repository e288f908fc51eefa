// The main window's update check at first show: made when the stored setting
// allows it, not made when it does not, and made only once. The update address
// is a small HTTP server on 127.0.0.1 that the test runs.
#include <QApplication>
#include <QtTest>

#include "frontend/framework/check_update_form.h"
#include "frontend/framework/update_event.h"
#include "frontend/framework/web_update.h"
#include "frontend/product/setting.h"
#include "tests/frontend/fake_http_server.h"
#include "tests/frontend/front_fixture.h"

namespace korva::front::test {
namespace {

// Answers the update-information file with an old version, so a check that
// is made ends without an offer.
class TUpdateServer : public TFakeServer {
 public:
  TUpdateServer() {
    Routes[QStringLiteral("/update.ini")] = {200, "[update]\r\nnewversion=0.0.0.1\r\n", false};
  }
  QUrl Url() const { return QUrl(TFakeServer::Url(QStringLiteral("/update.ini"))); }
};

// Counts the check windows that appear, however briefly.
class TCheckWindowWatch : public QObject {
 public:
  TCheckWindowWatch() { qApp->installEventFilter(this); }
  ~TCheckWindowWatch() override { qApp->removeEventFilter(this); }
  int Seen = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<TCheckUpdateForm*>(watched)) ++Seen;
    return false;
  }
};

// Counts the first-show messages the window has received. The window acts on
// the message in the same dispatch, so once a count is seen the work it starts
// has been done or has opened its window.
class TFirstShowWatch : public QObject {
 public:
  explicit TFirstShowWatch(QObject* form) { form->installEventFilter(this); }
  int Received = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == kFirstShowEvent) ++Received;
    return false;
  }
};

}  // namespace

class StartupUpdateTest : public FrontWindowTest {
  Q_OBJECT

 private slots:
  void checkAtFirstShowFollowsTheSetting_data() {
    QTest::addColumn<bool>("autoUpdate");
    QTest::newRow("allowed") << true;
    QTest::newRow("not allowed") << false;
  }
  void checkAtFirstShowFollowsTheSetting() {
    QFETCH(bool, autoUpdate);
    {
      TSetting stored;
      stored.AutoUpdate = autoUpdate;
      stored.SaveSetting();
    }
    TUpdateServer server;
    TCheckWindowWatch watch;
    TFrontServices services;
    services.Dialogs = &FDialogs;
    services.OpenUrl = [](const QUrl&) { return true; };
    services.DataRoot = PathOf("");
    services.UpdateInfoUrl = server.Url();
    TTestMainForm form(services);
    TFirstShowWatch firstShow(&form);
    QCOMPARE(form.Setting().AutoUpdate, autoUpdate);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(firstShow.Received, 0);
    QVERIFY2(server.Requested.isEmpty(), "nothing is checked before the window shows");

    form.show();
    QTRY_COMPARE(firstShow.Received, 1);
    if (autoUpdate) {
      QTRY_COMPARE(server.Requested, QStringList{"/update.ini"});
      QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
      QCOMPARE(watch.Seen, 1);
    } else {
      QVERIFY(server.Requested.isEmpty());
      QCOMPARE(watch.Seen, 0);
    }

    // Shown again, the window posts no second message and does not check again.
    form.hide();
    form.show();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(firstShow.Received, 1);
    QCOMPARE(server.Requested.size(), autoUpdate ? 1 : 0);
    QVERIFY(form.isVisible());
    QCOMPARE(FDialogs.Unexpected(), 0);
    QVERIFY(FDialogs.Shown().empty());
  }

  void updateAddressIsOverriddenByTheEnvironment() {
    const QByteArray saved = qgetenv("KORVA_UPDATE_URL");
    qputenv("KORVA_UPDATE_URL", "http://127.0.0.1:1/info.ini");
    const QUrl overridden = DefaultUpdateInfoUrl();
    qunsetenv("KORVA_UPDATE_URL");
    const QUrl standard = DefaultUpdateInfoUrl();
    if (!saved.isEmpty()) qputenv("KORVA_UPDATE_URL", saved);
    QCOMPARE(overridden, QUrl("http://127.0.0.1:1/info.ini"));
    QVERIFY(standard.isValid());
    QCOMPARE(standard.scheme(), "https");
  }
};

}  // namespace korva::front::test

QTEST_MAIN(korva::front::test::StartupUpdateTest)
#include "startup_update_test.moc"
