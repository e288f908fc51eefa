#include "cli/json_output.h"

#include "cli/json_writer.h"

namespace korva::cli {
namespace {

void WriteLines(JsonWriter& json, std::string_view key, const std::vector<std::string>& lines) {
  json.Key(key);
  json.BeginArray();
  for (const std::string& line : lines) json.String(line);
  json.EndArray();
}

void WriteFile(JsonWriter& json, const FileResult& result) {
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
  json.Bool(result.stopped);
  WriteLines(json, "log", result.log);
  WriteLines(json, "errors", result.errors);
  WriteLines(json, "messages", result.messages);
  json.Key("report");
  if (result.report)
    json.String(*result.report);
  else
    json.Null();
  json.EndObject();
}

}  // namespace

std::string RepairDocument(const std::vector<FileResult>& results) {
  JsonWriter json;
  json.BeginObject();
  json.Key("files");
  json.BeginArray();
  uint64_t recovered = 0;
  for (const FileResult& result : results) {
    WriteFile(json, result);
    if (result.status == FileStatus::kRecovered) ++recovered;
  }
  json.EndArray();
  json.Key("summary");
  json.BeginObject();
  json.Key("files");
  json.Number(results.size());
  json.Key("recovered");
  json.Number(recovered);
  json.EndObject();
  json.EndObject();
  return json.Text() + "\n";
}

}  // namespace korva::cli
