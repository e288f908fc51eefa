#pragma once
// The user-interface string catalogue of KorvaFront: one text per (section, key) with a built-in
// English default, loaded as a whole from the current language file.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

#include "frontend/framework/catalogue_format.h"

namespace korva::front {

class TIniFile;

// The skinned-control pack's English texts ("KEY=value" lines).
const QStringList& EnglishStandardResStringList();

// Every catalogue text, one member per key. Empty until the first load.
struct TLangStrings {
  // [MainForm]
  QString SRepairTabCaption;
  QString SBatchRepairTabCaption;
  QString SOptionsTabCaption;
  QString SAboutTabCaption;
  QString SSelSrcFileLabel;
  QString SSelDstFileLabel;
  QString SStartRepairCaption;
  QString SStopRepairCaption;
  QString SGaugePercentCompleted;
  QString SConsumedTimePromptLabel;
  QString SConsumedTimeLabel;
  QString SRepairLogPrompt;
  QString SSaveLogCaption;
  QString SFacebookCaption;
  QString SFeedbackCaption;
  QString SBatchFileListPromptLabel;
  QString SBatchSrcFileNameColumn;
  QString SBatchDstFileNameColumn;
  QString SBatchRepairStatusColumn;
  QString SAddFilesCaption;
  QString SSearchFilesCaption;
  QString SRemoveFilesCaption;
  QString SRemoveAllCaption;
  QString SOptionsSubTabCaption;
  QString SAdvancedOptionsSubTabCaption;
  QString STempDirPromptLabel;
  QString SInternalBufSizeLabel;
  QString SSizeByteUnit;
  QString SAutoUpdate;
  QString SLanguagePromptLabel;
  QString SVersionPrompt;
  QString SCopyright;
  QString SHomepagePrompt;
  QString SSupportCenterPrompt;
  QString SSupportEmailPrompt;
  QString SOpenFilter;
  QString SSaveFilter;
  QString SOpenFixedFileOption;
  QString SDeepRecoveryOption;
  QString SCopyrightNotice;  // SCopyrightNotice1..3 joined

  // [WarningMessages]
  QString SFileExistWarning;
  QString SDstFileExtWarning;
  QString SFreeSpacesNotEnoughForDstWarning;
  QString SPathNotExistWarning;
  QString SAbortRepairWarning;
  QString SAbortBatchRepairWarning;

  // [ErrorMessages]
  QString SOpenFileError;
  QString SCreateDirError;
  QString SEmptySrcFileError;
  QString SSrcFileNotExistError;
  QString SEmptyDstFileError;

  // [MiscMessages]
  QString SFOpenRunError;

  // [BatchRepair]
  QString SAddFileToList;
  QString SFileExistInList;
  QString SNumberOfFilesRepaired;
  QString SStatusNotRepaired;
  QString SStatusFailed;
  QString SStatusSuccess;
  QString SStatusAborted;
  QString SStatusSkipped;
  QString SStatusPartlyRecovered;  // the engine succeeded but skipped half the file or more

  // [TempDirectory]
  QString SSelectTempDirectory;

  // [MainFormHint]
  QString SbtnRepairTabHint;
  QString SbtnBatchRepairTabHint;
  QString SbtnOptionsTabHint;
  QString SbtnAboutTabHint;
  QString StxtSrcFileHint;
  QString SbtnSrcMoreHint;
  QString SbtnSrcSearchHint;
  QString StxtDstFileHint;
  QString SbtnDstMoreHint;
  QString SbtnAddFilesHint;
  QString SbtnSearchFilesHint;
  QString SbtnRemoveFilesHint;
  QString SbtnRemoveAllHint;
  QString SchkDeepRecoveryHint;

  // [SearchForm]
  QString SSearchTitle;
  QString SSearchFileNamePrompt;
  QString SSearchFileFilter;
  QString SSearchInPrompt;
  QString SDefaultSearchDirItem;
  QString SSelDirDlgCaption;
  QString SSearchSubDirs;
  QString SStartSearchCaption;
  QString SStopSearchCaption;
  QString SAdvOptionsPrompt;
  QString SAdvOptionsFileSize;
  QString SAdvOptionsAtLeast;
  QString SAdvOptionsAtMost;
  QString SSizeKBUnit;
  QString SAdvOptionsFileAttr;
  QString SAdvOptionsReadOnly;
  QString SAdvOptionsHidden;
  QString SAdvOptionsSystem;
  QString SAdvOptionsArchive;
  QString SAdvOptionsFileTime;
  QString SAdvOptionsCreatedIn;
  QString SAdvOptionsLastAccessedIn;
  QString SAdvOptionsModifiedIn;
  QString SDays;
  QString SFoundFileCount;
  QString SCurSearchDirPrompt;
  QString SSearchResultsPrompt;
  QString SSearchResultNameCol;
  QString SSearchResultDirCol;
  QString SSearchResultSizeCol;
  QString SSearchResultCreatedCol;
  QString SSearchResultLastAccessedCol;
  QString SSearchResultLastModifiedCol;
  QString SAddSelectedCaption;
  QString SSelectAllCaption;
  QString SUnselectAllCaption;

