// The file search dialog driven offscreen with scripted message boxes: the size
// range check, a file reached twice, Add Selected without a selection, closing
// during a search, single and multiple selection from the Repair page and the
// batch list, results kept between showings, the criteria controls' enabling,
// and a folder named like a link.
#include "frontend/framework/search_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "frontend/framework/batch_page.h"
#include "frontend/framework/drag_edit.h"
#include "frontend/framework/header_bar.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/repair_page.h"
#include "tests/frontend/compare_case.h"
#include "tests/frontend/front_fixture.h"
#include "tests/support/test_files.h"

namespace korva::front::test {
namespace {

using B = TDialogButton;

// Acts once on a dialog when it is the active modal window, then stops.
class TWhenModal : public QObject {
 public:
  // Polls every 10 ms and acts only when the dialog is visible and the active modal widget, which
  // means inside its exec loop. The timer stops before act runs, so act runs once even if it spins
  // the event loop. Destroying the object stops polling if the dialog never came up.
  TWhenModal(QWidget* dialog, std::function<void()> act) : FDialog(dialog), FAct(std::move(act)) {
    connect(&FTimer, &QTimer::timeout, this, [this] {
      if (QApplication::activeModalWidget() != FDialog || !FDialog->isVisible()) return;
      FTimer.stop();
      FAct();
    });
    FTimer.start(10);
  }

 private:
  // Not owned; the dialog must outlive this watcher.
  QWidget* FDialog;
  std::function<void()> FAct;
  QTimer FTimer;
};

// Full paths of the listed rows, in list order.
QStringList RowPaths(const TSearchForm& form) {
  QStringList paths;
  for (int row = 0; row < form.fl->topLevelItemCount(); ++row)
    paths << SearchResultPath(form.fl->topLevelItem(row)->text(1),
                              form.fl->topLevelItem(row)->text(0));
  return paths;
}

QStringList FirstColumn(const QTreeWidget* list) {
  QStringList texts;
  for (int row = 0; row < list->topLevelItemCount(); ++row)
    texts << list->topLevelItem(row)->text(0);
  return texts;
}

// A click on a result row as the user makes it, so the list's selection mode applies.
void ClickRow(TSearchForm& form, int row, Qt::KeyboardModifiers modifiers = {}) {
  // Clicks the centre of the row's rectangle in viewport coordinates, so the list's own selection
  // rules and modifiers apply.
  QTreeWidgetItem* item = form.fl->topLevelItem(row);
  QTest::mouseClick(form.fl->viewport(), Qt::LeftButton, modifiers,
                    form.fl->visualItemRect(item).center());
}

// Whether a label would render its current text as markup (Qt's rule for a
// label left to detect the format itself).
bool RendersAsMarkup(const QLabel& label) {
  return label.textFormat() == Qt::RichText ||
         (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
}

// Looks at a label between every two events the program handles.
class TLabelWatch : public QObject {
 public:
  // An application-wide event filter calls look before every event of any object. This catches
  // label texts that exist only briefly between events. Returning false lets each event through.
  TLabelWatch(const QLabel& label, std::function<void(const QLabel&)> look)
      : FLabel(label), FLook(std::move(look)) {
    qApp->installEventFilter(this);
  }
  ~TLabelWatch() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* /*event*/) override {
    FLook(FLabel);
    return false;
  }

 private:
  // A reference, so the label must outlive the watch.
  const QLabel& FLabel;
  std::function<void(const QLabel&)> FLook;
};

}  // namespace

class SearchFormTest : public FrontWindowTest {
  Q_OBJECT

 private:
  // A/one.fit (100 bytes), A/sub/two.FIT (5 KB), A/sub/notes.txt, B/three.fit.
  void MakeTree() {
    // Sizes are chosen for the size filters: 100 bytes is under 1 KB, and 5 * 1024 is exactly 5
    // KB. The .txt file never matches, and the upper-case FIT shows the extension is matched
    // ignoring case.
    const std::pair<const char*, size_t> files[] = {{"A/one.fit", 100},
                                                    {"A/sub/two.FIT", 5 * 1024},
                                                    {"A/sub/notes.txt", 10},
                                                    {"B/three.fit", 10}};
    for (const auto& [name, size] : files) {
      std::filesystem::create_directories(WorkPath(name).parent_path());
      ::korva::test::WriteFile(WorkPath(name), std::vector<uint8_t>(size, 1));
    }
  }

