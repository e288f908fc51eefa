// Translations in non-Latin scripts are written in their own script: no Latin
// words left over, no letters from a neighbouring script block.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/messages/strings/string_table.h"

namespace korva {
namespace {

struct ScriptCase {
  uint16_t langId;
  char16_t first;  // the script's Unicode block
  char16_t last;
};

constexpr ScriptCase kScripts[] = {
    {0x0401, 0x0600, 0x06FF},  // Arabic
    {0x0402, 0x0400, 0x04FF},  // Bulgarian, Cyrillic
    {0x0404, 0x4E00, 0x9FFF},  // Chinese (Traditional)
    {0x0408, 0x0370, 0x03FF},  // Greek
    {0x040D, 0x0590, 0x05FF},  // Hebrew
    {0x0411, 0x3040, 0x9FFF},  // Japanese: kana and kanji
    {0x0412, 0xAC00, 0xD7AF},  // Korean, Hangul
    {0x0419, 0x0400, 0x04FF},  // Russian
    {0x041E, 0x0E00, 0x0E7F},  // Thai
    {0x0420, 0x0600, 0x06FF},  // Urdu
    {0x0422, 0x0400, 0x04FF},  // Ukrainian
    {0x0423, 0x0400, 0x04FF},  // Belarusian
    {0x0428, 0x0400, 0x04FF},  // Tajik
    {0x0429, 0x0600, 0x06FF},  // Persian
    {0x042B, 0x0530, 0x058F},  // Armenian
    {0x042F, 0x0400, 0x04FF},  // Macedonian
    {0x0437, 0x10A0, 0x10FF},  // Georgian
    {0x0439, 0x0900, 0x097F},  // Hindi, Devanagari
    {0x043F, 0x0400, 0x04FF},  // Kazakh
    {0x0440, 0x0400, 0x04FF},  // Kyrgyz
    {0x0444, 0x0400, 0x04FF},  // Tatar
    {0x0445, 0x0980, 0x09FF},  // Bengali
    {0x0446, 0x0A00, 0x0A7F},  // Punjabi, Gurmukhi
    {0x0447, 0x0A80, 0x0AFF},  // Gujarati
    {0x0448, 0x0B00, 0x0B7F},  // Odia
    {0x0449, 0x0B80, 0x0BFF},  // Tamil
    {0x044A, 0x0C00, 0x0C7F},  // Telugu
    {0x044B, 0x0C80, 0x0CFF},  // Kannada
    {0x044C, 0x0D00, 0x0D7F},  // Malayalam
    {0x044D, 0x0980, 0x09FF},  // Assamese, Bengali script
    {0x044E, 0x0900, 0x097F},  // Marathi
    {0x044F, 0x0900, 0x097F},  // Sanskrit
    {0x0450, 0x0400, 0x04FF},  // Mongolian (Cyrillic)
    {0x0453, 0x1780, 0x17FF},  // Khmer
    {0x0454, 0x0E80, 0x0EFF},  // Lao
    {0x045B, 0x0D80, 0x0DFF},  // Sinhala
    {0x045E, 0x1200, 0x137F},  // Amharic, Ethiopic
    {0x0461, 0x0900, 0x097F},  // Nepali
    {0x0463, 0x0600, 0x06FF},  // Pashto
    {0x0465, 0x0780, 0x07BF},  // Divehi, Thaana
    {0x0480, 0x0600, 0x06FF},  // Uyghur
    {0x0804, 0x4E00, 0x9FFF},  // Chinese (Simplified)
    {0x0C1A, 0x0400, 0x04FF},  // Serbian (Cyrillic)
};

constexpr uint32_t kCarriedIds[] = {7, 8, 10, 11, 12, 28, 29};

// Characters any script may use: punctuation, spaces, joiners, digits.
bool IsShared(char16_t c) {
  return c < 0x80 || (c >= 0x00A0 && c <= 0x00BF) || (c >= 0x2000 && c <= 0x206F) ||
         (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         c == 0x0964 ||  // danda, shared by the Indic scripts
         c == 0x060C;    // Arabic comma, also the comma of Thaana
}

bool IsAsciiLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The text without its printf conversions, whose letters are not words.
std::u16string WithoutConversions(std::u16string text) {
  for (const std::u16string_view conversion : {u"%s", u"%u"}) {
    for (std::size_t at; (at = text.find(conversion)) != std::u16string::npos;) {
      text.erase(at, conversion.size());
    }
  }
  return text;
}

void PrintTo(const ScriptCase& script, std::ostream* out) {
  *out << std::hex << "language 0x" << script.langId << ", U+" << int{script.first} << "..U+"
       << int{script.last};
}

class ScriptTest : public testing::TestWithParam<ScriptCase> {};

std::string ScriptCaseName(const testing::TestParamInfo<ScriptCase>& info) {
  char name[16];
  std::snprintf(name, sizeof name, "lang_%04X", info.param.langId);
  return name;
}

INSTANTIATE_TEST_SUITE_P(NonLatinLanguages, ScriptTest, testing::ValuesIn(kScripts),
                         ScriptCaseName);

TEST_P(ScriptTest, EveryLetterIsInTheLanguagesScript) {
  const ScriptCase& script = GetParam();
  for (uint32_t id : kCarriedIds) {
    const char16_t* raw = FindEngineString(script.langId, id);
    ASSERT_NE(raw, nullptr) << "string " << id;
    const std::u16string text = WithoutConversions(raw);
    std::size_t inScript = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      EXPECT_FALSE(IsAsciiLetter(c)) << "string " << id << ": Latin letter at " << i;
      if (c >= script.first && c <= script.last) {
        ++inScript;
      } else {
        EXPECT_TRUE(IsShared(c)) << "string " << id << ": U+" << std::hex << int{c}
                                 << " outside the script at " << std::dec << i;
      }
    }
    EXPECT_GT(inScript, 0u) << "string " << id;
  }
}

}  // namespace
}  // namespace korva
