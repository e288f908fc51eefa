#include "tests/cli/mini_json.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace korva::test {
namespace {

// The checker must itself reject what is not JSON, or the --json tests prove nothing.
TEST(ParseJson, RejectsWhatIsNotExactlyOneDocument) {
  for (const char* bad : {"", "{", "{}{}", "{} x", "[1,]", "{\"a\":1,}", "{\"a\" 1}",
                          "\"raw\ncontrol\"", "\"bad \\x escape\"", "{\"a\":1,\"a\":2}", "nul"}) {
    EXPECT_THROW(ParseJson(bad), std::runtime_error) << bad;
  }
}

TEST(ParseJson, ReadsNestedValuesAndEscapes) {
  const JsonValue v = ParseJson(R"( {"a":[1,true,false,null,"x\n\u00e4\ud83d\udeb4"],"b":{}} )");
  EXPECT_EQ(v["a"][0].number, 1);
  EXPECT_TRUE(v["a"][1].boolean);
  EXPECT_FALSE(v["a"][2].boolean);
  EXPECT_EQ(v["a"][3].kind, JsonValue::Kind::kNull);
  EXPECT_EQ(v["a"][4].text, "x\n\xC3\xA4\xF0\x9F\x9A\xB4");
  EXPECT_EQ(v["b"].kind, JsonValue::Kind::kObject);
}

}  // namespace
}  // namespace korva::test
