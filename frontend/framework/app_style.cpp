#include "frontend/framework/app_style.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

// The resource file is compiled into the static library; tie it in explicitly.
static void InitFrontResources() {
  Q_INIT_RESOURCE(korva_front);
}

namespace korva::front {

void ApplyApplicationStyle(QApplication& app) {
  InitFrontResources();
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QFile sheet(QStringLiteral(":/korva/korva_front.qss"));
  if (sheet.open(QIODevice::ReadOnly)) app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

}  // namespace korva::front
