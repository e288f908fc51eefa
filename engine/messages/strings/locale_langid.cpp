// Mapping of POSIX locale names (language[_territory][.codeset][@modifier]) to
// Windows language ids, used to pick the language the system would choose.
#include <array>
#include <cctype>
#include <string>

#include "engine/messages/strings/string_table.h"

namespace korva {
namespace {

// One row per known combination. An empty territory is the language's own
// default; an empty modifier matches any modifier that has no row of its own.
// Only script modifiers (@latin, @cyrillic) and @valencia select a different id.
struct LocaleRow {
  // Lower case, two or three letters, matched exactly against the lowered language part. Several
  // names share one id ("in" and "id" both give 0x0421, "iw" and "he" give 0x040D), so an id does
  // not lead back to one name.
  std::string_view language;
  // Upper case. An empty territory marks the row used when the locale names no territory, or names
  // one that has no row.
  std::string_view territory;
  // Lower case and without the '@'; the table uses only latin, cyrillic and valencia here.
  std::string_view modifier;
  // The id returned. No row holds 0, which lets FindRow use 0 to mean that nothing matched.
  uint16_t langId;
};

// Language-only rows point at the id the string table carries for that
// language where it carries one (Irish 0x003C, Spanish 0x0C0A, Chinese 0x0804,
// Portuguese 0x0816, Serbian 0x0C1A, Bosnian 0x141A), so that a bare language
// name still finds its texts. sr_RS maps to 0x0C1A for the same reason.
constexpr std::array kLocaleRows = std::to_array<LocaleRow>({
    {"af", "", "", 0x0436},           {"af", "ZA", "", 0x0436},
    {"am", "", "", 0x045E},           {"am", "ET", "", 0x045E},
    {"ar", "", "", 0x0401},           {"ar", "SA", "", 0x0401},
    {"ar", "IQ", "", 0x0801},         {"ar", "EG", "", 0x0C01},
    {"ar", "LY", "", 0x1001},         {"ar", "DZ", "", 0x1401},
    {"ar", "MA", "", 0x1801},         {"ar", "TN", "", 0x1C01},
    {"ar", "OM", "", 0x2001},         {"ar", "YE", "", 0x2401},
    {"ar", "SY", "", 0x2801},         {"ar", "JO", "", 0x2C01},
    {"ar", "LB", "", 0x3001},         {"ar", "KW", "", 0x3401},
    {"ar", "AE", "", 0x3801},         {"ar", "BH", "", 0x3C01},
    {"ar", "QA", "", 0x4001},         {"as", "", "", 0x044D},
    {"as", "IN", "", 0x044D},         {"az", "", "", 0x042C},
    {"az", "", "cyrillic", 0x082C},   {"az", "AZ", "", 0x042C},
    {"az", "AZ", "cyrillic", 0x082C}, {"ba", "", "", 0x046D},
    {"be", "", "", 0x0423},           {"be", "BY", "", 0x0423},
    {"bg", "", "", 0x0402},           {"bg", "BG", "", 0x0402},
    {"bn", "", "", 0x0445},           {"bn", "IN", "", 0x0445},
    {"bn", "BD", "", 0x0845},         {"bo", "", "", 0x0451},
    {"br", "", "", 0x047E},           {"bs", "", "", 0x141A},
    {"bs", "", "cyrillic", 0x201A},   {"bs", "BA", "", 0x141A},
    {"bs", "BA", "cyrillic", 0x201A}, {"ca", "", "", 0x0403},
    {"ca", "ES", "", 0x0403},         {"ca", "ES", "valencia", 0x0803},
    {"ckb", "", "", 0x0492},          {"co", "", "", 0x0483},
    {"co", "FR", "", 0x0483},         {"cs", "", "", 0x0405},
    {"cs", "CZ", "", 0x0405},         {"cy", "", "", 0x0452},
    {"cy", "GB", "", 0x0452},         {"da", "", "", 0x0406},
    {"da", "DK", "", 0x0406},         {"de", "", "", 0x0407},
    {"de", "DE", "", 0x0407},         {"de", "CH", "", 0x0807},
    {"de", "AT", "", 0x0C07},         {"de", "LU", "", 0x1007},
    {"de", "LI", "", 0x1407},         {"dsb", "", "", 0x082E},
    {"dv", "", "", 0x0465},           {"dv", "MV", "", 0x0465},
    {"el", "", "", 0x0408},           {"el", "GR", "", 0x0408},
    {"en", "", "", 0x0409},           {"en", "US", "", 0x0409},
    {"en", "GB", "", 0x0809},         {"en", "AU", "", 0x0C09},
    {"en", "CA", "", 0x1009},         {"en", "NZ", "", 0x1409},
    {"en", "IE", "", 0x1809},         {"en", "ZA", "", 0x1C09},
    {"en", "JM", "", 0x2009},         {"en", "BZ", "", 0x2809},
    {"en", "TT", "", 0x2C09},         {"en", "ZW", "", 0x3009},
    {"en", "PH", "", 0x3409},         {"en", "HK", "", 0x3C09},
    {"en", "IN", "", 0x4009},         {"en", "MY", "", 0x4409},
    {"en", "SG", "", 0x4809},         {"es", "", "", 0x0C0A},
    {"es", "ES", "", 0x0C0A},         {"es", "MX", "", 0x080A},
    {"es", "GT", "", 0x100A},         {"es", "CR", "", 0x140A},
    {"es", "PA", "", 0x180A},         {"es", "DO", "", 0x1C0A},
    {"es", "VE", "", 0x200A},         {"es", "CO", "", 0x240A},
    {"es", "PE", "", 0x280A},         {"es", "AR", "", 0x2C0A},
    {"es", "EC", "", 0x300A},         {"es", "CL", "", 0x340A},
    {"es", "UY", "", 0x380A},         {"es", "PY", "", 0x3C0A},
    {"es", "BO", "", 0x400A},         {"es", "SV", "", 0x440A},
    {"es", "HN", "", 0x480A},         {"es", "NI", "", 0x4C0A},
    {"es", "PR", "", 0x500A},         {"es", "US", "", 0x540A},
    {"et", "", "", 0x0425},           {"et", "EE", "", 0x0425},
    {"eu", "", "", 0x042D},           {"eu", "ES", "", 0x042D},
    {"fa", "", "", 0x0429},           {"fa", "IR", "", 0x0429},
    {"fi", "", "", 0x040B},           {"fi", "FI", "", 0x040B},
    {"fil", "", "", 0x0464},          {"fil", "PH", "", 0x0464},
    {"fo", "", "", 0x0438},           {"fr", "", "", 0x040C},
    {"fr", "FR", "", 0x040C},         {"fr", "BE", "", 0x080C},
    {"fr", "CA", "", 0x0C0C},         {"fr", "CH", "", 0x100C},
    {"fr", "LU", "", 0x140C},         {"fr", "MC", "", 0x180C},
    {"fy", "", "", 0x0462},           {"fy", "NL", "", 0x0462},
    {"ga", "", "", 0x003C},           {"ga", "IE", "", 0x083C},
    {"gd", "", "", 0x0491},           {"gd", "GB", "", 0x0491},
    {"gl", "", "", 0x0456},           {"gl", "ES", "", 0x0456},
    {"gu", "", "", 0x0447},           {"gu", "IN", "", 0x0447},
    {"ha", "", "", 0x0468},           {"ha", "NG", "", 0x0468},
    {"he", "", "", 0x040D},           {"he", "IL", "", 0x040D},
    {"hi", "", "", 0x0439},           {"hi", "IN", "", 0x0439},
    {"hr", "", "", 0x041A},           {"hr", "HR", "", 0x041A},
    {"hr", "BA", "", 0x101A},         {"hsb", "", "", 0x042E},
    {"hu", "", "", 0x040E},           {"hu", "HU", "", 0x040E},
    {"hy", "", "", 0x042B},           {"hy", "AM", "", 0x042B},
    {"id", "", "", 0x0421},           {"id", "ID", "", 0x0421},
    {"ig", "", "", 0x0470},           {"ig", "NG", "", 0x0470},
    {"in", "", "", 0x0421},           {"is", "", "", 0x040F},
    {"is", "IS", "", 0x040F},         {"it", "", "", 0x0410},
    {"it", "IT", "", 0x0410},         {"it", "CH", "", 0x0810},
    {"iw", "", "", 0x040D},           {"ja", "", "", 0x0411},
    {"ja", "JP", "", 0x0411},         {"ka", "", "", 0x0437},
    {"ka", "GE", "", 0x0437},         {"kk", "", "", 0x043F},
    {"kk", "KZ", "", 0x043F},         {"kl", "", "", 0x046F},
    {"km", "", "", 0x0453},           {"km", "KH", "", 0x0453},
    {"kn", "", "", 0x044B},           {"kn", "IN", "", 0x044B},
    {"ko", "", "", 0x0412},           {"ko", "KR", "", 0x0412},
    {"kok", "", "", 0x0457},          {"ky", "", "", 0x0440},
    {"ky", "KG", "", 0x0440},         {"lb", "", "", 0x046E},
    {"lb", "LU", "", 0x046E},         {"lo", "", "", 0x0454},
    {"lo", "LA", "", 0x0454},         {"lt", "", "", 0x0427},
    {"lt", "LT", "", 0x0427},         {"lv", "", "", 0x0426},
    {"lv", "LV", "", 0x0426},         {"mi", "", "", 0x0481},
    {"mi", "NZ", "", 0x0481},         {"mk", "", "", 0x042F},
    {"mk", "MK", "", 0x042F},         {"ml", "", "", 0x044C},
    {"ml", "IN", "", 0x044C},         {"mn", "", "", 0x0450},
    {"mn", "MN", "", 0x0450},         {"mn", "CN", "", 0x0850},
    {"mr", "", "", 0x044E},           {"mr", "IN", "", 0x044E},
    {"ms", "", "", 0x043E},           {"ms", "MY", "", 0x043E},
    {"ms", "BN", "", 0x083E},         {"mt", "", "", 0x043A},
    {"mt", "MT", "", 0x043A},         {"my", "", "", 0x0455},
    {"nb", "", "", 0x0414},           {"nb", "NO", "", 0x0414},
    {"ne", "", "", 0x0461},           {"ne", "NP", "", 0x0461},
    {"ne", "IN", "", 0x0861},         {"nl", "", "", 0x0413},
    {"nl", "NL", "", 0x0413},         {"nl", "BE", "", 0x0813},
    {"nn", "", "", 0x0814},           {"no", "", "", 0x0414},
    {"nso", "", "", 0x046C},          {"nso", "ZA", "", 0x046C},
    {"oc", "", "", 0x0482},           {"om", "", "", 0x0472},
    {"or", "", "", 0x0448},           {"or", "IN", "", 0x0448},
    {"pa", "", "", 0x0446},           {"pa", "IN", "", 0x0446},
    {"pa", "PK", "", 0x0846},         {"pl", "", "", 0x0415},
    {"pl", "PL", "", 0x0415},         {"ps", "", "", 0x0463},
    {"ps", "AF", "", 0x0463},         {"pt", "", "", 0x0816},
    {"pt", "PT", "", 0x0816},         {"pt", "BR", "", 0x0416},
    {"rm", "", "", 0x0417},           {"ro", "", "", 0x0418},
    {"ro", "RO", "", 0x0418},         {"ro", "MD", "", 0x0818},
    {"ru", "", "", 0x0419},           {"ru", "RU", "", 0x0419},
    {"ru", "MD", "", 0x0819},         {"rw", "", "", 0x0487},
    {"rw", "RW", "", 0x0487},         {"sa", "", "", 0x044F},
    {"sa", "IN", "", 0x044F},         {"sah", "", "", 0x0485},
    {"se", "", "", 0x043B},           {"si", "", "", 0x045B},
    {"si", "LK", "", 0x045B},         {"sk", "", "", 0x041B},
    {"sk", "SK", "", 0x041B},         {"sl", "", "", 0x0424},
    {"sl", "SI", "", 0x0424},         {"so", "", "", 0x0477},
    {"sq", "", "", 0x041C},           {"sq", "AL", "", 0x041C},
    {"sr", "", "", 0x0C1A},           {"sr", "", "latin", 0x241A},
    {"sr", "RS", "", 0x0C1A},         {"sr", "RS", "latin", 0x241A},
    {"sr", "ME", "", 0x301A},         {"sr", "ME", "latin", 0x2C1A},
    {"sr", "BA", "", 0x1C1A},         {"sr", "BA", "latin", 0x181A},
    {"st", "", "", 0x0430},           {"sv", "", "", 0x041D},
    {"sv", "SE", "", 0x041D},         {"sv", "FI", "", 0x081D},
    {"sw", "", "", 0x0441},           {"sw", "KE", "", 0x0441},
    {"ta", "", "", 0x0449},           {"ta", "IN", "", 0x0449},
    {"ta", "LK", "", 0x0849},         {"te", "", "", 0x044A},
    {"te", "IN", "", 0x044A},         {"tg", "", "", 0x0428},
    {"tg", "TJ", "", 0x0428},         {"th", "", "", 0x041E},
    {"th", "TH", "", 0x041E},         {"ti", "", "", 0x0473},
    {"ti", "ER", "", 0x0873},         {"tk", "", "", 0x0442},
    {"tk", "TM", "", 0x0442},         {"tl", "", "", 0x0464},
    {"tn", "", "", 0x0432},           {"tr", "", "", 0x041F},
    {"tr", "TR", "", 0x041F},         {"ts", "", "", 0x0431},
    {"tt", "", "", 0x0444},           {"tt", "RU", "", 0x0444},
    {"ug", "", "", 0x0480},           {"ug", "CN", "", 0x0480},
    {"uk", "", "", 0x0422},           {"uk", "UA", "", 0x0422},
    {"ur", "", "", 0x0420},           {"ur", "PK", "", 0x0420},
    {"ur", "IN", "", 0x0820},         {"uz", "", "", 0x0443},
    {"uz", "", "cyrillic", 0x0843},   {"uz", "UZ", "", 0x0443},
    {"uz", "UZ", "cyrillic", 0x0843}, {"ve", "", "", 0x0433},
    {"vi", "", "", 0x042A},           {"vi", "VN", "", 0x042A},
    {"wo", "", "", 0x0488},           {"xh", "", "", 0x0434},
    {"xh", "ZA", "", 0x0434},         {"yi", "", "", 0x043D},
    {"yo", "", "", 0x046A},           {"yo", "NG", "", 0x046A},
    {"zh", "", "", 0x0804},           {"zh", "CN", "", 0x0804},
    {"zh", "TW", "", 0x0404},         {"zh", "HK", "", 0x0C04},
    {"zh", "SG", "", 0x1004},         {"zh", "MO", "", 0x1404},
    {"zu", "", "", 0x0435},           {"zu", "ZA", "", 0x0435},
});

// Normalized pieces of a locale name, filled by SplitLocale. The codeset is dropped because no row
// depends on it.
struct LocaleParts {
  std::string language;   // lower case
  std::string territory;  // upper case
  std::string modifier;   // lower case
};

// Plain ASCII range test that does not depend on the current C locale, unlike std::isalpha.
bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Returns a lowered copy; used for the language and the modifier.
std::string Lowered(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values,
  // which would be undefined behaviour.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Territories are stored upper case, so "en_us" and "en_US" both find the en_US row.
std::string Uppered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Splits "ll_TT.codeset@modifier"; '-' is accepted in place of '_'. Returns
// false when the language part is not two or three letters.
bool SplitLocale(std::string_view locale, LocaleParts& parts) {
  // The modifier is split off first because the codeset sits before it. In "sr_RS.UTF-8@latin" the
  // modifier is "latin", the name becomes "sr_RS.UTF-8" and then "sr_RS".
  const std::size_t at = locale.find('@');
  const std::string_view modifier = at == std::string_view::npos ? "" : locale.substr(at + 1);
  // substr with npos keeps the whole string when there is no '@'.
  std::string_view name = locale.substr(0, at);
  // find returns npos when there is no '.', and substr(0, npos) keeps the whole name.
  name = name.substr(0, name.find('.'));
  // Accepting '-' lets a tag form such as "pt-BR" map like "pt_BR", giving 0x0416.
  const std::size_t separator = name.find_first_of("_-");
  const std::string_view language = name.substr(0, separator);
  // Everything after the first separator becomes the territory without any check. A territory with
  // no row later falls back to the language row: "de_XX" gives the plain de id 0x0407.
  const std::string_view territory =
      separator == std::string_view::npos ? "" : name.substr(separator + 1);
  // Rejects "C", "POSIX" and empty input. A language part with a digit or a non-ASCII byte is
  // rejected by the loop below.
  if (language.size() < 2 || language.size() > 3) return false;
  for (char c : language) {
    if (!IsAsciiAlpha(c)) return false;
  }
  // parts is written only on success; when false is returned the caller's object is left as it
  // was.
  parts = {Lowered(language), Uppered(territory), Lowered(modifier)};
  return true;
}

// Returns the id of the first row equal in all three fields, or 0. There is no partial matching,
// so the caller tries the narrower keys first.
uint16_t FindRow(std::string_view language, std::string_view territory, std::string_view modifier) {
  for (const LocaleRow& row : kLocaleRows) {
    // Exact string_view equality, hence the case normalization in SplitLocale.
    if (row.language == language && row.territory == territory && row.modifier == modifier) {
      return row.langId;
    }
  }
  return 0;
}

}  // namespace

// Returns 0 for names that do not split or whose language has no row. For example, "en_US.UTF-8"
// splits into en, US and no modifier, and the en_US row gives 0x0409.
uint16_t LangIdFromLocaleName(std::string_view locale) {
  // "C" and "POSIX" (with or without a codeset) fail the two-letter check.
  LocaleParts parts;
  // Example: "ca_ES@valencia" splits into ca, ES and valencia.
  if (!SplitLocale(locale, parts)) return 0;
  // Narrowest match first; a modifier that changes nothing (e.g. @euro) falls
  // through to the row without one.
  const std::string_view lang = parts.language;
  const std::string_view terr = parts.territory;
  const std::string_view mod = parts.modifier;
  // Lookup order: language with territory and modifier, language with territory, language with
  // modifier, then language alone.
  if (!terr.empty()) {
    if (!mod.empty()) {
      // For "ca_ES@valencia" this row exists and gives 0x0803 instead of the plain ca_ES id
      // 0x0403.
      if (uint16_t id = FindRow(lang, terr, mod)) return id;
    }
    // A modifier with no row for this territory is dropped here, so "de_DE@euro" finds the de_DE
    // row.
    if (uint16_t id = FindRow(lang, terr, "")) return id;
  }
  // Reached when the territory is empty or has no row. "sr@latin" finds the script row, and
  // "sr_XK@latin" lands there too because XK has no row, giving 0x241A.
  if (!mod.empty()) {
    // A territory is never combined with a modifier it has no row for; here the territory is
    // ignored and only the script counts.
    if (uint16_t id = FindRow(lang, "", mod)) return id;
  }
  // A language with no row at all, such as "xx_YY", ends here with 0, which UserLocaleLanguage
  // passes on as no language.
  return FindRow(lang, "", "");
}

}  // namespace korva
