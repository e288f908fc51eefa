// Engine strings added with deep recovery, in English and the main interface
// languages. Each translation keeps the placeholders of the English text in
// the same order.
#include <array>

#include "engine/strings/string_table.h"

namespace korva {
namespace {

// One translation of one engine string, looked up by the pair of language and string identifiers.
struct ExtraString {
  // A 16-bit language identifier; all rows share kStrSkippedDamage and differ only in this field.
  uint16_t langId;
  uint32_t id;
  // Two %s placeholders: the byte count comes first, then the offset.
  const char16_t* text;
};

// clang-format off
constexpr std::array<ExtraString, 16> kExtraStrings = {{
    {0x0409, kStrSkippedDamage, u"Skipped %s damaged bytes at offset %s."},
    {0x0404, kStrSkippedDamage, u"已略過 %s 個損壞的位元組（位移 %s）。"},
    {0x0407, kStrSkippedDamage, u"%s beschädigte Bytes an Position %s übersprungen."},
    {0x040C, kStrSkippedDamage, u"%s octets endommagés ignorés à la position %s."},
    {0x0410, kStrSkippedDamage, u"Ignorati %s byte danneggiati alla posizione %s."},
    {0x0411, kStrSkippedDamage, u"破損した %s バイトをスキップしました（オフセット %s）。"},
    {0x0412, kStrSkippedDamage, u"손상된 %s바이트를 건너뛰었습니다(오프셋 %s)."},
    {0x0413, kStrSkippedDamage, u"%s beschadigde bytes overgeslagen op positie %s."},
    {0x0415, kStrSkippedDamage, u"Pominięto %s uszkodzonych bajtów od pozycji %s."},
    {0x0419, kStrSkippedDamage, u"Пропущено повреждённых байтов: %s (позиция %s)."},
    {0x041D, kStrSkippedDamage, u"Hoppade över %s skadade byte vid position %s."},
    {0x041F, kStrSkippedDamage, u"%s hasarlı bayt atlandı (konum %s)."},
    {0x0804, kStrSkippedDamage, u"已跳过 %s 个损坏的字节（偏移量 %s）。"},
    {0x0816, kStrSkippedDamage, u"Ignorados %s bytes danificados na posição %s."},
    {0x0C0A, kStrSkippedDamage, u"Se omitieron %s bytes dañados en la posición %s."},
    {0x0405, kStrSkippedDamage, u"Přeskočeno %s poškozených bajtů na pozici %s."},
}};
// clang-format on

}  // namespace

// A linear scan of all 16 rows in which the first row matching both identifiers wins.
const char16_t* FindExtraEngineString(uint16_t langId, uint32_t id) {
  for (const ExtraString& entry : kExtraStrings)
    if (entry.langId == langId && entry.id == id) return entry.text;
  // Reached for any language not listed, or for any id other than kStrSkippedDamage, so callers
  // must handle null.
  return nullptr;
}

}  // namespace korva
