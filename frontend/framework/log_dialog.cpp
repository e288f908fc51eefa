/*
 * Builds a save dialog for the log on Qt's widget-based file dialog and adds a strip with one
 * check box below its standard controls. The constructor sets everything up. Execute runs the
 * dialog modally. FileName and IncludeSysInfo read the outcome afterwards, and done hides any open
 * tooltip before closing.
 */
#include "frontend/framework/log_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolTip>

namespace korva::front {

TSaveLogDialog::TSaveLogDialog(QWidget* parent) : QFileDialog(parent) {
  setObjectName(QStringLiteral("SaveLogDialog"));
  // Only the widget-based dialog has a Qt layout that the extra strip can be added to further
  // down.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  setDefaultSuffix(QStringLiteral("log"));
  setNameFilter(QStringLiteral("Log files (*.log)"));
  setSizeGripEnabled(true);

  FPanel = new QWidget(this);
  FPanel->setObjectName(QStringLiteral("InfoPanel"));
  FSysInfoCheck = new QCheckBox(QStringLiteral("Include S&ystem Information"), FPanel);
  FSysInfoCheck->setObjectName(QStringLiteral("SystemInfoCheckBox"));
  FSysInfoCheck->setToolTip(QStringLiteral("Include system information in the log file"));
  // Checked by default, so system information goes into the log unless the user or
  // SetIncludeSysInfo turns it off.
  FSysInfoCheck->setChecked(true);
  auto* row = new QHBoxLayout(FPanel);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(FSysInfoCheck);
  row->addStretch(1);

  // Qt's own dialog lays its controls out in a grid: the strip goes below them.
  if (auto* grid = qobject_cast<QGridLayout*>(layout()))
    grid->addWidget(FPanel, grid->rowCount(), 0, 1, grid->columnCount());
}

bool TSaveLogDialog::Execute() {
  return exec() == QDialog::Accepted && !selectedFiles().isEmpty();
}

QString TSaveLogDialog::FileName() const {
  const QStringList files = selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

bool TSaveLogDialog::IncludeSysInfo() const {
  return FSysInfoCheck->isChecked();
}

void TSaveLogDialog::SetIncludeSysInfo(bool include) {
  FSysInfoCheck->setChecked(include);
}

void TSaveLogDialog::done(int result) {
  // A tooltip still shown over the check box could otherwise stay on screen after the dialog has
  // gone.
  QToolTip::hideText();
  QFileDialog::done(result);
}

}  // namespace korva::front
