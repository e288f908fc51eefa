#pragma once
// Small constructors for the controls every page uses, named for tests and the
// style sheet.

#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace korva::front {

QLabel* MakeLabel(QWidget* parent, const char* name);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text);
// A checkable page or sub-page button carrying its tag.
QPushButton* MakeTabButton(QWidget* parent, const char* name, int tag);
// A gauge from 0 to 100 that shows no text of its own.
QProgressBar* MakeGauge(QWidget* parent, const char* name);

}  // namespace korva::front
