// The settings part of a saved log: the repair options as the window shows them.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "frontend/framework/log_report.h"
#include "frontend/framework/options_page.h"
#include "frontend/product/main_form.h"

namespace korva::front {

void TMainForm::AddSettingInformation(QStringList& lines) const {
  const TOptionsPage* options = OptionsPage();
  AddSettingLines(lines, options->chkOpenFixed->text(), options->chkOpenFixed->isChecked(),
                  {{options->labTempDir->text(), options->txtTempDir->text()},
                   {options->labBufSize->text(), QString::number(options->txtBufSize->value())}});
}

}  // namespace korva::front
