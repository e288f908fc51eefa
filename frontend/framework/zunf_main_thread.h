#pragma once
// The repair worker: one engine call on its own thread. The product supplies
// the call itself (DoRepair); the worker owns the paths and the options record
// for the whole call.

#include <korva/korva.h>

#include <QString>
#include <QThread>
#include <atomic>

namespace korva::front {

class TZUNFMainForm;

class TZUNFMainThread : public QThread {
  Q_OBJECT

 public:
  // Fills the options record through the main window when there is one. The
  // thread is not started here.
  TZUNFMainThread(TZUNFMainForm* mainForm, const QString& srcFile, const QString& dstFile);

  TZUNFMainForm* MainForm() const { return FMainForm; }
  // The engine's result; 0 until the call has returned.
  int32_t IsSuccessful() const { return FSuccessful.load(); }
  // The stop request the engine's stop query is answered from.
  bool Terminated() const { return isInterruptionRequested(); }
  const TOptionsStruct& OptionsStruct() const { return FOptionsStruct; }

 protected:
  virtual int32_t DoRepair(const QString& srcFile, const QString& dstFile,
                           TOptionsStruct* options) = 0;
  // The thread body: stores DoRepair's result. Nothing thrown inside leaves it.
  void run() override;

 private:
  TZUNFMainForm* FMainForm;  // not owned; may be null
  QString FSrcFile;
  QString FDstFile;
  TOptionsStruct FOptionsStruct{};
  std::atomic<int32_t> FSuccessful{0};
};

}  // namespace korva::front
