#pragma once
// The product's main window: binds the engine, names the fixed file, tests the
// free space and shows the content report after a successful repair, saying
// what the engine kept and lost.

#include <optional>

#include "frontend/framework/zunf_main_form.h"
#include "frontend/product/setting.h"

namespace korva::front {

class TMainForm : public TZUNFMainForm {
  Q_OBJECT

 public:
  explicit TMainForm(TFrontServices services, QWidget* parent = nullptr);
  ~TMainForm() override;

  int32_t RunRepairThread(const QString& srcFile, const QString& dstFile) override;
  void GetRepairOptionsStruct(TOptionsStruct* options) override;
  void HandleEngineMessage(int32_t msg, uintptr_t wparam, bool& handled) override;
  QString DefaultOutputName(const QString& srcFile) const override;
  bool IsValidOutputExtension(const QString& dstFile) const override;
  bool HasSpaceForOutput(const QString& srcFile, const QString& dstFile) const override;
  void StartRepairLog(const QString& srcFile, const QString& dstFile) override;
  void EndRepair() override;
  QString SuccessMessage(const QString& srcFile, const QString& dstFile) const override;
  QString SuccessfulRowStatus() const override;
  std::unique_ptr<TZUNFMsgForm> CreateResultForm(const QString& msg) override;
  void ShowResultForm(const QString& msg) override;
  void ReadLangStrings(const TIniFile* file) override;
  void InitMainUI() override;
  void LoadOptions() override;
  void SaveOptions() override;
  void AddSettingInformation(QStringList& lines) const override;

  // The content report of the last repair, as the engine announced it.
  QString DecodeFile() const { return FDecodeFile; }
  // What the last repair kept and lost; none unless the engine read the
  // source to the end and said so.
  const std::optional<KorvaRecoverySummary>& RecoverySummary() const { return FRecoverySummary; }
  TSetting& ProductSetting() const { return static_cast<TSetting&>(Setting()); }

 protected:
  std::unique_ptr<TZUNFSetting> CreateSetting() const override;
  // Bytes available to the user in folder; empty when that cannot be asked.
  virtual std::optional<qint64> AvailableBytes(const QString& folder) const;

 private:
  QString FDecodeFile;
  std::optional<KorvaRecoverySummary> FRecoverySummary;
};

}  // namespace korva::front
