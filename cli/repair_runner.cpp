/*
 * Runs one repair through the engine's C entry point and gathers its callbacks into a
 * RepairOutcome. RunRepair converts both paths to UTF-16 and fills a parameter block. That block's
 * callback is OnEngineMessage, and its userData points at a CallbackContext on RunRepair's stack.
 * Dispatch sorts the messages into progress, bounded line lists, report paths, the summary and the
 * count. Stop queries are answered from the caller's flag.
 */
#include "cli/repair_runner.h"

#include <korva/korva.h>

#include <cstring>
#include <deque>
#include <iterator>
#include <string>

#include "cli/report_file.h"
#include "engine/io/platform/utf16.h"

namespace korva::cli {
namespace {

// The first and the last lines of one kind, and how many fell between.
class KeptLines {
 public:
  // With K = kKeptLinesAtEachEnd, the first K lines stay in head_, and later ones pass through
  // tail_, which drops its oldest line beyond K. Example: 2K + 5 lines keep K at each end and
  // count 5 as omitted.
  void Add(std::string line) {
    if (head_.size() < kKeptLinesAtEachEnd) {
      head_.push_back(std::move(line));
      return;
    }
    tail_.push_back(std::move(line));
    if (tail_.size() > kKeptLinesAtEachEnd) {
      tail_.pop_front();
      ++omitted_;
    }
  }
  // Moves the lists out, so each is taken only once. The omitted-count line goes between the head
  // and the tail.
  std::vector<std::string> Take() {
    std::vector<std::string> lines = std::move(head_);
    if (omitted_ > 0) lines.push_back("(" + std::to_string(omitted_) + " more lines not shown)");
    lines.insert(lines.end(), std::make_move_iterator(tail_.begin()),
                 std::make_move_iterator(tail_.end()));
    return lines;
  }

 private:
  std::vector<std::string> head_;
  std::deque<std::string> tail_;
  uint64_t omitted_ = 0;
};

struct CallbackContext {
  const volatile std::sig_atomic_t* stopFlag;
  RepairObserver* observer;
  RepairOutcome* outcome;
  KeptLines log;
  KeptLines errors;
  KeptLines userMessages;
};

// Engine texts are NUL-terminated UTF-16, valid only during the callback.
std::string EngineText(uintptr_t wparam) {
  // A null pointer gives an empty string.
  if (wparam == 0) return {};
  const auto* text = reinterpret_cast<const char16_t*>(wparam);
  // The text is copied into a std::string while the callback runs, because the engine's buffer is
  // not valid afterwards. Trailing line ends are stripped.
  std::string utf8 = ToLfLineEnds(platform::ToUtf8(std::u16string_view(text)));
  while (!utf8.empty() && utf8.back() == '\n') utf8.pop_back();
  return utf8;
}

int32_t Dispatch(int32_t msg, uintptr_t wparam, CallbackContext& context) {
  RepairOutcome& outcome = *context.outcome;
  switch (msg) {
    case MSG_PROGRESS:
      // wparam points at a single percentage byte.
      if (wparam != 0) context.observer->OnProgress(*reinterpret_cast<const uint8_t*>(wparam));
      return 0;
    case MSG_LOG_LINE:
      context.log.Add(EngineText(wparam));
      return 0;
    case MSG_ERROR_LINE:
      context.errors.Add(EngineText(wparam));
      return 0;
    case MSG_USER_MESSAGE:
      context.userMessages.Add(EngineText(wparam));
      return 0;
    case MSG_REPORT_READY:
      if (wparam != 0) outcome.reportPaths.push_back(EngineText(wparam));
      return 0;
    case MSG_RECOVERY_SUMMARY:
      if (wparam != 0) {
        KorvaRecoverySummary summary;
        std::memcpy(&summary, reinterpret_cast<const void*>(wparam), sizeof summary);
        outcome.summary = summary;
      }
      return 0;
    case MSG_FINISHED:
      outcome.finished = true;
      if (wparam != 0) std::memcpy(&outcome.count, reinterpret_cast<const void*>(wparam), 4);
      return 0;
    default:
      return 0;  // MSG_START and anything newer carry nothing we need
  }
}

int32_t OnEngineMessage(int32_t msg, uintptr_t wparam, uintptr_t userData) {
  // userData is the CallbackContext that RunRepair placed in the block.
  auto& context = *reinterpret_cast<CallbackContext*>(userData);
  // Asked once per scanned byte: answered before anything else.
  if (msg == MSG_QUERY_STOP) [[likely]]
    return context.stopFlag && *context.stopFlag ? 1 : 0;
  // Nothing may unwind through the engine's frames.
  try {
    return Dispatch(msg, wparam, context);
  } catch (...) {
    // An exception, such as a failed allocation while copying a line, loses only that message, and
    // the callback returns 0 as it does for handled messages.
    return 0;
  }
}

}  // namespace

RepairOutcome RunRepair(const RepairRequest& request, RepairObserver& observer) {
  RepairOutcome outcome;
  CallbackContext context{request.stopFlag, &observer, &outcome, {}, {}, {}};
  // These strings and the options must outlive RepairEntry, because the block holds only their
  // addresses.
  const std::u16string source = platform::FromUtf8(request.source);
  const std::u16string destination = platform::FromUtf8(request.destination);
  TOptionsStruct options{};
  options.dwReserved = request.engineOptions;
  options.wLangID = request.langId;
  options.lpszTempDirStr = nullptr;

  RepairParamBlock block{};
  block.sourcePath = reinterpret_cast<uintptr_t>(source.c_str());
  block.options = reinterpret_cast<uintptr_t>(&options);
  block.unused = 0;
  block.destinationPath = reinterpret_cast<uintptr_t>(destination.c_str());
  block.callback = reinterpret_cast<uintptr_t>(&OnEngineMessage);
  block.userData = reinterpret_cast<uintptr_t>(&context);
  KorvaMaskBlock(&block);
  outcome.result = RepairEntry(&block);
  // The lines are taken once RepairEntry has returned.
  outcome.logLines = context.log.Take();
  outcome.errorLines = context.errors.Take();
  outcome.userMessages = context.userMessages.Take();
  return outcome;
}

}  // namespace korva::cli