  std::unique_ptr<TSearchForm> MakeDialog() {
    TSearchFormServices services;
    services.Dialogs = &FDialogs;
    // A semicolon-terminated folder list standing in for the fixed drives, so the default item
    // searches only B.
    services.HardDrives = [this] { return PathOf("B") + QLatin1Char(';'); };
    return std::make_unique<TSearchForm>(std::move(services));
  }

  // Searches `folders` to the end, answering the "completed" box.
  void RunSearch(TSearchForm& form, const QString& folders) {
    // Ok is queued before the click because the completion box may arrive at any point once the
    // search runs.
    form.cmbDirectory->setEditText(folders);
    FDialogs.Answer({B::Ok});
    form.btnSearch->click();
    QVERIFY(form.InSearch());
    QTRY_VERIFY(!form.InSearch());
  }

 private slots:
  void initTestCase() {
    FrontWindowTest::initTestCase();
    // The dialogs made alone show the built-in English texts.
    LoadAllLangStrings(QString(), MutableLangStrings());
  }
  void init() {
    FrontWindowTest::init();
    MakeTree();
  }

  // Limits count in KB, bounds included. At least 10 with at most 5 is refused. Equal 5 and 5
  // keeps two.FIT at exactly 5120 bytes. At least 10 alone finds nothing. At most 1 alone keeps
  // one.fit at 100 bytes. With the group off, the limits are ignored even when invalid.
  void sizeRangeIsCheckedBeforeTheSearchStarts_data() {
    QTest::addColumn<bool>("groupChecked");
    QTest::addColumn<bool>("atLeastChecked");
    QTest::addColumn<int>("atLeast");
    QTest::addColumn<bool>("atMostChecked");
    QTest::addColumn<int>("atMost");
    QTest::addColumn<bool>("rejected");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("at least above at most")
        << true << true << 10 << true << 5 << true << QStringList{};
    QTest::newRow("equal limits") << true << true << 5 << true << 5 << false
                                  << QStringList{"two.FIT"};
    QTest::newRow("group unchecked")
        << false << true << 10 << true << 5 << false << QStringList{"one.fit", "two.FIT"};
    QTest::newRow("only at least") << true << true << 10 << false << 5 << false << QStringList{};
    QTest::newRow("only at most") << true << false << 10 << true << 1 << false
                                  << QStringList{"one.fit"};
  }
  void sizeRangeIsCheckedBeforeTheSearchStarts() {
    QFETCH(bool, groupChecked);
    QFETCH(bool, atLeastChecked);
    QFETCH(int, atLeast);
    QFETCH(bool, atMostChecked);
    QFETCH(int, atMost);
    QFETCH(bool, rejected);
    QFETCH(QStringList, names);
    auto form = MakeDialog();
    form->gbFileSize->setChecked(groupChecked);
    form->chkFileMinSize->setChecked(atLeastChecked);
    form->txtMinSize->setValue(atLeast);
    form->chkFileMaxSize->setChecked(atMostChecked);
    form->txtMaxSize->setValue(atMost);
    form->cmbDirectory->setEditText(PathOf("A"));
    // Queued in every row: the refusal box consumes it when the range is rejected.
    FDialogs.Answer({B::Ok});
    form->btnSearch->click();
    if (rejected) {
      QVERIFY(!form->InSearch());
      QCOMPARE(form->btnSearch->text(), "&Start Search");
      QCOMPARE(FDialogs.ShownTexts(),
               QStringList{"For file size, at least value must be less than or equal to at most "
                           "value! Please correct the values!"});
      QCOMPARE(FDialogs.Shown().front().Kind, TDialogKind::Error);
      return;
    }
    // The caption switches as soon as the search starts, before it ends.
    QCOMPARE(form->btnSearch->text(), "&Stop Search");
    QTRY_VERIFY(!form->InSearch());
    QStringList found;
    for (int row = 0; row < form->fl->topLevelItemCount(); ++row)
      found << form->fl->topLevelItem(row)->text(0);
    // Sorted because only the set of names is checked, not the listing order.
    found.sort();
    QCOMPARE(found, names);
    QCOMPARE(
        FDialogs.ShownTexts(),
        QStringList{QStringLiteral("Search is completed. %1 file(s) found.").arg(names.size())});
    QCOMPARE(FDialogs.Shown().front().Kind, TDialogKind::Information);
    QCOMPARE(FDialogs.Unexpected(), 0);
  }

