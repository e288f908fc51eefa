#pragma once
// The framework's main window: the repair state, the page switching, the flows
// of a single-file repair and the handling of the engine's messages. The
// product's window derives from it and supplies the operations marked abstract.

#include <korva/korva.h>

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "frontend/framework/app_lang.h"
#include "frontend/framework/zunf_setting.h"

class QLabel;
class QProgressBar;
class QTimer;

namespace korva::front {

class IDialogService;
class TAboutPage;
class TBatchPage;
class TFooterBar;
class THeaderBar;
class TIniFile;
class TOptionsPage;
class TRepairPage;
class TSaveLogDialog;
class TSearchForm;
class TZUNFMsgForm;
class TZUNFMsgWindow;
class TZUNFPanel;

// What the window needs from outside; tests hand in scripted replacements.
struct TFrontServices {
  IDialogService* Dialogs = nullptr;         // not owned; must outlive the window
  std::function<bool(const QUrl&)> OpenUrl;  // shell "open"; QDesktopServices when empty
  QString DataRoot;                          // searched first for Lang/ and Help/
  QUrl UpdateInfoUrl;  // the update check's information file; no check when empty
};

struct TResultMessage {
  QString Msg;
  bool ShowPlain = true;
};

inline constexpr int kMainFormWidth = 955;
inline constexpr int kMainFormHeight = 545;

class TZUNFMainForm : public QWidget {
  Q_OBJECT

 public:
  explicit TZUNFMainForm(TFrontServices services, QWidget* parent = nullptr);
  ~TZUNFMainForm() override;

  // --- engine binding and worker ---
  virtual int32_t RunRepairThread(const QString& srcFile, const QString& dstFile) = 0;
  virtual void GetRepairOptionsStruct(TOptionsStruct* options);
  bool IsStopRequested() const { return FIsStopping || FIsBatchStopping; }
  TZUNFMsgWindow* GetHFormWnd() const { return FHFormWnd.get(); }

  // --- engine messages, progress and log ---
  void DispatchEngineMessage(int32_t msg, uintptr_t wparam, bool& handled);
  virtual void HandleEngineMessage(int32_t msg, uintptr_t wparam, bool& handled) = 0;
  static void UpdateProgress(int value, QProgressBar* gauge, QLabel* label);
  virtual void StartRepairLog(const QString& srcFile, const QString& dstFile);
  void EndRepairLog();
  virtual void EndRepair();
  // Adds text at the end of the log; CR LF inside it starts new lines.
  void AppendLogLine(const QString& text);
  QStringList LogLines() const;

  // --- single-file repair ---
  virtual QString DefaultOutputName(const QString& srcFile) const = 0;
  virtual bool IsValidOutputExtension(const QString& dstFile) const;
  virtual bool OutputFileExists(const QString& dstFile) const;
  virtual bool HasSpaceForOutput(const QString& srcFile, const QString& dstFile) const;
  virtual qint64 FileSizeOf(const QString& path) const;
  virtual void EnableInputs(bool enabled);

  // --- result ---
  virtual TResultMessage ResultMessage(const QString& srcFile, const QString& dstFile, bool success,
                                       bool stopped) const;
  virtual QString SuccessMessage(const QString& srcFile, const QString& dstFile) const = 0;
  virtual std::unique_ptr<TZUNFMsgForm> CreateResultForm(const QString& msg) = 0;
  virtual void ShowResultForm(const QString& msg);

  // --- batch repair ---
  // Adds a row for path unless a row has it already (letter case ignored by the
  // user's locale); false when it was a duplicate.
  bool AddFileToList(const QString& path);
  enum class TAskAnswer { Proceed, Skip, Cancel };
  // One question of a batch run, with its pair of to-all flags.
  TAskAnswer AskForRow(const QString& question, bool& yesToAll, bool& noToAll);
  void SkipRow(int row, const QString& path);
  void AbortRow(int row, const QString& path);
  bool InBatchRepair() const { return FInBatchRepair; }
  // The status of a row whose repair succeeded and was not stopped; the
  // product says when only part of the file could be recovered.
  virtual QString SuccessfulRowStatus() const;
  int BatchSuccessCount() const { return FBatchSuccessCount; }

  // --- texts and language ---
  void LoadLangStrings();
  virtual void ReadLangStrings(const TIniFile* file);
  virtual QString GetLangIniFileName() const;
  QString GetHelpFileName() const;
  const TAppLang& AppLang() const { return FAppLang; }
  // Makes the entry selected in cmbLang current and re-applies every text.
  void cmbLangChange();
  // Opens url with the tracking tag of the settings.
  void OpenWebAddress(const QString& url);

  // --- window ---
  virtual void InitMainUI();
  virtual void LoadOptions();
  virtual void SaveOptions();
  int GetActiveMainTabIndex() const { return FActiveMainTabIndex; }
  int GetActiveSubTabIndex() const { return FActiveSubTabIndex; }
  void MainTabChange(int tag);
  void SubTabChange(int tag);
  void FormHelp();
  // Shows the window and repairs the file the parameters name. Returns true when
  // the program is to end (switch E after the repair).
  bool ProcessCommandLine(const QStringList& parameters);

