// The saved log: the system part's lines in their order, the report around the
// log, UTF-8 with CR LF, and the save dialog with its check box.
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "frontend/framework/lang_strings.h"
#include "frontend/framework/log_dialog.h"
#include "frontend/framework/log_report.h"
#include "frontend/framework/log_text.h"
#include "frontend/framework/options_page.h"
#include "frontend/framework/repair_page.h"
#include "frontend/framework/system_info.h"
#include "frontend/product/main_form.h"
#include "tests/frontend/scripted_dialogs.h"

using namespace korva::front;

namespace {

// The separator line that each expected list places between sections.
const QString kSep = kLogSeparator;

// Fixed facts that exercise each formatting case the first test pins down: a directory error code
// in place of a path, memory counts above 32 bits, zero page-file sizes, and drives with and
// without known space figures.
TSystemFacts SampleFacts() {
  TSystemFacts facts;
  facts.FileVersion = facts.ProductVersion = QStringLiteral("3.1.0.12");
  facts.OsName = QStringLiteral("Linux");
  facts.OsMajor = 6;
  facts.OsMinor = 1;
  facts.OsBuild = 76;
  // Each directory is a pair of path and code. Code 0 prints the path. The empty path with code 2
  // below prints the "Cannot get the required infomation. Error Code: 2." line instead.
  facts.HomeDir = {QStringLiteral("/home/ann"), 0};
  facts.SystemDir = {QString(), 2};
  facts.TempDir = {QStringLiteral("/tmp"), 0};
  facts.MemoryLoad = 37;
  // 8 << 30 = 8,589,934,592, the figure the expected "Total physical memory" line shows with comma
  // grouping.
  facts.TotalPhys = qint64{8} << 30;  // above 4 GiB: 64-bit counts
  facts.AvailPhys = 1234567;
  facts.TotalPageFile = 0;
  facts.AvailPageFile = 0;
  // 1 << 47 = 140,737,488,355,328, which needs more than 32 bits even as a free count.
  facts.TotalVirtual = qint64{1} << 47;
  facts.AvailVirtual = 5;
  facts.Environment = {QStringLiteral("HOME=/home/ann"), QStringLiteral("LANG=C.UTF-8")};
  // Sizes of -1 on the removable and network drives make their lines show only the path and kind.
  // The fixed drive's 1000000 and 2500 appear as "Total Disk Spaces" and "Free Disk Spaces".
  facts.Drives = {{QStringLiteral("/media/usb"), TDriveKind::Removable, -1, -1},
                  {QStringLiteral("/"), TDriveKind::Fixed, 1000000, 2500},
                  {QStringLiteral("/mnt/nas"), TDriveKind::Network, -1, -1}};
  return facts;
}

// An unopenable file yields "<missing>" rather than an empty array. A file that was never written
// therefore cannot pass the comparison that expects zero bytes.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

class SaveLogTest : public QObject {
  Q_OBJECT

 private:
  // One temporary folder shared by all slots. Each slot writes under its own file name, and Qt
  // removes the folder when the test object is destroyed.
  QTemporaryDir FDir;

 private slots:
  // Test mode keeps standard-path lookups away from the user's real folders. The C locale and the
  // language strings loaded from an empty path give every slot the same texts and number formats.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale::c());
    LoadAllLangStrings(QString(), MutableLangStrings());
  }

  // Compares the whole list, so every line, its order, each separator and the total count are
  // fixed. Note OsMinor 1 printing as "01" in "6.01.76".
  void systemPartInItsOrder() {
    QStringList lines;
    AddSystemInformation(lines, SampleFacts());
    const QStringList expected{
        "Version Information:",
        "File Version: 3.1.0.12",
        "Product Version: 3.1.0.12",
        kSep,
        "Operating System: Linux 6.01.76",
        kSep,
        "Home Directory: /home/ann",
        "System Directory: Cannot get the required infomation. Error Code: 2.",
        "Temporary Directory: /tmp",
        kSep,
        "Memory Status:",
        "Memory in use: 37%",
        "Total physical memory: 8,589,934,592 bytes",
        "Free physical memory: 1,234,567 bytes",
        "Total page file memory: 0 bytes",
        "Free page file memory: 0 bytes",
        "Total virtual memory: 140,737,488,355,328 bytes",
        "Free virtual memory: 5 bytes",
        kSep,
        "Environment Information:",
        "HOME=/home/ann",
        "LANG=C.UTF-8",
        kSep,
        "Drive Information:",
        "/media/usb, Removable Drive",
        "/, Fixed Drive, Total Disk Spaces: 1,000,000 bytes, Free Disk Spaces: 2,500 bytes.",
        "/mnt/nas, Remote Network Drive",
        kSep,
        "End of System Information",
        kSep};
    QCOMPARE(lines, expected);
  }

