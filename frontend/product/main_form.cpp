#include "frontend/product/main_form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStorageInfo>
#include <cstring>

#include "frontend/framework/dialog_service.h"
#include "frontend/framework/drag_edit.h"
#include "frontend/framework/ini_file.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/options_page.h"
#include "frontend/framework/own_temp_file.h"
#include "frontend/framework/path_text.h"
#include "frontend/framework/repair_page.h"
#include "frontend/framework/worker_wait.h"
#include "frontend/product/free_space.h"
#include "frontend/product/main_thread.h"
#include "frontend/product/msg_form.h"
#include "frontend/product/output_names.h"
#include "frontend/product/recovery_text.h"

namespace korva::front {
namespace {

QString EngineText(uintptr_t wparam) {
  const auto* text = reinterpret_cast<const char16_t*>(wparam);
  return text ? QString::fromUtf16(text) : QString();
}

// The summary lives only while the engine's callback runs: it is copied.
std::optional<KorvaRecoverySummary> EngineSummary(uintptr_t wparam) {
  if (wparam == 0) return std::nullopt;
  KorvaRecoverySummary summary;
  std::memcpy(&summary, reinterpret_cast<const void*>(wparam), sizeof summary);
  return summary;
}

bool MostlyLost(const std::optional<KorvaRecoverySummary>& summary) {
  return summary && RecoveryExtentOf(*summary) == TRecoveryExtent::MostlyLost;
}

}  // namespace

TMainForm::TMainForm(TFrontServices services, QWidget* parent)
    : TZUNFMainForm(std::move(services), parent) {
  FormCreate();
}

TMainForm::~TMainForm() {
  FormDestroy();
}

std::unique_ptr<TZUNFSetting> TMainForm::CreateSetting() const {
  return std::make_unique<TSetting>();
}

void TMainForm::LoadOptions() {
  TZUNFMainForm::LoadOptions();
  // The product's own copy is the one the user sees.
  OptionsPage()->chkOpenFixed->setChecked(ProductSetting().OpenFixed);
  OptionsPage()->chkDeepRecovery->setChecked(ProductSetting().DeepRecovery);
}

void TMainForm::SaveOptions() {
  TZUNFMainForm::SaveOptions();
  if (!FSetting) return;
  TSetting& setting = ProductSetting();
  const TOptionsPage* options = OptionsPage();
  setting.OpenFixed = options->chkOpenFixed->isChecked();
  setting.TempDir = options->txtTempDir->text();
  setting.BufSize = options->txtBufSize->value();
  setting.DeepRecovery = options->chkDeepRecovery->isChecked();
  setting.SaveSetting();
}

int32_t TMainForm::RunRepairThread(const QString& srcFile, const QString& dstFile) {
  TMainThread worker(this, srcFile, dstFile);
  RunWorkerToEnd(worker, QThread::TimeCriticalPriority, [this, &worker] {
    if (IsStopRequested()) worker.requestInterruption();
  });
  return worker.IsSuccessful();
}

void TMainForm::GetRepairOptionsStruct(TOptionsStruct* options) {
  options->dwReserved =
      OptionsPage()->chkDeepRecovery->isChecked() ? KORVA_OPTION_DEEP_RECOVERY : 0;
  options->wLangID = static_cast<uint16_t>(AppLang().CurLangInfo().LangID);
}

void TMainForm::HandleEngineMessage(int32_t msg, uintptr_t wparam, bool& handled) {
  switch (msg) {
    case MSG_LOG_LINE:
      AppendLogLine(EngineText(wparam));
      break;
    case MSG_REPORT_READY:
      FDecodeFile = EngineText(wparam);
      break;
    case MSG_RECOVERY_SUMMARY:
      FRecoverySummary = EngineSummary(wparam);
      break;
    case MSG_USER_MESSAGE:
      ShowInformation(Dialogs(), this, EngineText(wparam));
      break;
    default:
      handled = false;
  }
}

QString TMainForm::DefaultOutputName(const QString& srcFile) const {
  return FixedFileName(srcFile);
}

bool TMainForm::IsValidOutputExtension(const QString& dstFile) const {
  return HasValidExtension(dstFile, kValidOutputExtensions);
}

std::optional<qint64> TMainForm::AvailableBytes(const QString& folder) const {
  const QStorageInfo storage(folder);
  if (!storage.isValid() || !storage.isReady()) return std::nullopt;
  return storage.bytesAvailable();
}

bool TMainForm::HasSpaceForOutput(const QString& srcFile, const QString& dstFile) const {
  return EnoughSpaceForOutput(AvailableBytes(ExtractFolder(ExpandFileName(dstFile))),
                              FileSizeOf(srcFile));
}

void TMainForm::StartRepairLog(const QString& srcFile, const QString& dstFile) {
  TZUNFMainForm::StartRepairLog(srcFile, dstFile);
  FDecodeFile.clear();
  FRecoverySummary.reset();
}

void TMainForm::EndRepair() {
  // A report that was not shown (a batch row, a stopped or failed repair) goes
  // now, so nothing is left behind in the temporary folder.
  if (!FDecodeFile.isEmpty()) RemoveOwnTempFile(FDecodeFile);
  FDecodeFile.clear();
  TZUNFMainForm::EndRepair();
}

QString TMainForm::SuccessMessage(const QString& srcFile, const QString& /*dstFile*/) const {
  // The text is markup: a file name such as "<a href=...>.fit" must show as written.
  const QString name = ExtractFileName(srcFile).toHtmlEscaped();
  // Without the engine's summary (an older engine) the text stays as it was.
  if (!FRecoverySummary) return FormatCatalogueText(LangStrings().SRepairSuccessReport, {name});
  return RecoverySuccessReport(name, *FRecoverySummary, LangStrings());
}

QString TMainForm::SuccessfulRowStatus() const {
  // A repair that skipped half the file or more must not read as a plain success.
  return MostlyLost(FRecoverySummary) ? LangStrings().SStatusPartlyRecovered
                                      : TZUNFMainForm::SuccessfulRowStatus();
}

std::unique_ptr<TZUNFMsgForm> TMainForm::CreateResultForm(const QString& msg) {
  TMsgFormContext context{[this](const QUrl& url) { return OpenUrl(url); }, GetHelpFileName()};
  std::unique_ptr<TMsgForm> form = TMsgForm::Create(this, std::move(context), msg,
                                                    RepairPage()->txtSrcFile->text(), FDecodeFile);
  if (MostlyLost(FRecoverySummary)) form->setWindowTitle(LangStrings().SRepairPartlyTitle);
  return form;
}

void TMainForm::ShowResultForm(const QString& msg) {
  TZUNFMainForm::ShowResultForm(msg);
  // The report belongs to the front-end from the moment its path arrived; a
  // name that is no longer this user's own report file is left alone.
  RemoveOwnTempFile(FDecodeFile);
  FDecodeFile.clear();
}

void TMainForm::ReadLangStrings(const TIniFile* file) {
  TZUNFMainForm::ReadLangStrings(file);
  ReadProductStrings(file, MutableLangStrings());
}

void TMainForm::InitMainUI() {
  TZUNFMainForm::InitMainUI();
  const TLangStrings& strings = LangStrings();
  OptionsPage()->chkOpenFixed->setText(strings.SOpenFixedFileOption);
  OptionsPage()->chkDeepRecovery->setText(strings.SDeepRecoveryOption);
  OptionsPage()->chkDeepRecovery->setToolTip(strings.SchkDeepRecoveryHint);
}

}  // namespace korva::front
