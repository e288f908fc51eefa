// A product window for the batch and options tests: scripted message boxes and
// file dialogs, a replaceable engine call, recorded web addresses, and its
// settings in a temporary folder.
#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>

#include "frontend/framework/dialog_service.h"
#include "frontend/product/main_form.h"

namespace korva::front::test {

struct TAskedBox {
  TDialogKind Kind;
  QString Text;
  TDialogButtons Buttons;
};

class TBoxScript : public IDialogService {
 public:
  // Answers for the next boxes in order. Beyond them a box with one button gets
  // that button; a question is unexpected: it is counted and gets Cancel, so a
  // test never runs on by a question it did not script.
  std::deque<TDialogButton> Answers;
  int Unexpected = 0;
  std::deque<TFileDialogResult> OpenResults;
  QList<TAskedBox> Asked;
  QList<TFileDialogRequest> FileRequests;

  QStringList AskedTexts() const;
  TDialogButton ShowMessage(QWidget* parent, TDialogKind kind, const QString& text,
                            const TDialogButtons& buttons) override;
  std::optional<TFileDialogResult> ChooseOpenFiles(QWidget* parent,
                                                   const TFileDialogRequest& request) override;
  std::optional<TFileDialogResult> ChooseSaveFile(QWidget* parent,
                                                  const TFileDialogRequest& request) override;
};

class TBatchWindow : public TMainForm {
  Q_OBJECT

 public:
  using TMainForm::TMainForm;
  // Stands in for the engine call when set.
  std::function<int32_t(const QString& src, const QString& dst)> FakeRepair;
  QList<std::pair<QString, QString>> FakeSearchResults;
  std::optional<QString> FakeFolderChoice;

  int32_t RunRepairThread(const QString& srcFile, const QString& dstFile) override {
    return FakeRepair ? FakeRepair(srcFile, dstFile) : TMainForm::RunRepairThread(srcFile, dstFile);
  }

 protected:
  QList<std::pair<QString, QString>> SearchFilesForBatch() override { return FakeSearchResults; }
  std::optional<QString> SelectDirectory(const QString&, const QString&) override {
    return FakeFolderChoice;
  }
};

// The window with script and recorded addresses; dataRoot holds Lang/ and Help/.
std::unique_ptr<TBatchWindow> MakeBatchWindow(TBoxScript& script, QList<QUrl>& opened,
                                              const QString& dataRoot);

}  // namespace korva::front::test
