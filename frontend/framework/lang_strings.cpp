/*
 * Holds the table of every user-interface text, each with its section, key, English default,
 * target member and owner, and fills a TLangStrings from a language file by walking that table. A
 * load makes three passes over one parsed file: framework entries, then the standard-resource
 * pack, then product entries. Each entry falls back to its built-in default when the file lacks
 * the key. The same table, read the other way, writes an English language file. StandardResString
 * looks up pack texts in the loaded list before the English one, and a single process-wide
 * TLangStrings is reached through MutableLangStrings and LangStrings.
 */
#include "frontend/framework/lang_strings.h"

#include <QSet>
#include <optional>

#include "frontend/framework/ini_file.h"

namespace korva::front {
namespace {

// This section name is shared by the code that reads the pack and the code that writes the default
// file. The catalogue also holds one entry in this section, MSG_CAP_INFORMATION, so that key is
// read into its own member and is also carried as a line of the pack list.
constexpr char kStandardResSection[] = "StandardResStrings";

// Load order; within a section, the order of the English language file.
const TLangEntry kCatalogue[] = {
    {"MainForm", "SRepairTabCaption", "&Repair", &TLangStrings::SRepairTabCaption,
     TLangOwner::Framework, false},
    {"MainForm", "SBatchRepairTabCaption", "&Batch Repair", &TLangStrings::SBatchRepairTabCaption,
     TLangOwner::Framework, false},
    {"MainForm", "SOptionsTabCaption", "&Options", &TLangStrings::SOptionsTabCaption,
     TLangOwner::Framework, false},
    {"MainForm", "SAboutTabCaption", "&About", &TLangStrings::SAboutTabCaption,
     TLangOwner::Framework, false},
    {"MainForm", "SSelSrcFileLabel", "Select &FIT file to be repaired:",
     &TLangStrings::SSelSrcFileLabel, TLangOwner::Framework, false},
    {"MainForm", "SSelDstFileLabel", "O&utput fixed file as:", &TLangStrings::SSelDstFileLabel,
     TLangOwner::Framework, false},
    {"MainForm", "SStartRepairCaption", "&Start Repair", &TLangStrings::SStartRepairCaption,
     TLangOwner::Framework, false},
    {"MainForm", "SStopRepairCaption", "&Stop Repair", &TLangStrings::SStopRepairCaption,
     TLangOwner::Framework, false},
    {"MainForm", "SGaugePercentCompleted", "%u%% completed", &TLangStrings::SGaugePercentCompleted,
     TLangOwner::Framework, false},
    {"MainForm", "SConsumedTimePromptLabel",
     "Time consumed:  ", &TLangStrings::SConsumedTimePromptLabel, TLangOwner::Framework, false},
    {"MainForm", "SConsumedTimeLabel", "\"%d day(s)\" h \"hour(s)\" n \"minute(s) \"",
     &TLangStrings::SConsumedTimeLabel, TLangOwner::Framework, false},
    {"MainForm", "SRepairLogPrompt", "Repair process log:", &TLangStrings::SRepairLogPrompt,
     TLangOwner::Framework, false},
    {"MainForm", "SSaveLogCaption", "Save &Log", &TLangStrings::SSaveLogCaption,
     TLangOwner::Framework, false},
    {"MainForm", "SFacebookCaption", "&Follow us on Facebook", &TLangStrings::SFacebookCaption,
     TLangOwner::Framework, false},
    {"MainForm", "SFeedbackCaption", "&Feedback", &TLangStrings::SFeedbackCaption,
     TLangOwner::Framework, false},
    {"MainForm", "SBatchFileListPromptLabel", "&List of files to be repaired:",
     &TLangStrings::SBatchFileListPromptLabel, TLangOwner::Framework, false},
    {"MainForm", "SBatchSrcFileNameColumn", "Source File Name",
     &TLangStrings::SBatchSrcFileNameColumn, TLangOwner::Framework, false},
    {"MainForm", "SBatchDstFileNameColumn", "Target File Name",
     &TLangStrings::SBatchDstFileNameColumn, TLangOwner::Framework, false},
    {"MainForm", "SBatchRepairStatusColumn", "Repair Status",
     &TLangStrings::SBatchRepairStatusColumn, TLangOwner::Framework, false},
    {"MainForm", "SAddFilesCaption", "Ad&d Files", &TLangStrings::SAddFilesCaption,
     TLangOwner::Framework, false},
    {"MainForm", "SSearchFilesCaption", "Se&arch Files", &TLangStrings::SSearchFilesCaption,
     TLangOwner::Framework, false},
    {"MainForm", "SRemoveFilesCaption", "Rem&ove Files", &TLangStrings::SRemoveFilesCaption,
     TLangOwner::Framework, false},
    {"MainForm", "SRemoveAllCaption", "Remov&e All", &TLangStrings::SRemoveAllCaption,
     TLangOwner::Framework, false},
    {"MainForm", "SOptionsSubTabCaption", "Op&tions", &TLangStrings::SOptionsSubTabCaption,
     TLangOwner::Framework, false},
    {"MainForm", "SAdvancedOptionsSubTabCaption", "Ad&vanced Options",
     &TLangStrings::SAdvancedOptionsSubTabCaption, TLangOwner::Framework, false},
    {"MainForm", "STempDirPromptLabel", "Dire&ctory for temporary files:",
     &TLangStrings::STempDirPromptLabel, TLangOwner::Framework, false},
    {"MainForm", "SInternalBufSizeLabel", "I&nternal Processing Buffer Size:",
     &TLangStrings::SInternalBufSizeLabel, TLangOwner::Framework, false},
    {"MainForm", "SSizeByteUnit", "Bytes", &TLangStrings::SSizeByteUnit, TLangOwner::Framework,
     false},
    {"MainForm", "SAutoUpdate", "&Auto check and apply product updates", &TLangStrings::SAutoUpdate,
     TLangOwner::Framework, false},
    {"MainForm", "SLanguagePromptLabel", "&Language:", &TLangStrings::SLanguagePromptLabel,
     TLangOwner::Framework, false},
    {"MainForm", "SVersionPrompt", "Version:", &TLangStrings::SVersionPrompt, TLangOwner::Framework,
     false},
    {"MainForm", "SCopyright", "Copyright (C) %d Korva. All rights reserved.",
     &TLangStrings::SCopyright, TLangOwner::Framework, false},
    {"MainForm", "SHomepagePrompt", "Product Homepage:", &TLangStrings::SHomepagePrompt,
     TLangOwner::Framework, false},
    {"MainForm", "SSupportCenterPrompt", "Support Center:", &TLangStrings::SSupportCenterPrompt,
     TLangOwner::Framework, false},
    {"MainForm", "SSupportEmailPrompt", "Support E-Mail:", &TLangStrings::SSupportEmailPrompt,
     TLangOwner::Framework, false},
    {"MainForm", "SOpenFilter", "Garmin FIT files (*.fit)|*.fit|All files (*.*)|*.*",
     &TLangStrings::SOpenFilter, TLangOwner::Product, false},
    {"MainForm", "SSaveFilter", "Garmin FIT files (*.fit)|*.fit|All files (*.*)|*.*",
     &TLangStrings::SSaveFilter, TLangOwner::Product, false},
    {"MainForm", "SOpenFixedFileOption", "Op&en the fixed file when finished",
     &TLangStrings::SOpenFixedFileOption, TLangOwner::Product, false},
    {"MainForm", "SDeepRecoveryOption", "&Deep recovery (recommended)",
     &TLangStrings::SDeepRecoveryOption, TLangOwner::Product, false},
    {"MainForm", "SCopyrightNotice1",
     "Warning: this computer program is protected by copyright law and international treaties. ",
     &TLangStrings::SCopyrightNotice, TLangOwner::Framework, false},
    {"MainForm", "SCopyrightNotice2",
     "Unauthorized reproduction or distribution of this program, or any portion of it, ",
     &TLangStrings::SCopyrightNotice, TLangOwner::Framework, true},
    {"MainForm", "SCopyrightNotice3", "may result in severe civil and criminal penalties.",
     &TLangStrings::SCopyrightNotice, TLangOwner::Framework, true},
    {"WarningMessages", "SFileExistWarning",
     "Warning 1: A file named '%s' already exists. Overwrite it?", &TLangStrings::SFileExistWarning,
     TLangOwner::Framework, false},
    {"WarningMessages", "SDstFileExtWarning",
     "Warning 2: Extension of destination file '%s' is invalid! Still proceed?",
     &TLangStrings::SDstFileExtWarning, TLangOwner::Framework, false},
    {"WarningMessages", "SFreeSpacesNotEnoughForDstWarning",
     "Warning 3: Free spaces on drive '%s' may not be enough for destination file '%s'! Still "
     "proceed?",
     &TLangStrings::SFreeSpacesNotEnoughForDstWarning, TLangOwner::Framework, false},
    {"WarningMessages", "SPathNotExistWarning",
     "Warning 4: The path '%s' for destination file '%s' does not exist. Create it?",
     &TLangStrings::SPathNotExistWarning, TLangOwner::Framework, false},
    {"WarningMessages", "SAbortRepairWarning",
     "The recovery process is still in progress. Are you sure to abort it?",
     &TLangStrings::SAbortRepairWarning, TLangOwner::Framework, false},
    {"WarningMessages", "SAbortBatchRepairWarning",
     "The batch recovery process is still in progress. Are you sure to abort it?",
     &TLangStrings::SAbortBatchRepairWarning, TLangOwner::Framework, false},
    {"ErrorMessages", "SOpenFileError", "Cannot open file '%s'!", &TLangStrings::SOpenFileError,
     TLangOwner::Framework, false},
    {"ErrorMessages", "SCreateDirError", "Cannot create the directory '%s'!",
     &TLangStrings::SCreateDirError, TLangOwner::Framework, false},
    {"ErrorMessages", "SEmptySrcFileError", "Please select or input the file to be repaired!",
     &TLangStrings::SEmptySrcFileError, TLangOwner::Framework, false},
    {"ErrorMessages", "SSrcFileNotExistError",
     "'%s' does not exist! Please select an existing file!", &TLangStrings::SSrcFileNotExistError,
     TLangOwner::Framework, false},
    {"ErrorMessages", "SEmptyDstFileError", "Please input the fixed file name!",
     &TLangStrings::SEmptyDstFileError, TLangOwner::Framework, false},
    {"MiscMessages", "SFOpenRunError", "Cannot open the fixed file '%s'!",
     &TLangStrings::SFOpenRunError, TLangOwner::Framework, false},
    {"BatchRepair", "SAddFileToList", "Please add files to the list first!",
     &TLangStrings::SAddFileToList, TLangOwner::Framework, false},
    {"BatchRepair", "SFileExistInList", "File already exists in the list!",
     &TLangStrings::SFileExistInList, TLangOwner::Framework, false},
    {"BatchRepair", "SNumberOfFilesRepaired", "%d file(s) repaired successfully.",
     &TLangStrings::SNumberOfFilesRepaired, TLangOwner::Framework, false},
    {"BatchRepair", "SStatusNotRepaired", "Not Repaired", &TLangStrings::SStatusNotRepaired,
     TLangOwner::Framework, false},
    {"BatchRepair", "SStatusFailed", "Failed", &TLangStrings::SStatusFailed, TLangOwner::Framework,
     false},
    {"BatchRepair", "SStatusSuccess", "Successful", &TLangStrings::SStatusSuccess,
     TLangOwner::Framework, false},
    {"BatchRepair", "SStatusAborted", "Aborted", &TLangStrings::SStatusAborted,
     TLangOwner::Framework, false},
    {"BatchRepair", "SStatusSkipped", "Skipped", &TLangStrings::SStatusSkipped,
     TLangOwner::Framework, false},
    {"BatchRepair", "SStatusPartlyRecovered", "Partly recovered",
     &TLangStrings::SStatusPartlyRecovered, TLangOwner::Product, false},
    {"TempDirectory", "SSelectTempDirectory", "Select directory for temporary files:",
     &TLangStrings::SSelectTempDirectory, TLangOwner::Framework, false},
    {"MainFormHint", "SbtnRepairTabHint", "Repair a single FIT file",
     &TLangStrings::SbtnRepairTabHint, TLangOwner::Framework, false},
    {"MainFormHint", "SbtnBatchRepairTabHint", "Repair a batch of FIT files",
     &TLangStrings::SbtnBatchRepairTabHint, TLangOwner::Framework, false},
    {"MainFormHint", "SbtnOptionsTabHint", "Set repair options", &TLangStrings::SbtnOptionsTabHint,
     TLangOwner::Framework, false},
    {"MainFormHint", "SbtnAboutTabHint", "Detailed information about the product",
     &TLangStrings::SbtnAboutTabHint, TLangOwner::Framework, false},
    {"MainFormHint", "StxtSrcFileHint", "Input FIT file to be repaired",
     &TLangStrings::StxtSrcFileHint, TLangOwner::Framework, false},
    {"MainFormHint", "SbtnSrcMoreHint", "Browse and select FIT file to be repaired",
     &TLangStrings::SbtnSrcMoreHint, TLangOwner::Framework, false},
    {"MainFormHint", "SbtnSrcSearchHint", "Search FIT files to be repaired on local computer",
     &TLangStrings::SbtnSrcSearchHint, TLangOwner::Framework, false},
    {"MainFormHint", "StxtDstFileHint", "Input fixed FIT file name", &TLangStrings::StxtDstFileHint,
     TLangOwner::Both, false},
    {"MainFormHint", "SbtnDstMoreHint", "Browse and select fixed FIT file name",
     &TLangStrings::SbtnDstMoreHint, TLangOwner::Both, false},
    {"MainFormHint", "SbtnAddFilesHint", "Add one or multiple FIT files to list",
     &TLangStrings::SbtnAddFilesHint, TLangOwner::Framework, false},
    {"MainFormHint", "SbtnSearchFilesHint", "Search and add one or multiple FIT files to list",
     &TLangStrings::SbtnSearchFilesHint, TLangOwner::Framework, false},
    {"MainFormHint", "SbtnRemoveFilesHint", "Remove selected FIT files from list",
     &TLangStrings::SbtnRemoveFilesHint, TLangOwner::Framework, false},
    {"MainFormHint", "SbtnRemoveAllHint", "Remove all FIT files in list",
     &TLangStrings::SbtnRemoveAllHint, TLangOwner::Framework, false},
    {"MainFormHint", "SchkDeepRecoveryHint",
     "On: read the file by its own record framing, skip only the damaged stretches and keep every "
     "intact message. Off: the compatible, pattern-only repair.",
     &TLangStrings::SchkDeepRecoveryHint, TLangOwner::Product, false},
    {"SearchForm", "SSearchTitle", "Search for source FIT files to be repaired",
     &TLangStrings::SSearchTitle, TLangOwner::Framework, false},
    {"SearchForm", "SSearchFileNamePrompt", "S&earch for files named:",
     &TLangStrings::SSearchFileNamePrompt, TLangOwner::Framework, false},
    {"SearchForm", "SSearchFileFilter", "Garmin FIT files (*.fit)|*.fit",
     &TLangStrings::SSearchFileFilter, TLangOwner::Framework, false},
    {"SearchForm", "SSearchInPrompt", "&Search in:", &TLangStrings::SSearchInPrompt,
     TLangOwner::Framework, false},
    {"SearchForm", "SDefaultSearchDirItem", "Local Harddrives (%s)",
     &TLangStrings::SDefaultSearchDirItem, TLangOwner::Framework, false},
    {"SearchForm", "SSelDirDlgCaption", "Select Directory:", &TLangStrings::SSelDirDlgCaption,
     TLangOwner::Framework, false},
    {"SearchForm", "SSearchSubDirs", "Search Su&bfolders", &TLangStrings::SSearchSubDirs,
     TLangOwner::Framework, false},
    {"SearchForm", "SStartSearchCaption", "&Start Search", &TLangStrings::SStartSearchCaption,
     TLangOwner::Framework, false},
    {"SearchForm", "SStopSearchCaption", "&Stop Search", &TLangStrings::SStopSearchCaption,
     TLangOwner::Framework, false},
    {"SearchForm", "SAdvOptionsPrompt", "Advanced O&ptions", &TLangStrings::SAdvOptionsPrompt,
     TLangOwner::Framework, false},
    {"SearchForm", "SAdvOptionsFileSize", "File Size", &TLangStrings::SAdvOptionsFileSize,
     TLangOwner::Framework, false},
    {"SearchForm", "SAdvOptionsAtLeast", "A&t least", &TLangStrings::SAdvOptionsAtLeast,
     TLangOwner::Framework, false},
    {"SearchForm", "SAdvOptionsAtMost", "At &most", &TLangStrings::SAdvOptionsAtMost,
     TLangOwner::Framework, false},
    {"SearchForm", "SSizeKBUnit", "KB", &TLangStrings::SSizeKBUnit, TLangOwner::Framework, false},
    {"SearchForm", "SAdvOptionsFileAttr", "File Attributes", &TLangStrings::SAdvOptionsFileAttr,
     TLangOwner::Framework, false},
    {"SearchForm", "SAdvOptionsReadOnly", "Re&ad only", &TLangStrings::SAdvOptionsReadOnly,
     TLangOwner::Framework, false},
    {"SearchForm", "SAdvOptionsHidden", "Hidde&n", &TLangStrings::SAdvOptionsHidden,
     TLangOwner::Framework, false},
    {"SearchForm", "SAdvOptionsSystem", "S&ystem", &TLangStrings::SAdvOptionsSystem,
     TLangOwner::Framework, false},
    {"SearchForm", "SAdvOptionsArchive", "Archi&ve", &TLangStrings::SAdvOptionsArchive,
     TLangOwner::Framework, false},
    {"SearchForm", "SAdvOptionsFileTime", "File Time", &TLangStrings::SAdvOptionsFileTime,
     TLangOwner::Framework, false},
    {"SearchForm", "SAdvOptionsCreatedIn", "C&reated in", &TLangStrings::SAdvOptionsCreatedIn,
     TLangOwner::Framework, false},
    {"SearchForm", "SAdvOptionsLastAccessedIn", "&Last Accessed in",
     &TLangStrings::SAdvOptionsLastAccessedIn, TLangOwner::Framework, false},
    {"SearchForm", "SAdvOptionsModifiedIn", "Mo&dified in", &TLangStrings::SAdvOptionsModifiedIn,
     TLangOwner::Framework, false},
    {"SearchForm", "SDays", "days", &TLangStrings::SDays, TLangOwner::Framework, false},
    {"SearchForm", "SFoundFileCount", "%d file(s) found", &TLangStrings::SFoundFileCount,
     TLangOwner::Framework, false},
    {"SearchForm", "SCurSearchDirPrompt", "Current search in: ", &TLangStrings::SCurSearchDirPrompt,
     TLangOwner::Framework, false},
    {"SearchForm", "SSearchResultsPrompt", "Search Res&ults:", &TLangStrings::SSearchResultsPrompt,
     TLangOwner::Framework, false},
    {"SearchForm", "SSearchResultNameCol", "File Name", &TLangStrings::SSearchResultNameCol,
     TLangOwner::Framework, false},
    {"SearchForm", "SSearchResultDirCol", "Directory", &TLangStrings::SSearchResultDirCol,
     TLangOwner::Framework, false},
    {"SearchForm", "SSearchResultSizeCol", "Size(bytes)", &TLangStrings::SSearchResultSizeCol,
     TLangOwner::Framework, false},
    {"SearchForm", "SSearchResultCreatedCol", "Created", &TLangStrings::SSearchResultCreatedCol,
     TLangOwner::Framework, false},
    {"SearchForm", "SSearchResultLastAccessedCol", "Last Accessed",
     &TLangStrings::SSearchResultLastAccessedCol, TLangOwner::Framework, false},
    {"SearchForm", "SSearchResultLastModifiedCol", "Last Modified",
     &TLangStrings::SSearchResultLastModifiedCol, TLangOwner::Framework, false},
    {"SearchForm", "SAddSelectedCaption", "&Add Selected", &TLangStrings::SAddSelectedCaption,
     TLangOwner::Framework, false},
    {"SearchForm", "SSelectAllCaption", "&Select All", &TLangStrings::SSelectAllCaption,
     TLangOwner::Framework, false},
    {"SearchForm", "SUnselectAllCaption", "&Unselect All", &TLangStrings::SUnselectAllCaption,
     TLangOwner::Framework, false},
    {"SearchFormMessages", "SInvalidMinMaxFileSize",
     "For file size, at least value must be less than or equal to at most value! Please correct "
     "the values!",
     &TLangStrings::SInvalidMinMaxFileSize, TLangOwner::Framework, false},
    {"SearchFormMessages", "SSearchCancelled", "Search is cancelled by the user!",
     &TLangStrings::SSearchCancelled, TLangOwner::Framework, false},
    {"SearchFormMessages", "SSearchCompleted", "Search is completed. %d file(s) found.",
     &TLangStrings::SSearchCompleted, TLangOwner::Framework, false},
    {"SearchFormMessages", "SSelSearchFile",
     "Please select the file(s) to be repaired from the search results!",
     &TLangStrings::SSelSearchFile, TLangOwner::Framework, false},
    {"SearchFormMessages", "SCancelSearchConfirm",
     "Cancel the current search and close the search window?", &TLangStrings::SCancelSearchConfirm,
     TLangOwner::Framework, false},
    {"SearchFormHints", "ScmbDirectoryHint", "Select or input the folder where file is searched",
     &TLangStrings::ScmbDirectoryHint, TLangOwner::Framework, false},
    {"SearchFormHints", "SbtnSelectDirHint", "Browse and select the folder where file is searched",
     &TLangStrings::SbtnSelectDirHint, TLangOwner::Framework, false},
    {"SearchFormHints", "SbtnAdvOptionsHint", "Show/Hide advanced search options",
     &TLangStrings::SbtnAdvOptionsHint, TLangOwner::Framework, false},
    {"SearchFormHints", "SgbFileSizeHint", "Search criteria on file size",
     &TLangStrings::SgbFileSizeHint, TLangOwner::Framework, false},
    {"SearchFormHints", "SchkFileMinSizeHint", "If selected, file size must >= xxx KB",
     &TLangStrings::SchkFileMinSizeHint, TLangOwner::Framework, false},
    {"SearchFormHints", "SchkFileMaxSizeHint", "If selected, file size must <= xxx KB",
     &TLangStrings::SchkFileMaxSizeHint, TLangOwner::Framework, false},
    {"SearchFormHints", "SgbFileAttrHint", "Search criteria on file attributes",
     &TLangStrings::SgbFileAttrHint, TLangOwner::Framework, false},
    {"SearchFormHints", "SchkFileReadOnlyAttrHint", "If selected, file must be read-only",
     &TLangStrings::SchkFileReadOnlyAttrHint, TLangOwner::Framework, false},
    {"SearchFormHints", "SchkFileHiddenAttrHint", "If selected, only hidden file will be searched",
     &TLangStrings::SchkFileHiddenAttrHint, TLangOwner::Framework, false},
    {"SearchFormHints", "SchkFileSystemAttrHint", "If selected, only system file will be searched",
     &TLangStrings::SchkFileSystemAttrHint, TLangOwner::Framework, false},
    {"SearchFormHints", "SchkFileArchiveAttrHint",
     "If selected, only archive file will be searched", &TLangStrings::SchkFileArchiveAttrHint,
     TLangOwner::Framework, false},
    {"SearchFormHints", "SgbFileTimeHint", "Search criteria on file time",
     &TLangStrings::SgbFileTimeHint, TLangOwner::Framework, false},
    {"SearchFormHints", "SchkFileCreatedTimeHint",
     "If selected, file must be created in specified days", &TLangStrings::SchkFileCreatedTimeHint,
     TLangOwner::Framework, false},
    {"SearchFormHints", "SchkFileLastAccessedTimeHint",
     "If selected, file is last accessed in specified days",
     &TLangStrings::SchkFileLastAccessedTimeHint, TLangOwner::Framework, false},
    {"SearchFormHints", "SchkFileModifiedTimeHint",
     "If selected, file must be modified in specified days",
     &TLangStrings::SchkFileModifiedTimeHint, TLangOwner::Framework, false},
    {"SearchFormHints", "SSearchbtnAddSelectedHint",
     "Close search window and add selected found files", &TLangStrings::SSearchbtnAddSelectedHint,
     TLangOwner::Framework, false},
    {"SearchFormHints", "SSearchbtnSelectAllHint", "Select all found files",
     &TLangStrings::SSearchbtnSelectAllHint, TLangOwner::Framework, false},
    {"SearchFormHints", "SSearchbtnUnselectAllHint", "Unselect all found files",
     &TLangStrings::SSearchbtnUnselectAllHint, TLangOwner::Framework, false},
    {"SearchFormHints", "SSearchbtnCloseHint", "Close search window without adding any found files",
     &TLangStrings::SSearchbtnCloseHint, TLangOwner::Framework, false},
    {"AutoUpdate", "SCheckUpdateFormTitle", "Check for Update...",
     &TLangStrings::SCheckUpdateFormTitle, TLangOwner::Framework, false},
    {"AutoUpdate", "SCheckUpdatePrompt", "Check for product updates. Please wait ...",
     &TLangStrings::SCheckUpdatePrompt, TLangOwner::Framework, false},
    {"AutoUpdate", "SNewVersionFormTitle", "New Version Available",
     &TLangStrings::SNewVersionFormTitle, TLangOwner::Framework, false},
    {"AutoUpdate", "SNewVersionAvailablePrompt",
     "<B>A new version(%s) is available. Please find the what's new information below:</B>",
     &TLangStrings::SNewVersionAvailablePrompt, TLangOwner::Framework, false},
    {"AutoUpdate", "SUpgradePrompt", "<B>Would you like to upgrade to the latest version?</B>",
     &TLangStrings::SUpgradePrompt, TLangOwner::Framework, false},
    {"AutoUpdate", "SNoWhatsNewInfoAvailable", "Sorry but no what's new information available!",
     &TLangStrings::SNoWhatsNewInfoAvailable, TLangOwner::Framework, false},
    {"AutoUpdate", "SDownloadFormTitle", "Download File...", &TLangStrings::SDownloadFormTitle,
     TLangOwner::Framework, false},
    {"AutoUpdate", "SDownloadProgress",
     "Download file from %s ...<BR><BR><B>%.0n bytes downloaded</B>",
     &TLangStrings::SDownloadProgress, TLangOwner::Framework, false},
    {"AutoUpdate", "SAbortDownloadPrompt", "Would you like to abort the download process?",
     &TLangStrings::SAbortDownloadPrompt, TLangOwner::Framework, false},
    {"AutoUpdate", "SDownloadSuccessfully",
     "Download completed successfully. Would you like to install the latest version now?",
     &TLangStrings::SDownloadSuccessfully, TLangOwner::Framework, false},
    {"AutoUpdate", "SDownloadFailed", "Error: Download failed!", &TLangStrings::SDownloadFailed,
     TLangOwner::Framework, false},
    {"AutoUpdate", "SLaunchEXEError", "Error: Cannot launch the installer!",
     &TLangStrings::SLaunchEXEError, TLangOwner::Framework, false},
    {"CommonButtons", "SCloseCaption", "&Close", &TLangStrings::SCloseCaption,
     TLangOwner::Framework, false},
    {"CommonButtons", "SYesCaption", "&Yes", &TLangStrings::SYesCaption, TLangOwner::Framework,
     false},
    {"CommonButtons", "SNoCaption", "&No", &TLangStrings::SNoCaption, TLangOwner::Framework, false},
    {"CommonButtons", "SAbortCaption", "&Abort", &TLangStrings::SAbortCaption,
     TLangOwner::Framework, false},
    {"CommonButtons", "SHelpCaption", "&Help", &TLangStrings::SHelpCaption, TLangOwner::Framework,
     false},
    {"RepairLog", "SInfoSectionTitle", "Version, system and setting information:",
     &TLangStrings::SInfoSectionTitle, TLangOwner::Framework, false},
    {"RepairLog", "SLogSectionTitle", "Log:", &TLangStrings::SLogSectionTitle,
     TLangOwner::Framework, false},
    {"RepairLog", "SRepairStart", "Start repair process ...", &TLangStrings::SRepairStart,
     TLangOwner::Framework, false},
    {"RepairLog", "SRepairEnd", "Repair process completes.", &TLangStrings::SRepairEnd,
     TLangOwner::Framework, false},
    {"RepairLog", "SRepairSrcFile", "File to be repaired: '%s'; File size: %.0n bytes",
     &TLangStrings::SRepairSrcFile, TLangOwner::Framework, false},
    {"RepairLog", "SRepairDstFile", "Output fixed file as: '%s'", &TLangStrings::SRepairDstFile,
     TLangOwner::Framework, false},
    {"RepairLog", "SRepairAbort", "Abort repairing file '%s'.", &TLangStrings::SRepairAbort,
     TLangOwner::Framework, false},
    {"RepairLog", "SRepairSkip", "Skip repairing file '%s'.", &TLangStrings::SRepairSkip,
     TLangOwner::Framework, false},
    {"RepairLog", "SRepairFail", "Fail to repair file '%s'!", &TLangStrings::SRepairFail,
     TLangOwner::Framework, false},
    {"RepairLog", "SRepairUserAbort", "User aborts the repair process.",
     &TLangStrings::SRepairUserAbort, TLangOwner::Framework, false},
    {"RepairLog", "SBatchRepairStart", "Start batch repair process ...",
     &TLangStrings::SBatchRepairStart, TLangOwner::Framework, false},
    {"RepairLog", "SBatchRepairEnd", "Batch repair process completes.",
     &TLangStrings::SBatchRepairEnd, TLangOwner::Framework, false},
    {"RepairLog", "SBatchRepairAbort", "Batch repair process aborts.",
     &TLangStrings::SBatchRepairAbort, TLangOwner::Framework, false},
    {"RepairLog", "SBatchRepairFileCount", "Total file(s) to be repaired: %d.",
     &TLangStrings::SBatchRepairFileCount, TLangOwner::Framework, false},
    {"RepairLog", "SConsumedTime",
     "\"Consumed time: %d day(s)\" h \"hour(s)\" n \"minute(s)\" s \"second(s)\" z "
     "\"millisecond(s).\"",
     &TLangStrings::SConsumedTime, TLangOwner::Framework, false},
    {"RepairLog", "SBatchConsumedTime",
     "\"Batch repair consumed time: %d day(s)\" h \"hour(s)\" n \"minute(s)\" s \"second(s)\" z "
     "\"millisecond(s).\"",
     &TLangStrings::SBatchConsumedTime, TLangOwner::Framework, false},
    {"RepairLog", "SRecoveredIntact", "Recovered %.0n messages. The file was intact.",
     &TLangStrings::SRecoveredIntact, TLangOwner::Product, false},
    {"RepairLog", "SRecoveredNothingSkipped", "Recovered %.0n messages; nothing was skipped.",
     &TLangStrings::SRecoveredNothingSkipped, TLangOwner::Product, false},
    {"RepairLog", "SRecoveredSkippedOnePlace",
     "Recovered %.0n messages; skipped %.0n of %.0n bytes (%d%%) in one place.",
     &TLangStrings::SRecoveredSkippedOnePlace, TLangOwner::Product, false},
    {"RepairLog", "SRecoveredSkipped",
     "Recovered %.0n messages; skipped %.0n of %.0n bytes (%d%%) in %.0n places.",
     &TLangStrings::SRecoveredSkipped, TLangOwner::Product, false},
    {"StandardResStrings", "MSG_CAP_INFORMATION", "Information", &TLangStrings::MSG_CAP_INFORMATION,
     TLangOwner::Framework, false},
    {"ResultMsgForm", "SRepairSuccessTitle", "Successful!", &TLangStrings::SRepairSuccessTitle,
     TLangOwner::Product, false},
    {"ResultMsgForm", "SRepairSuccessReport",
     "FIT file '%s' has been repaired successfully! Now you can check its contents below.<BR><BR>",
     &TLangStrings::SRepairSuccessReport, TLangOwner::Product, false},
    {"ResultMsgForm", "SShowReparationReport", "<B>Contents of the fixed FIT file:</B>",
     &TLangStrings::SShowReparationReport, TLangOwner::Product, false},
    {"ResultMsgForm", "SReportCutNote",
     "Only the first %d lines of the report are shown; the report is too long to show whole.",
     &TLangStrings::SReportCutNote, TLangOwner::Product, false},
    {"ResultMsgForm", "SRepairPartlyTitle", "Partly recovered", &TLangStrings::SRepairPartlyTitle,
     TLangOwner::Product, false},
    {"ResultMsgForm", "SRepairPartSkippedReport",
     "FIT file '%s' has been repaired, but about %d%% of it was too damaged to recover. Now you "
     "can check its contents below.<BR><BR>",
     &TLangStrings::SRepairPartSkippedReport, TLangOwner::Product, false},
    {"ResultMsgForm", "SRepairMostlyLostReport",
     "Only part of FIT file '%s' could be recovered: about %d%% of it was too damaged to recover "
     "and is missing from the fixed file. Now you can check what was saved below.<BR><BR>",
     &TLangStrings::SRepairMostlyLostReport, TLangOwner::Product, false},
};

// A blank here must mean exactly what the profile reader's TrimBlanks treats as blank, that is
// space and tab only. Otherwise IniValue could leave unquoted a value that the reader would then
// trim.
bool IsBlank(QChar c) {
  return c == u' ' || c == u'\t';
}

// A value the reader would trim or unquote is written inside one more pair of double quotes.
QString IniValue(const QString& value) {
  // An empty value is written bare as "key=". The reader returns that as "" rather than the
  // default, because a present key with an empty value yields "".
  if (value.isEmpty()) return value;
  // An edge blank needs the extra quotes. The defaults of SCopyrightNotice1 and SCopyrightNotice2
  // end in a space; left bare, the reader would trim it and the appended notice parts would run
  // together without a gap.
  const bool blankAtEdge = IsBlank(value.front()) || IsBlank(value.back());
  // A value counts as quoted only when its first and last characters are the same quote, since
  // that is the one pair the reader drops. SConsumedTimeLabel's default begins and ends with a
  // double quote. Written bare, it would come back without them, so it goes out wrapped once more
  // and returns whole. A lone quote character, or a value such as "a', is written bare because the
  // reader keeps it unchanged.
  const bool quotedAlready = value.size() >= 2 &&
                             (value.front() == u'"' || value.front() == u'\'') &&
                             value.back() == value.front();
  // Only one extra pair is ever added, matching the single pair ProfileValue removes, so a value
  // read back equals the value written.
  return blankAtEdge || quotedAlready ? u'"' + value + u'"' : value;
}

// A null file leaves every member as it was. A real file assigns every entry of this reader, even
// when the file was missing or is empty. In that case ReadString returns the English default for
// each entry.
void ReadEntries(const TIniFile* file, TLangStrings& strings, TLangOwner reader) {
  if (file == nullptr) return;
  for (const TLangEntry& entry : kCatalogue) {
    // Entries owned by Both pass in the framework pass and again in the product pass. When the two
    // passes read different files, the product file's value is the one that stays. Through
    // LoadAllLangStrings both passes read the same file, so they give the same value.
    if (entry.Owner != reader && entry.Owner != TLangOwner::Both) continue;
    // Section, key and default come from the catalogue as UTF-8 C strings. The lookup ignores
    // letter case, so a language file may spell section and key names in any case.
    const QString value =
        file->ReadString(QString::fromUtf8(entry.Section), QString::fromUtf8(entry.Key),
                         QString::fromUtf8(entry.Default));
    QString& target = strings.*(entry.Member);
    // Appending entries rely on catalogue order. SCopyrightNotice1 assigns, then SCopyrightNotice2
    // and SCopyrightNotice3 append, so SCopyrightNotice ends up as the three parts joined. Because
    // the first part assigns rather than appends, a second load rebuilds the text instead of
    // adding to it.
    if (entry.AppendsToPrevious) {
      target += value;
    } else {
      // A value found in the file replaces the previous contents whole, even when it is an empty
      // string.
      target = value;
    }
  }
}

// The value of key in "KEY=value" lines, keys compared without letter case.
std::optional<QString> ValueOf(const QStringList& lines, const QString& key) {
  // Each line is split at its first "=", so a value may itself contain "=". Lines without "=" are
  // skipped, and the first matching line wins over any later duplicate.
  for (const QString& line : lines) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals >= 0 && QStringView(line).first(equals).compare(key, Qt::CaseInsensitive) == 0) {
      // A found key with an empty value returns an empty string, not nullopt. Callers therefore
      // treat it as present and do not replace it with the English text.
      return line.sliced(equals + 1);
    }
  }
  // nullopt means no line carried the key, which is what lets StandardResString move on to the
  // English list.
  return std::nullopt;
}

}  // namespace

