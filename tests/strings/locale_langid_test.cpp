// POSIX locale names to Windows language ids.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/messages/strings/string_table.h"

namespace korva {
namespace {

// A locale name and the language id it must map to; 0 means no language is recognised.
struct LocaleCase {
  const char* locale;
  uint16_t langId;
};

constexpr LocaleCase kLocaleCases[] = {
    // Language and territory name an exact id.
    {"en_US", 0x0409},
    {"en_GB", 0x0809},
    {"de_DE", 0x0407},
    {"de_AT", 0x0C07},
    {"de_CH", 0x0807},
    {"fr_CA", 0x0C0C},
    {"es_ES", 0x0C0A},
    {"es_MX", 0x080A},
    {"es_AR", 0x2C0A},
    {"pt_BR", 0x0416},
    {"pt_PT", 0x0816},
    {"zh_TW", 0x0404},
    {"zh_HK", 0x0C04},
    {"zh_CN", 0x0804},
    {"zh_SG", 0x1004},
    {"ga_IE", 0x083C},
    {"nb_NO", 0x0414},
    {"nn_NO", 0x0814},
    {"bn_BD", 0x0845},
    {"hr_BA", 0x101A},
    {"nso_ZA", 0x046C},
    {"fil_PH", 0x0464},
    // A known language in a territory without an id of its own: the language's id.
    {"de_BE", 0x0407},
    {"sw_TZ", 0x0441},
    {"ru_UA", 0x0419},
    // Language only: the id the string table carries for that language.
    {"ga", 0x003C},
    {"es", 0x0C0A},
    {"zh", 0x0804},
    {"pt", 0x0816},
    {"sr", 0x0C1A},
    {"bs", 0x141A},
    {"de", 0x0407},
    {"uz", 0x0443},
    // Codeset and modifier are stripped; script modifiers choose the script.
    {"de_DE.UTF-8", 0x0407},
    {"de_DE.utf8@euro", 0x0407},
    {"fr_FR@euro", 0x040C},
    {"ja_JP.eucJP", 0x0411},
    {"sr_RS", 0x0C1A},
    {"sr_RS@cyrillic", 0x0C1A},
    {"sr_RS@latin", 0x241A},
    {"sr_RS.UTF-8@latin", 0x241A},
    {"sr_ME", 0x301A},
    {"sr_ME@latin", 0x2C1A},
    {"sr@latin", 0x241A},
    {"uz_UZ", 0x0443},
    {"uz_UZ@cyrillic", 0x0843},
    {"uz_UZ.UTF-8@cyrillic", 0x0843},
    {"az_AZ", 0x042C},
    {"az_AZ@cyrillic", 0x082C},
    {"bs_BA", 0x141A},
    {"bs_BA@cyrillic", 0x201A},
    {"ca_ES@valencia", 0x0803},
    {"be_BY@latin", 0x0423},
    // Case-insensitive; '-' accepted as the separator.
    {"DE_at", 0x0C07},
    {"Pt_br.UTF-8", 0x0416},
    {"en-GB", 0x0809},
    // No language: 0.
    {"C", 0},
    {"C.UTF-8", 0},
    {"POSIX", 0},
    {"", 0},
    {"xx_XX", 0},
    {"english", 0},
    {"_US", 0},
    {"e1_US", 0},
    {".UTF-8", 0},
    {"@latin", 0},
};

// Each locale runs as its own test, so a failure names the locale that caused it.
class LocaleLangIdTest : public testing::TestWithParam<LocaleCase> {};

// "3_de_DE_UTF_8": the index keeps names unique, the locale makes them readable.
std::string LocaleCaseName(const testing::TestParamInfo<LocaleCase>& info) {
  // The index keeps names distinct where the locale text would not: "" becomes "59_", and
  // "de_DE.UTF-8" becomes "33_de_DE_UTF_8".
  std::string name = std::to_string(info.index) + "_";
  for (const char* c = info.param.locale; *c != '\0'; ++c) {
    // The cast to unsigned char is needed because std::isalnum is undefined for negative char
    // values.
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, LocaleLangIdTest, testing::ValuesIn(kLocaleCases), LocaleCaseName);

TEST_P(LocaleLangIdTest, MapsToTheWindowsId) {
  const LocaleCase& c = GetParam();
  // On failure, the call is repeated to print the id it actually returned, in hex.
  EXPECT_EQ(LangIdFromLocaleName(c.locale), c.langId)
      << "\"" << c.locale << "\" gave 0x" << std::hex << LangIdFromLocaleName(c.locale);
}

// The usual system locale of each carried language reaches that language's
// table, so the system's choice of language finds its texts.
TEST(LocaleLangIdTableTest, CommonLocaleOfEveryCarriedLanguageFindsItsTable) {
  // This holds one usual locale for each language the engine carries; "ga" appears without a
  // territory.
  constexpr LocaleCase kCommonLocales[] = {
      {"ga", 0x003C},    {"ar_SA", 0x0401}, {"bg_BG", 0x0402},  {"ca_ES", 0x0403},
      {"zh_TW", 0x0404}, {"cs_CZ", 0x0405}, {"da_DK", 0x0406},  {"de_DE", 0x0407},
      {"el_GR", 0x0408}, {"en_US", 0x0409}, {"fi_FI", 0x040B},  {"fr_FR", 0x040C},
      {"he_IL", 0x040D}, {"hu_HU", 0x040E}, {"is_IS", 0x040F},  {"it_IT", 0x0410},
      {"ja_JP", 0x0411}, {"ko_KR", 0x0412}, {"nl_NL", 0x0413},  {"nb_NO", 0x0414},
      {"pl_PL", 0x0415}, {"ro_RO", 0x0418}, {"ru_RU", 0x0419},  {"hr_HR", 0x041A},
      {"sk_SK", 0x041B}, {"sq_AL", 0x041C}, {"sv_SE", 0x041D},  {"th_TH", 0x041E},
      {"tr_TR", 0x041F}, {"ur_PK", 0x0420}, {"id_ID", 0x0421},  {"uk_UA", 0x0422},
      {"be_BY", 0x0423}, {"sl_SI", 0x0424}, {"et_EE", 0x0425},  {"lv_LV", 0x0426},
      {"lt_LT", 0x0427}, {"tg_TJ", 0x0428}, {"fa_IR", 0x0429},  {"vi_VN", 0x042A},
      {"hy_AM", 0x042B}, {"az_AZ", 0x042C}, {"eu_ES", 0x042D},  {"mk_MK", 0x042F},
      {"xh_ZA", 0x0434}, {"zu_ZA", 0x0435}, {"af_ZA", 0x0436},  {"ka_GE", 0x0437},
      {"hi_IN", 0x0439}, {"mt_MT", 0x043A}, {"ms_MY", 0x043E},  {"kk_KZ", 0x043F},
      {"ky_KG", 0x0440}, {"sw_KE", 0x0441}, {"tk_TM", 0x0442},  {"uz_UZ", 0x0443},
      {"tt_RU", 0x0444}, {"bn_IN", 0x0445}, {"pa_IN", 0x0446},  {"gu_IN", 0x0447},
      {"or_IN", 0x0448}, {"ta_IN", 0x0449}, {"te_IN", 0x044A},  {"kn_IN", 0x044B},
      {"ml_IN", 0x044C}, {"as_IN", 0x044D}, {"mr_IN", 0x044E},  {"sa_IN", 0x044F},
      {"mn_MN", 0x0450}, {"cy_GB", 0x0452}, {"km_KH", 0x0453},  {"lo_LA", 0x0454},
      {"gl_ES", 0x0456}, {"si_LK", 0x045B}, {"am_ET", 0x045E},  {"ne_NP", 0x0461},
      {"fy_NL", 0x0462}, {"ps_AF", 0x0463}, {"fil_PH", 0x0464}, {"dv_MV", 0x0465},
      {"ha_NG", 0x0468}, {"yo_NG", 0x046A}, {"nso_ZA", 0x046C}, {"lb_LU", 0x046E},
      {"ig_NG", 0x0470}, {"ug_CN", 0x0480}, {"mi_NZ", 0x0481},  {"co_FR", 0x0483},
      {"rw_RW", 0x0487}, {"gd_GB", 0x0491}, {"zh_CN", 0x0804},  {"pt_PT", 0x0816},
      {"es_ES", 0x0C0A}, {"sr_RS", 0x0C1A}, {"bs_BA", 0x141A},
  };
  // A newly carried language without a row here makes the size check fail.
  ASSERT_EQ(std::size(kCommonLocales), EngineLanguages().size());
  for (const LocaleCase& c : kCommonLocales) {
    SCOPED_TRACE(c.locale);
    const uint16_t langId = LangIdFromLocaleName(c.locale);
    EXPECT_EQ(langId, c.langId);
    // The id must also reach a real string table: kStrWholeProcess has to be found for that
    // language.
    EXPECT_NE(FindEngineString(langId, kStrWholeProcess), nullptr);
  }
}

}  // namespace
}  // namespace korva
