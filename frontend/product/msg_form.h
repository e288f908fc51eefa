#pragma once
// The result window after a successful repair: the success text, a line, the
// bold heading and the content report of the fixed file.

#include <memory>
#include <optional>

#include "frontend/framework/zunf_msg_form.h"
#include "frontend/product/report_text.h"

class QFrame;
class QPlainTextEdit;

namespace korva::front {

class TMsgForm : public TZUNFMsgForm {
  Q_OBJECT

 public:
  // Reads the report first: throws std::runtime_error (with the catalogue's
  // "cannot open file" text) when it cannot be read or is not this user's own
  // regular file, and no window is made.
  static std::unique_ptr<TMsgForm> Create(QWidget* owner, TMsgFormContext context,
                                          const QString& message, const QString& srcFileName,
                                          const QString& decodeFileName);

  QFrame* Shape1;
  QLabel* labDecodeFilePrompt;
  QPlainTextEdit* txtDecodeLog;
  QLabel* labReportCutNote;  // shown only when the report is too long to show whole

 private:
  TMsgForm(QWidget* owner, TMsgFormContext context, const QString& message,
           const TReportText& report);
};

}  // namespace korva::front
