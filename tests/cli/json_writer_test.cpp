#include "cli/json_writer.h"

#include <gtest/gtest.h>

#include "cli/json_output.h"

namespace korva::cli {
namespace {

TEST(JsonString, EscapesWhatJsonRequiresAndKeepsUtf8) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"plain", "\"plain\""},
      {"", "\"\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\dir", "\"C:\\\\dir\""},
      {"a\nb\r\tc", "\"a\\nb\\r\\tc\""},
      {"\b\f", "\"\\b\\f\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"\x1f\x7f", "\"\\u001f\x7f\""},
      {"/", "\"/\""},
      {"Zürich 中 \xF0\x9F\x9A\xB4", "\"Zürich 中 \xF0\x9F\x9A\xB4\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.text), c.expected) << c.text;
}

TEST(JsonString, ReplacesMalformedUtf8) {
  const std::string kFffd = "\xEF\xBF\xBD";
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"\xff", kFffd},                                      // never valid
      {"a\x80z", "a" + kFffd + "z"},                        // stray continuation byte
      {"\xC0\xAF", kFffd + kFffd},                          // overlong '/'
      {"\xED\xA0\x80", kFffd + kFffd + kFffd},              // UTF-16 surrogate
      {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // beyond U+10FFFF
      {"\xE4\xB8", kFffd + kFffd},                          // truncated at the end
      {"\xC3\xA4", "\xC3\xA4"},                             // the valid two-byte form stays
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.text), "\"" + c.expected + "\"");
}

TEST(JsonWriter, PutsCommasBetweenMembersAndElementsOnly) {
  JsonWriter json;
  json.BeginObject();
  json.Key("a");
  json.BeginArray();
  json.Number(1);
  json.String("x");
  json.Null();
  json.BeginObject();
  json.EndObject();
  json.EndArray();
  json.Key("b");
  json.Bool(false);
  json.Key("c");
  json.BeginArray();
  json.EndArray();
  json.EndObject();
  EXPECT_EQ(json.Text(), R"({"a":[1,"x",null,{}],"b":false,"c":[]})");
}

TEST(RepairDocument, DescribesEveryFileAndTheSummary) {
  FileResult recovered;
  recovered.source = "a.fit";
  recovered.destination = "a_fixed.fit";
  recovered.status = FileStatus::kRecovered;
  recovered.count = 12;
  recovered.log = {"line 1", "line \"2\""};
  recovered.report = "Message 0 (0) - File ID\n";
  FileResult skipped;
  skipped.source = "b.fit";
  skipped.destination = "b_fixed.fit";
  skipped.errors = {"the output 'b_fixed.fit' already exists"};

  EXPECT_EQ(RepairDocument({recovered, skipped}),
            R"({"files":[)"
            R"({"source":"a.fit","destination":"a_fixed.fit","result":"recovered","count":12,)"
            R"("stopped":false,"log":["line 1","line \"2\""],"errors":[],"messages":[],)"
            R"("report":"Message 0 (0) - File ID\n"},)"
            R"({"source":"b.fit","destination":"b_fixed.fit","result":"skipped","count":0,)"
            R"("stopped":false,"log":[],"errors":["the output 'b_fixed.fit' already exists"],)"
            R"("messages":[],"report":null}],)"
            R"("summary":{"files":2,"recovered":1}})"
            "\n");
}

}  // namespace
}  // namespace korva::cli
