// The engine's compiled-in string table: seven strings in 95 languages, keyed
// by Windows language id, plus the English-only framework strings.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korva {

enum EngineStringId : uint32_t {
  kStrAnalyzing = 7,           // "Analyzing the source file ..."
  kStrRecoveredCount = 8,      // "Total count of recovered messages: %u."
  kStrErrorFile = 10,          // "Error 1: Cannot open the file to be repaired. %s"
  kStrErrorGeneral = 11,       // "Error 2: General error. %s"
  kStrErrorUnknown = 12,       // "Error 3: Unknown error in %s."
  kStrShareViolation = 28,     // "Share violation when opening the source file '%s'.\n..."
  kStrWholeProcess = 29,       // "whole recovery process"
  kStrSkippedDamage = 30,      // deep recovery: "Skipped %s damaged bytes at offset %s."
  kStrCannotWriteTemp = 31,    // "Cannot write the repaired file to the temporary folder %s."
  kStrCannotSaveAs = 32,       // "Cannot save the repaired file as %s."
  kStrRepairKeptAt = 33,       // "The repaired file was kept as %s."
  kStrStoppedNotSaved = 34,    // "Stopped: the partial repair was not saved, as %s already exists."
  kStrNoErrorMessage = 61472,  // framework, English only
  kStrOutOfMemory = 61475,     // framework, English only
};

inline constexpr uint16_t kLangEnglishUS = 0x0409;

// The text of string id in exactly the language langId, or nullptr when that
// language is not carried or has no such string. Never returns an empty text.
const char16_t* FindEngineString(uint16_t langId, uint32_t id);

// Strings beyond the seven that every language carries (deep recovery's and
// those naming where the repaired file could not go):
// English and the main interface languages; the loader falls back to English.
const char16_t* FindExtraEngineString(uint16_t langId, uint32_t id);

// The 95 language ids the table carries, in table order.
std::span<const uint16_t> EngineLanguages();

// Maps a POSIX locale name ("de_DE.UTF-8", "pt_PT", "sr_RS@cyrillic", "zh_TW")
// to a Windows language id: the exact id when the locale's language and
// territory name one, else the language's default id; 0 for "C", "POSIX",
// empty or unknown names.
uint16_t LangIdFromLocaleName(std::string_view locale);

}  // namespace korva
