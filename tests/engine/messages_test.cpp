/*
 * Tests the engine's text layer: FormatEngineText fills %u and %s placeholders from typed
 * FormatArg values, SetEngineLanguage picks strings with English fallback, LoadStringByUserLocale
 * follows the locale environment instead, and CCommunicator delivers messages to a callback. Each
 * callback receives a message code, a wparam pointing at the payload (UTF-16 text or a progress
 * byte), and the user value given at construction, which tests use to carry a pointer to their
 * collecting vector. Tests that change the engine language set it back to US English at the end,
 * since that setting outlives each test.
 */
#include "engine/messages/messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/messages/strings/string_table.h"

namespace korva {
namespace {

// Sets the locale variables for one test and restores them after.
class ScopedLocale {
 public:
  // Every locale variable that could outrank LANG is saved and unset, so only LANG decides. Nested
  // instances restore in reverse order, with the inner one bringing back the outer one's setting.
  explicit ScopedLocale(const char* lang) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
      unsetenv(name);
    }
    setenv("LANG", lang, 1);
  }
  ~ScopedLocale() {
    for (const auto& [name, value] : saved_)
      value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

struct Sent {
  int32_t msg;
  std::u16string text;
};

// Copies each message's text into the vector whose address arrives as user. It reads wparam as
// UTF-16 text, so it suits only text messages.
int32_t Collect(int32_t msg, uintptr_t wparam, uintptr_t user) {
  reinterpret_cast<std::vector<Sent>*>(user)->push_back(
      {msg, reinterpret_cast<const char16_t*>(wparam)});
  return 0;
}

TEST(EngineMessages, FormattingTakesOnlyItsOwnPlaceholders) {
  struct Case {
    const char16_t* format;
    std::u16string expected;
  };
  // With one unsigned argument: %% yields a literal percent, and a placeholder with no matching
  // argument or of the wrong kind is dropped. A lone trailing % or an unsupported %d stays as
  // written.
  const Case cases[] = {
      {u"Total count of recovered messages: %u.", u"Total count of recovered messages: 250."},
      {u"100%% done %u", u"100% done 250"},
      {u"%u and %u", u"250 and "},  // a second value is missing: nothing inserted
      {u"%s first", u" first"},     // kind mismatch: nothing inserted
      {u"tail %", u"tail %"},
      {u"%d stays", u"%d stays"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatEngineText(c.format, {FormatArg(250u)}), c.expected);
}

TEST(EngineMessages, LanguageFallsBackToEnglishByWholeLanguageId) {
  SetEngineLanguage(0x0C07);  // German (Austria): not carried
  EXPECT_EQ(LoadEngineString(kStrAnalyzing), u"Analyzing the source file ...");
  SetEngineLanguage(0x0407);
  EXPECT_NE(LoadEngineString(kStrAnalyzing), u"Analyzing the source file ...");
  EXPECT_EQ(LoadEngineString(kStrAnalyzing), FindEngineString(0x0407, kStrAnalyzing));
  SetEngineLanguage(kLangEnglishUS);
}

TEST(EngineMessages, PhraseOfErrorThreeFollowsTheUserLocaleNotTheEngineLanguage) {
  ScopedLocale french("fr_FR.UTF-8");
  SetEngineLanguage(0x0407);
  EXPECT_EQ(LoadStringByUserLocale(kStrWholeProcess), FindEngineString(0x040C, kStrWholeProcess));
  ScopedLocale unknown("C");
  EXPECT_EQ(LoadStringByUserLocale(kStrWholeProcess), u"whole recovery process");
  SetEngineLanguage(kLangEnglishUS);
}

// Deep recovery's string exists in English and a dozen languages; each keeps
// the English placeholders, and every other language falls back to English.
TEST(EngineMessages, SkippedDamageLineInEveryLanguage) {
  const std::u16string english = FindEngineString(kLangEnglishUS, kStrSkippedDamage);
  const auto placeholders = [](const std::u16string& text) {
    std::u16string found;
    // Collects the character after each %, so "ss" means exactly two %s placeholders and no other.
    for (size_t i = 0; i + 1 < text.size(); ++i)
      if (text[i] == u'%') found += text[++i];
    return found;
  };
  for (uint16_t lang : EngineLanguages()) {
    SetEngineLanguage(lang);
    const std::u16string text = LoadEngineString(kStrSkippedDamage);
    EXPECT_EQ(placeholders(text), u"ss") << std::hex << lang;
    // A language without its own text must show exactly the English line.
    if (!FindEngineString(lang, kStrSkippedDamage)) {
      EXPECT_EQ(text, english) << std::hex << lang;
    }
  }
  SetEngineLanguage(0x0407);
  EXPECT_EQ(FormatEngineText(LoadEngineString(kStrSkippedDamage),
                             {FormatArg(u"512"), FormatArg(u"9000")}),
            u"512 beschädigte Bytes an Position 9000 übersprungen.");
  SetEngineLanguage(kLangEnglishUS);
}

TEST(EngineMessages, LogLinesNeedTheFlagUserMessagesDoNot) {
  std::vector<Sent> sent;
  CCommunicator channel(&Collect, reinterpret_cast<uintptr_t>(&sent));
  // With log lines off, both the start line and the formatted log line are suppressed; only the
  // user message arrives.
  channel.SetLogLines(false);
  SendStartLogLine(channel);
  SendFormattedMessage(channel, MSG_LOG_LINE, kStrRecoveredCount, {FormatArg(250u)});
  SendFormattedMessage(channel, MSG_USER_MESSAGE, kStrRecoveredCount, {FormatArg(250u)});
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].msg, MSG_USER_MESSAGE);
  EXPECT_EQ(sent[0].text, u"Total count of recovered messages: 250.");

  CCommunicator silent(nullptr, 0);
  SendStartLogLine(silent);  // no callback: nothing happens, nothing fails
}

TEST(EngineMessages, ProgressIsSentOnlyOnChange) {
  std::vector<uint32_t> values;
  auto collect = [](int32_t msg, uintptr_t wparam, uintptr_t user) -> int32_t {
    if (msg == MSG_PROGRESS)
      reinterpret_cast<std::vector<uint32_t>*>(user)->push_back(
          *reinterpret_cast<uint8_t*>(wparam));
    return 0;
  };
  CCommunicator channel(collect, reinterpret_cast<uintptr_t>(&values));
  // Repeated values are not sent again; the callback reads the percentage through wparam as one
  // byte.
  for (uint8_t p : {0, 0, 5, 5, 5, 100, 100}) channel.ReportProgress(p);
  EXPECT_EQ(values, (std::vector<uint32_t>{0, 5, 100}));
}

}  // namespace
}  // namespace korva
