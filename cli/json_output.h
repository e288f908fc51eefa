// The one JSON document that `korva repair --json` prints, written file by
// file as the repairs end so that no report has to be held in memory.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "cli/file_result.h"

namespace korva::cli {

// {"files":[{"source","destination","result","count","stopped","recovery",
// "log","errors","messages","report"}...],"summary":{"files","recovered"},
// "stopped"} followed by a newline. A file's "report" is streamed from its
// descriptor, null when there is none; "summary.files" counts the inputs
// given, "files" only those that were attempted. "recovery" is null without
// the engine's summary, else {"sourceBytes","skippedBytes","skippedStretches",
// "messages","intact","partlyRecovered","statement"}.
class JsonRunPrinter {
 public:
  using Sink = std::function<void(std::string_view)>;
  explicit JsonRunPrinter(Sink out) : out_(std::move(out)) {}

  // Prints one file; returns false when its report could not be read to the end.
  bool File(const FileResult& result);
  void Finish(size_t inputs, bool stopped);

 private:
  Sink out_;
  size_t printed_ = 0;
  size_t recovered_ = 0;
};

}  // namespace korva::cli
