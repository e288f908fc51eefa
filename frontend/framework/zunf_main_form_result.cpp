// The outcome of one repair as a message, and the result window.
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/zunf_main_form.h"
#include "frontend/framework/zunf_msg_form.h"

namespace korva::front {

TResultMessage TZUNFMainForm::ResultMessage(const QString& srcFile, const QString& dstFile,
                                            bool success, bool stopped) const {
  const TLangStrings& strings = LangStrings();
  // A stopped repair is reported as stopped even when the engine succeeded.
  if (stopped) return {strings.SRepairUserAbort, true};
  if (success) return {SuccessMessage(srcFile, dstFile), false};
  return {FormatCatalogueText(strings.SRepairFail, {srcFile}), true};
}

void TZUNFMainForm::ShowResultForm(const QString& msg) {
  const std::unique_ptr<TZUNFMsgForm> form = CreateResultForm(msg);
  form->exec();
}

}  // namespace korva::front
