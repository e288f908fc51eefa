#include "frontend/framework/zunf_main_thread.h"

#include "frontend/framework/zunf_main_form.h"

namespace korva::front {

TZUNFMainThread::TZUNFMainThread(TZUNFMainForm* mainForm, const QString& srcFile,
                                 const QString& dstFile)
    : FMainForm(mainForm), FSrcFile(srcFile), FDstFile(dstFile) {
  if (FMainForm) FMainForm->GetRepairOptionsStruct(&FOptionsStruct);
}

void TZUNFMainThread::run() {
  try {
    FSuccessful = DoRepair(FSrcFile, FDstFile, &FOptionsStruct);
  } catch (...) {
    // A failure inside the worker counts as a failed repair.
    FSuccessful = 0;
  }
}

}  // namespace korva::front