  // --- event handlers ---
  void btnRepairClick();
  void txtSrcFileChange(const QString& text);
  void txtSrcFileDropFile(const QString& file);
  void btnSrcMoreClick();
  void btnDstMoreClick();
  void TimerTimer();
  void btnRepairFilesClick();
  void btnAddFilesClick();
  void btnSearchFilesClick();
  void btnRemoveFilesClick();
  void btnRemoveAllClick();
  void FileListKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void BatchTimerTimer();
  void btnMoreDirClick();
  void btnFacebookClick();
  void btnFeedbackClick();
  void LogoClick();

  // --- file search, saved log (see zunf_main_form_tools.cpp) ---
  void btnSrcSearchClick();
  void btnSaveLogClick();
  // The report in front of a saved log, then the log lines.
  void BuildLogReport(QStringList& lines) const;
  virtual void AddSettingInformation(QStringList& lines) const = 0;
  // Writes the log, behind the report when includeSysInfo; shows an error when it fails.
  bool SaveLogTo(const QString& fileName, bool includeSysInfo);
  TSearchForm* SearchForm() const { return FSearchForm; }
  TSaveLogDialog* SaveLogDialog() const { return FSaveLogDialog; }

  THeaderBar* Header() const { return palHeader; }
  TFooterBar* Footer() const { return palLeftFooter; }
  TRepairPage* RepairPage() const { return palRepairTab; }
  TBatchPage* BatchPage() const { return palBatchRepairTab; }
  TOptionsPage* OptionsPage() const { return palOptionsTab; }
  TAboutPage* AboutPage() const { return palAboutTab; }
  QTimer* Timer() const { return FTimer; }
  QTimer* BatchTimer() const { return FBatchTimer; }
  TZUNFSetting& Setting() const { return *FSetting; }
  IDialogService& Dialogs() const { return *FServices.Dialogs; }
  bool InRepair() const { return FInRepair; }

  static QString ApplicationTitle();

 protected:
  // The steps of creation that need the product's overrides; the product's
  // constructor calls it last.
  void FormCreate();
  // Saves the options and closes the hidden message window; the product's
  // destructor calls it first.
  void FormDestroy();
  virtual std::unique_ptr<TZUNFSetting> CreateSetting() const;
  bool OpenUrl(const QUrl& url) const;
  // The file-search dialog in multi-selection mode: the chosen results as
  // (folder, file name), in list order; empty when it was closed without a
  // result. Nothing is searched until the search dialog is connected here.
  virtual QList<std::pair<QString, QString>> SearchFilesForBatch();
  // The platform's folder selection; empty when the user cancels.
  virtual std::optional<QString> SelectDirectory(const QString& caption, const QString& start);
  // Re-applies the texts of the other windows that are open (the file search).
  virtual void ApplyOtherWindowTexts();
  const TFrontServices& Services() const { return FServices; }

  void showEvent(QShowEvent* event) override;
  // The private first-show message that starts the update check.
  void customEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  // Repair state.
  bool FInRepair = false;
  bool FIsStopping = false;
  bool FInBatchRepair = false;
  bool FIsBatchStopping = false;
  bool FCheckSrcFileExists = true;
  QDateTime FStartTime;
  QDateTime FBatchStartTime;
  int FActiveMainTabIndex = 1;
  int FActiveSubTabIndex = 1;
  std::unique_ptr<TZUNFMsgWindow> FHFormWnd;
  std::unique_ptr<TZUNFSetting> FSetting;
  TAppLang FAppLang;

 private:
  void BuildWindow();
  void ConnectHandlers();
  void FormShow();
  void ApplyRepairButton(bool running);
  // Steps 7 to 12 of a repair, once the window is prepared; false when abandoned.
  void RunCheckedRepair(const QString& srcText, const QString& dstText);
  bool ConfirmOutputFolder(const QString& dstText);
  void AbandonRepair(const QString& srcText);
  void PresentResult(const QString& srcText, const QString& dstText, bool success, bool stopped);
  QList<TZUNFPanel*> Pages() const;
  void CreateSearchAndLogDialogs();
  // At first show: the search dialog's texts, then the update-check message.
  void ToolsFirstShow();
  void StartUpdateCheck();
  void StartBatchRun();
  void RunBatchRows();
  void FinishBatchRun();
  // Substeps 3 to 6 of one row: false when the row is not to be repaired (it is
  // then marked), and cancel set when the batch is to end.
  bool CheckBatchRow(int row, const QString& src, const QString& dst, bool& cancel);
  void RepairBatchRow(int row, const QString& src, const QString& dst);
  void SetRowStatus(int row, const QString& status);
  void ApplyBatchButton(bool running);

  TFrontServices FServices;
  THeaderBar* palHeader = nullptr;
  TFooterBar* palLeftFooter = nullptr;
  TRepairPage* palRepairTab = nullptr;
  TBatchPage* palBatchRepairTab = nullptr;
  TOptionsPage* palOptionsTab = nullptr;
  TAboutPage* palAboutTab = nullptr;
  QTimer* FTimer = nullptr;
  QTimer* FBatchTimer = nullptr;
  TSearchForm* FSearchForm = nullptr;        // one for the program's life
  TSaveLogDialog* FSaveLogDialog = nullptr;  // remembers its check box while the window lives
  bool FShown = false;
  int FBatchSuccessCount = 0;
  // Yes to All / No to All of the four batch questions, for one run.
  struct TToAllFlags {
    bool YesToAll = false;
    bool NoToAll = false;
  };
  TToAllFlags FExtFlags, FFolderFlags, FExistFlags, FSpaceFlags;
  bool FCloseAfterRepair = false;
};

}  // namespace korva::front
