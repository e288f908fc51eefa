// What the window says a repair kept and lost: the statement for the log, the
// result window's text, and when a repair is only partly recovered; in English
// from the built-in defaults and in a shipped translation.
#include "frontend/product/recovery_text.h"

#include <QLocale>
#include <QtTest>

#include "frontend/framework/lang_strings.h"

// Registering both types lets QTest::addColumn and QFETCH carry a recovery summary and its
// expected extent through the data rows below.
Q_DECLARE_METATYPE(KorvaRecoverySummary)
Q_DECLARE_METATYPE(korva::front::TRecoveryExtent)

namespace korva::front {
namespace {

// Loads the string table from the shipped file KorvaFront_<code>.ini in the source tree; the tests
// call it with "none" for the English table and "DEU" for German.
TLangStrings Loaded(const QString& code) {
  TLangStrings strings;
  LoadAllLangStrings(
      QStringLiteral(KORVA_SOURCE_DIR "/frontend/Lang/KorvaFront_") + code + QStringLiteral(".ini"),
      strings);
  return strings;
}

// The fields go in this order: source bytes, skipped bytes, skipped stretches, recovered messages,
// then the intact flag stored as 1 or 0, then a trailing zero.
KorvaRecoverySummary Summary(uint64_t source, uint64_t skipped, uint32_t stretches,
                             uint32_t messages, bool intact = false) {
  return KorvaRecoverySummary{source, skipped, stretches, messages, intact ? 1u : 0u, 0};
}

}  // namespace

class RecoveryTextTest : public QObject {
  Q_OBJECT

 private slots:
  // Numbers are grouped by the program's locale; the tests fix it.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  // These rows pin two separate rules. The extent is decided on exact bytes: 500 of 1,001 bytes is
  // PartSkipped, but 500 of 1,000 is MostlyLost, even though both show 50%. The shown percent
  // never reaches the extremes: 5,120 of 812,000 (0.63%) and 1 of 4,000,000,000 both read 1%, and
  // 999,990 of 1,000,000 (99.999%) reads 99%.
  void sayWhatWasKeptAndLost_data() {
    QTest::addColumn<KorvaRecoverySummary>("summary");
    QTest::addColumn<TRecoveryExtent>("extent");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("lead");  // the result window's text before the statement
    const QString repaired = QStringLiteral(
        "FIT file 'run.fit' has been repaired successfully! Now you can check its contents "
        "below.<BR><BR>");
    // An intact summary gets the short statement with no byte figures and the plain success lead.
    QTest::newRow("intact") << Summary(812'000, 0, 0, 1'234, true) << TRecoveryExtent::Intact
                            << "Recovered 1,234 messages. The file was intact." << repaired;
    QTest::newRow("nothing skipped")
        << Summary(812'000, 0, 0, 1'234) << TRecoveryExtent::NothingSkipped
        << "Recovered 1,234 messages; nothing was skipped." << repaired;
    QTest::newRow("skipped in several places")
        << Summary(812'000, 5'120, 3, 1'234) << TRecoveryExtent::PartSkipped
        << "Recovered 1,234 messages; skipped 5,120 of 812,000 bytes (1%) in 3 places."
        << "FIT file 'run.fit' has been repaired, but about 1% of it was too damaged to recover. "
           "Now you can check its contents below.<BR><BR>";
    // A single stretch is written as "in one place" rather than "in 1 places".
    QTest::newRow("a trace skipped in one place")
        << Summary(4'000'000'000, 1, 1, 7) << TRecoveryExtent::PartSkipped
        << "Recovered 7 messages; skipped 1 of 4,000,000,000 bytes (1%) in one place."
        << "FIT file 'run.fit' has been repaired, but about 1% of it was too damaged to recover. "
           "Now you can check its contents below.<BR><BR>";
    QTest::newRow("just under half")
        << Summary(1'001, 500, 2, 40) << TRecoveryExtent::PartSkipped
        << "Recovered 40 messages; skipped 500 of 1,001 bytes (50%) in 2 places."
        << "FIT file 'run.fit' has been repaired, but about 50% of it was too damaged to "
           "recover. Now you can check its contents below.<BR><BR>";
    // The partial-recovery lead, with the percent filled in per row through %1.
    const QString mostlyLost = QStringLiteral(
        "Only part of FIT file 'run.fit' could be recovered: about %1% of it was too damaged to "
        "recover and is missing from the fixed file. Now you can check what was saved "
        "below.<BR><BR>");
    QTest::newRow("exactly half") << Summary(1'000, 500, 2, 40) << TRecoveryExtent::MostlyLost
                                  << "Recovered 40 messages; skipped 500 of 1,000 bytes (50%) in "
                                     "2 places."
                                  << mostlyLost.arg(50);
    QTest::newRow("little recovered")
        << Summary(1'000'000, 999'990, 1'500, 2) << TRecoveryExtent::MostlyLost
        << "Recovered 2 messages; skipped 999,990 of 1,000,000 bytes (99%) in 1,500 places."
        << mostlyLost.arg(99);
  }
  void sayWhatWasKeptAndLost() {
    QFETCH(KorvaRecoverySummary, summary);
    QFETCH(TRecoveryExtent, extent);
    QFETCH(QString, statement);
    QFETCH(QString, lead);
    const TLangStrings english = Loaded(QStringLiteral("none"));
    // The extent is checked on its own first, so a wrong extent is reported before the text
    // comparisons that depend on it.
    QCOMPARE(RecoveryExtentOf(summary), extent);
    QCOMPARE(RecoveryStatement(summary, english), statement);
    // The success report is the lead, which already ends in <BR><BR>, followed directly by the
    // statement.
    QCOMPARE(RecoverySuccessReport(QStringLiteral("run.fit"), summary, english), lead + statement);
  }

  // A translation keeps the order of the numbers it is given.
  void aTranslationSaysItInItsLanguage() {
    // Digit grouping comes from the default locale set in initTestCase, not from the translation,
    // so the German text still shows "1,234".
    const TLangStrings german = Loaded(QStringLiteral("DEU"));
    QCOMPARE(RecoveryStatement(Summary(812'000, 5'120, 3, 1'234), german),
             "1,234 Nachrichten wiederhergestellt; 5,120 von 812,000 Bytes (1%) an 3 Stellen "
             "übersprungen.");
    // 750 of 1,000 bytes is 75%, which selects the partial lead, and a single stretch becomes "an
    // einer Stelle".
    QCOMPARE(
        RecoverySuccessReport(QStringLiteral("run.fit"), Summary(1'000, 750, 1, 3), german),
        "Die FIT-Datei 'run.fit' konnte nur teilweise wiederhergestellt werden: etwa 75% davon "
        "waren zu stark beschädigt und fehlen in der reparierten Datei. Was gerettet wurde, "
        "können Sie unten prüfen.<BR><BR>3 Nachrichten wiederhergestellt; 750 von 1,000 Bytes "
        "(75%) an einer Stelle übersprungen.");
  }
};

}  // namespace korva::front

// Runs without a GUI application, since only text functions are tested here.
QTEST_GUILESS_MAIN(korva::front::RecoveryTextTest)
#include "recovery_text_test.moc"
