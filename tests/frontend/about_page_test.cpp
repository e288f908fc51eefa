// The About page's home-page and support links: the address shown as given, a click reporting
// exactly that address (query characters included), and the prompts from the loaded language.
#include "frontend/framework/about_page.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

#include "frontend/framework/lang_strings.h"

namespace korva::front {

// Drives a shown TAboutPage through real mouse clicks and compares what its labels display and
// what they report.
class AboutPageTest : public QObject {
  Q_OBJECT

 private:
  // The label text is HTML. Parsing it back to plain text checks the escaping: an address with &
  // or < must read back exactly as given.
  static QString ShownText(const QLabel* label) {
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
  }

  // A real click near the left end of the link's text.
  static void ClickLink(QLabel* label) {
    // Four pixels in and half the label height down lands on the link text itself.
    const QPoint onText(4, label->height() / 2);
    QTest::mousePress(label, Qt::LeftButton, {}, onText);
    QTest::mouseRelease(label, Qt::LeftButton, {}, onText);
  }

 private slots:
  void linkShowsAndReportsItsAddress_data() {
    QTest::addColumn<QString>("homepage");
    QTest::addColumn<QString>("support");
    QTest::newRow("plain") << QStringLiteral("https://www.korvafit.example/fit-repair/")
                           << QStringLiteral("https://www.korvafit.example/support/");
    QTest::newRow("localized") << QStringLiteral("https://www.korvafit.example/de/fit-repair/")
                               << QStringLiteral("https://www.korvafit.example/de/support/");
    // Ampersands, quotes, a literal "&lt" and angle brackets would turn into other text if the
    // page did not escape them when building the link.
    QTest::newRow("query with & and quote")
        << QStringLiteral("https://host.example/p?a=1&b=\"2\"&lt=3")
        << QStringLiteral("https://host.example/s?x=<y>&z");
  }
  void linkShowsAndReportsItsAddress() {
    QFETCH(QString, homepage);
    QFETCH(QString, support);
    TAboutPage page;
    page.resize(640, 400);
    page.SetWebAddresses(homepage, support);
    page.show();
    // Clicks only reach the labels once the window is actually exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QCOMPARE(ShownText(page.labHomepage), homepage);
    QCOMPARE(ShownText(page.labSupportCenter), support);

    QSignalSpy clicked(&page, &TAboutPage::WebAddressClicked);
    ClickLink(page.labHomepage);
    ClickLink(page.labSupportCenter);
    // Exactly one signal per click, in click order, each with the unaltered address.
    QCOMPARE(clicked.size(), 2);
    QCOMPARE(clicked.at(0).at(0).toString(), homepage);
    QCOMPARE(clicked.at(1).at(0).toString(), support);
  }

  // The page never opens an address itself: the owner adds the tracking tag first.
  void pageLeavesOpeningToItsOwner() {
    TAboutPage page;
    QVERIFY(!page.labHomepage->openExternalLinks());
    QVERIFY(!page.labSupportCenter->openExternalLinks());
  }

  void noAddressShowsNoLink() {
    TAboutPage page;
    page.SetWebAddresses(QStringLiteral("https://a.example/"),
                         QStringLiteral("https://b.example/"));
    // Setting empty addresses after real ones must clear both labels, not keep the old links.
    page.SetWebAddresses(QString(), QString());
    QVERIFY(page.labHomepage->text().isEmpty());
    QVERIFY(page.labSupportCenter->text().isEmpty());
  }

  void promptsFollowTheLoadedLanguage() {
    TLangStrings strings;
    LoadAllLangStrings(QStringLiteral(KORVA_SOURCE_DIR "/frontend/Lang/KorvaFront_DEU.ini"),
                       strings);
    TAboutPage page;
    page.ApplyTexts(strings, QStringLiteral("Korva"), QStringLiteral("1.2.3.4"), 2026);
    QCOMPARE(page.labHomepagePrompt->text(), strings.SHomepagePrompt);
    QCOMPARE(page.labSupportCenterPrompt->text(), strings.SSupportCenterPrompt);
    // Comparing against the English prompt shows the German file actually replaced the default.
    QVERIFY(page.labHomepagePrompt->text() != QLatin1String("Product Homepage:"));
    QVERIFY(page.labCopyright->text().contains(QLatin1String("2026")));
  }
};

}  // namespace korva::front

QTEST_MAIN(korva::front::AboutPageTest)
#include "about_page_test.moc"
