/*
 * Tests the JSON output pieces of the command-line tool: JsonString's escaping and its replacement
 * of malformed UTF-8, JsonWriter's placing of commas, JsonStringPieces' building of one string
 * from several chunks, and JsonRunPrinter's whole document for a run. The chunked test compares
 * against JsonString, so both paths must agree byte for byte. The printer tests gather output
 * through a lambda sink and compare the entire text, final newline included.
 */
#include "cli/json_writer.h"

#include <gtest/gtest.h>

#include "cli/json_output.h"
#include "cli/report_file.h"
#include "tests/support/test_files.h"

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
  // Every case expects one U+FFFD per rejected byte: the three-byte surrogate form gives three,
  // the truncated two-byte tail gives two.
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
  // Each result is checked as a whole quoted literal.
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
  // Commas appear only between siblings, never after an opening bracket or before a closing one;
  // an empty object and an empty array come out as {} and [].
  EXPECT_EQ(json.Text(), R"({"a":[1,"x",null,{}],"b":false,"c":[]})");
}

TEST(JsonStringPieces, GiveTheSameLiteralWhereverTheTextIsCut) {
  // The text mixes multibyte characters, a quote, a newline and malformed bytes (0xE4 before 'A',
  // a stray 0x80, a truncated 0xE4 0xB8 at the end), so the cuts fall inside sequences and next to
  // escapes.
  const std::string text =
      "Zürich 中 \xF0\x9F\x9A\xB4 \"q\"\n\xE4\x41 \x80\xC3\x80\x80 end\xE4\xB8";
  // Every first cut is combined with every third second cut from it. The result must equal the
  // uncut JsonString, so a sequence split across two Appends must come out as if it were whole.
  for (size_t first = 0; first <= text.size(); ++first) {
    for (size_t second = first; second <= text.size(); second += 3) {
      JsonStringPieces pieces;
      // The caller writes kBegin itself; End finishes the literal.
      std::string out(JsonStringPieces::kBegin);
      pieces.Append(std::string_view(text).substr(0, first), out);
      pieces.Append(std::string_view(text).substr(first, second - first), out);
      pieces.Append(std::string_view(text).substr(second), out);
      pieces.End(out);
      ASSERT_EQ(out, JsonString(text)) << "cut at " << first << " and " << second;
    }
  }
}

TEST(JsonRunPrinter, DescribesEveryFileAndTheSummary) {
  test::TemporaryDirectory dir;
  // The report file holds CRLF, while the expected JSON shows only "\n", so the CR does not reach
  // the output.
  const std::string report = "Message 0 (0) - File ID\r\n";
  test::WriteFile(dir / "KORVA0.LOG", std::vector<uint8_t>(report.begin(), report.end()));

  FileResult recovered;
  recovered.source = "a.fit";
  recovered.destination = "a_fixed.fit";
  recovered.status = FileStatus::kRecovered;
  recovered.count = 12;
  // 812,000 source bytes, 5,120 skipped in 3 stretches, 12 messages, not intact. 5,120 / 812,000
  // is about 0.63%, which the expected statement shows as 1%.
  recovered.recovery = KorvaRecoverySummary{812'000, 5'120, 3, 12, 0, 0};
  recovered.log = {"line 1", "line \"2\""};
  // The opened report's descriptor goes into the result; its content appears as the "report"
  // member.
  recovered.report = OpenReport((dir / "KORVA0.LOG").string()).fd;
  // status is left at its default, which the expected text calls "skipped" with count 0 and the
  // error listed.
  FileResult skipped;
  skipped.source = "b.fit";
  skipped.destination = "b_fixed.fit";
  skipped.errors = {"the output 'b_fixed.fit' already exists"};
  FileResult stopped;
  stopped.source = "c.fit";
  stopped.destination = "-";
  // A destination of "-" is printed exactly as given.
  stopped.status = FileStatus::kStopped;

  std::string document;
  JsonRunPrinter printer([&](std::string_view text) { document += text; });
  EXPECT_TRUE(printer.File(recovered));
  EXPECT_TRUE(printer.File(skipped));
  EXPECT_TRUE(printer.File(stopped));
  // The summary's "files" is the 4 passed here, not the three described, while "recovered" is 1,
  // matching the single kRecovered result.
  printer.Finish(4, true);
  EXPECT_EQ(
      document,
      R"({"files":[)"
      R"({"source":"a.fit","destination":"a_fixed.fit","result":"recovered","count":12,)"
      R"("stopped":false,"recovery":{"sourceBytes":812000,"skippedBytes":5120,)"
      R"("skippedStretches":3,"messages":12,"intact":false,"partlyRecovered":false,)"
      R"("statement":"Recovered 12 messages; skipped 5,120 of 812,000 bytes (1%) in 3 places."},)"
      R"("log":["line 1","line \"2\""],"errors":[],"messages":[],)"
      R"("report":"Message 0 (0) - File ID\n"},)"
      R"({"source":"b.fit","destination":"b_fixed.fit","result":"skipped","count":0,)"
      R"("stopped":false,"recovery":null,"log":[],)"
      R"("errors":["the output 'b_fixed.fit' already exists"],)"
      R"("messages":[],"report":null},)"
      R"({"source":"c.fit","destination":"-","result":"stopped","count":0,)"
      R"("stopped":true,"recovery":null,"log":[],"errors":[],"messages":[],"report":null}],)"
      R"("summary":{"files":4,"recovered":1},"stopped":true})"
      "\n");
}

TEST(JsonRunPrinter, IsAWholeDocumentWhenNoFileWasBegun) {
  std::string document;
  JsonRunPrinter printer([&](std::string_view text) { document += text; });
  // With no File call the printer still writes an empty "files" array, so the output is one
  // complete document.
  printer.Finish(2, true);
  EXPECT_EQ(document, R"({"files":[],"summary":{"files":2,"recovered":0},"stopped":true})"
                      "\n");
}

}  // namespace
}  // namespace korva::cli
