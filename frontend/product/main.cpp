// KorvaFront: repairs damaged FIT activity files in a window.
//
//   KorvaFront [FILE] [-O] [-E]
//
// FILE is repaired at once; -O opens the fixed file when finished, -E ends the
// program after the repair. Switches may also start with "/", in any case.
#include <QApplication>

#include "frontend/framework/app_style.h"
#include "frontend/framework/qt_dialog_service.h"
#include "frontend/framework/web_update.h"
#include "frontend/product/main_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Korva"));
  QApplication::setDesktopFileName(QStringLiteral("KorvaFront"));
  korva::front::ApplyApplicationStyle(app);

  korva::front::TQtDialogService dialogs;
  korva::front::TFrontServices services;
  services.Dialogs = &dialogs;
  services.UpdateInfoUrl = korva::front::DefaultUpdateInfoUrl();
  korva::front::TMainForm form(services);
  if (form.ProcessCommandLine(QApplication::arguments().mid(1))) return 0;
  return QApplication::exec();
}