  // Real facts can't be predicted, so only the titles are checked. Each search starts at the
  // previous match, so a title that only occurs before its predecessor fails the test.
  void thisMachineGivesEverySection() {
    QStringList lines;
    AddSystemInformation(lines, CollectSystemFacts());
    qsizetype at = 0;
    for (const char* title :
         {"Version Information:", "Operating System: ", "Home Directory: /", "Memory Status:",
          "Environment Information:", "Drive Information:", "End of System Information"}) {
      const auto found = std::find_if(
          lines.begin() + at, lines.end(),
          [title](const QString& line) { return line.startsWith(QLatin1String(title)); });
      QVERIFY2(found != lines.end(), title);
      // Remembers where this title matched, so the next title must come at or after it.
      at = found - lines.begin();
    }
    QVERIFY(
        lines.contains(QStringLiteral("File Version: ") + QStringLiteral(KORVA_VERSION) + ".0") ||
        lines.filter(QStringLiteral("File Version: ")).size() == 1);
  }

  // The system callback adds one marker line, so only the report's frame around the parts is
  // checked. AddSettingLines prints a true flag as "Yes" and a label/value pair as label, space,
  // value, keeping the ampersand in the label.
  void reportAroundTheLog() {
    QStringList lines;
    BuildLogReport(
        lines, [](QStringList& part) { part << "SYSTEM"; },
        [](QStringList& part) {
          AddSettingLines(part, "&Open it", true, {{"&Temp:", "/t"}});
        },
        {"log 1", "log 2"});
    const TLangStrings& s = LangStrings();
    // Layout: the info title framed by separators, the system part, the settings closed by a
    // separator, an end line and a separator, two empty lines, then the log title framed by
    // separators, the log lines and a closing separator.
    const QStringList expected{kSep,
                               s.SInfoSectionTitle,
                               kSep,
                               "SYSTEM",
                               "Setting Information:",
                               "&Open it: Yes",
                               "&Temp: /t",
                               kSep,
                               "End of Setting Information",
                               kSep,
                               "",
                               "",
                               kSep,
                               s.SLogSectionTitle,
                               kSep,
                               "log 1",
                               "log 2",
                               kSep};
    QCOMPARE(lines, expected);
  }

