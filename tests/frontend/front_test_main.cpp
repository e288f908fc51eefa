// Test entry for the window tests: one QApplication on Qt's offscreen platform
// with the program's own style, then every GoogleTest test.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "frontend/framework/app_style.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  korva::front::ApplyApplicationStyle(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
