// The settings store: defaults on a first start, the round trip of every value,
// the registry-style encoding and the names of the two stores. Every store lies
// in a temporary folder, never in the user's configuration.
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "frontend/framework/setting_store.h"
#include "frontend/framework/web_address.h"
#include "frontend/product/setting.h"

namespace korva::front {

// Each test runs against INI stores kept under FConfig. init clears the stores before every test,
// so a value saved in one test cannot satisfy another test's expectations.
class SettingsTest : public QObject {
  Q_OBJECT

 private:
  // Its path becomes the user-scope INI location in initTestCase. QTemporaryDir removes the folder
  // and every store in it when the test object is destroyed.
  QTemporaryDir FConfig;

  // The raw store as the program's stores see it.
  static QSettings RawStore(const QString& name) {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, kSettingsOrganization, name);
  }
  // The key goes under the "Misc/" group, where the tests read the program's values (for example
  // Misc/BufSize). QSettings writes the value out when raw is destroyed, before the next store is
  // opened.
  static void WriteRaw(const QString& store, const QString& key, const QVariant& value) {
    QSettings raw(QSettings::IniFormat, QSettings::UserScope, kSettingsOrganization, store);
    raw.setValue(QStringLiteral("Misc/") + key, value);
  }
  // clear() removes every key of the named store, including keys outside the Misc group.
  static void ClearStore(const QString& name) {
    QSettings raw(QSettings::IniFormat, QSettings::UserScope, kSettingsOrganization, name);
    raw.clear();
  }

 private slots:
  // setPath must run before any store is opened, or a QSettings could resolve to the user's real
  // configuration folder.
  void initTestCase() {
    QVERIFY(FConfig.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FConfig.path());
    qputenv("LC_ALL", "en_US.UTF-8");
  }
  void init() {
    for (const char* name : {"KorvaFront", "KorvaFront64", "Other"})
      ClearStore(QString::fromLatin1(name));
  }

  // With every store empty, LoadSetting falls back to defaults. Of the fields checked here, the
  // framework layer and the product layer differ in OpenFixed: false for the framework, true for
  // the product.
  void firstStartGivesEveryDefault() {
    TSetting setting(QStringLiteral("/opt/korva/KorvaFront"));
    setting.LoadSetting();
    // TZUNFSetting is a base of TSetting. Binding this reference reaches the base fields that
    // TSetting hides behind fields of the same name (OpenFixed, TempDir, BufSize).
    const TZUNFSetting& framework = setting;
    QCOMPARE(framework.OpenDirectory, QString());
    QCOMPARE(framework.OpenFilterIndex, 1);
    QCOMPARE(framework.SaveFilterIndex, 1);
    QCOMPARE(framework.OpenFixed, false);
    QCOMPARE(setting.OpenFixed, true);
    QCOMPARE(framework.TempDir, UserTempDirectory());
    QVERIFY(setting.TempDir.endsWith(QLatin1Char('/')));
    QCOMPARE(framework.BufSize, 512);
    QCOMPARE(setting.BufSize, 512);
    QCOMPARE(framework.AutoUpdate, true);
    QCOMPARE(framework.Language, QStringLiteral("ENU"));
    QCOMPARE(setting.DeepRecovery, true);  // a new user gets deep recovery
    QCOMPARE(framework.ProductURL, kDefaultProductURL);
    QCOMPARE(framework.FeedbackURL, kDefaultFeedbackURL);
    // The framework store holds no TrackingCode key, so the code comes back empty.
    QCOMPARE(setting.TrackingCode(), QString());
  }

