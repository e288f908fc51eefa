// The settings part of a saved log: the repair options as the window shows them,
// the repair mode included, so a log tells which of the two repairs ran.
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
  const QString yesNo =
      options->chkDeepRecovery->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No");
  AddSettingLines(lines, options->chkOpenFixed->text(), options->chkOpenFixed->isChecked(),
                  {{options->labTempDir->text(), options->txtTempDir->text()},
                   {options->labBufSize->text(), QString::number(options->txtBufSize->value())},
                   {options->chkDeepRecovery->text() + QLatin1Char(':'), yesNo}});
}

}  // namespace korva::front
