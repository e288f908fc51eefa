/*
 * Runs the file search dialog. The user picks a name filter, a folder or all fixed drives, and
 * optional size, attribute and time criteria. PrepareSearch writes these into FSearch.Settings,
 * btnSearchClick starts the search, and FSearch's signals fill the list and bring back the idle
 * state. FInSearch turns the one search button into Start or Stop, and FPromptOnCancel decides
 * whether a cancel is announced. Add Selected closes the dialog with FTag set to 1, after which
 * SelectedPaths or SelectedRows give the chosen files.
 */
#include "frontend/framework/search_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "frontend/framework/dialog_service.h"
#include "frontend/framework/file_filters.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/log_text.h"
#include "frontend/framework/mounted_drives.h"
#include "frontend/framework/repair_page.h"
#include "frontend/framework/widget_factory.h"

namespace korva::front {
namespace {

// Starting client size, before the minimum below is applied.
constexpr int kClientWidth = 947;
constexpr int kClientHeight = 560;
// The form's minimum of 757 x 497 less its frame (18 x 35).
constexpr int kMinClientWidth = 739;
constexpr int kMinClientHeight = 462;
// How far the dialog moves up when the advanced panel opens, and back down when it closes.
constexpr int kAdvOptionsMove = 65;
constexpr int kAddSelectedGap = 17;
constexpr int kButtonSpacing = 6;
// The elapsed-time label is refreshed once a minute.
constexpr int kTimerIntervalMs = 60000;
// Spin limit in kilobytes: 1073741824 KB is 2^40 bytes, which is why KiloBytes works in 64 bits.
constexpr int kMaxSizeKB = 1073741824;
constexpr int kMaxDays = 999;

// Column order of the result list. colCount is the number of columns and the size of
// kColumnWidths.
enum TResultColumn { colName, colDir, colSize, colCreated, colAccessed, colModified, colCount };
constexpr int kColumnWidths[colCount] = {140, 330, 100, 120, 120, 120};

QCheckBox* MakeCheck(QWidget* parent, const char* name) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

QSpinBox* MakeSpin(QWidget* parent, const char* name, int maximum) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QLatin1String(name));
  spin->setRange(0, maximum);
  return spin;
}

// Each criteria group starts checkable and unchecked, so it has no effect until its title box is
// ticked.
QGroupBox* MakeGroup(QWidget* parent, const char* name) {
  auto* box = new QGroupBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setCheckable(true);
  box->setChecked(false);
  return box;
}

// One "check box, spin edit, unit" line of a criteria group.
void AddCriterionRow(QGridLayout* grid, int row, QCheckBox* check, QSpinBox* spin, QLabel* unit) {
  grid->addWidget(check, row, 0);
  grid->addWidget(spin, row, 1);
  grid->addWidget(unit, row, 2);
}

QString TimeText(const QDateTime& time) {
  // An invalid time shows as an empty cell.
  return time.isValid() ? QLocale().toString(time, QLocale::ShortFormat) : QString();
}

qint64 KiloBytes(int value) {
  // Widened before the multiply: the spin maximum times 1024 is 2^40, far beyond int.
  return static_cast<qint64>(value) * 1024;
}

QDateTime DaysAgo(const QDateTime& now, int days) {
  // The whole-day offset is computed in 64 bits, so even 999 days times kMillisecondsPerDay cannot
  // overflow.
  return now.addMSecs(-static_cast<qint64>(days) * static_cast<qint64>(kMillisecondsPerDay));
}

}  // namespace

