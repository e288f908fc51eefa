#pragma once
// The locale data of the 95 interface languages that the system's own locale
// services cannot give here: the three-letter code and the culture tag of each
// Windows language identifier.

#include <cstdint>
#include <span>

namespace korva::front {

struct TLangData {
  uint32_t LangID;
  const char* Culture;  // BCP 47 tag, for ICU
  const char* Code;     // three-letter language code
};

// In the order the language table keeps.
std::span<const TLangData> LangCandidates();
// The row of langId, null when it is not a candidate.
const TLangData* FindLangData(uint32_t langId);

}  // namespace korva::front
