#pragma once
// An edit box that takes files dropped from a file manager: the first dropped
// file is announced, the others are ignored.

#include <QLineEdit>

namespace korva::front {

class TDragEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TDragEdit(QWidget* parent = nullptr);

  bool DragAccept() const { return FDragAccept; }
  void SetDragAccept(bool accept);

 signals:
  void DropFile(const QString& file);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool FDragAccept = false;
};

}  // namespace korva::front
