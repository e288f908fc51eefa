/*
 * Turns file drops on a line edit into a DropFile signal. The drag handlers accept a drag only
 * when drops are enabled and the data carries a local file. Everything else goes to QLineEdit,
 * which keeps its own text drag and drop.
 */
#include "frontend/framework/drag_edit.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace korva::front {
namespace {

// Returns the first URL that names a local file, skipping others such as web links; empty when
// there is none.
QString FirstLocalFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return {};
}

}  // namespace

TDragEdit::TDragEdit(QWidget* parent) : QLineEdit(parent) {}

void TDragEdit::SetDragAccept(bool accept) {
  FDragAccept = accept;
  // setAcceptDrops lets the widget receive drag events at all; FDragAccept also guards each
  // handler.
  setAcceptDrops(accept);
}

void TDragEdit::dragEnterEvent(QDragEnterEvent* event) {
  if (FDragAccept && !FirstLocalFile(event->mimeData()).isEmpty())
    event->acceptProposedAction();
  else
    QLineEdit::dragEnterEvent(event);
}

void TDragEdit::dragMoveEvent(QDragMoveEvent* event) {
  if (FDragAccept && !FirstLocalFile(event->mimeData()).isEmpty())
    event->acceptProposedAction();
  else
    QLineEdit::dragMoveEvent(event);
}

void TDragEdit::dropEvent(QDropEvent* event) {
  // With drops disabled or no local file, the drop goes to QLineEdit unchanged.
  const QString file = FDragAccept ? FirstLocalFile(event->mimeData()) : QString();
  if (file.isEmpty()) {
    QLineEdit::dropEvent(event);
    return;
  }
  event->acceptProposedAction();
  emit DropFile(file);
}

}  // namespace korva::front
