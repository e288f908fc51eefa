/*
 * Packs the repair call's arguments into one block for the engine and answers the engine's
 * callbacks from the worker and the main window.
 */
#include "frontend/product/engine_binding.h"

#include "frontend/framework/zunf_main_form.h"
#include "frontend/framework/zunf_main_thread.h"
#include "frontend/framework/zunf_msg_window.h"

namespace korva::front {

int32_t CallRepairEngine(const char16_t* srcText, const TOptionsStruct* options, uintptr_t reserved,
                         const char16_t* dstText, RepairCallback callback, uintptr_t userData) {
  RepairParamBlock block{};
  // The block holds only addresses carried as integers, so the texts and options must stay alive
  // until RepairEntry returns.
  block.sourcePath = reinterpret_cast<uintptr_t>(srcText);
  block.options = reinterpret_cast<uintptr_t>(options);
  block.unused = reserved;
  block.destinationPath = reinterpret_cast<uintptr_t>(dstText);
  block.callback = reinterpret_cast<uintptr_t>(callback);
  block.userData = userData;
  KorvaMaskBlock(&block);
  return RepairEntry(&block);
}

int32_t EngineCallback(int32_t msg, uintptr_t wparam, uintptr_t userData) {
  // userData is the address of a variable that holds the worker pointer, so one extra dereference
  // yields the worker.
  const auto* thread = *reinterpret_cast<TZUNFMainThread* const*>(userData);
  int32_t answer = 0;
  if (msg == MSG_QUERY_STOP) {
    answer = thread->Terminated() ? 1 : 0;
  } else if (TZUNFMainForm* form = thread->MainForm()) {
    if (TZUNFMsgWindow* window = form->GetHFormWnd()) answer = window->Send(msg, wparam);
  }
  // Send always answers 0, so only a stop query with a pending stop request yields -1. A missing
  // main form or message window also gives 0.
  return answer != 0 ? -1 : 0;
}

}  // namespace korva::front
