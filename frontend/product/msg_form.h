#pragma once
// The result window after a successful repair: the success text, a line, the
// bold heading and the content report of the fixed file.

#include <memory>
#include <optional>

#include "frontend/framework/zunf_msg_form.h"

class QFrame;
class QPlainTextEdit;

namespace korva::front {

class TMsgForm : public TZUNFMsgForm {
  Q_OBJECT

 public:
  // Reads the report first: throws std::runtime_error (with the catalogue's
  // "cannot open file" text) when it cannot be read, and no window is made.
  static std::unique_ptr<TMsgForm> Create(QWidget* owner, TMsgFormContext context,
                                          const QString& message, const QString& srcFileName,
                                          const QString& decodeFileName);

  QFrame* Shape1;
  QLabel* labDecodeFilePrompt;
  QPlainTextEdit* txtDecodeLog;

 private:
  TMsgForm(QWidget* owner, TMsgFormContext context, const QString& message,
           const QString& reportText);
};

// The report file's text: a byte-order mark selects the encoding, otherwise
// UTF-8 when the bytes are valid UTF-8, else Latin-1. Empty when unreadable.
std::optional<QString> ReadReportText(const QString& path);

}  // namespace korva::front
