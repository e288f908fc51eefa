// Durations and markup-free lines of the repair log.
#include "frontend/framework/log_text.h"

#include <gtest/gtest.h>

#include "tests/frontend/front_fixture.h"

namespace korva::front::test {
namespace {

constexpr double kSecond = 1.0 / 86400.0;

const QString kConsumedTimeLabel = QStringLiteral("\"%d day(s)\" h \"hour(s)\" n \"minute(s) \"");
const QString kConsumedTime = QStringLiteral(
    "\"Consumed time: %d day(s)\" h \"hour(s)\" n \"minute(s)\" s \"second(s)\" z "
    "\"millisecond(s).\"");

struct ElapsedCase {
  const char* Name;
  QString Format;
  double Elapsed;
  QString Expected;
};

TEST(FormatElapsed, FormatsDurationsThroughTheTimePatternThenTheDayCount) {
  const ElapsedCase cases[] = {
      {"label, one day two hours three minutes", kConsumedTimeLabel, 1 + 2.0 / 24 + 3.0 / 1440,
       QStringLiteral("1 day(s) 2 hour(s) 3 minute(s) ")},
      {"log line, 4.25 seconds", kConsumedTime, 4.25 * kSecond,
       QStringLiteral("Consumed time: 0 day(s) 0 hour(s) 0 minute(s) 4 second(s) 250 "
                      "millisecond(s).")},
      {"label at zero", kConsumedTimeLabel, 0, QStringLiteral("0 day(s) 0 hour(s) 0 minute(s) ")},
      {"label ignores seconds", kConsumedTimeLabel, 59 * kSecond,
       QStringLiteral("0 day(s) 0 hour(s) 0 minute(s) ")},
      {"whole days beyond a month", kConsumedTimeLabel, 40 + 23.0 / 24,
       QStringLiteral("40 day(s) 23 hour(s) 0 minute(s) ")},
      {"milliseconds round to the next second", kConsumedTime, 59.9996 * kSecond,
       QStringLiteral("Consumed time: 0 day(s) 0 hour(s) 1 minute(s) 0 second(s) 0 "
                      "millisecond(s).")},
      {"doubled letters pad with zeros", QStringLiteral("hh:nn:ss.zzz"),
       1.0 / 24 + 2.0 / 1440 + 3.004 * kSecond, QStringLiteral("01:02:03.004")},
      {"single quotes are literal too", QStringLiteral("'h' h"), 5.0 / 24, QStringLiteral("h 5")},
      {"unterminated quote keeps the rest", QStringLiteral("n \"min"), 7.0 / 1440,
       QStringLiteral("7 min")},
      {"negative durations count as zero", QStringLiteral("h n s z"), -1,
       QStringLiteral("0 0 0 0")},
  };
  for (const ElapsedCase& c : cases)
    EXPECT_EQ(FormatElapsed(c.Format, c.Elapsed), c.Expected) << c.Name;
}

struct HtmlCase {
  const char* Name;
  QString Text;
  QString Expected;
};

TEST(HtmlToText, BreaksBecomeLineEndsAndTagsDisappear) {
  const HtmlCase cases[] = {
      {"break and bold", QStringLiteral("First sentence.<br>Second <b>bold</b> word."),
       QStringLiteral("First sentence.\r\nSecond bold word.")},
      {"breaks in any case", QStringLiteral("a<BR>b<Br>c"), QStringLiteral("a\r\nb\r\nc")},
      {"success text",
       QStringLiteral("FIT file 'run.fit' has been repaired successfully! Now you can check its "
                      "contents below.<BR><BR>"),
       QStringLiteral("FIT file 'run.fit' has been repaired successfully! Now you can check its "
                      "contents below.\r\n\r\n")},
      {"heading", QStringLiteral("<B>Contents of the fixed FIT file:</B>"),
       QStringLiteral("Contents of the fixed FIT file:")},
      {"tag inside a tag ends at the first closing mark", QStringLiteral("a<b<c>d"),
       QStringLiteral("ad")},
      {"link", QStringLiteral("see <a href=\"x\">here</a>."), QStringLiteral("see here.")},
      {"plain text", QStringLiteral("no tags at all"), QStringLiteral("no tags at all")},
      {"empty", QString(), QString()},
      {"unterminated tag keeps the rest", QStringLiteral("a < b"), QStringLiteral("a < b")},
      {"unterminated after a closed tag", QStringLiteral("x<y>z<"), QStringLiteral("xz<")},
      {"lone closing mark stays", QStringLiteral("a > b"), QStringLiteral("a > b")},
  };
  for (const HtmlCase& c : cases) EXPECT_EQ(HtmlToText(c.Text), c.Expected) << c.Name;
}

}  // namespace
}  // namespace korva::front::test