  // Roots that overlap: a folder and its sub-folder in either order, and one folder written with
  // and without a trailing slash.
  void fileReachedTwiceIsListedOnce_data() {
    QTest::addColumn<QString>("folders");
    QTest::newRow("folder, then its sub-folder") << "A;A/sub";
    QTest::newRow("sub-folder first") << "A/sub;A";
    QTest::newRow("same folder twice, once with a slash") << "A;A/";
  }
  void fileReachedTwiceIsListedOnce() {
    QFETCH(QString, folders);
    QStringList absolute;
    for (const QString& folder : folders.split(QLatin1Char(';'))) absolute << PathOf("") + folder;
    auto form = MakeDialog();
    QVERIFY(form->chkSearchSubDirs->isChecked());
    RunSearch(*form, absolute.join(QLatin1Char(';')));
    QStringList paths = RowPaths(*form);
    paths.sort();
    // Each file appears once, however many roots reach it, and the count text and message agree at
    // 2.
    QCOMPARE(paths, (QStringList{PathOf("A/one.fit"), PathOf("A/sub/two.FIT")}));
    QCOMPARE(form->labProgress->text(), "2 file(s) found");
    QCOMPARE(FDialogs.ShownTexts(), QStringList{"Search is completed. 2 file(s) found."});
  }

  void folderNamedLikeALinkShowsAsWritten() {
    // A folder name that is HTML link markup; a label reading it as rich text would show a link
    // instead of the path.
    const std::string folder = "<a href=\"https:x\">C";
    std::filesystem::create_directories(WorkPath(folder));
    ::korva::test::WriteFile(WorkPath(folder + "/four.fit"), std::vector<uint8_t>(10, 1));
    auto form = MakeDialog();
    QStringList shown;
    bool markup = false;
    {
      // Collects each distinct text containing "href" and notes whether at any moment the label
      // would render it as markup. The block ends the watch before the checks.
      TLabelWatch watch(*form->labCurSearchDir, [&](const QLabel& label) {
        if (!label.text().contains(QStringLiteral("href"))) return;
        if (!shown.contains(label.text())) shown << label.text();
        markup = markup || RendersAsMarkup(label);
      });
      RunSearch(*form, PathOf(folder));
    }
    QVERIFY2(!shown.isEmpty(), "the folder being searched was shown");
    // Only the end is compared, since the label may put words before the path.
    QVERIFY2(shown.first().endsWith(PathOf(folder)), qPrintable(shown.first()));
    QVERIFY(!markup);
  }

  void theDefaultItemSearchesTheFixedDrives() {
    auto form = MakeDialog();
    // The default item shows the HardDrives list inside "Local Harddrives (...)", and searching
    // with it reaches only B.
    QCOMPARE(form->cmbDirectory->currentText(), "Local Harddrives (" + PathOf("B") + ";)");
    FDialogs.Answer({B::Ok});
    form->btnSearch->click();
    QTRY_VERIFY(!form->InSearch());
    QCOMPARE(RowPaths(*form), QStringList{PathOf("B/three.fit")});
  }

  void addSelectedWithoutASelectionKeepsTheDialogOpen() {
    auto form = MakeDialog();
    form->SetMultiSelect(true);
    RunSearch(*form, PathOf("A"));
    // Tag stays 0 while the dialog stays open after the error, and becomes 1 only after a
    // successful Add Selected.
    form->SetTag(0);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    FDialogs.Answer({B::Ok});
    form->btnAddSelected->click();
    QCOMPARE(FDialogs.ShownTexts().last(),
             "Please select the file(s) to be repaired from the search results!");
    QCOMPARE(FDialogs.Shown().back().Kind, TDialogKind::Error);
    QVERIFY(form->isVisible());
    QCOMPARE(form->Tag(), 0);

    ClickRow(*form, 1);
    form->btnAddSelected->click();
    QVERIFY(!form->isVisible());
    QCOMPARE(form->Tag(), 1);
    QCOMPARE(form->SelectedPaths(), QStringList{RowPaths(*form)[1]});
    QCOMPARE(FDialogs.Unexpected(), 0);
  }

