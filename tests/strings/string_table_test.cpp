// The engine string table: every language complete, translations that keep the
// English placeholders and line breaks, the right script, exact English texts.
#include "engine/messages/strings/string_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace korva {
namespace {

// The seven string ids every language must carry; each LanguageTest walks them, and
// NoTwoLanguagesShareAllTheirTexts compares languages by them.
constexpr std::array<uint32_t, 7> kCarriedIds = {7, 8, 10, 11, 12, 28, 29};

// The languages the table must carry, in the published order.
constexpr std::array<uint16_t, 95> kExpectedLanguages = {
    0x003C, 0x0401, 0x0402, 0x0403, 0x0404, 0x0405, 0x0406, 0x0407, 0x0408, 0x0409, 0x040B, 0x040C,
    0x040D, 0x040E, 0x040F, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0418, 0x0419, 0x041A,
    0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426,
    0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042F, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0439, 0x043A, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0450, 0x0452, 0x0453, 0x0454,
    0x0456, 0x045B, 0x045E, 0x0461, 0x0462, 0x0463, 0x0464, 0x0465, 0x0468, 0x046A, 0x046C, 0x046E,
    0x0470, 0x0480, 0x0481, 0x0483, 0x0487, 0x0491, 0x0804, 0x0816, 0x0C0A, 0x0C1A, 0x141A};

// Returns an empty string when the lookup gives null, so comparisons and searches never
// dereference null; a missing string then shows up as an empty text that differs from the expected
// one.
std::u16string Text(uint16_t langId, uint32_t id) {
  const char16_t* text = FindEngineString(langId, id);
  return text == nullptr ? std::u16string() : std::u16string(text);
}

// The printf conversions of a text in order ("%u", "%s", ...); "%%" is a
// literal percent sign and not a conversion. A lone trailing '%' is reported
// as "%" so that it never matches a real conversion.
std::vector<std::u16string> Conversions(std::u16string_view text) {
  // Flag, width, precision and length characters that may sit between '%' and the conversion
  // letter; the first character not in this set ends the conversion.
  static constexpr std::u16string_view kModifiers = u"-+ #0123456789.*hlLqjzt";
  std::vector<std::u16string> found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') continue;
    // A doubled percent is skipped as a pair, so "100%%" yields nothing and the second '%' is not
    // taken as the start of a conversion.
    if (i + 1 < text.size() && text[i + 1] == u'%') {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && kModifiers.find(text[end]) != std::u16string_view::npos) ++end;
    // The conversion letter is included when one follows the modifiers; e.g. "%5u": end stops on
    // 'u', giving substr length end - i + 1 = "%5u"; a '%' that is the last character gives just
    // "%".
    found.emplace_back(text.substr(i, end < text.size() ? end - i + 1 : end - i));
    // Jumps to the conversion letter; the loop's ++i then moves past it.
    i = end;
  }
  return found;
}

TEST(ConversionsTest, ParsesTheCasesTheTranslationsCouldGetWrong) {
  using V = std::vector<std::u16string>;
  EXPECT_EQ(Conversions(u"a %u b %s."), (V{u"%u", u"%s"}));
  EXPECT_EQ(Conversions(u"100%% %s"), (V{u"%s"}));
  EXPECT_EQ(Conversions(u"%ls %5u"), (V{u"%ls", u"%5u"}));
  EXPECT_EQ(Conversions(u"trailing %"), (V{u"%"}));
  EXPECT_EQ(Conversions(u"none"), V{});
}

// Copies the span into a vector so a mismatch prints both lists and order differences count.
TEST(StringTableTest, CarriesExactlyTheListedLanguagesInOrder) {
  const std::span<const uint16_t> languages = EngineLanguages();
  EXPECT_EQ(std::vector<uint16_t>(languages.begin(), languages.end()),
            std::vector<uint16_t>(kExpectedLanguages.begin(), kExpectedLanguages.end()));
}

TEST(StringTableTest, EnglishTextsAreExact) {
  struct Case {
    uint32_t id;
    std::u16string_view text;
  };
  const Case cases[] = {
      {7, u"Analyzing the source file ..."},
      {8, u"Total count of recovered messages: %u."},
      {10, u"Error 1: Cannot open the file to be repaired. %s"},
      {11, u"Error 2: General error. %s"},
      {12, u"Error 3: Unknown error in %s."},
      {28,
       u"Share violation when opening the source file '%s'.\nPlease close any other applications "
       u"accessing the file and try again.\nIf this still cannot work, then please make a copy of "
       u"the source file, then repair the copy instead."},
      {29, u"whole recovery process"},
      {61472, u"No error message is available."},
      {61475, u"Out of memory."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Text(kLangEnglishUS, c.id), c.text);
  }
}

// Lookup is exact on the language id: a regional id with no table of its own gives null rather
// than a fallback, and ids outside the carried ones give null.
TEST(StringTableTest, MissingLanguageOrStringGivesNull) {
  struct Case {
    uint16_t langId;
    uint32_t id;
  };
  const Case cases[] = {
      {0x0C07, 7},  // German (Austria): no table of its own, no primary-language search
      {0x083C, 7},  // Irish (Ireland): only the region-less Irish table exists
      {0x0000, 7},  {0xFFFF, 29},    {0x0409, 0},     {0x0409, 9},
      {0x0409, 35}, {0x0409, 61440}, {0x0409, 61473},  // between the two framework strings
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.langId << " " << std::dec << c.id);
    EXPECT_EQ(FindEngineString(c.langId, c.id), nullptr);
  }
}

