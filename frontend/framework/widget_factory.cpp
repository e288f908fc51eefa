#include "frontend/framework/widget_factory.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace korva::front {

QLabel* MakeLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  // Labels show names from the file system (folders searched, paths); only the
  // labels that render the program's own markup switch to rich text.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

QPushButton* MakeTabButton(QWidget* parent, const char* name, int tag) {
  QPushButton* button = MakeButton(parent, name, {});
  button->setCheckable(true);
  button->setProperty("tag", tag);
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

QProgressBar* MakeGauge(QWidget* parent, const char* name) {
  auto* gauge = new QProgressBar(parent);
  gauge->setObjectName(QString::fromLatin1(name));
  gauge->setRange(0, 100);
  gauge->setValue(0);
  gauge->setTextVisible(false);
  return gauge;
}

}  // namespace korva::front