  void stopEndsTheSearchWithTheCancelledMessage() {
    auto form = MakeDialog();
    form->cmbDirectory->setEditText(PathOf("A"));
    // The timer runs only during a search, with a 60000 ms interval, and stops when it ends.
    QVERIFY(!form->Timer->isActive());
    form->btnSearch->click();
    QVERIFY(form->InSearch());
    QVERIFY(form->Timer->isActive());
    QCOMPARE(form->Timer->interval(), 60000);
    // No box comes until Stop, so the Ok is queued only now, for the cancelled message.
    FDialogs.Answer({B::Ok});
    form->btnSearch->click();  // now "Stop Search"
    QTRY_VERIFY(!form->InSearch());
    QVERIFY(!form->Timer->isActive());
    QCOMPARE(FDialogs.ShownTexts(), QStringList{"Search is cancelled by the user!"});
    QCOMPARE(form->btnSearch->text(), "&Start Search");
    // The current-folder label is cleared when the search ends.
    QVERIFY(form->labCurSearchDir->text().isEmpty());
  }

  void closingDuringASearchAsksToStop() {
    const QString confirm = "Cancel the current search and close the search window?";
    auto form = MakeDialog();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->cmbDirectory->setEditText(PathOf("A"));

    // No: the search goes on to its end.
    form->btnSearch->click();
    FDialogs.Answer({B::No});
    form->close();
    QVERIFY(form->isVisible());
    QVERIFY(form->InSearch());
    QCOMPARE(FDialogs.ShownTexts(), QStringList{confirm});
    QCOMPARE(FDialogs.Shown().back().Kind, TDialogKind::Confirmation);
    QCOMPARE(FDialogs.Shown().back().Buttons, (TDialogButtons{B::Yes, B::No}));
    // Queued after the No, for the completion box still to come.
    FDialogs.Answer({B::Ok});
    QTRY_VERIFY(!form->InSearch());
    QCOMPARE(FDialogs.ShownTexts(),
             (QStringList{confirm, "Search is completed. 2 file(s) found."}));

    // Yes: the dialog closes and the search ends without a message.
    form->btnSearch->click();
    FDialogs.Answer({B::Yes});
    form->close();
    QVERIFY(!form->isVisible());
    // The search's end and its message, if any, arrive in one delivery: once
    // it is over, the boxes shown are final.
    QTRY_VERIFY(!form->InSearch());
    QCOMPARE(FDialogs.ShownTexts(),
             (QStringList{confirm, "Search is completed. 2 file(s) found.", confirm}));
    QCOMPARE(form->btnSearch->text(), "&Start Search");
    QCOMPARE(FDialogs.Unexpected(), 0);

    // Idle, the dialog closes without a question.
    form->show();
    form->close();
    QVERIFY(!form->isVisible());
    QCOMPARE(FDialogs.Shown().size(), size_t{3});
  }

