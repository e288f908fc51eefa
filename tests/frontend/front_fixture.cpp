/*
 * Supports the window tests with four pieces: a timer-driven catcher that records the modal result
 * window and closes it, a rich-text renderer, per-test folder and settings setup with teardown,
 * and a form factory. The factory wires the scripted dialogs and a link recorder into the form.
 * init() must run before MakeForm() or WorkPath(), because both dereference FWork. cleanup()
 * releases the folders in the reverse of the order init() made them.
 */
#include "tests/frontend/front_fixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdlib>

#include "frontend/framework/app_style.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/log_text.h"
#include "frontend/product/msg_form.h"
#include "tests/cli/ride_fixture.h"

namespace korva::front::test {

// The timer polls every 10 ms for as long as the closer lives. FForm is held by reference, so the
// form must outlive the closer.
TResultWindowCloser::TResultWindowCloser(const TMainForm& form,
                                         std::function<void(TMsgForm&)> beforeClose)
    : FForm(form), FBeforeClose(std::move(beforeClose)) {
  FTimer.setInterval(10);
  connect(&FTimer, &QTimer::timeout, this, &TResultWindowCloser::Check);
  FTimer.start();
}

void TResultWindowCloser::Check() {
  // Any other modal window casts to null, and that tick does nothing.
  auto* window = qobject_cast<TMsgForm*>(QApplication::activeModalWidget());
  if (!window || !window->isVisible()) return;
  // Count rises on each tick that finds a visible result window. The other fields keep only the
  // latest one.
  ++FSeen.Count;
  FSeen.Title = window->windowTitle();
  FSeen.Message = window->labMsg->text();
  FSeen.Heading = window->labDecodeFilePrompt->text();
  FSeen.Report = window->txtDecodeLog->toPlainText();
  // isVisibleTo(window) judges the note against the window itself, so it still works while the
  // window is not on screen.
  FSeen.CutNote =
      window->labReportCutNote->isVisibleTo(window) ? window->labReportCutNote->text() : QString();
  // Both ReportPath and ReportExisted are read while the window is still open, before Close is
  // pressed.
  FSeen.ReportPath = FForm.DecodeFile();
  FSeen.ReportExisted = QFileInfo::exists(FSeen.ReportPath);
  // The hook sees the window while it is still open; Close is pressed only afterwards.
  if (FBeforeClose) FBeforeClose(*window);
  window->btnClose->click();
}

// Parses the HTML and keeps its plain text. HasLink turns true once any fragment's format is an
// anchor; for example, "a <a href=x>b</a>" gives "a b" and true.
TRenderedLabel RenderRichText(const QString& html) {
  QTextDocument document;
  document.setHtml(html);
  TRenderedLabel rendered{document.toPlainText(), false};
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      rendered.HasLink = rendered.HasLink || it.fragment().charFormat().isAnchor();
  return rendered;
}

void FrontWindowTest::initMain() {
  // The last argument 0 keeps any QT_QPA_PLATFORM value that is already set.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

void FrontWindowTest::initTestCase() {
  ApplyApplicationStyle(*qApp);
}

void FrontWindowTest::init() {
  FEngineTemp.emplace();
  FWork.emplace();
  // The window keeps its settings between runs; a test starts from none and
  // never reads or writes the user's own.
  FConfig.emplace();
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                     QString::fromStdString(FConfig->path().string()));
  // Clears scripted answers and recorded links so that nothing carries over from an earlier test
  // function.
  FDialogs = TScriptedDialogs();
  FOpenedUrls.clear();
}

void FrontWindowTest::cleanup() {
  FConfig.reset();
  FWork.reset();
  FEngineTemp.reset();
}

// The form keeps a pointer to FDialogs, so the fixture must outlive it. OpenUrl only records the
// link and reports success.
std::unique_ptr<TTestMainForm> FrontWindowTest::MakeForm(const QString& dataRoot) {
  TFrontServices services;
  services.Dialogs = &FDialogs;
  services.OpenUrl = [this](const QUrl& url) {
    FOpenedUrls << url;
    return true;
  };
  services.DataRoot =
      dataRoot.isEmpty() ? QString::fromStdString(FWork->path().string()) : dataRoot;
  return std::make_unique<TTestMainForm>(services);
}

QString FrontWindowTest::PathOf(const std::string& name) const {
  return QString::fromStdString(WorkPath(name).string());
}

QString FrontWindowTest::WriteDamagedRide(const std::string& name, int records) {
  ::korva::test::WriteFile(WorkPath(name), ::korva::test::MakeDamagedRide(records));
  return PathOf(name);
}

// Gives five lines: the start text, a separator, the source with its path and size, the
// destination, and a separator.
QStringList LogHeader(const QString& srcPath, qint64 size, const QString& dstPath) {
  const TLangStrings& strings = LangStrings();
  return {strings.SRepairStart, kLogSeparator,
          FormatCatalogueText(strings.SRepairSrcFile, {srcPath, size}),
          FormatCatalogueText(strings.SRepairDstFile, {dstPath}), kLogSeparator};
}

}  // namespace korva::front::test
