/*
 * Loads engine texts by language id with fallbacks, fills their %u and %s placeholders, and sends
 * the result over a CCommunicator. The engine language and reserved value are process-wide
 * globals: a setter affects every later lookup in the process. Lookups go through
 * FindEngineString, and an empty text counts as missing.
 */
#include "engine/messages/messages.h"

#include <cstdlib>
#include <string>

#include "engine/io/platform/utf16.h"
#include "engine/messages/strings/string_table.h"

namespace korva {

namespace {

uint16_t g_engineLanguage = kLangEnglishUS;
uint32_t g_reservedValue = 0;

// A missing text and an empty text both yield an empty string, which every caller here treats as
// not found.
std::u16string FromTable(uint16_t langId, uint32_t id) {
  const char16_t* text = FindEngineString(langId, id);
  return text ? std::u16string(text) : std::u16string();
}

}  // namespace

uint16_t EngineLanguage() {
  return g_engineLanguage;
}
void SetEngineLanguage(uint16_t langId) {
  g_engineLanguage = langId;
}
uint32_t EngineReservedValue() {
  return g_reservedValue;
}
void SetEngineReservedValue(uint32_t value) {
  g_reservedValue = value;
}

uint16_t UserLocaleLanguage() {
  // The first variable with a non-empty value decides, even when its name maps to no language, in
  // which case 0 is returned without trying the next variable.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return LangIdFromLocaleName(value);
  }
  return 0;
}

std::u16string LoadStringByUserLocale(uint32_t id) {
  const uint16_t user = UserLocaleLanguage();
  if (user != 0) {
    if (std::u16string text = FromTable(user, id); !text.empty()) return text;
    for (uint16_t lang : EngineLanguages()) {
      // Comparing the low ten bits matches the primary language: 0x0C0A and 0x080A both end in
      // 0x0A, so another Spanish variant can stand in for the user's.
      if ((lang & 0x3FF) != (user & 0x3FF)) continue;
      if (std::u16string text = FromTable(lang, id); !text.empty()) return text;
    }
  }
  return FromTable(kLangEnglishUS, id);
}

std::u16string LoadEngineString(uint32_t id) {
  if (std::u16string text = FromTable(g_engineLanguage, id); !text.empty()) return text;
  if (std::u16string text = FromTable(kLangEnglishUS, id); !text.empty()) return text;
  return LoadStringByUserLocale(id);
}

std::u16string FormatEngineText(std::u16string_view format, std::initializer_list<FormatArg> args) {
  std::u16string out;
  out.reserve(format.size() + 64);
  auto next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    const char16_t c = format[i];
    // A lone % at the very end has no kind after it and is copied as is.
    if (c != u'%' || i + 1 == format.size()) {
      out.push_back(c);
      continue;
    }
    const char16_t kind = format[++i];
    if (kind == u'%') {
      out.push_back(u'%');
    } else if (kind == u'u' || kind == u's') {
      // Each %u or %s consumes one argument even when the types differ: with (3u, u"x"), "%u of
      // %s" gives "3 of x", while "%s of %u" gives " of " and later placeholders stay aligned.
      if (next != args.end()) {
        if (kind == u'u' && next->isNumber)
          out += platform::Widen(std::to_string(next->number));
        else if (kind == u's' && !next->isNumber)
          out += next->text;
        ++next;
      }
    } else {
      // Unknown sequences such as %d are copied through unchanged and take no argument.
      out.push_back(c);
      out.push_back(kind);
    }
  }
  return out;
}

void SendStartLogLine(CCommunicator& channel) {
  if (!channel.HasCallback() || !channel.LogLinesEnabled()) return;
  // Sent through SendText, which checks the callback and the log flag again.
  channel.SendText(MSG_LOG_LINE, LoadEngineString(kStrAnalyzing));
}

void SendFormattedMessage(CCommunicator& channel, int32_t msg, uint32_t stringId,
                          std::initializer_list<FormatArg> args) {
  if (!channel.HasCallback()) return;
  if (msg == MSG_LOG_LINE && !channel.LogLinesEnabled()) return;
  channel.SendText(msg, FormatEngineText(LoadEngineString(stringId), args));
}

}  // namespace korva
