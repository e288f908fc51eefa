#pragma once
// The file search dialog: finds FIT files on the local disks or in typed
// folders, with optional size, attribute and time criteria, and hands the
// selected results to the Repair page or the batch list.

#include <QDateTime>
#include <QDialog>
#include <QSet>
#include <functional>

#include "frontend/framework/file_search.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;
class QTreeWidget;

namespace korva::front {

class IDialogService;

// What the dialog needs from the main window.
struct TSearchFormServices {
  IDialogService* Dialogs = nullptr;  // not owned
  std::function<void()> Help;         // opens the program's help
  // The folder-browse dialog: caption and start folder in, chosen folder out
  // (empty on Cancel). A QFileDialog folder chooser when empty.
  std::function<QString(QWidget*, const QString&, const QString&)> ChooseFolder;
  // The fixed drives as a search list ("/;/home;"); the mounted local disks when empty.
  std::function<QString()> HardDrives;
};

inline constexpr int kAdvOptionsPanelHeight = 131;

class TSearchForm : public QDialog {
  Q_OBJECT

 public:
  TSearchForm(TSearchFormServices services, QWidget* parent = nullptr);
  ~TSearchForm() override;

  // Texts, hints and columns from the catalogue; the file-type and folder boxes
  // return to their defaults.
  void InitUI();
  void SetMultiSelect(bool isMultiSelect);
  void ClearSearchResults();
  void SetAdvOptControls();

  // 0 before showing; 1 after "Add Selected".
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }
  // Full paths of the selected rows, in list order.
  QStringList SelectedPaths() const;
  // The selected rows as (folder, file name), in list order.
  QList<std::pair<QString, QString>> SelectedRows() const;
  bool InSearch() const { return FInSearch; }
  QString HardDrives() const { return FHardDrives; }
  TFileSearch& Search() { return FSearch; }

  // --- event handlers ---
  void btnSearchClick();
  void btnSelectDirClick();
  void btnAdvOptionsClick();
  void btnSelectAllClick();
  void btnUnselectAllClick();
  void btnAddSelectedClick();
  void TimerTimer();

  QLabel* labTitle;
  QLabel* labSearchFileNamePrompt;
  QComboBox* cmbFileName;
  QLabel* labSearchInPrompt;
  QComboBox* cmbDirectory;
  QPushButton* btnSelectDir;
  QCheckBox* chkSearchSubDirs;
  QPushButton* btnSearch;
  QLabel* labAdvOptionsPrompt;
  QPushButton* btnAdvOptions;
  QWidget* palAdvOptions;
  QGroupBox* gbFileSize;
  QCheckBox* chkFileMinSize;
  QSpinBox* txtMinSize;
  QLabel* labSizeKBUnit1;
  QCheckBox* chkFileMaxSize;
  QSpinBox* txtMaxSize;
  QLabel* labSizeKBUnit2;
  QGroupBox* gbFileAttr;
  QCheckBox* chkFileReadOnlyAttr;
  QCheckBox* chkFileHiddenAttr;
  QCheckBox* chkFileSystemAttr;
  QCheckBox* chkFileArchiveAttr;
  QGroupBox* gbFileTime;
  QCheckBox* chkFileCreatedTime;
  QSpinBox* txtFileCreatedTime;
  QCheckBox* chkFileLastAccessedTime;
  QSpinBox* txtFileLastAccessedTime;
  QCheckBox* chkFileModifiedTime;
  QSpinBox* txtFileModifiedTime;
  QLabel* labDays1;
  QLabel* labDays2;
  QLabel* labDays3;
  QLabel* labProgress;
  QLabel* labCurSearchDir;
  QLabel* labConsumedTimePrompt;
  QLabel* labConsumedTime;
  QProgressBar* Gauge;
  QTimer* Timer;
  QLabel* labSearchResultsPrompt;
  QTreeWidget* fl;
  QPushButton* btnAddSelected;
  QPushButton* btnSelectAll;
  QPushButton* btnUnselectAll;
  QPushButton* btnClose;
  QPushButton* btnHelp;

 public slots:
  // Closing while a search runs asks first; on Yes the search is cancelled
  // without the "cancelled" message.
  void reject() override;

 private:
  void BuildControls();
  void ConnectHandlers();
  // Fills Settings of the search from the controls; false when the size range is invalid.
  bool PrepareSearch();
  void SearchFound(const TFoundFile& file);
  void SearchDirChange(const QString& folder);
  void SearchFinished();
  void SearchCancelled();
  void EndOfSearch();
  void ShowFoundCount();
  QString DefaultSearchDirItem() const;

  TSearchFormServices FServices;
  TFileSearch FSearch;
  QString FHardDrives;
  bool FInSearch = false;
  bool FPromptOnCancel = false;
  QDateTime FStartTime;
  int FTag = 0;
  QStringList FFileMasks;      // one per entry of cmbFileName
  QSet<QString> FListedPaths;  // case-folded full paths of the rows
};

// A row's full path: its folder, "/" when the folder lacks one, its name.
QString SearchResultPath(const QString& folder, const QString& name);

}  // namespace korva::front
