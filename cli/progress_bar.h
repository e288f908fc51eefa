// The progress bar on standard error while a file is repaired.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace korva::cli {

// One bar line, "label [#####.....]  45%", at most width - 1 columns wide so
// that the terminal never wraps it; a long label keeps its end.
std::string ProgressLine(std::string_view label, unsigned percent, size_t width);

// Redraws one line in place; does nothing unless enabled (a terminal).
class ProgressBar {
 public:
  ProgressBar(std::FILE* out, bool enabled);
  void Start(std::string label);
  void Update(uint8_t percent);
  // Erases the bar so that other output starts at a clean line.
  void Clear();

 private:
  size_t TerminalWidth() const;

  std::FILE* out_;
  bool enabled_;
  bool shown_ = false;
  std::string label_;
};

// True when stream is a terminal (the only place a bar makes sense).
bool IsTerminal(std::FILE* stream);

}  // namespace korva::cli