// Returns a view over the static table. It stays valid for the whole run and lists entries in load
// order, with each appending part right after the entry it extends.
std::span<const TLangEntry> LangCatalogue() {
  return kCatalogue;
}

const QStringList& EnglishStandardResStringList() {
  // Built once on the first call and kept for the program's life. It is the complete English pack,
  // which DefaultLangIniText writes as the pack section in this order, and which can serve as the
  // fallback list given to ReadStandardResStrings.
  static const QStringList english = {
      QStringLiteral("MSG_CAP_WARNING=Warning"),
      QStringLiteral("MSG_CAP_ERROR=Error"),
      QStringLiteral("MSG_CAP_INFORMATION=Information"),
      QStringLiteral("MSG_CAP_CONFIRM=Confirm"),
      QStringLiteral("MSG_BTN_YES=&Yes"),
      QStringLiteral("MSG_BTN_NO=&No"),
      QStringLiteral("MSG_BTN_OK=OK"),
      QStringLiteral("MSG_BTN_CANCEL=Cancel"),
      QStringLiteral("MSG_BTN_ABORT=&Abort"),
      QStringLiteral("MSG_BTN_RETRY=&Retry"),
      QStringLiteral("MSG_BTN_IGNORE=&Ignore"),
      QStringLiteral("MSG_BTN_YESTOALL=Yes to &All"),
      QStringLiteral("MSG_BTN_NOTOALL=N&o to All"),
      QStringLiteral("MSG_BTN_HELP=&Help"),
      QStringLiteral("MSG_BTN_CLOSE=&Close"),
      QStringLiteral("MSG_BTN_OPEN=&Open"),
      QStringLiteral("MSG_BTN_SAVE=&Save"),
      QStringLiteral("MSG_BTN_SAVEALL=Save A&ll"),
      QStringLiteral("MSG_BTN_DISCARD=&Discard"),
      QStringLiteral("MSG_BTN_APPLY=A&pply"),
      QStringLiteral("MSG_BTN_RESET=R&eset"),
      QStringLiteral("MSG_BTN_RESTOREDEFAULTS=Restore &Defaults"),
  };
  return english;
}