TEST(StringTableTest, SpotChecksOfTranslations) {
  struct Case {
    uint16_t langId;
    uint32_t id;
    std::u16string_view text;
  };
  const Case cases[] = {
      {0x0407, 7, u"Quelldatei wird analysiert ..."},
      {0x0407, 8, u"Gesamtzahl der wiederhergestellten Nachrichten: %u."},
      {0x040C, 29, u"l'ensemble du processus de récupération"},
      {0x0804, 7, u"正在分析源文件..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.langId << " " << std::dec << c.id);
    EXPECT_EQ(Text(c.langId, c.id), c.text);
  }
}

// set::insert reports false when an identical vector of texts was already seen, so a language
// whose seven texts all equal another's, in order, fails.
TEST(StringTableTest, NoTwoLanguagesShareAllTheirTexts) {
  std::set<std::vector<std::u16string>> seen;
  for (uint16_t langId : EngineLanguages()) {
    std::vector<std::u16string> texts;
    for (uint32_t id : kCarriedIds) texts.push_back(Text(langId, id));
    EXPECT_TRUE(seen.insert(texts).second) << "copy of another language: " << std::hex << langId;
  }
}

class LanguageTest : public testing::TestWithParam<uint16_t> {};

// Gives each instance a readable name, e.g. 0x0409 becomes "lang_0409"; ten characters fit the
// 16-byte buffer.
std::string LanguageName(const testing::TestParamInfo<uint16_t>& info) {
  char name[16];
  std::snprintf(name, sizeof name, "lang_%04X", info.param);
  return name;
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageTest, testing::ValuesIn(kExpectedLanguages),
                         LanguageName);

TEST_P(LanguageTest, HasEveryStringNonEmpty) {
  for (uint32_t id : kCarriedIds) {
    const char16_t* text = FindEngineString(GetParam(), id);
    // ASSERT ends the test on a missing string, so text[0] is never read through null.
    ASSERT_NE(text, nullptr) << "string " << id;
    EXPECT_NE(text[0], u'\0') << "string " << id;
  }
}

TEST_P(LanguageTest, KeepsTheEnglishPlaceholdersInOrder) {
  for (uint32_t id : kCarriedIds) {
    SCOPED_TRACE(id);
    // Missing texts compare as empty with no conversions, so this only checks order and form, e.g.
    // a translation of string 8 must contain exactly one "%u" like the English.
    EXPECT_EQ(Conversions(Text(GetParam(), id)), Conversions(Text(kLangEnglishUS, id)));
  }
}

TEST_P(LanguageTest, LineBreaksOnlyTheTwoInTheShareViolationText) {
  for (uint32_t id : kCarriedIds) {
    const std::u16string text = Text(GetParam(), id);
    const auto breaks = std::count(text.begin(), text.end(), u'\n');
    EXPECT_EQ(breaks, id == 28 ? 2 : 0) << "string " << id;
    // Extra checks only when the count is right, which also guarantees the text is non-empty
    // before front() and back().
    if (id == 28 && breaks == 2) {
      // Three non-empty lines, not a break doubled or left at an end.
      EXPECT_EQ(text.find(u"\n\n"), std::u16string::npos);
      EXPECT_NE(text.front(), u'\n');
      EXPECT_NE(text.back(), u'\n');
    }
  }
}

TEST_P(LanguageTest, TextsAreCleanUtf16) {
  for (uint32_t id : kCarriedIds) {
    const std::u16string text = Text(GetParam(), id);
    SCOPED_TRACE(id);
    // ASSERT first, because front() and back() on an empty string would be undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.front(), u' ');
    EXPECT_NE(text.back(), u' ');
    EXPECT_EQ(text.find(u"  "), std::u16string::npos) << "double space";
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      // Only line feed is allowed below U+0020.
      EXPECT_FALSE(c < 0x20 && c != u'\n') << "control character at " << i;
      if (c >= 0xD800 && c <= 0xDBFF) {
        EXPECT_TRUE(i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            << "unpaired high surrogate at " << i;
        // Steps over the low half so it is not reported as unpaired on the next iteration.
        ++i;
      } else {
        EXPECT_FALSE(c >= 0xDC00 && c <= 0xDFFF) << "unpaired low surrogate at " << i;
      }
    }
  }
}

TEST_P(LanguageTest, FrameworkStringsOnlyInEnglish) {
  for (uint32_t id : {uint32_t{kStrNoErrorMessage}, uint32_t{kStrOutOfMemory}}) {
    // A framework string must be present exactly when the language is English (US) and absent for
    // every other.
    EXPECT_EQ(FindEngineString(GetParam(), id) != nullptr, GetParam() == kLangEnglishUS)
        << "string " << id;
  }
}

TEST_P(LanguageTest, IsTranslatedNotCopiedFromEnglish) {
  if (GetParam() == kLangEnglishUS) GTEST_SKIP() << "the source language";
  // Only these three ids are compared with the English.
  for (uint32_t id : {7u, 28u, 29u}) {
    EXPECT_NE(Text(GetParam(), id), Text(kLangEnglishUS, id)) << "string " << id;
  }
}

}  // namespace
}  // namespace korva
