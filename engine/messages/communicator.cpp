/*
 * Sends messages through the caller's callback, skipping each when none is set; SendProgress
 * records the percent even then, so ReportProgress keeps skipping repeats.
 */
#include "engine/messages/communicator.h"

namespace korva {

void CCommunicator::SendProgress(uint8_t percent) {
  lastPercent_ = percent;
  if (callback_) {
    // The callback receives a pointer to this local byte, valid only for the duration of the call.
    uint8_t value = percent;
    callback_(MSG_PROGRESS, reinterpret_cast<uintptr_t>(&value), userData_);
  }
}

void CCommunicator::SendText(int32_t msg, const std::u16string& text) {
  if (!callback_) return;
  if (msg == MSG_LOG_LINE && !logLines_) return;
  callback_(msg, reinterpret_cast<uintptr_t>(text.c_str()), userData_);
}

void CCommunicator::Send(int32_t msg, uintptr_t wparam) {
  if (callback_) callback_(msg, wparam, userData_);
}

}  // namespace korva