  // From the Repair page one row at a time reaches the source box; from the
  // batch page every selected row reaches the list, in list order.
  void selectionFollowsThePageTheDialogWasOpenedFrom() {
    auto window = MakeForm();
    window->show();
    // The window keeps one search dialog, so results and selection mode carry between openings.
    TSearchForm* form = window->SearchForm();
    QVERIFY(form);
    RunSearch(*form, PathOf("A") + QLatin1Char(';') + PathOf("B"));
    const QStringList paths = RowPaths(*form);
    QCOMPARE(paths.size(), 3);

    // Starts true so the check fails if act never ran; selectAllVisible and selectedAtOpen below
    // start at the failing value for the same reason.
    bool selectAllShown = true;
    {
      TWhenModal act(form, [&] {
        selectAllShown = form->btnSelectAll->isVisible() || form->btnUnselectAll->isVisible();
        ClickRow(*form, 0);
        // In single selection the Ctrl-click replaces the first row, so the source box gets
        // paths[2].
        ClickRow(*form, 2, Qt::ControlModifier);
        form->btnAddSelected->click();
      });
      window->RepairPage()->btnSrcSearch->click();
    }
    QVERIFY(!selectAllShown);
    QCOMPARE(form->fl->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(window->RepairPage()->txtSrcFile->text(), paths[2]);

    window->Header()->btnBatchRepairTab->click();
    bool selectAllVisible = false;
    {
      TWhenModal act(form, [&] {
        selectAllVisible = form->btnSelectAll->isVisible() && form->btnUnselectAll->isVisible();
        ClickRow(*form, 2);
        // Clicked in the order 2 then 0, yet the list receives list order: paths[0] then paths[2].
        ClickRow(*form, 0, Qt::ControlModifier);
        form->btnAddSelected->click();
      });
      window->BatchPage()->btnSearchFiles->click();
    }
    QVERIFY(selectAllVisible);
    QCOMPARE(form->fl->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(FirstColumn(window->BatchPage()->FileList), (QStringList{paths[0], paths[2]}));

    // Select All takes every row; Close takes none.
    window->BatchPage()->FileList->clear();
    {
      TWhenModal act(form, [&] {
        form->btnSelectAll->click();
        form->btnAddSelected->click();
      });
      window->BatchPage()->btnSearchFiles->click();
    }
    QCOMPARE(FirstColumn(window->BatchPage()->FileList), paths);
    {
      TWhenModal act(form, [&] {
        form->btnSelectAll->click();
        form->btnClose->click();
      });
      window->BatchPage()->btnSearchFiles->click();
    }
    QCOMPARE(window->BatchPage()->FileList->topLevelItemCount(), 3);

    // Back on the Repair page after Select All, only one row goes in.
    window->Header()->btnRepairTab->click();
    window->RepairPage()->txtSrcFile->clear();
    int selectedAtOpen = -1;
    {
      TWhenModal act(form, [&] {
        selectedAtOpen = static_cast<int>(form->fl->selectedItems().size());
        form->btnAddSelected->click();
      });
      window->RepairPage()->btnSrcSearch->click();
    }
    QCOMPARE(selectedAtOpen, 1);
    QVERIFY(paths.contains(window->RepairPage()->txtSrcFile->text()));
    QCOMPARE(FDialogs.Unexpected(), 0);
  }

  // Closing keeps the rows and count for the next showing and puts nothing into the source box.
  void resultsStayUntilTheNextSearch() {
    auto window = MakeForm();
    window->show();
    TSearchForm* form = window->SearchForm();
    RunSearch(*form, PathOf("A"));
    const QStringList first = RowPaths(*form);
    QCOMPARE(first.size(), 2);

    QStringList seen;
    QString countText;
    {
      TWhenModal act(form, [&] {
        seen = RowPaths(*form);
        countText = form->labProgress->text();
        form->btnClose->click();
      });
      window->RepairPage()->btnSrcSearch->click();
    }
    QCOMPARE(seen, first);
    QCOMPARE(countText, "2 file(s) found");
    QVERIFY(window->RepairPage()->txtSrcFile->text().isEmpty());

    form->cmbDirectory->setEditText(PathOf("B"));
    FDialogs.Answer({B::Ok});
    form->btnSearch->click();
    // A new search clears the rows and count at once, before any file is found.
    QCOMPARE(form->fl->topLevelItemCount(), 0);
    QCOMPARE(form->labProgress->text(), "0 file(s) found");
    QTRY_VERIFY(!form->InSearch());
    QCOMPARE(RowPaths(*form), QStringList{PathOf("B/three.fit")});
  }

  void addSelectedSitsSeventeenPixelsLeftOfTheNextButton_data() {
    QTest::addColumn<bool>("multiSelect");
    QTest::newRow("batch list: before Select All") << true;
    QTest::newRow("Repair page: before Close") << false;
  }
  void addSelectedSitsSeventeenPixelsLeftOfTheNextButton() {
    QFETCH(bool, multiSelect);
    auto form = MakeDialog();
    // Set to the other mode before showing and switched while visible, so the layout must follow a
    // change, not only the first showing.
    form->SetMultiSelect(!multiSelect);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->SetMultiSelect(multiSelect);
    QApplication::processEvents();
    const QPushButton* next = multiSelect ? form->btnSelectAll : form->btnClose;
    // In the dialog's coordinates: the buttons need not share a parent.
    const QPoint nextAt = next->mapTo(form.get(), QPoint(0, 0));
    const QPoint addAt = form->btnAddSelected->mapTo(form.get(), QPoint(0, 0));
    QCOMPARE(nextAt.x() - (addAt.x() + form->btnAddSelected->width()), 17);
    QCOMPARE(nextAt.y(), addAt.y());
  }

  void advancedOptionsGrowTheDialogAndMoveItUp() {
    auto form = MakeDialog();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->move(form->x(), 200);
    QApplication::processEvents();
    const QRect before = form->geometry();
    const int minimum = form->minimumHeight();

    form->btnAdvOptions->click();
    QApplication::processEvents();
    // Expanding adds 131 to both height and minimum height and moves the top up by 65, half of 131
    // rounded down: 200 becomes 135.
    QCOMPARE(form->height(), before.height() + 131);
    QCOMPARE(form->minimumHeight(), minimum + 131);
    QCOMPARE(form->geometry().top(), before.top() - 65);
    QVERIFY(form->palAdvOptions->isEnabled());

    form->btnAdvOptions->click();
    QApplication::processEvents();
    // Collapsing restores the exact earlier geometry and minimum and disables the panel.
    QCOMPARE(form->geometry(), before);
    QCOMPARE(form->minimumHeight(), minimum);
    QVERIFY(!form->palAdvOptions->isEnabled());

    // Near the top of the screen it moves up only as far as the screen goes.
    const int screenTop = QGuiApplication::primaryScreen()->availableGeometry().top();
    form->move(form->x(), screenTop + 20);
    QApplication::processEvents();
    form->btnAdvOptions->click();
    QApplication::processEvents();
    // From screenTop + 20, moving up 65 would go above the screen, so the top stops at screenTop.
    QCOMPARE(form->y(), screenTop);
  }

  void criteriaControlsFollowTheirChecks_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("groupChecked");
    QTest::addColumn<QString>("check");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("spin");  // empty for the attribute boxes
    QTest::addColumn<bool>("checkEnabled");
    QTest::addColumn<bool>("spinEnabled");
    struct TRow {
      const char* Group;
      const char* Check;
      const char* Spin;
    };
    const TRow rows[] = {{"gbFileSize", "chkFileMinSize", "txtMinSize"},
                         {"gbFileSize", "chkFileMaxSize", "txtMaxSize"},
                         {"gbFileTime", "chkFileCreatedTime", "txtFileCreatedTime"},
                         {"gbFileTime", "chkFileLastAccessedTime", "txtFileLastAccessedTime"},
                         {"gbFileTime", "chkFileModifiedTime", "txtFileModifiedTime"},
                         {"gbFileAttr", "chkFileReadOnlyAttr", ""},
                         {"gbFileAttr", "chkFileHiddenAttr", ""},
                         {"gbFileAttr", "chkFileSystemAttr", ""},
                         {"gbFileAttr", "chkFileArchiveAttr", ""}};
    for (const TRow& row : rows) {
      for (const bool groupChecked : {false, true}) {
        for (const bool checked : {false, true}) {
          // Nine rows, each with the group and its check off and on: 36 cases. A check follows its
          // group, and a spin box needs both the group and its check.
          QTest::addRow("%s %s, %s %s", row.Group, groupChecked ? "on" : "off", row.Check,
                        checked ? "on" : "off")
              << row.Group << groupChecked << row.Check << checked << row.Spin << groupChecked
              << (groupChecked && checked);
        }
      }
    }
  }
  void criteriaControlsFollowTheirChecks() {
    QFETCH(QString, group);
    QFETCH(bool, groupChecked);
    QFETCH(QString, check);
    QFETCH(bool, checked);
    QFETCH(QString, spin);
    QFETCH(bool, checkEnabled);
    QFETCH(bool, spinEnabled);
    auto form = MakeDialog();
    form->show();
    // The panel stays hidden until the + button. Its caption toggles between "&+" and "&-".
    QVERIFY(!form->palAdvOptions->isVisible());
    form->btnAdvOptions->click();
    QVERIFY(form->palAdvOptions->isVisible());
    QCOMPARE(form->btnAdvOptions->text(), "&-");
    auto* box = form->findChild<QGroupBox*>(group);
    auto* checkBox = form->findChild<QCheckBox*>(check);
    QVERIFY(box && checkBox);
    // Toggled both ways, so the rule holds whatever order the user takes.
    box->setChecked(!groupChecked);
    checkBox->setChecked(!checked);
    checkBox->setChecked(checked);
    box->setChecked(groupChecked);
    QCOMPARE(checkBox->isEnabled(), checkEnabled);
    // Every label inside the group follows the same rule as the check box.
    for (auto* unit : box->findChildren<QLabel*>())
      KORVA_COMPARE_CASE(unit->isEnabled(), checkEnabled, unit->objectName());
    if (!spin.isEmpty()) {
      auto* spinBox = form->findChild<QSpinBox*>(spin);
      QVERIFY(spinBox);
      QCOMPARE(spinBox->isEnabled(), spinEnabled);
    }
    form->btnAdvOptions->click();
    QVERIFY(!form->palAdvOptions->isVisible());
    QCOMPARE(form->btnAdvOptions->text(), "&+");
  }
};

}  // namespace korva::front::test

QTEST_MAIN(korva::front::test::SearchFormTest)
#include "search_form_test.moc"
