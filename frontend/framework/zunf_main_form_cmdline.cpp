// Starting a repair from the program's parameters.
#include <QCheckBox>
#include <QLineEdit>

#include "frontend/framework/command_line.h"
#include "frontend/framework/dialog_service.h"
#include "frontend/framework/drag_edit.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/options_page.h"
#include "frontend/framework/path_text.h"
#include "frontend/framework/repair_page.h"
#include "frontend/framework/zunf_main_form.h"

namespace korva::front {

// Shows the window first. If parameters are given and the source exists, it fills the source box,
// sets the open-after-repair option and runs the single repair at once. It returns the
// exit-after-repair request, or false when there are no parameters or the source is missing; in
// the missing case an error is shown.
bool TZUNFMainForm::ProcessCommandLine(const QStringList& parameters) {
  show();
  const TCommandLine line = ParseCommandLine(parameters);
  if (!line.HasParameters) return false;
  if (!FileExists(line.Source)) {
    ShowError(Dialogs(), this, FormatCatalogueText(LangStrings().SOpenFileError, {line.Source}));
    return false;
  }
  TRepairPage* page = palRepairTab;
  // Setting the text proposes the destination through the change handler.
  const bool unchanged = page->txtSrcFile->text() == line.Source;
  page->txtSrcFile->setText(line.Source);
  if (unchanged) txtSrcFileChange(line.Source);
  palOptionsTab->chkOpenFixed->setChecked(line.OpenFixed);
  btnRepairClick();
  return line.ExitAfterRepair;
}

}  // namespace korva::front
