// Durations and markup-free lines of the repair log.
#include "frontend/framework/log_text.h"

#include <QTest>

namespace korva::front::test {
namespace {

// FormatElapsed takes elapsed time in days, so one second is 1/86400 of a day; for example, 4.25 *
// kSecond is 4 seconds and 250 milliseconds.
constexpr double kSecond = 1.0 / 86400.0;

// Quoted runs are copied as text, and bare h, n, s and z become hours, minutes, seconds and
// milliseconds. The %d left inside the quoted text is then replaced by the whole day count. This
// label stops at minutes, so seconds never show in it.
const QString kConsumedTimeLabel = QStringLiteral("\"%d day(s)\" h \"hour(s)\" n \"minute(s) \"");
const QString kConsumedTime = QStringLiteral(
    "\"Consumed time: %d day(s)\" h \"hour(s)\" n \"minute(s)\" s \"second(s)\" z "
    "\"millisecond(s).\"");

}  // namespace

class LogTextTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows show the following: 40 days stay whole days rather than wrapping at a month, and
  // 59.9996 seconds rounds up to 60 and carries into one minute. Doubled letters pad to two digits
  // and zzz to three, and single quotes work like double ones. An unterminated quote copies the
  // rest, and a negative duration prints zeros.
  void formatElapsedGoesThroughTheTimePatternThenTheDayCount_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("label, one day two hours three minutes")
        << kConsumedTimeLabel << 1 + 2.0 / 24 + 3.0 / 1440
        << QStringLiteral("1 day(s) 2 hour(s) 3 minute(s) ");
    QTest::newRow("log line, 4.25 seconds")
        << kConsumedTime << 4.25 * kSecond
        << QStringLiteral(
               "Consumed time: 0 day(s) 0 hour(s) 0 minute(s) 4 second(s) 250 millisecond(s).");
    QTest::newRow("label at zero")
        << kConsumedTimeLabel << 0.0 << QStringLiteral("0 day(s) 0 hour(s) 0 minute(s) ");
    QTest::newRow("label ignores seconds")
        << kConsumedTimeLabel << 59 * kSecond << QStringLiteral("0 day(s) 0 hour(s) 0 minute(s) ");
    QTest::newRow("whole days beyond a month")
        << kConsumedTimeLabel << 40 + 23.0 / 24
        << QStringLiteral("40 day(s) 23 hour(s) 0 minute(s) ");
    QTest::newRow("milliseconds round to the next second")
        << kConsumedTime << 59.9996 * kSecond
        << QStringLiteral(
               "Consumed time: 0 day(s) 0 hour(s) 1 minute(s) 0 second(s) 0 millisecond(s).");
    QTest::newRow("doubled letters pad with zeros")
        << QStringLiteral("hh:nn:ss.zzz") << 1.0 / 24 + 2.0 / 1440 + 3.004 * kSecond
        << QStringLiteral("01:02:03.004");
    QTest::newRow("single quotes are literal too")
        << QStringLiteral("'h' h") << 5.0 / 24 << QStringLiteral("h 5");
    QTest::newRow("unterminated quote keeps the rest")
        << QStringLiteral("n \"min") << 7.0 / 1440 << QStringLiteral("7 min");
    QTest::newRow("negative durations count as zero")
        << QStringLiteral("h n s z") << -1.0 << QStringLiteral("0 0 0 0");
  }

  // Each row formats its elapsed days with its pattern and compares the complete string.
  void formatElapsedGoesThroughTheTimePatternThenTheDayCount() {
    QFETCH(QString, format);
    QFETCH(double, elapsed);
    QFETCH(QString, expected);
    QCOMPARE(FormatElapsed(format, elapsed), expected);
  }

  // HtmlToText turns each br tag, in any case, into CR LF and removes everything from a < to the
  // next >. A < with no later > and a lone > stay as text. Entities are then decoded once:
  // &amp;lt; becomes &lt; and &#39; an apostrophe, while &copy; and an unterminated &amp are kept.
  void htmlToTextBreaksBecomeLineEndsAndTagsDisappear_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("break and bold") << QStringLiteral("First sentence.<br>Second <b>bold</b> word.")
                                    << QStringLiteral("First sentence.\r\nSecond bold word.");
    QTest::newRow("breaks in any case")
        << QStringLiteral("a<BR>b<Br>c") << QStringLiteral("a\r\nb\r\nc");
    QTest::newRow("success text")
        << QStringLiteral(
               "FIT file 'run.fit' has been repaired successfully! Now you can check its "
               "contents below.<BR><BR>")
        << QStringLiteral(
               "FIT file 'run.fit' has been repaired successfully! Now you can check its "
               "contents below.\r\n\r\n");
    QTest::newRow("heading") << QStringLiteral("<B>Contents of the fixed FIT file:</B>")
                             << QStringLiteral("Contents of the fixed FIT file:");
    // A tag runs from its < to the first > after it, so "<b<c>" is removed as one piece, leaving
    // "ad".
    QTest::newRow("tag inside a tag ends at the first closing mark")
        << QStringLiteral("a<b<c>d") << QStringLiteral("ad");
    QTest::newRow("link") << QStringLiteral("see <a href=\"x\">here</a>.")
                          << QStringLiteral("see here.");
    QTest::newRow("plain text") << QStringLiteral("no tags at all")
                                << QStringLiteral("no tags at all");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("unterminated tag keeps the rest")
        << QStringLiteral("a < b") << QStringLiteral("a < b");
    QTest::newRow("unterminated after a closed tag")
        << QStringLiteral("x<y>z<") << QStringLiteral("xz<");
    QTest::newRow("lone closing mark stays") << QStringLiteral("a > b") << QStringLiteral("a > b");
    // Tags are removed before entities are decoded, so a file name escaped with toHtmlEscaped is
    // not taken for a link. It comes back with its own angle brackets and quotes.
    QTest::newRow("escaped link-shaped name comes back as written")
        << QStringLiteral("File '%1' done.<BR>")
               .arg(QStringLiteral("<a href=\"https:x\">details</a>.fit").toHtmlEscaped())
        << QStringLiteral("File '<a href=\"https:x\">details</a>.fit' done.\r\n");
    QTest::newRow("entities decoded once, unknown ones kept")
        << QStringLiteral("&amp;lt; &#39;q&#39; &copy; & &amp")
        << QStringLiteral("&lt; 'q' &copy; & &amp");
  }

  void htmlToTextBreaksBecomeLineEndsAndTagsDisappear() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(HtmlToText(text), expected);
  }
};

}  // namespace korva::front::test

QTEST_GUILESS_MAIN(korva::front::test::LogTextTest)
#include "log_text_test.moc"