// The one process-wide TLangStrings, created on first use. Every caller receives a reference to
// this same object, so a load written through it is seen by all readers.
TLangStrings& MutableLangStrings() {
  static TLangStrings strings;
  return strings;
}

const TLangStrings& LangStrings() {
  // Returns the same object as MutableLangStrings, read-only. StandardResString and the widgets'
  // ApplyTexts callers see whatever the last load wrote there.
  return MutableLangStrings();
}

void ReadFrameworkStrings(const TIniFile* file, TLangStrings& strings) {
  // Fills only Framework and Both entries; product-owned members keep their current values.
  ReadEntries(file, strings, TLangOwner::Framework);
}

void ReadProductStrings(const TIniFile* file, TLangStrings& strings) {
  // Fills Product and Both entries. When run after the framework pass, it decides the final value
  // of every Both entry.
  ReadEntries(file, strings, TLangOwner::Product);
}

void ReadStandardResStrings(const TIniFile* file, QStringList& strings,
                            const QStringList& englishStrings) {
  // A null file keeps the current list as it is.
  if (file == nullptr) return;
  // A language file supplies the pack's texts as a whole; there is no key-by-key merge.
  strings = file->ReadSectionPairs(QString::fromUtf8(kStandardResSection));
  // A missing or empty section gives a copy of englishStrings. A file that lists only
  // MSG_BTN_OK=Okay leaves just that one line in the list. StandardResString still finds
  // MSG_BTN_YES afterwards through its English fallback.
  if (strings.isEmpty()) strings = englishStrings;
}

