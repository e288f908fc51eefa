/*
 * Builds the --json document piece by piece: each File call sends one file object to the sink,
 * opening the document on the first, and Finish closes the files array and appends the summary. A
 * file's report is copied from its descriptor into one JSON string, block by block, so it never
 * has to fit in memory. printed_ and recovered_ carry the counts from one call to the next.
 */
#include "cli/json_output.h"

#include <string>

#include "cli/json_writer.h"
#include "cli/recovery_statement.h"
#include "cli/report_file.h"

namespace korva::cli {
namespace {

void WriteLines(JsonWriter& json, std::string_view key, const std::vector<std::string>& lines) {
  json.Key(key);
  json.BeginArray();
  for (const std::string& line : lines) json.String(line);
  json.EndArray();
}

void WriteRecovery(JsonWriter& json, const std::optional<KorvaRecoverySummary>& recovery) {
  json.Key("recovery");
  if (!recovery) {
    json.Null();
    return;
  }
  json.BeginObject();
  json.Key("sourceBytes");
  json.Number(recovery->sourceBytes);
  json.Key("skippedBytes");
  json.Number(recovery->skippedBytes);
  json.Key("skippedStretches");
  json.Number(recovery->skippedStretches);
  json.Key("messages");
  json.Number(recovery->messages);
  json.Key("intact");
  json.Bool(recovery->intact != 0);
  json.Key("partlyRecovered");
  json.Bool(MostlyLost(*recovery));
  json.Key("statement");
  json.String(RecoveryStatement(*recovery));
  json.EndObject();
}

}  // namespace

bool JsonRunPrinter::File(const FileResult& result) {
  JsonWriter json;
  json.BeginObject();
  json.Key("source");
  json.String(result.source);
  json.Key("destination");
  json.String(result.destination);
  json.Key("result");
  json.String(StatusName(result.status));
  json.Key("count");
  json.Number(result.count);
  json.Key("stopped");
  json.Bool(result.status == FileStatus::kStopped);
  WriteRecovery(json, result.recovery);
  WriteLines(json, "log", result.log);
  WriteLines(json, "errors", result.errors);
  WriteLines(json, "messages", result.messages);
  json.Key("report");
  // The document opens with the first file and goes on with a comma.
  std::string lead = printed_ == 0 ? "{\"files\":[" : ",";
  bool complete = true;
  // The object so far, ending at the "report" key, is printed first and the escaped report string
  // follows in pieces; RawValue("") then marks the value as written without adding text, so what
  // is left to print is just "}".
  if (result.report) {
    out_(lead + json.TakeText());
    lead.clear();
    JsonStringPieces text;
    std::string piece(JsonStringPieces::kBegin);
    // A report that cannot be read to the end still gets its closing quote, so the document stays
    // well formed; only the return value tells.
    complete = StreamReport(result.report.get(), [&](std::string_view block) {
      text.Append(block, piece);
      out_(piece);
      piece.clear();
    });
    text.End(piece);
    out_(piece);
    json.RawValue("");
  } else {
    json.Null();
  }
  json.EndObject();
  out_(lead + json.TakeText());
  ++printed_;
  if (result.status == FileStatus::kRecovered) ++recovered_;
  return complete;
}

// With no file printed the document is opened here, so two inputs stopped before any attempt give
// {"files":[],"summary":{"files":2,"recovered":0},"stopped":true}.
void JsonRunPrinter::Finish(size_t inputs, bool stopped) {
  JsonWriter json;
  json.BeginObject();
  json.Key("summary");
  json.BeginObject();
  json.Key("files");
  json.Number(inputs);
  json.Key("recovered");
  json.Number(recovered_);
  json.EndObject();
  json.Key("stopped");
  json.Bool(stopped);
  json.EndObject();
  // The summary object's text without its opening brace continues the document.
  out_(std::string(printed_ == 0 ? "{\"files\":[" : "") + "]," + json.Text().substr(1) + "\n");
}

}  // namespace korva::cli
