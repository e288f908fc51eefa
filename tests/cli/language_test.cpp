#include "cli/language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace korva::cli {
namespace {

TEST(ParseLanguageArgument, TakesIdsAndLocaleCodes) {
  const struct {
    const char* text;
    std::optional<uint16_t> expected;
  } cases[] = {
      {"1031", 0x0407},
      {"0x0407", 0x0407},
      {"0X040c", 0x040C},
      {"1033", 0x0409},
      {"de", 0x0407},
      {"de_DE", 0x0407},
      {"de-DE", 0x0407},
      {"fr", 0x040C},
      {"zh_TW", 0x0404},
      {"0", std::nullopt},
      {"65536", std::nullopt},
      {"0x", std::nullopt},
      {"12ab", std::nullopt},
      {"-1", std::nullopt},
      {"", std::nullopt},
      {"xx", std::nullopt},
      {"C", std::nullopt},
      // Regional variants without a table of their own use their language's.
      {"de_AT", 0x0407},
      {"ga_IE", 0x003C},
      {"es_MX", 0x0C0A},
      {"en_GB", 0x0409},
      {"0x0C07", 0x0C07},  // an explicit id is passed as given
  };
  for (const auto& c : cases) EXPECT_EQ(ParseLanguageArgument(c.text), c.expected) << c.text;
}

TEST(LanguageFromEnvironment, FirstSetVariableDecidesInPosixOrder) {
  using Env = std::map<std::string, std::string>;
  const struct {
    Env env;
    uint16_t expected;
  } cases[] = {
      {{}, 0x0409},
      {{{"LANG", "de_DE.UTF-8"}}, 0x0407},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, 0x040C},
      {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "it_IT.UTF-8"}}, 0x0410},
      // An empty variable counts as unset.
      {{{"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}}, 0x0411},
      // A set but unknown locale means English; it does not fall through to LANG.
      {{{"LC_ALL", "C"}, {"LANG", "de_DE"}}, 0x0409},
      {{{"LANG", "klingon"}}, 0x0409},
      {{{"LANG", "pt_BR.UTF-8"}}, 0x0816},
  };
  for (const auto& c : cases) {
    const auto lookup = [&](const char* name) -> const char* {
      const auto found = c.env.find(name);
      return found == c.env.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(LanguageFromEnvironment(lookup), c.expected) << ::testing::PrintToString(c.env);
  }
}

}  // namespace
}  // namespace korva::cli
