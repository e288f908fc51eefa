#pragma once
// The save dialog of the repair log: Qt's own file dialog (not the desktop's,
// so that it can be extended) with an "Include System Information" check box
// in a strip below the standard controls.

#include <QFileDialog>

class QCheckBox;

namespace korva::front {

class TSaveLogDialog : public QFileDialog {
  Q_OBJECT

 public:
  explicit TSaveLogDialog(QWidget* parent = nullptr);

  // Runs the dialog; true when the user confirmed a file name.
  bool Execute();
  QString FileName() const;
  bool IncludeSysInfo() const;
  void SetIncludeSysInfo(bool include);

  QWidget* FPanel;
  QCheckBox* FSysInfoCheck;

 public slots:
  void done(int result) override;
};

}  // namespace korva::front
