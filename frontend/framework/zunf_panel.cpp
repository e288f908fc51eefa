/*
 * A frame whose background comes either from the style sheet or from the parent. The caption is
 * drawn on top of the frame's own painting.
 */
#include "frontend/framework/zunf_panel.h"

#include <QPainter>
#include <QStyle>

namespace korva::front {

TZUNFPanel::TZUNFPanel(QWidget* parent, const QString& name) : QFrame(parent) {
  setObjectName(name);
  // The style sheet paints opaque panels; a transparent one leaves its parent's
  // background untouched.
  setAttribute(Qt::WA_StyledBackground, true);
}

void TZUNFPanel::SetTransparent(bool transparent) {
  if (FTransparent == transparent) return;
  FTransparent = transparent;
  setAttribute(Qt::WA_StyledBackground, !transparent);
  setAttribute(Qt::WA_TranslucentBackground, transparent);
  setAutoFillBackground(!transparent);
  // Unpolishing and polishing again reapplies the style, so the changed attributes take effect at
  // once.
  style()->unpolish(this);
  style()->polish(this);
  update();
}

void TZUNFPanel::SetCaption(const QString& caption) {
  FCaption = caption;
  update();
}

void TZUNFPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  // An empty caption draws nothing beyond the frame itself.
  if (FCaption.isEmpty()) return;
  QPainter painter(this);
  painter.drawText(contentsRect(), Qt::AlignCenter, FCaption);
}

}  // namespace korva::front
