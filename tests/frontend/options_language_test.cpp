// The options pages and the interface language in the window: first start,
// values kept across a restart, the spin box bounds, the layout rule, a
// language change that re-applies captions and reaches the engine, Deep
// recovery in the options record, and the web addresses.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "frontend/framework/batch_page.h"
#include "frontend/framework/footer_bar.h"
#include "frontend/framework/options_page.h"
#include "frontend/framework/setting_store.h"
#include "frontend/framework/web_address.h"
#include "frontend/framework/zunf_setting.h"
#include "frontend/product/main_thread.h"
#include "frontend/product/setting.h"
#include "tests/frontend/batch_window.h"

namespace korva::front::test {

class OptionsLanguageTest : public QObject {
  Q_OBJECT

 private:
  // Recreated by init for each test, so every test starts with no saved settings; FData lives for
  // the whole run and holds the language files.
  std::unique_ptr<QTemporaryDir> FConfig;
  QTemporaryDir FData;
  TBoxScript FScript;
  // URLs the window opens; MakeBatchWindow is given this list and the web address test reads it
  // back.
  QList<QUrl> FOpened;

  std::unique_ptr<TBatchWindow> MakeWindow() {
    return MakeBatchWindow(FScript, FOpened, FData.path());
  }
  // The store the test program's settings lie in (named after the program file).
  static QSettings Store() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, kSettingsOrganization,
                     TSetting().RegAppName());
  }
  static void Select(QComboBox* combo, const QString& code) {
    // findData returns -1 for a code not in the list, and index -1 clears the selection.
    combo->setCurrentIndex(combo->findData(code));
  }

 private slots:
  void initTestCase() {
    // A fixed locale, so the language picked on first start does not follow the test machine.
    qputenv("LC_ALL", "en_US.UTF-8");
    QVERIFY(QDir(FData.path()).mkpath(QStringLiteral("Lang")));
    // Only a German file is written, with two captions, so the later French selection finds no
    // file.
    QFile german(QDir(FData.path()).filePath(QStringLiteral("Lang/KorvaFront_DEU.ini")));
    QVERIFY(german.open(QIODevice::WriteOnly));
    german.write(
        "[MainForm]\nSAddFilesCaption=Dateien &hinzuf\xC3\xBCgen\n"
        "SLanguagePromptLabel=&Sprache:\n");
  }
  void init() {
    FConfig = std::make_unique<QTemporaryDir>();
    // Points user-scope INI settings into the new folder, so Store() and the window both read and
    // write there.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FConfig->path());
    FScript = TBoxScript();
    FOpened.clear();
  }

  void firstStartShowsTheDefaultsAndSavesThemAll() {
    {
      auto form = MakeWindow();
      const TOptionsPage* options = form->OptionsPage();
      QVERIFY(options->chkOpenFixed->isChecked());
      QCOMPARE(options->txtTempDir->text(), UserTempDirectory());
      QCOMPARE(options->txtBufSize->value(), 512);
      QVERIFY(options->chkAutoUpdate->isChecked());
      // Deep recovery is on for a new user, and reaches the engine so; the
      // box says what unticking it gives.
      QVERIFY(options->chkDeepRecovery->isChecked());
      QCOMPARE(options->chkDeepRecovery->text(), QStringLiteral("&Deep recovery (recommended)"));
      QVERIFY2(options->chkDeepRecovery->toolTip().contains(QStringLiteral("pattern-only")),
               qPrintable(options->chkDeepRecovery->toolTip()));
      // TMainThread builds the record the engine gets from the window's options; dwReserved
      // carries the Deep recovery flag.
      const TMainThread worker(form.get(), QStringLiteral("/a.fit"), QStringLiteral("/b.fit"));
      QCOMPARE(uint(worker.OptionsStruct().dwReserved), uint(KORVA_OPTION_DEEP_RECOVERY));
      QCOMPARE(options->cmbLang->currentData().toString(), QStringLiteral("ENU"));
      QCOMPARE(options->cmbLang->currentText(), QStringLiteral("English"));
    }
    QSettings store = Store();
    // Every option is written on first start, not only changed ones, the web addresses included.
    for (const char* key : {"OpenDirectory", "OpenFilterIndex", "SaveFilterIndex", "OpenFixed",
                            "TempDir", "BufSize", "AutoUpdate", "Language", "ProductURL",
                            "SupportURL", "FacebookURL", "FeedbackURL", "DeepRecovery"})
      QVERIFY2(store.contains(QStringLiteral("Misc/") + QLatin1String(key)), key);
    QCOMPARE(store.value(QStringLiteral("Misc/Language")).toString(), QStringLiteral("ENU"));
  }

  void changedOptionsAreThereAfterARestart() {
    {
      auto form = MakeWindow();
      TOptionsPage* options = form->OptionsPage();
      // The browse button takes this folder instead of asking, and writes it into the box.
      form->FakeFolderChoice = QStringLiteral("/var/tmp/korva");
      options->btnMoreDir->click();
      QCOMPARE(options->txtTempDir->text(), QStringLiteral("/var/tmp/korva"));
      options->txtBufSize->setValue(2048);
      options->chkOpenFixed->setChecked(false);
      options->chkAutoUpdate->setChecked(false);
      // Unticked against the default: the standard repair stays chosen.
      options->chkDeepRecovery->setChecked(false);
      Select(options->cmbLang, QStringLiteral("DEU"));
    }
    auto form = MakeWindow();
    const TOptionsPage* options = form->OptionsPage();
    QCOMPARE(options->txtTempDir->text(), QStringLiteral("/var/tmp/korva"));
    QCOMPARE(options->txtBufSize->value(), 2048);
    QVERIFY(!options->chkOpenFixed->isChecked());
    QVERIFY(!options->chkAutoUpdate->isChecked());
    QVERIFY(!options->chkDeepRecovery->isChecked());
    QCOMPARE(options->cmbLang->currentData().toString(), QStringLiteral("DEU"));
    // The saved DEU code chooses the language at start, and the German captions from Lang are
    // applied.
    QCOMPARE(form->AppLang().CurLangInfo().LangID, 7u);
    QCOMPARE(form->BatchPage()->btnAddFiles->text(), QStringLiteral("Dateien &hinzufügen"));
  }

  void storedValuesOutsideTheRangesAreCorrected_data() {
    QTest::addColumn<QString>("bufSize");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("shownBufSize");
    QTest::addColumn<QString>("savedLanguage");
    // 0 rises to the minimum 1, 100000 falls to the maximum 65536, and an unknown or empty code
    // becomes ENU; the last checks show the corrected values are written back.
    QTest::newRow("zero, unknown code") << "0"
                                        << "XYZ" << 1 << "ENU";
    QTest::newRow("too large, empty code") << "100000"
                                           << "" << 65536 << "ENU";
    QTest::newRow("in range, French") << "77"
                                      << "FRA" << 77 << "FRA";
  }
  void storedValuesOutsideTheRangesAreCorrected() {
    QFETCH(QString, bufSize);
    QFETCH(QString, language);
    QFETCH(int, shownBufSize);
    QFETCH(QString, savedLanguage);
    {
      QSettings store = Store();
      store.setValue(QStringLiteral("Misc/BufSize"), bufSize);
      store.setValue(QStringLiteral("Misc/Language"), language);
    }
    {
      auto form = MakeWindow();
      QCOMPARE(form->OptionsPage()->txtBufSize->value(), shownBufSize);
    }
    QSettings store = Store();
    QCOMPARE(store.value(QStringLiteral("Misc/BufSize")).toInt(), shownBufSize);
    QCOMPARE(store.value(QStringLiteral("Misc/Language")).toString(), savedLanguage);
  }

  void eachControlLiesEightPixelsAfterItsLabel() {
    auto form = MakeWindow();
    form->show();
    // Opens the options sub-page so its widgets get real geometry.
    form->MainTabChange(3);
    form->SubTabChange(2);
    const TOptionsPage* options = form->OptionsPage();
    const auto gap = [](const QWidget* left, const QWidget* right) {
      // QRect::right() is left plus width minus one, hence the +1 to count only the pixels between
      // the two.
      return right->geometry().left() - (left->geometry().right() + 1);
    };
    // 8 pixels follow a label, 5 lie between a box and the button or unit that goes with it.
    QCOMPARE(gap(options->labTempDir, options->txtTempDir), 8);
    QCOMPARE(gap(options->txtTempDir, options->btnMoreDir), 5);
    QCOMPARE(gap(options->labBufSize, options->txtBufSize), 8);
    QCOMPARE(gap(options->txtBufSize, options->labBufSizeUnit), 5);
    QCOMPARE(gap(options->labLanguage, options->cmbLang), 8);
    QCOMPARE(options->txtBufSize->minimum(), 1);
    QCOMPARE(options->txtBufSize->maximum(), 65536);
  }

  void languageChangeReappliesCaptionsAndReachesTheEngine() {
    auto form = MakeWindow();
    // The change handler is attached when the window is first shown.
    Select(form->OptionsPage()->cmbLang, QStringLiteral("DEU"));
    // Captions stay English before show, since no handler is attached yet.
    QCOMPARE(form->BatchPage()->btnAddFiles->text(), QStringLiteral("Ad&d Files"));
    form->show();
    // The combo already stands on DEU, so FRA is chosen first to make the DEU choice a change that
    // fires.
    Select(form->OptionsPage()->cmbLang, QStringLiteral("FRA"));
    Select(form->OptionsPage()->cmbLang, QStringLiteral("DEU"));
    QCOMPARE(form->BatchPage()->btnAddFiles->text(), QStringLiteral("Dateien &hinzufügen"));
    QCOMPARE(form->OptionsPage()->labLanguage->text(), QStringLiteral("&Sprache:"));
    TOptionsStruct options{};
    form->GetRepairOptionsStruct(&options);
    // The engine gets the DEU identifier while the help file stays the English one.
    QCOMPARE(options.wLangID, uint16_t{7});
    QVERIFY(form->GetHelpFileName().endsWith(QStringLiteral("KorvaFront_ENU.html")));

    // No French file: the English texts, but the French identifier.
    Select(form->OptionsPage()->cmbLang, QStringLiteral("FRA"));
    // Without a French file the captions fall back to English, yet the identifier passed on is the
    // French one.
    QCOMPARE(form->BatchPage()->btnAddFiles->text(), QStringLiteral("Ad&d Files"));
    const TMainThread worker(form.get(), QStringLiteral("/a.fit"), QStringLiteral("/b.fit"));
    QCOMPARE(worker.OptionsStruct().wLangID, uint16_t{12});
  }

  void deepRecoveryReachesTheOptionsRecord_data() {
    QTest::addColumn<bool>("checked");
    QTest::addColumn<uint>("reserved");
    QTest::newRow("off: standard repair") << false << 0u;
    // Off leaves dwReserved at 0; on sets it to exactly the Deep recovery flag.
    QTest::newRow("on") << true << uint(KORVA_OPTION_DEEP_RECOVERY);
  }
  void deepRecoveryReachesTheOptionsRecord() {
    QFETCH(bool, checked);
    QFETCH(uint, reserved);
    auto form = MakeWindow();
    form->OptionsPage()->chkDeepRecovery->setChecked(checked);
    const TMainThread worker(form.get(), QStringLiteral("/a.fit"), QStringLiteral("/b.fit"));
    QCOMPARE(uint(worker.OptionsStruct().dwReserved), reserved);
  }

  void webAddressesCarryLanguageAndTrackingTag() {
    // Each Store() is a temporary that writes its value when destroyed, before the window reads
    // the store.
    Store().setValue(QStringLiteral("Misc/TrackingCode"), QStringLiteral("abc"));
    Store().setValue(QStringLiteral("Misc/Language"), QStringLiteral("DEU"));
    auto form = MakeWindow();
    // Feedback is clicked first, so FOpened[0] is its address.
    form->Footer()->btnFeedback->click();
    form->Footer()->btnFacebook->click();
    QCOMPARE(FOpened.size(), 2);
    // DEU puts /de/ into the product site's path, and the tracking code goes in as utm_source.
    QCOMPARE(FOpened[0].toString(), QStringLiteral("https://") + kProductWebHost +
                                        QStringLiteral("/de/contact/?utm_source=abc"));
    // The social-media page is not localized.
    QCOMPARE(FOpened[1].toString(), kDefaultFacebookURL + QStringLiteral("?utm_source=abc"));
  }
};

}  // namespace korva::front::test

QTEST_MAIN(korva::front::test::OptionsLanguageTest)
#include "options_language_test.moc"