  // A 64-bit build keeps the two layers apart, so both copies come back.
  void everyValueSurvivesARoundTrip() {
    {
      TSetting setting(QStringLiteral("KorvaFront64"));
      TZUNFSetting& framework = setting;
      framework.OpenDirectory = QStringLiteral("/data/rides/");
      framework.OpenFilterIndex = 2;
      framework.SaveFilterIndex = 3;
      framework.OpenFixed = true;
      framework.TempDir = QStringLiteral("/var/tmp/a/");
      framework.BufSize = 4096;
      framework.AutoUpdate = false;
      framework.Language = QStringLiteral("DEU");
      framework.ProductURL = QStringLiteral("https://p.example/");
      framework.SupportURL = QStringLiteral("https://s.example/");
      framework.FacebookURL = QStringLiteral("https://f.example/");
      framework.FeedbackURL = QStringLiteral("https://c.example/");
      setting.OpenFixed = false;
      setting.TempDir = QStringLiteral("/var/tmp/b/");
      setting.BufSize = 65536;
      // Against the default: a user's choice of the standard repair is kept.
      setting.DeepRecovery = false;
      // The inner block ends this object before the fresh TSetting loads. The values checked below
      // can therefore only come from the stores, not from memory.
      setting.SaveSetting();
    }
    TSetting setting(QStringLiteral("KorvaFront64"));
    setting.LoadSetting();
    const TZUNFSetting& framework = setting;
    QCOMPARE(framework.OpenDirectory, QStringLiteral("/data/rides/"));
    QCOMPARE(framework.OpenFilterIndex, 2);
    QCOMPARE(framework.SaveFilterIndex, 3);
    QCOMPARE(framework.OpenFixed, true);
    QCOMPARE(framework.TempDir, QStringLiteral("/var/tmp/a/"));
    QCOMPARE(framework.BufSize, 4096);
    QCOMPARE(framework.AutoUpdate, false);
    QCOMPARE(framework.Language, QStringLiteral("DEU"));
    QCOMPARE(framework.ProductURL, QStringLiteral("https://p.example/"));
    QCOMPARE(framework.SupportURL, QStringLiteral("https://s.example/"));
    QCOMPARE(framework.FacebookURL, QStringLiteral("https://f.example/"));
    QCOMPARE(framework.FeedbackURL, QStringLiteral("https://c.example/"));
    QCOMPARE(setting.OpenFixed, false);
    QCOMPARE(setting.TempDir, QStringLiteral("/var/tmp/b/"));
    QCOMPARE(setting.BufSize, 65536);
    QCOMPARE(setting.DeepRecovery, false);
  }

  // With one store for both layers the product's copies are written last, so
  // they are what both layers read next time.
  void productCopiesWinInASharedStore() {
    {
      // The framework layer and the product layer write the same keys into one store. The
      // framework's OpenFixed false and BufSize 100 are overwritten by the product's true and 200,
      // so both layers read true and 200.
      TSetting setting(QStringLiteral("KorvaFront"));
      setting.TZUNFSetting::OpenFixed = false;
      setting.TZUNFSetting::BufSize = 100;
      setting.OpenFixed = true;
      setting.BufSize = 200;
      setting.SaveSetting();
    }
    TSetting setting(QStringLiteral("KorvaFront"));
    setting.LoadSetting();
    QCOMPARE(setting.TZUNFSetting::OpenFixed, true);
    QCOMPARE(setting.TZUNFSetting::BufSize, 200);
    QCOMPARE(setting.BufSize, 200);
  }

  // OpenFixed is never set here, yet it reads "1". In this shared store the product's value, true
  // before any load, is written after the framework's.
  void booleansAreStoredAsOneAndZero() {
    TSetting setting(QStringLiteral("KorvaFront"));
    setting.AutoUpdate = false;
    setting.DeepRecovery = true;
    setting.SaveSetting();
    // Reading with toString shows the stored text itself, not a value already converted to bool.
    QSettings framework = RawStore(QStringLiteral("KorvaFront"));
    QCOMPARE(framework.value(QStringLiteral("Misc/AutoUpdate")).toString(), QStringLiteral("0"));
    QCOMPARE(framework.value(QStringLiteral("Misc/OpenFixed")).toString(), QStringLiteral("1"));
    QCOMPARE(framework.value(QStringLiteral("Misc/DeepRecovery")).toString(), QStringLiteral("1"));
  }