// Parses the file once and runs the three passes in this order, so the product pass settles the
// Both entries. A missing file still yields a full set: every entry takes its default and the pack
// becomes the English list.
void LoadAllLangStrings(const QString& iniPath, TLangStrings& strings) {
  const TIniFile file(iniPath);
  ReadFrameworkStrings(&file, strings);
  // The English fallback is whatever strings.EnglishStandardResStrings holds at this call, because
  // nothing in this function fills it.
  ReadStandardResStrings(&file, strings.StandardResStrings, strings.EnglishStandardResStrings);
  // Runs after the pack pass, so product texts are read last from the same parsed file.
  ReadProductStrings(&file, strings);
}

// Looks in the loaded pack first, then in the English list, and returns "" when neither has the
// key. Keys match without letter case, so "msg_btn_ok" finds MSG_BTN_OK.
QString StandardResString(const QString& key) {
  const TLangStrings& strings = LangStrings();
  if (auto value = ValueOf(strings.StandardResStrings, key)) return *value;
  // The English list is consulted only when the loaded pack has no line at all for the key.
  return ValueOf(strings.EnglishStandardResStrings, key).value_or(QString());
}

// Builds an English language file from the catalogue defaults. Each section appears once, in the
// order of its first entry. Its entries are gathered by scanning the whole catalogue, so they are
// grouped even if the table spreads them apart.
QByteArray DefaultLangIniText() {
  QString text = QStringLiteral(
      "; KorvaFront user-interface texts: English (ENU).\n"
      "; Written from the program's built-in defaults; regenerate rather than edit by hand.\n"
      "; A value inside one more pair of double quotes keeps its outer blanks and quotes.\n");
  // Holds the sections already written, because the outer loop meets a section again at each of
  // its later entries.
  QSet<QString> written;
  for (const TLangEntry& entry : kCatalogue) {
    const QString section = QString::fromUtf8(entry.Section);
    if (written.contains(section)) continue;
    written.insert(section);
    // Each section header is preceded by an empty line, which the reader skips.
    text += QStringLiteral("\n[") + section + QStringLiteral("]\n");
    // The pack section takes the English list instead of catalogue entries. MSG_CAP_INFORMATION is
    // therefore written once, from the list, and its catalogue entry reads that same line back.
    if (section == QLatin1String(kStandardResSection)) {
      // The whole English set of the pack, which includes the catalogue's own key there.
      for (const QString& line : EnglishStandardResStringList()) {
        const qsizetype equals = line.indexOf(u'=');
        // first(equals + 1) keeps the "KEY=" part as it is, and only the value goes through
        // IniValue. Every line of the English list holds an "=", so equals is never -1 here.
        text += line.first(equals + 1) + IniValue(line.sliced(equals + 1)) + u'\n';
      }
      // The catalogue's own entries for the pack section are not written a second time.
      continue;
    }
    // Entries of the section are written in catalogue order, one "key=value" line each.
    for (const TLangEntry& other : kCatalogue) {
      if (section != QLatin1String(other.Section)) continue;
      text +=
          QString::fromUtf8(other.Key) + u'=' + IniValue(QString::fromUtf8(other.Default)) + u'\n';
    }
  }
  // The UTF-8 byte-order mark leads the text. DecodeProfileText recognises and drops it when the
  // bytes are read back, through either the file constructor or FromBytes.
  return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace korva::front
