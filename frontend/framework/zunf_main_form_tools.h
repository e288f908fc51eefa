#pragma once
// The main window's side of the file search dialog and the update check.

#include <QList>
#include <QObject>
#include <QString>
#include <utility>

namespace korva::front {

class TSearchForm;

// Posts the private first-show message that starts the update check.
void PostUpdateCheck(QObject* form);

// Shows the search dialog modally in the given mode; the selected rows as
// (folder, file name), in list order, when it was closed with "Add Selected".
QList<std::pair<QString, QString>> ShowSearchForm(TSearchForm* form, bool isMultiSelect);

}  // namespace korva::front