  // An empty list must give zero bytes, with no lone CR LF. Otherwise every line, the empty one
  // too, ends with CR LF, and ü is written as its two-byte UTF-8 form.
  void fileIsUtf8WithCrLf_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty log, empty file") << QStringList() << QByteArray();
    QTest::newRow("every line ends with CR LF")
        << QStringList{"a", "", "Jürgen"} << QByteArray("a\r\n\r\nJ\xC3\xBCrgen\r\n");
  }

  void fileIsUtf8WithCrLf() {
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    const QString path = FDir.filePath(QStringLiteral("out.log"));
    // A null error pointer, since success is expected and no reason is wanted.
    QVERIFY(WriteLogFile(path, lines, nullptr));
    QCOMPARE(ReadAll(path), bytes);
  }

  void unwritableFileReportsItsReason() {
    QString error;
    // Parent folders are not created, so a path through missing folders must fail and fill in the
    // reason text.
    QVERIFY(!WriteLogFile(FDir.filePath("no/such/folder/x.log"), {"a"}, &error));
    QVERIFY(!error.isEmpty());
  }

  void windowSavesLogWithOrWithoutReport() {
    test::TScriptedDialogs dialogs;
    TFrontServices services;
    services.Dialogs = &dialogs;
    services.OpenUrl = [](const QUrl&) { return true; };
    TMainForm form(services);
    // One appended line holding CR LF must come out as two file lines, each ended by CR LF.
    form.AppendLogLine(QStringLiteral("first\r\nsecond"));
    const QString plain = FDir.filePath(QStringLiteral("plain.log"));
    QVERIFY(form.SaveLogTo(plain, false));
    QCOMPARE(ReadAll(plain), QByteArray("first\r\nsecond\r\n"));

    const QString full = FDir.filePath(QStringLiteral("full.log"));
    QVERIFY(form.SaveLogTo(full, true));
    // The file ends with CR LF, so the split leaves an empty last element. That is the trailing ""
    // in the tail comparison below.
    const QStringList lines = QString::fromUtf8(ReadAll(full)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.mid(0, 4),
             (QStringList{kSep, LangStrings().SInfoSectionTitle, kSep, "Version Information:"}));
    // The last seven elements: framed log title, the two log lines, the closing separator and the
    // empty remainder from the split.
    QCOMPARE(lines.mid(lines.size() - 7), (QStringList{kSep, LangStrings().SLogSectionTitle, kSep,
                                                       "first", "second", kSep, ""}));
    // The setting lines follow the options controls in order: open-fixed check, temp folder,
    // buffer size, deep-recovery check, then a separator. Check boxes are joined with ": ", labels
    // with a space.
    const qsizetype settings = lines.indexOf(QStringLiteral("Setting Information:"));
    QVERIFY(settings > lines.indexOf(QStringLiteral("End of System Information")));
    const TOptionsPage* options = form.OptionsPage();
    QCOMPARE(lines[settings + 1], options->chkOpenFixed->text() + ": " +
                                      (options->chkOpenFixed->isChecked() ? "Yes" : "No"));
    // Ties the check box text to the language string, so the comparison above can't pass with a
    // wrong caption on both sides.
    QVERIFY(lines[settings + 1].startsWith(LangStrings().SOpenFixedFileOption));
    QCOMPARE(lines[settings + 2], options->labTempDir->text() + " " + options->txtTempDir->text());
    QCOMPARE(lines[settings + 3],
             options->labBufSize->text() + " " + QString::number(options->txtBufSize->value()));
    // Which of the two repairs ran.
    QCOMPARE(lines[settings + 4], options->chkDeepRecovery->text() + ": " +
                                      (options->chkDeepRecovery->isChecked() ? "Yes" : "No"));
    QCOMPARE(lines[settings + 5], kSep);
  }

  // The custom panel and the lookup of "buttonBox" by object name rely on Qt's own dialog widgets,
  // hence the non-native option check first.
  void saveDialogCarriesTheCheckBoxBelowItsControls() {
    TSaveLogDialog dialog;
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog.defaultSuffix(), QStringLiteral("log"));
    QCOMPARE(dialog.FPanel->objectName(), QStringLiteral("InfoPanel"));
    QCOMPARE(dialog.FSysInfoCheck->objectName(), QStringLiteral("SystemInfoCheckBox"));
    QCOMPARE(dialog.FSysInfoCheck->text(), QStringLiteral("Include S&ystem Information"));
    QVERIFY(dialog.IncludeSysInfo());  // checked at start
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QWidget* buttons = dialog.findChild<QWidget*>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    QVERIFY(dialog.FPanel->isVisible());
    // Geometry is only meaningful once shown, so the panel's position under the button row is
    // checked after exposure.
    QVERIFY(dialog.FPanel->geometry().top() >= buttons->geometry().bottom());
    dialog.hide();
  }

  void saveButtonUsesTheDialogAndRemembersTheCheckBox() {
    test::TScriptedDialogs dialogs;
    TFrontServices services;
    services.Dialogs = &dialogs;
    TMainForm form(services);
    form.AppendLogLine(QStringLiteral("only line"));
    const QString path = FDir.filePath(QStringLiteral("button.log"));
    // click() below returns only after the save, so this timer, queued first, fires inside the
    // dialog's own event loop. It clears the check, sets the folder and name, then accepts.
    QTimer::singleShot(50, &form, [&form, path] {
      TSaveLogDialog* dialog = form.SaveLogDialog();
      dialog->SetIncludeSysInfo(false);
      dialog->setDirectory(QFileInfo(path).absolutePath());
      // Typed as a person would: the folder's listing is still loading.
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
          ->setText(QFileInfo(path).fileName());
      // The expected bytes below show the form joined the typed name to the set folder.
      dialog->done(QDialog::Accepted);
    });
    form.RepairPage()->btnSaveLog->click();
    // With system information turned off, the file holds just the log line and its CR LF.
    QCOMPARE(ReadAll(path), QByteArray("only line\r\n"));
    // The form keeps the same dialog object after it closes, so the cleared check carries over to
    // the next save.
    QVERIFY(!form.SaveLogDialog()->IncludeSysInfo());  // kept for the next save
  }
};

QTEST_MAIN(SaveLogTest)
#include "save_log_test.moc"
