/*
 * Draws a one-line text progress bar on a terminal stream. ProgressLine fits the label, bar and
 * percentage to the terminal width. ProgressBar redraws that line in place, and shown_ records
 * whether Clear has anything to erase.
 */
#include "cli/progress_bar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace korva::cli {
namespace {

constexpr size_t kDefaultWidth = 80;
constexpr size_t kMaxBarCells = 30;
constexpr size_t kMinBarCells = 10;
constexpr std::string_view kEllipsis = "...";

// Bytes of the form 10xxxxxx continue a UTF-8 sequence, and a kept tail that began on one would
// split a character.
bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The last `room` bytes of label behind "...", cut at a character boundary.
std::string FitLabel(std::string_view label, size_t room) {
  if (label.size() <= room) return std::string(label);
  // When the room holds the ellipsis or less, no label is shown.
  if (room <= kEllipsis.size()) return {};
  // Example: a 20-byte label in room 10 starts at byte 13 and then moves forward past continuation
  // bytes, so the result never exceeds room bytes.
  size_t start = label.size() - (room - kEllipsis.size());
  while (start < label.size() && IsContinuationByte(label[start])) ++start;
  return std::string(kEllipsis) + std::string(label.substr(start));
}

}  // namespace

std::string ProgressLine(std::string_view label, unsigned percent, size_t width) {
  percent = std::min(percent, 100u);
  char suffix[8];
  // Percent is at most 100 here, so " 100%" (5 characters) plus the terminating NUL fits in 8.
  std::snprintf(suffix, sizeof suffix, " %3u%%", percent);
  const size_t usable = width > 1 ? width - 1 : 0;
  const size_t fixed = std::string_view(suffix).size() + 2;  // brackets
  size_t cells = kMaxBarCells;
  // Example: width 40 gives usable 39 and fixed 7. Since 39 < 49, cells = max(10, 32/2) = 16, 45%
  // fills 7 of them, and the label gets 39-7-16-1 = 15 bytes. At width 80 the bar keeps its 30
  // cells and the label gets 41 bytes.
  if (usable < fixed + kMaxBarCells + 12) {
    cells =
        usable > fixed + kMinBarCells ? std::max(kMinBarCells, (usable - fixed) / 2) : kMinBarCells;
  }
  const size_t filled = cells * percent / 100;
  std::string line;
  const size_t labelRoom = usable > fixed + cells + 1 ? usable - fixed - cells - 1 : 0;
  const std::string shownLabel = FitLabel(label, labelRoom);
  if (!shownLabel.empty()) line += shownLabel + ' ';
  line += '[';
  line.append(filled, '#');
  line.append(cells - filled, '.');
  line += ']';
  line += suffix;
  return line;
}

ProgressBar::ProgressBar(std::FILE* out, bool enabled) : out_(out), enabled_(enabled) {}

void ProgressBar::Start(std::string label) {
  label_ = std::move(label);
}

void ProgressBar::Update(uint8_t percent) {
  if (!enabled_) return;
  // "\r" returns to the line start, "\033[K" erases what a longer line left.
  const std::string line = "\r" + ProgressLine(label_, percent, TerminalWidth()) + "\033[K";
  std::fputs(line.c_str(), out_);
  std::fflush(out_);
  shown_ = true;
}

void ProgressBar::Clear() {
  if (!enabled_ || !shown_) return;
  std::fputs("\r\033[K", out_);
  std::fflush(out_);
  shown_ = false;
}

size_t ProgressBar::TerminalWidth() const {
  winsize size{};
  // ioctl fails when out_ is not a terminal, and it can report zero columns; both cases use 80.
  if (ioctl(fileno(out_), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return kDefaultWidth;
}

bool IsTerminal(std::FILE* stream) {
  return isatty(fileno(stream)) == 1;
}

}  // namespace korva::cli