// Joins with exactly one "/": "/" and "a.txt" give "/a.txt", and "/home/u" and "a.txt" give
// "/home/u/a.txt".
QString SearchResultPath(const QString& folder, const QString& name) {
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Order matters. ConnectHandlers needs the widgets BuildControls made, and InitUI runs last so the
// texts and SetAdvOptControls act on complete controls.
TSearchForm::TSearchForm(TSearchFormServices services, QWidget* parent)
    : QDialog(parent), FServices(std::move(services)) {
  setObjectName(QStringLiteral("SearchForm"));
  BuildControls();
  ConnectHandlers();
  resize(kClientWidth, kClientHeight);
  setMinimumSize(kMinClientWidth, kMinClientHeight);
  InitUI();
}

TSearchForm::~TSearchForm() = default;

void TSearchForm::BuildControls() {
  labTitle = MakeLabel(this, "labTitle");
  QFont titleFont = labTitle->font();
  titleFont.setBold(true);
  labTitle->setFont(titleFont);

  labSearchFileNamePrompt = MakeLabel(this, "labSearchFileNamePrompt");
  cmbFileName = new QComboBox(this);
  cmbFileName->setObjectName(QStringLiteral("cmbFileName"));
  labSearchFileNamePrompt->setBuddy(cmbFileName);
  labSearchInPrompt = MakeLabel(this, "labSearchInPrompt");
  cmbDirectory = new QComboBox(this);
  cmbDirectory->setObjectName(QStringLiteral("cmbDirectory"));
  // A typed folder is used as typed but is not added to the list as an item.
  cmbDirectory->setEditable(true);
  cmbDirectory->setInsertPolicy(QComboBox::NoInsert);
  labSearchInPrompt->setBuddy(cmbDirectory);
  btnSelectDir = MakeButton(this, "btnSelectDir", QStringLiteral("..."));
  chkSearchSubDirs = MakeCheck(this, "chkSearchSubDirs");
  chkSearchSubDirs->setChecked(true);
  btnSearch = MakeButton(this, "btnSearch", {});
  labAdvOptionsPrompt = MakeLabel(this, "labAdvOptionsPrompt");
  btnAdvOptions = MakeButton(this, "btnAdvOptions", QStringLiteral("&+"));
  labAdvOptionsPrompt->setBuddy(btnAdvOptions);

  palAdvOptions = new QWidget(this);
  palAdvOptions->setObjectName(QStringLiteral("palAdvOptions"));
  // The fixed height makes opening or closing the panel change the dialog's height by exactly
  // kAdvOptionsPanelHeight, which btnAdvOptionsClick relies on.
  palAdvOptions->setFixedHeight(kAdvOptionsPanelHeight);
  gbFileSize = MakeGroup(palAdvOptions, "gbFileSize");
  chkFileMinSize = MakeCheck(gbFileSize, "chkFileMinSize");
  txtMinSize = MakeSpin(gbFileSize, "txtMinSize", kMaxSizeKB);
  labSizeKBUnit1 = MakeLabel(gbFileSize, "labSizeKBUnit1");
  chkFileMaxSize = MakeCheck(gbFileSize, "chkFileMaxSize");
  txtMaxSize = MakeSpin(gbFileSize, "txtMaxSize", kMaxSizeKB);
  labSizeKBUnit2 = MakeLabel(gbFileSize, "labSizeKBUnit2");
  auto* sizeGrid = new QGridLayout(gbFileSize);
  AddCriterionRow(sizeGrid, 0, chkFileMinSize, txtMinSize, labSizeKBUnit1);
  AddCriterionRow(sizeGrid, 1, chkFileMaxSize, txtMaxSize, labSizeKBUnit2);

  gbFileAttr = MakeGroup(palAdvOptions, "gbFileAttr");
  chkFileReadOnlyAttr = MakeCheck(gbFileAttr, "chkFileReadOnlyAttr");
  chkFileHiddenAttr = MakeCheck(gbFileAttr, "chkFileHiddenAttr");
  chkFileSystemAttr = MakeCheck(gbFileAttr, "chkFileSystemAttr");
  chkFileArchiveAttr = MakeCheck(gbFileAttr, "chkFileArchiveAttr");
  auto* attrGrid = new QGridLayout(gbFileAttr);
  attrGrid->addWidget(chkFileReadOnlyAttr, 0, 0);
  attrGrid->addWidget(chkFileHiddenAttr, 0, 1);
  attrGrid->addWidget(chkFileSystemAttr, 1, 0);
  attrGrid->addWidget(chkFileArchiveAttr, 1, 1);

  gbFileTime = MakeGroup(palAdvOptions, "gbFileTime");
  chkFileCreatedTime = MakeCheck(gbFileTime, "chkFileCreatedTime");
  txtFileCreatedTime = MakeSpin(gbFileTime, "txtFileCreatedTime", kMaxDays);
  labDays1 = MakeLabel(gbFileTime, "labDays1");
  chkFileLastAccessedTime = MakeCheck(gbFileTime, "chkFileLastAccessedTime");
  txtFileLastAccessedTime = MakeSpin(gbFileTime, "txtFileLastAccessedTime", kMaxDays);
  labDays2 = MakeLabel(gbFileTime, "labDays2");
  chkFileModifiedTime = MakeCheck(gbFileTime, "chkFileModifiedTime");
  txtFileModifiedTime = MakeSpin(gbFileTime, "txtFileModifiedTime", kMaxDays);
  labDays3 = MakeLabel(gbFileTime, "labDays3");
  auto* timeGrid = new QGridLayout(gbFileTime);
  AddCriterionRow(timeGrid, 0, chkFileCreatedTime, txtFileCreatedTime, labDays1);
  AddCriterionRow(timeGrid, 1, chkFileLastAccessedTime, txtFileLastAccessedTime, labDays2);
  AddCriterionRow(timeGrid, 2, chkFileModifiedTime, txtFileModifiedTime, labDays3);

  auto* advRow = new QHBoxLayout(palAdvOptions);
  advRow->setContentsMargins(0, 0, 0, 0);
  advRow->addWidget(gbFileSize);
  advRow->addWidget(gbFileAttr);
  advRow->addWidget(gbFileTime);
  // Hidden and disabled to match the "&+" caption; btnAdvOptionsClick switches all three together.
  palAdvOptions->hide();
  palAdvOptions->setEnabled(false);

  labProgress = MakeLabel(this, "labProgress");
  labCurSearchDir = MakeLabel(this, "labCurSearchDir");
  // A minimum width of 1 lets a long folder name be cut short instead of widening the dialog.
  labCurSearchDir->setMinimumWidth(1);
  labConsumedTimePrompt = MakeLabel(this, "labConsumedTimePrompt");
  labConsumedTime = MakeLabel(this, "labConsumedTime");
  Gauge = MakeGauge(this, "Gauge");
  // A range of 0..1 with value 0 shows an idle gauge. btnSearchClick switches it to 0..0 for the
  // busy look, and EndOfSearch restores 0..1.
  Gauge->setRange(0, 1);
  Timer = new QTimer(this);
  Timer->setObjectName(QStringLiteral("Timer"));
  Timer->setInterval(kTimerIntervalMs);

  labSearchResultsPrompt = MakeLabel(this, "labSearchResultsPrompt");
  fl = new QTreeWidget(this);
  fl->setObjectName(QStringLiteral("fl"));
  fl->setRootIsDecorated(false);
  fl->setUniformRowHeights(true);
  fl->setSelectionBehavior(QAbstractItemView::SelectRows);
  fl->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fl->setColumnCount(colCount);
  for (int column = 0; column < colCount; ++column)
    fl->setColumnWidth(column, kColumnWidths[column]);
  labSearchResultsPrompt->setBuddy(fl);

  btnAddSelected = MakeButton(this, "btnAddSelected", {});
  // Select All and Unselect All hide together with their box, so that the
  // fixed gap after "Add Selected" then reaches Close.
  auto* selectButtons = new QWidget(this);
  selectButtons->setObjectName(QStringLiteral("palSelectButtons"));
  btnSelectAll = MakeButton(selectButtons, "btnSelectAll", {});
  btnUnselectAll = MakeButton(selectButtons, "btnUnselectAll", {});
  auto* selectRow = new QHBoxLayout(selectButtons);
  // The right margin gives the gap before Close. It hides together with the two buttons, so in
  // single selection nothing is left between Add Selected's gap and Close.
  selectRow->setContentsMargins(0, 0, kButtonSpacing, 0);
  selectRow->setSpacing(kButtonSpacing);
  selectRow->addWidget(btnSelectAll);
  selectRow->addWidget(btnUnselectAll);
  btnClose = MakeButton(this, "btnClose", {});
  btnHelp = MakeButton(this, "btnHelp", {});

  auto* top = new QGridLayout;
  top->addWidget(labSearchFileNamePrompt, 0, 0);
  top->addWidget(cmbFileName, 0, 1);
  top->addWidget(labSearchInPrompt, 1, 0);
  top->addWidget(cmbDirectory, 1, 1);
  top->addWidget(btnSelectDir, 1, 2);
  top->addWidget(chkSearchSubDirs, 2, 1);
  top->addWidget(btnSearch, 2, 3);
  top->setColumnStretch(1, 1);
  auto* advPrompt = new QHBoxLayout;
  advPrompt->addWidget(labAdvOptionsPrompt);
  advPrompt->addWidget(btnAdvOptions);
  advPrompt->addStretch(1);
  auto* status = new QHBoxLayout;
  status->addWidget(labProgress);
  status->addWidget(labCurSearchDir, 1);
  status->addWidget(labConsumedTimePrompt);
  status->addWidget(labConsumedTime);
  status->addWidget(Gauge);
  // Spacing set by hand: a box layout's own spacing would widen the gap after
  // "Add Selected".
  auto* buttons = new QHBoxLayout;
  // Without this, a box layout's own spacing would widen the gap after "Add Selected".
  buttons->setSpacing(0);
  buttons->addStretch(1);
  buttons->addWidget(btnAddSelected);
  buttons->addSpacing(kAddSelectedGap);
  buttons->addWidget(selectButtons);
  buttons->addWidget(btnClose);
  buttons->addSpacing(kButtonSpacing);
  buttons->addWidget(btnHelp);

  auto* main = new QVBoxLayout(this);
  main->addWidget(labTitle);
  main->addLayout(top);
  main->addLayout(advPrompt);
  main->addWidget(palAdvOptions);
  main->addLayout(status);
  main->addWidget(labSearchResultsPrompt);
  // The result list takes all spare height.
  main->addWidget(fl, 1);
  main->addLayout(buttons);
}

void TSearchForm::ConnectHandlers() {
  connect(btnSearch, &QPushButton::clicked, this, &TSearchForm::btnSearchClick);
  connect(btnSelectDir, &QPushButton::clicked, this, &TSearchForm::btnSelectDirClick);
  connect(btnAdvOptions, &QPushButton::clicked, this, &TSearchForm::btnAdvOptionsClick);
  connect(btnSelectAll, &QPushButton::clicked, this, &TSearchForm::btnSelectAllClick);
  connect(btnUnselectAll, &QPushButton::clicked, this, &TSearchForm::btnUnselectAllClick);
  connect(btnAddSelected, &QPushButton::clicked, this, &TSearchForm::btnAddSelectedClick);
  // For a visible dialog, close() goes through reject(), so Close during a search asks first.
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
  connect(btnHelp, &QPushButton::clicked, this, [this] {
    // Help is optional; with no Help service the button does nothing.
    if (FServices.Help) FServices.Help();
  });
  connect(Timer, &QTimer::timeout, this, &TSearchForm::TimerTimer);
  // Both the group checks and the row checks rerun SetAdvOptControls, so a spin edit follows both
  // of them.
  for (QGroupBox* box : {gbFileSize, gbFileAttr, gbFileTime})
    connect(box, &QGroupBox::toggled, this, &TSearchForm::SetAdvOptControls);
  for (QCheckBox* box : {chkFileMinSize, chkFileMaxSize, chkFileCreatedTime,
                         chkFileLastAccessedTime, chkFileModifiedTime})
    connect(box, &QCheckBox::toggled, this, &TSearchForm::SetAdvOptControls);
  // All progress and completion comes back through these signals; End and Finished/Cancelled all
  // lead to EndOfSearch.
  connect(&FSearch, &TFileSearch::Found, this, &TSearchForm::SearchFound);
  connect(&FSearch, &TFileSearch::DirChange, this, &TSearchForm::SearchDirChange);
  connect(&FSearch, &TFileSearch::Finished, this, &TSearchForm::SearchFinished);
  connect(&FSearch, &TFileSearch::Cancelled, this, &TSearchForm::SearchCancelled);
  connect(&FSearch, &TFileSearch::End, this, &TSearchForm::EndOfSearch);
}

// The default item's text contains the drive list, so it changes with FHardDrives and the
// language. PrepareSearch compares the combo text with it to see whether all fixed drives were
// chosen.
QString TSearchForm::DefaultSearchDirItem() const {
  return FormatCatalogueText(LangStrings().SDefaultSearchDirItem, {FHardDrives});
}

void TSearchForm::InitUI() {
  const TLangStrings& s = LangStrings();
  setWindowTitle(StripAccessKeys(s.SSearchFilesCaption));
  labTitle->setText(s.SSearchTitle + QLatin1Char(' '));
  labSearchFileNamePrompt->setText(s.SSearchFileNamePrompt);
  labSearchInPrompt->setText(s.SSearchInPrompt);
  chkSearchSubDirs->setText(s.SSearchSubDirs);
  // Texts follow the search state, so InitUI gives the right captions even while a search runs.
  btnSearch->setText(FInSearch ? s.SStopSearchCaption : s.SStartSearchCaption);
  labAdvOptionsPrompt->setText(s.SAdvOptionsPrompt);
  gbFileSize->setTitle(s.SAdvOptionsFileSize);
  chkFileMinSize->setText(s.SAdvOptionsAtLeast);
  chkFileMaxSize->setText(s.SAdvOptionsAtMost);
  labSizeKBUnit1->setText(s.SSizeKBUnit);
  labSizeKBUnit2->setText(s.SSizeKBUnit);
  gbFileAttr->setTitle(s.SAdvOptionsFileAttr);
  chkFileReadOnlyAttr->setText(s.SAdvOptionsReadOnly);
  chkFileHiddenAttr->setText(s.SAdvOptionsHidden);
  chkFileSystemAttr->setText(s.SAdvOptionsSystem);
  chkFileArchiveAttr->setText(s.SAdvOptionsArchive);
  gbFileTime->setTitle(s.SAdvOptionsFileTime);
  chkFileCreatedTime->setText(s.SAdvOptionsCreatedIn);
  chkFileLastAccessedTime->setText(s.SAdvOptionsLastAccessedIn);
  chkFileModifiedTime->setText(s.SAdvOptionsModifiedIn);
  for (QLabel* days : {labDays1, labDays2, labDays3}) days->setText(s.SDays);
  labConsumedTimePrompt->setText(s.SConsumedTimePromptLabel);
  labSearchResultsPrompt->setText(s.SSearchResultsPrompt);
  fl->setHeaderLabels({s.SSearchResultNameCol, s.SSearchResultDirCol, s.SSearchResultSizeCol,
                       s.SSearchResultCreatedCol, s.SSearchResultLastAccessedCol,
                       s.SSearchResultLastModifiedCol});
  fl->headerItem()->setTextAlignment(colSize, Qt::AlignRight | Qt::AlignVCenter);
  btnAddSelected->setText(s.SAddSelectedCaption);
  btnSelectAll->setText(s.SSelectAllCaption);
  btnUnselectAll->setText(s.SUnselectAllCaption);
  btnClose->setText(s.SCloseCaption);
  btnHelp->setText(s.SHelpCaption);

  cmbDirectory->setToolTip(s.ScmbDirectoryHint);
  btnSelectDir->setToolTip(s.SbtnSelectDirHint);
  btnAdvOptions->setToolTip(s.SbtnAdvOptionsHint);
  gbFileSize->setToolTip(s.SgbFileSizeHint);
  chkFileMinSize->setToolTip(s.SchkFileMinSizeHint);
  chkFileMaxSize->setToolTip(s.SchkFileMaxSizeHint);
  gbFileAttr->setToolTip(s.SgbFileAttrHint);
  chkFileReadOnlyAttr->setToolTip(s.SchkFileReadOnlyAttrHint);
  chkFileHiddenAttr->setToolTip(s.SchkFileHiddenAttrHint);
  chkFileSystemAttr->setToolTip(s.SchkFileSystemAttrHint);
  chkFileArchiveAttr->setToolTip(s.SchkFileArchiveAttrHint);
  gbFileTime->setToolTip(s.SgbFileTimeHint);
  chkFileCreatedTime->setToolTip(s.SchkFileCreatedTimeHint);
  chkFileLastAccessedTime->setToolTip(s.SchkFileLastAccessedTimeHint);
  chkFileModifiedTime->setToolTip(s.SchkFileModifiedTimeHint);
  btnAddSelected->setToolTip(s.SSearchbtnAddSelectedHint);
  btnSelectAll->setToolTip(s.SSearchbtnSelectAllHint);
  btnUnselectAll->setToolTip(s.SSearchbtnUnselectAllHint);
  btnClose->setToolTip(s.SSearchbtnCloseHint);

  // Each filter entry puts its description into the combo box, and its patterns joined with ";"
  // into FFileMasks at the same index. PrepareSearch reads FFileMasks by the combo's current
  // index.
  cmbFileName->clear();
  FFileMasks.clear();
  for (const TFilterEntry& entry : ParseFilter(s.SSearchFileFilter)) {
    cmbFileName->addItem(entry.Description);
    FFileMasks << entry.Patterns.join(QLatin1Char(';'));
  }
  // An empty filter list leaves no current item (-1), which PrepareSearch turns into empty masks.
  cmbFileName->setCurrentIndex(cmbFileName->count() > 0 ? 0 : -1);

  // A HardDrives service, when given, takes the place of the mounted-drive lookup.
  FHardDrives = FServices.HardDrives ? FServices.HardDrives() : FixedDriveList(MountedDrives());
  // The folder list is reset to the one default item, which drops any typed folder.
  cmbDirectory->clear();
  cmbDirectory->addItem(DefaultSearchDirItem());
  cmbDirectory->setCurrentIndex(0);

  // The results of the last search stay listed; only their texts follow the language.
  ShowFoundCount();
  // During a search the timer owns this label; otherwise it is reset to zero.
  if (!FInSearch) labConsumedTime->setText(FormatElapsed(s.SConsumedTimeLabel, 0));
  SetRepairButtonSkin(btnSearch, FInSearch ? s.SStopSearchCaption : s.SStartSearchCaption,
                      FInSearch ? "stopbutton" : "startbutton");
  SetAdvOptControls();
}

// Select All and Unselect All hide with their container. Switching to single selection keeps only
// the current row selected, or no row when there is no current row.
void TSearchForm::SetMultiSelect(bool isMultiSelect) {
  fl->setSelectionMode(isMultiSelect ? QAbstractItemView::ExtendedSelection
                                     : QAbstractItemView::SingleSelection);
  btnSelectAll->parentWidget()->setVisible(isMultiSelect);
  // Only runs when more than one row is selected; one selected row or none is already valid in
  // single mode.
  if (!isMultiSelect && fl->selectedItems().size() > 1) {
    QTreeWidgetItem* keep = fl->currentItem();
    fl->clearSelection();
    if (keep) keep->setSelected(true);
  }
}

// FListedPaths is cleared with the list, so a new search can list paths the last one found.
void TSearchForm::ClearSearchResults() {
  fl->clear();
  FListedPaths.clear();
  ShowFoundCount();
  labCurSearchDir->clear();
  labConsumedTime->setText(FormatElapsed(LangStrings().SConsumedTimeLabel, 0));
}

void TSearchForm::SetAdvOptControls() {
  // A checkable group box already enables its children with its check; the
  // spin edits also follow their own check boxes.
  const std::pair<QCheckBox*, QSpinBox*> sizes[] = {{chkFileMinSize, txtMinSize},
                                                    {chkFileMaxSize, txtMaxSize}};
  // A spin edit is enabled only when its group and its own check box are both on. With gbFileSize
  // checked but chkFileMaxSize off, txtMaxSize stays disabled.
  for (const auto& [check, spin] : sizes)
    spin->setEnabled(gbFileSize->isChecked() && check->isChecked());
  const std::pair<QCheckBox*, QSpinBox*> times[] = {
      {chkFileCreatedTime, txtFileCreatedTime},
      {chkFileLastAccessedTime, txtFileLastAccessedTime},
      {chkFileModifiedTime, txtFileModifiedTime}};
  for (const auto& [check, spin] : times)
    spin->setEnabled(gbFileTime->isChecked() && check->isChecked());
}

// Fails only when both size bounds are on and the minimum is above the maximum. It then shows an
// error and leaves FSearch.Settings untouched.
bool TSearchForm::PrepareSearch() {
  TSearchSettings settings;
  const int type = cmbFileName->currentIndex();
  settings.FileMasks = type >= 0 && type < FFileMasks.size() ? FFileMasks[type] : QString();
  const QString folder = cmbDirectory->currentText();
  // Picking the default item searches FHardDrives; any other text, typed or chosen, is searched as
  // given.
  settings.SearchDirs = folder == DefaultSearchDirItem() ? FHardDrives : folder;
  settings.RecurseSubDirs = chkSearchSubDirs->isChecked();
  if (gbFileSize->isChecked()) {
    const qint64 atLeast = KiloBytes(txtMinSize->value());
    const qint64 atMost = KiloBytes(txtMaxSize->value());
    // Example: at least 200 KB and at most 100 KB give 204800 > 102400, so the search does not
    // start.
    if (chkFileMinSize->isChecked() && chkFileMaxSize->isChecked() && atLeast > atMost) {
      ShowError(*FServices.Dialogs, this, LangStrings().SInvalidMinMaxFileSize);
      return false;
    }
    if (chkFileMinSize->isChecked()) settings.MinSize = atLeast;
    if (chkFileMaxSize->isChecked()) settings.MaxSize = atMost;
  }
  // An unchecked attribute group means any attributes match.
  settings.AnyAttributes = !gbFileAttr->isChecked();
  if (gbFileAttr->isChecked()) {
    if (chkFileReadOnlyAttr->isChecked()) settings.Attributes |= faReadOnly;
    if (chkFileHiddenAttr->isChecked()) settings.Attributes |= faHidden;
    if (chkFileSystemAttr->isChecked()) settings.Attributes |= faSystem;
    if (chkFileArchiveAttr->isChecked()) settings.Attributes |= faArchive;
  }
  // The Check flags are set only when the time group is checked; otherwise they keep the values
  // TSearchSettings starts with.
  if (gbFileTime->isChecked()) {
    settings.CheckCreated = chkFileCreatedTime->isChecked();
    settings.CheckAccessed = chkFileLastAccessedTime->isChecked();
    settings.CheckModified = chkFileModifiedTime->isChecked();
  }
  // All three limits come from one "now" and are set even for unchecked criteria; the Check flags
  // decide which of them count. A value of 30 means now minus 30 days.
  const QDateTime now = QDateTime::currentDateTime();
  settings.CreatedAfter = DaysAgo(now, txtFileCreatedTime->value());
  settings.AccessedAfter = DaysAgo(now, txtFileLastAccessedTime->value());
  settings.ModifiedAfter = DaysAgo(now, txtFileModifiedTime->value());
  FSearch.Settings = settings;
  return true;
}

void TSearchForm::btnSearchClick() {
  // While a search runs, the same button cancels it. FPromptOnCancel is true, so SearchCancelled
  // announces the cancel.
  if (FInSearch) {
    FPromptOnCancel = true;
    FSearch.Cancel();
    return;
  }
  if (!PrepareSearch()) return;
  // The button turns into Stop before the results are cleared and the search starts.
  SetRepairButtonSkin(btnSearch, LangStrings().SStopSearchCaption, "stopbutton");
  ClearSearchResults();
  FStartTime = QDateTime::currentDateTime();
  // FStartTime is set just before the timer starts, because TimerTimer measures from it.
  Timer->start();
  FPromptOnCancel = true;
  FInSearch = true;
  Gauge->setRange(0, 0);  // a busy gauge moves by itself
  FSearch.Execute();
}

void TSearchForm::SearchDirChange(const QString& folder) {
  labCurSearchDir->setText(LangStrings().SCurSearchDirPrompt + QLatin1Char(' ') + folder);
}

void TSearchForm::SearchFound(const TFoundFile& file) {
  const QString path = SearchResultPath(file.Folder, file.Name);
  // The case-folded key makes reports that differ only in letter case, such as /Data/A.TXT and
  // /data/a.txt, share one row. The count is refreshed on every report, duplicates included.
  const QString key = path.toCaseFolded();
  if (!FListedPaths.contains(key)) {
    FListedPaths.insert(key);
    auto* row = new QTreeWidgetItem(fl);
    row->setText(colName, file.Name);
    row->setText(colDir, file.Folder);
    row->setText(colSize, QString::number(file.Size));
    row->setTextAlignment(colSize, Qt::AlignRight | Qt::AlignVCenter);
    row->setText(colCreated, TimeText(file.Created));
    row->setText(colAccessed, TimeText(file.LastAccessed));
    row->setText(colModified, TimeText(file.LastModified));
  }
  ShowFoundCount();
}

void TSearchForm::ShowFoundCount() {
  labProgress->setText(
      FormatCatalogueText(LangStrings().SFoundFileCount, {fl->topLevelItemCount()}));
}

void TSearchForm::SearchFinished() {
  // The dialog is made idle before the message box shows.
  EndOfSearch();
  ShowInformation(*FServices.Dialogs, this,
                  FormatCatalogueText(LangStrings().SSearchCompleted, {fl->topLevelItemCount()}));
}

void TSearchForm::SearchCancelled() {
  EndOfSearch();
  // A cancel from the Stop button is announced. A cancel from closing the dialog is not, because
  // reject clears FPromptOnCancel first.
  if (FPromptOnCancel) ShowInformation(*FServices.Dialogs, this, LangStrings().SSearchCancelled);
}

// Only sets fixed values, so calling it again, from End as well as from Finished or Cancelled,
// gives the same state.
void TSearchForm::EndOfSearch() {
  SetRepairButtonSkin(btnSearch, LangStrings().SStartSearchCaption, "startbutton");
  Timer->stop();
  labCurSearchDir->clear();
  FInSearch = false;
  Gauge->setRange(0, 1);
  Gauge->setValue(0);
}

void TSearchForm::TimerTimer() {
  // Elapsed milliseconds since FStartTime, divided by kMillisecondsPerDay, give the fraction of a
  // day that FormatElapsed receives.
  const double days =
      static_cast<double>(FStartTime.msecsTo(QDateTime::currentDateTime())) / kMillisecondsPerDay;
  labConsumedTime->setText(FormatElapsed(LangStrings().SConsumedTimeLabel, days));
}

void TSearchForm::btnSelectDirClick() {
  const QString current = cmbDirectory->currentText();
  // The chooser starts in the typed folder only when that path is an existing folder. The default
  // drive item, or a missing path, gives it an empty start.
  const QString start = QFileInfo(current).isDir() ? current : QString();
  const QString caption = LangStrings().SSelDirDlgCaption;
  const QString chosen = FServices.ChooseFolder
                             ? FServices.ChooseFolder(this, caption, start)
                             : QFileDialog::getExistingDirectory(this, caption, start);
  // Cancelling the chooser gives an empty text and leaves the combo as it was.
  if (chosen.isEmpty()) return;
  // The index is set to -1 first, so the text no longer stands for the default item and
  // PrepareSearch takes it as a folder.
  cmbDirectory->setCurrentIndex(-1);
  cmbDirectory->setEditText(chosen);
}

void TSearchForm::btnAdvOptionsClick() {
  const bool show = !palAdvOptions->isVisible();
  const QRect screen = QGuiApplication::primaryScreen()
                           ? QGuiApplication::primaryScreen()->availableGeometry()
                           : QRect();
  // The height changes by exactly the panel's fixed height: opening adds it and closing removes
  // it.
  const int delta = show ? kAdvOptionsPanelHeight : -kAdvOptionsPanelHeight;
  // Taken first: raising the minimum already grows a dialog that is smaller.
  const int newHeight = height() + delta;
  palAdvOptions->setVisible(show);
  palAdvOptions->setEnabled(show);
  // The minimum follows the panel, so a closed panel does not keep the dialog taller than needed.
  setMinimumHeight(minimumHeight() + delta);
  resize(width(), newHeight);
  int top = y() + (show ? -kAdvOptionsMove : kAdvOptionsMove);
  // Moving up stops at the screen top. With no primary screen the rect is empty with top 0, so the
  // dialog does not go above y 0.
  if (show) top = std::max(top, screen.top());
  // Moving down keeps the bottom edge on screen. With a screen bottom of 1039 and a height of 625,
  // top is at most 414.
  if (!show && screen.isValid()) top = std::min(top, screen.bottom() - height());
  move(x(), top);
  btnAdvOptions->setText(show ? QStringLiteral("&-") : QStringLiteral("&+"));
}

void TSearchForm::btnSelectAllClick() {
  fl->selectAll();
  // Focus moves to the list so the selection shows as active.
  fl->setFocus();
}

void TSearchForm::btnUnselectAllClick() {
  fl->clearSelection();
}

// Selected rows in list order. Each path is rebuilt from the Dir and Name cells with
// SearchResultPath.
QStringList TSearchForm::SelectedPaths() const {
  QStringList paths;
  for (int i = 0; i < fl->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = fl->topLevelItem(i);
    if (row->isSelected()) paths << SearchResultPath(row->text(colDir), row->text(colName));
  }
  return paths;
}

// Selected rows in list order, as (folder, name) pairs taken straight from the cells.
QList<std::pair<QString, QString>> TSearchForm::SelectedRows() const {
  QList<std::pair<QString, QString>> rows;
  for (int i = 0; i < fl->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = fl->topLevelItem(i);
    if (row->isSelected()) rows.append({row->text(colDir), row->text(colName)});
  }
  return rows;
}

void TSearchForm::btnAddSelectedClick() {
  // With nothing selected, Add Selected shows an error and the dialog stays open.
  if (fl->selectedItems().isEmpty()) {
    ShowError(*FServices.Dialogs, this, LangStrings().SSelSearchFile);
    return;
  }
  // FTag 1 marks a close by Add Selected. close() goes through reject(), so during a search the
  // user is asked first.
  FTag = 1;
  close();
  if (isVisible()) FTag = 0;  // the user chose to keep searching
}

void TSearchForm::reject() {
  if (FInSearch) {
    // Answering No keeps the dialog open and the search running.
    if (!AskConfirmationYesNo(*FServices.Dialogs, this, LangStrings().SCancelSearchConfirm)) return;
    // The dialog is closing, so the cancel is not announced.
    FPromptOnCancel = false;
    FSearch.Cancel();
  }
  QDialog::reject();
}

}  // namespace korva::front
