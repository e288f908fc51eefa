/*
 * Tests ProgressLine, which builds one line from a label, a bracketed bar of '#' and '.', and a
 * percentage, fitted to a terminal width. The line must stay shorter than that width, and the fill
 * must follow the percent. A long label is shortened from the front behind "..." without splitting
 * a UTF-8 character.
 */
#include "cli/progress_bar.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korva::cli {
namespace {

// std::count returns a signed difference type, hence the cast to size_t.
size_t Count(const std::string& text, char c) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

TEST(ProgressLine, FillsInProportionAndNeverReachesTheLastColumn) {
  for (size_t width : {24u, 40u, 80u, 200u}) {
    for (unsigned percent : {0u, 1u, 50u, 99u, 100u}) {
      const std::string line = ProgressLine("ride.fit", percent, width);
      SCOPED_TRACE(line);
      EXPECT_LT(line.size(), width);
      const size_t open = line.rfind('[');
      const std::string bar = line.substr(open + 1, line.rfind(']') - open - 1);
      EXPECT_GE(bar.size(), 10u);
      // The fill is rounded down: a 30-column bar at 99% holds 30*99/100 = 29 marks, so it is full
      // only at 100%.
      EXPECT_EQ(Count(bar, '#'), bar.size() * percent / 100);
      EXPECT_EQ(Count(bar, '#') + Count(bar, '.'), bar.size());
      EXPECT_NE(line.find(std::to_string(percent) + "%"), std::string::npos);
    }
  }
}

TEST(ProgressLine, ClampsPercentAndShortensLongLabelsFromTheFront) {
  EXPECT_NE(ProgressLine("a", 250, 80).find("100%"), std::string::npos);
  const std::string longName(200, 'x');
  const std::string line = ProgressLine("dir/" + longName + "/ride.fit", 30, 60);
  EXPECT_LT(line.size(), 60u);
  EXPECT_EQ(line.rfind("...", 0), 0u);
  EXPECT_NE(line.find("/ride.fit ["), std::string::npos);
}

TEST(ProgressLine, DoesNotCutAUtf8CharacterInHalf) {
  std::string label;
  for (int i = 0; i < 40; ++i) label += "ä";  // two bytes each
  for (size_t width = 30; width < 50; ++width) {
    const std::string line = ProgressLine(label, 10, width);
    const size_t start = line.find("...") + 3;
    EXPECT_EQ(line.compare(start, 2, "ä"), 0) << width;
  }
}

}  // namespace
}  // namespace korva::cli
