#pragma once
// The program's look: one application style sheet from the resources.

class QApplication;

namespace korva::front {

// Sets the Fusion style and the style sheet ":/korva/korva_front.qss".
void ApplyApplicationStyle(QApplication& app);

}  // namespace korva::front
