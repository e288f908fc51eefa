#pragma once
// The product's repair worker: one call of the engine.

#include "frontend/framework/zunf_main_thread.h"

namespace korva::front {

class TMainThread : public TZUNFMainThread {
  Q_OBJECT

 public:
  using TZUNFMainThread::TZUNFMainThread;

 protected:
  int32_t DoRepair(const QString& srcFile, const QString& dstFile,
                   TOptionsStruct* options) override;
};

}  // namespace korva::front
