#pragma once
// A page panel: either filled with its own colour or transparent, in which case
// the parent's background shows through. Draws an optional caption, centred.

#include <QFrame>
#include <QString>

namespace korva::front {

class TZUNFPanel : public QFrame {
  Q_OBJECT
  Q_PROPERTY(bool transparent READ Transparent WRITE SetTransparent)

 public:
  explicit TZUNFPanel(QWidget* parent = nullptr, const QString& name = {});

  bool Transparent() const { return FTransparent; }
  // Repaints the panel and its children.
  void SetTransparent(bool transparent);

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool FTransparent = false;
  QString FCaption;
};

}  // namespace korva::front