  // [SearchFormMessages]
  QString SInvalidMinMaxFileSize;
  QString SSearchCancelled;
  QString SSearchCompleted;
  QString SSelSearchFile;
  QString SCancelSearchConfirm;

  // [SearchFormHints]
  QString ScmbDirectoryHint;
  QString SbtnSelectDirHint;
  QString SbtnAdvOptionsHint;
  QString SgbFileSizeHint;
  QString SchkFileMinSizeHint;
  QString SchkFileMaxSizeHint;
  QString SgbFileAttrHint;
  QString SchkFileReadOnlyAttrHint;
  QString SchkFileHiddenAttrHint;
  QString SchkFileSystemAttrHint;
  QString SchkFileArchiveAttrHint;
  QString SgbFileTimeHint;
  QString SchkFileCreatedTimeHint;
  QString SchkFileLastAccessedTimeHint;
  QString SchkFileModifiedTimeHint;
  QString SSearchbtnAddSelectedHint;
  QString SSearchbtnSelectAllHint;
  QString SSearchbtnUnselectAllHint;
  QString SSearchbtnCloseHint;

  // [AutoUpdate]
  QString SCheckUpdateFormTitle;
  QString SCheckUpdatePrompt;
  QString SNewVersionFormTitle;
  QString SNewVersionAvailablePrompt;
  QString SUpgradePrompt;
  QString SNoWhatsNewInfoAvailable;
  QString SDownloadFormTitle;
  QString SDownloadProgress;
  QString SAbortDownloadPrompt;
  QString SDownloadSuccessfully;
  QString SDownloadFailed;
  QString SLaunchEXEError;

  // [CommonButtons]
  QString SCloseCaption;
  QString SYesCaption;
  QString SNoCaption;
  QString SAbortCaption;
  QString SHelpCaption;

  // [RepairLog]
  QString SInfoSectionTitle;
  QString SLogSectionTitle;
  QString SRepairStart;
  QString SRepairEnd;
  QString SRepairSrcFile;
  QString SRepairDstFile;
  QString SRepairAbort;
  QString SRepairSkip;
  QString SRepairFail;
  QString SRepairUserAbort;
  QString SBatchRepairStart;
  QString SBatchRepairEnd;
  QString SBatchRepairAbort;
  QString SBatchRepairFileCount;
  QString SConsumedTime;
  QString SBatchConsumedTime;
  // What a repair kept and lost, from the engine's recovery summary.
  QString SRecoveredIntact;
  QString SRecoveredNothingSkipped;
  QString SRecoveredSkippedOnePlace;
  QString SRecoveredSkipped;

  // [StandardResStrings]
  QString MSG_CAP_INFORMATION;

  // [ResultMsgForm]
  QString SRepairSuccessTitle;
  QString SRepairSuccessReport;
  QString SShowReparationReport;
  QString SReportCutNote;
  QString SRepairPartlyTitle;
  QString SRepairPartSkippedReport;
  QString SRepairMostlyLostReport;

  // The skinned-control pack's own texts, "KEY=value" lines. StandardResStrings is what the
  // current language file supplies (as a whole), EnglishStandardResStrings the pack's English set.
  QStringList StandardResStrings;
  QStringList EnglishStandardResStrings = EnglishStandardResStringList();
};

// The program-wide catalogue; windows read it, only the loader writes it.
const TLangStrings& LangStrings();
TLangStrings& MutableLangStrings();

// Which loader reads an entry: the product reads its own few keys, and two hints are read by both.
enum class TLangOwner : std::uint8_t { Framework, Product, Both };

struct TLangEntry {
  const char* Section;
  const char* Key;
  const char* Default;  // UTF-8
  QString TLangStrings::*Member;
  TLangOwner Owner;
  bool AppendsToPrevious;  // the copyright pieces 2 and 3 extend piece 1's member
};

// The catalogue in load order, grouped by section in the language file's order.
std::span<const TLangEntry> LangCatalogue();

// Each does nothing when file is null. A file object for a missing file yields the defaults.
// The framework reads every entry but the product's (and the two hints both read), including
// MSG_CAP_INFORMATION of [StandardResStrings].
void ReadFrameworkStrings(const TIniFile* file, TLangStrings& strings);
void ReadProductStrings(const TIniFile* file, TLangStrings& strings);
// Replaces strings by the lines of [StandardResStrings], or by englishStrings when that section
// has no key or the file is missing.
void ReadStandardResStrings(const TIniFile* file, QStringList& strings,
                            const QStringList& englishStrings);
// Framework entries, then [StandardResStrings], then product entries.
void LoadAllLangStrings(const QString& iniPath, TLangStrings& strings);

// A pack text from the current Strings list (key compared without letter case), else from the
// English list, else empty.
QString StandardResString(const QString& key);

// The English language file built from the defaults: UTF-8 with byte-order mark, LF line ends,
// values quoted where the reader would otherwise change them.
QByteArray DefaultLangIniText();

}  // namespace korva::front