  // Each row writes one raw value into both BufSize and OpenFixed, so a single row checks integer
  // and boolean decoding together. " 42 " is trimmed to 42. "0x10" is not read as hex, so BufSize
  // falls back to 512. "4294967296" is 2^32, one past the 32-bit range, so it also falls back to
  // 512. OpenFixed is false only for "0": any other parsed number gives true, and unparsable text
  // gives the default true.
  void storedValuesAreReadByTheirEncoding_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("bufSize");
    QTest::addColumn<bool>("openFixed");
    // BufSize falls back to 512 and OpenFixed (product default on) to true.
    QTest::newRow("missing") << QVariant() << 512 << true;
    QTest::newRow("text zero") << QVariant(QStringLiteral("0")) << 0 << false;
    QTest::newRow("number five") << QVariant(5) << 5 << true;
    QTest::newRow("text with blanks") << QVariant(QStringLiteral(" 42 ")) << 42 << true;
    QTest::newRow("negative") << QVariant(QStringLiteral("-3")) << -3 << true;
    QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << 512 << true;
    QTest::newRow("hex is no decimal") << QVariant(QStringLiteral("0x10")) << 512 << true;
    QTest::newRow("beyond 32 bits") << QVariant(QStringLiteral("4294967296")) << 512 << true;
    QTest::newRow("empty text") << QVariant(QString()) << 512 << true;
  }
  void storedValuesAreReadByTheirEncoding() {
    QFETCH(QVariant, stored);
    QFETCH(int, bufSize);
    QFETCH(bool, openFixed);
    // An invalid QVariant stands for a missing key. Nothing is written, and the store stays as
    // init left it.
    if (stored.isValid()) {
      WriteRaw(QStringLiteral("KorvaFront"), QStringLiteral("BufSize"), stored);
      WriteRaw(QStringLiteral("KorvaFront"), QStringLiteral("OpenFixed"), stored);
    }
    TSetting setting(QStringLiteral("KorvaFront"));
    setting.LoadSetting();
    QCOMPARE(setting.BufSize, bufSize);
    QCOMPARE(setting.OpenFixed, openFixed);
  }

  // The framework store is the file name without its directory and without the text after its last
  // dot, with a trailing "64" removed. The product store keeps that "64". A "64" in the middle of
  // the name is not removed.
  void storeNames_data() {
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<QString>("frameworkStore");
    QTest::addColumn<QString>("productStore");
    QTest::newRow("plain") << "/usr/bin/KorvaFront"
                           << "KorvaFront"
                           << "KorvaFront";
    QTest::newRow("64-bit build") << "/opt/KorvaFront64"
                                  << "KorvaFront"
                                  << "KorvaFront64";
    QTest::newRow("extension") << "C:/KorvaFront64.exe"
                               << "KorvaFront"
                               << "KorvaFront64";
    QTest::newRow("cut at last dot") << "/x/my.tool.bin"
                                     << "my.tool"
                                     << "my.tool";
    QTest::newRow("64 inside stays") << "/x/Korva64Front"
                                     << "Korva64Front"
                                     << "Korva64Front";
  }
  void storeNames() {
    QFETCH(QString, programFile);
    QFETCH(QString, frameworkStore);
    QFETCH(QString, productStore);
    // The store names come straight from the program path, with no load or save.
    const TSetting setting(programFile);
    QCOMPARE(setting.RegAppName(), frameworkStore);
    QCOMPARE(setting.ProductRegAppName(), productStore);
  }

  // The framework store receives the framework BufSize 100 and Language. The product store
  // receives BufSize 200 and no Language key, because Language exists only in the framework layer.
  void a64BitBuildSplitsItsValuesOverTwoStores() {
    {
      TSetting setting(QStringLiteral("/opt/KorvaFront64"));
      setting.TZUNFSetting::BufSize = 100;
      setting.BufSize = 200;
      setting.Language = QStringLiteral("FRA");
      setting.SaveSetting();
    }
    QSettings framework = RawStore(QStringLiteral("KorvaFront"));
    QSettings product = RawStore(QStringLiteral("KorvaFront64"));
    QCOMPARE(framework.value(QStringLiteral("Misc/BufSize")).toInt(), 100);
    QCOMPARE(framework.value(QStringLiteral("Misc/Language")).toString(), QStringLiteral("FRA"));
    QCOMPARE(product.value(QStringLiteral("Misc/BufSize")).toInt(), 200);
    QVERIFY(!product.contains(QStringLiteral("Misc/Language")));
  }

  // The 64-bit program still finds the code in the "KorvaFront" store. The code is read when
  // TrackingCode() is called, with no LoadSetting beforehand.
  void trackingCodeIsReadFromTheFrameworkStore() {
    WriteRaw(QStringLiteral("KorvaFront"), QStringLiteral("TrackingCode"), QStringLiteral("abc"));
    const TSetting setting(QStringLiteral("/opt/KorvaFront64"));
    QCOMPARE(setting.TrackingCode(), QStringLiteral("abc"));
  }

  // An empty code leaves the address unchanged. Otherwise "?utm_source=" plus the code is appended
  // as plain text, whatever query the address already holds.
  void trackingTag_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("opened");
    QTest::newRow("no code") << "https://h/p/"
                             << ""
                             << "https://h/p/";
    QTest::newRow("code") << "https://h/p/"
                          << "abc"
                          << "https://h/p/?utm_source=abc";
    QTest::newRow("query kept, ? added") << "https://h/p?x=1"
                                         << "abc"
                                         << "https://h/p?x=1?utm_source=abc";
  }
  void trackingTag() {
    QFETCH(QString, url);
    QFETCH(QString, code);
    QFETCH(QString, opened);
    QCOMPARE(AddTrackingTag(url, code), opened);
  }
};

}  // namespace korva::front

// The tests need no widgets, so the main function runs a QCoreApplication.
QTEST_GUILESS_MAIN(korva::front::SettingsTest)
#include "settings_test.moc"
