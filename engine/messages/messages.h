// Engine texts: string lookup in the caller's language and the two senders.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/messages/communicator.h"

namespace korva {

// Engine-wide values taken from the options record at the start of each job.
uint16_t EngineLanguage();
void SetEngineLanguage(uint16_t langId);
uint32_t EngineReservedValue();
void SetEngineReservedValue(uint32_t value);

// Language id of the user's locale (LC_ALL, LC_MESSAGES, LANG), 0 when none maps.
uint16_t UserLocaleLanguage();

// Engine language, then English, then the user's locale; empty when absent.
std::u16string LoadEngineString(uint32_t id);
// The lookup the system makes for itself: the user's locale language, a
// language with the same primary language, then English.
std::u16string LoadStringByUserLocale(uint32_t id);

// A value for a %u or %s placeholder.
struct FormatArg {
  explicit FormatArg(uint32_t value) : isNumber(true), number(value) {}
  explicit FormatArg(std::u16string_view value) : isNumber(false), number(0), text(value) {}
  bool isNumber;
  uint32_t number;
  std::u16string_view text;
};

// printf-style with %u, %s and %%; a placeholder without a matching value
// inserts nothing, so a damaged template can never read past its values.
std::u16string FormatEngineText(std::u16string_view format, std::initializer_list<FormatArg> args);

void SendStartLogLine(CCommunicator& channel);
void SendFormattedMessage(CCommunicator& channel, int32_t msg, uint32_t stringId,
                          std::initializer_list<FormatArg> args);

}  // namespace korva
