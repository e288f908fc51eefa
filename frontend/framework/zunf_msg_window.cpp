/*
 * Routes engine messages to the main window on the thread this object lives on, blocking a caller
 * on any other thread until they are handled.
 */
#include "frontend/framework/zunf_msg_window.h"

#include <QThread>

#include "frontend/framework/zunf_main_form.h"

namespace korva::front {

TZUNFMsgWindow::TZUNFMsgWindow(TZUNFMainForm* mainForm) : QObject(nullptr), FMainForm(mainForm) {
  setObjectName(QStringLiteral("FHFormWnd"));
}

void TZUNFMsgWindow::FormWndProc(int32_t msg, uintptr_t wparam) {
  bool handled = false;
  FMainForm->DispatchEngineMessage(msg, wparam, handled);
  // An unhandled message has no default action here.
}

int32_t TZUNFMsgWindow::Send(int32_t msg, uintptr_t wparam) {
  // A direct call on the owning thread is required, because a BlockingQueuedConnection to an
  // object on the caller's own thread would deadlock.
  if (QThread::currentThread() == thread()) {
    FormWndProc(msg, wparam);
  } else {
    QMetaObject::invokeMethod(
        this, [this, msg, wparam] { FormWndProc(msg, wparam); }, Qt::BlockingQueuedConnection);
  }
  return 0;
}

}  // namespace korva::front
