#include "frontend/product/main_thread.h"

#include "frontend/product/engine_binding.h"

namespace korva::front {

int32_t TMainThread::DoRepair(const QString& srcFile, const QString& dstFile,
                              TOptionsStruct* options) {
  // The callback finds the worker through this variable; it outlives the call.
  TZUNFMainThread* self = this;
  return CallRepairEngine(reinterpret_cast<const char16_t*>(srcFile.utf16()), options, 0,
                          reinterpret_cast<const char16_t*>(dstFile.utf16()), &EngineCallback,
                          reinterpret_cast<uintptr_t>(&self));
}

}  // namespace korva::front
