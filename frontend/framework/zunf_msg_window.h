#pragma once
// The main window's hidden message window: an object on the main thread that the
// worker addresses with a synchronous call. The worker (and so the engine) waits
// until the main thread has handled the message, so the texts and values the
// engine passes by address stay valid while they are read.

#include <QObject>
#include <cstdint>

namespace korva::front {

class TZUNFMainForm;

class TZUNFMsgWindow : public QObject {
  Q_OBJECT

 public:
  explicit TZUNFMsgWindow(TZUNFMainForm* mainForm);

  // Runs on the main thread: hands the message to the main window.
  void FormWndProc(int32_t msg, uintptr_t wparam);

  // Called on the worker: delivers msg on the main thread and returns once it
  // was handled. The answer is always 0, whatever the window did.
  int32_t Send(int32_t msg, uintptr_t wparam);

 private:
  TZUNFMainForm* FMainForm;
};

}  // namespace korva::front
