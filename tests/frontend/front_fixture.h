// Shared pieces of the window tests: a main window with scripted dialogs, an
// isolated engine temporary folder and a catcher for the result window.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frontend/product/main_form.h"
#include "tests/frontend/scripted_dialogs.h"
#include "tests/support/test_files.h"

namespace korva::front {
class TMsgForm;
}

namespace korva::front::test {

// The product window with the free-space query replaceable.
class TTestMainForm : public TMainForm {
  Q_OBJECT

 public:
  using TMainForm::TMainForm;
  std::optional<qint64> FakeAvailableBytes;
  // Runs after the window has handled each engine message, with its number.
  std::function<void(int32_t msg)> AfterEngineMessage;

  void HandleEngineMessage(int32_t msg, uintptr_t wparam, bool& handled) override {
    TMainForm::HandleEngineMessage(msg, wparam, handled);
    if (AfterEngineMessage) AfterEngineMessage(msg);
  }

 protected:
  std::optional<qint64> AvailableBytes(const QString& folder) const override {
    return FakeAvailableBytes ? FakeAvailableBytes : TMainForm::AvailableBytes(folder);
  }
};

// What the result window showed when it appeared.
struct TResultWindowSeen {
  int Count = 0;
  QString Title;
  QString Message;
  QString Heading;
  QString Report;
  QString CutNote;  // the note beside the report; empty when it was hidden
  QString ReportPath;
  bool ReportExisted = false;
};

// What a rich-text label shows a reader: its plain text, and whether any of
// it is a link.
struct TRenderedLabel {
  QString Text;
  bool HasLink = false;
};
TRenderedLabel RenderRichText(const QString& html);

// Watches for the modal result window, records it and presses Close.
class TResultWindowCloser : public QObject {
  Q_OBJECT

 public:
  explicit TResultWindowCloser(const TMainForm& form,
                               std::function<void(TMsgForm&)> beforeClose = {});
  const TResultWindowSeen& Seen() const { return FSeen; }

 private:
  void Check();

  const TMainForm& FForm;
  std::function<void(TMsgForm&)> FBeforeClose;
  QTimer FTimer;
  TResultWindowSeen FSeen;
};

// Base of the window test classes (QTEST_MAIN programs). Every test function
// gets fresh folders, an empty settings store, fresh scripted dialogs and no
// opened links: init() makes them and cleanup() removes them, so a class that
// needs its own init() or cleanup() calls these first and last.
class FrontWindowTest : public QObject {
  Q_OBJECT

 public:
  // Runs before the QApplication exists: the tests need no display, and the
  // program's style makes the screenshots look like the program.
  static void initMain();

  // A window whose Lang/ and Help/ come from dataRoot first.
  std::unique_ptr<TTestMainForm> MakeForm(const QString& dataRoot = {});
  // A path in the test's own work folder.
  QString PathOf(const std::string& name) const;
  std::filesystem::path WorkPath(const std::string& name) const { return *FWork / name; }
  // Writes the damaged sample ride of `records` records and returns its path.
  QString WriteDamagedRide(const std::string& name, int records = 200);

 protected slots:
  void initTestCase();
  void init();
  void cleanup();

 protected:
  std::optional<::korva::test::ScopedTempDirEnv> FEngineTemp;  // the engine's temporary files
  std::optional<::korva::test::TemporaryDirectory> FWork;
  std::optional<::korva::test::TemporaryDirectory> FConfig;  // the window's settings store
  TScriptedDialogs FDialogs;
  QList<QUrl> FOpenedUrls;
};

// The log lines the window writes before the engine's own lines.
QStringList LogHeader(const QString& srcPath, qint64 size, const QString& dstPath);

}  // namespace korva::front::test
