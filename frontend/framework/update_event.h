#pragma once
// The private message a window posts to itself when first shown, so that its
// work starts once the window is on screen.

#include <QEvent>

namespace korva::front {

inline const QEvent::Type kFirstShowEvent = static_cast<QEvent::Type>(QEvent::User + 2000);

}  // namespace korva::front
