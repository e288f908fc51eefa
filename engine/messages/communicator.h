// The engine's side of the callback channel: one per RepairEntry call.
#pragma once

#include <korva/korva.h>

#include <cstdint>
#include <string>

namespace korva {

class CCommunicator {
 public:
  CCommunicator(RepairCallback callback, uintptr_t userData)
      : callback_(callback), userData_(userData) {}
  virtual ~CCommunicator() = default;

  // Sends MSG_PROGRESS only when percent differs from the last value sent.
  // Inline: the scanner reports at every byte offset, and almost every
  // report repeats the last value.
  void ReportProgress(uint8_t percent) {
    if (percent != lastPercent_) SendProgress(percent);
  }
  // Asks MSG_QUERY_STOP; without a callback the engine never stops early.
  bool ShouldStop() { return StopQueryValue()(); }
  // Whether any stop query of this call was answered with stop.
  bool StopWasAsked() const { return stopAsked_; }

  // The stop query as a value the scanner keeps in registers: the channel's
  // fields would otherwise be loaded again after every opaque callback.
  class StopQuery {
   public:
    StopQuery(RepairCallback callback, uintptr_t userData, bool* asked)
        : callback_(callback), userData_(userData), asked_(asked) {}
    bool operator()() const {
      if (!callback_ || callback_(MSG_QUERY_STOP, 0, userData_) == 0) return false;
      *asked_ = true;
      return true;
    }

   private:
    RepairCallback callback_;
    uintptr_t userData_;
    bool* asked_;
  };
  StopQuery StopQueryValue() { return StopQuery(callback_, userData_, &stopAsked_); }
  // Sends a text message; MSG_LOG_LINE additionally needs the log-lines flag.
  void SendText(int32_t msg, const std::u16string& text);
  // Sends any message with a raw wparam (no flag check).
  void Send(int32_t msg, uintptr_t wparam);

  bool HasCallback() const { return callback_ != nullptr; }
  bool LogLinesEnabled() const { return logLines_ != 0; }
  void SetLogLines(bool enabled) { logLines_ = enabled ? 1 : 0; }
  uint8_t LastPercent() const { return lastPercent_; }

 private:
  void SendProgress(uint8_t percent);

  RepairCallback callback_;
  uintptr_t userData_;
  uint8_t lastPercent_ = 255;  // so the first report is always sent
  int32_t logLines_ = 1;
  bool stopAsked_ = false;
};

}  // namespace korva
