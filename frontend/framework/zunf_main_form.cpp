/*
 * Builds the framework's main window and runs its page switching, links and close handling. The
 * constructor creates the header, four pages, footer and two timers and wires their signals. The
 * product's constructor then calls FormCreate to load settings and language texts and to lay the
 * widgets out. The first showEvent runs FormShow once, which centres the window, opens page 1 and
 * attaches the language combo. Page buttons carry tags 1 to 4 (repair, batch, options, about), and
 * MainTabChange shows one page by tag. Closing during a repair becomes a stop request, and
 * FormDestroy saves the options.
 */
#include "frontend/framework/zunf_main_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <cmath>

#include "frontend/framework/about_page.h"
#include "frontend/framework/batch_page.h"
#include "frontend/framework/dialog_service.h"
#include "frontend/framework/drag_edit.h"
#include "frontend/framework/footer_bar.h"
#include "frontend/framework/header_bar.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/options_page.h"
#include "frontend/framework/repair_page.h"
#include "frontend/framework/web_address.h"
#include "frontend/framework/zunf_msg_form.h"
#include "frontend/framework/zunf_msg_window.h"

namespace korva::front {
namespace {

// Pixel heights shared by FormCreate's layout: with the 545-high window, pages start at y 74 and
// are 471 high, and the footer starts at y 499.
constexpr int kHeaderHeight = 74;
constexpr int kFooterHeight = 46;
// One minute; both timers get this interval here but neither is started.
constexpr int kRepairTimerIntervalMs = 60000;

// Hands the file list's key presses and the logo's clicks to the window.
class TInputForwarder : public QObject {
 public:
  // Either callback may be empty, and then that kind of event passes through untouched.
  TInputForwarder(QObject* parent, std::function<void(int, Qt::KeyboardModifiers)> onKey,
                  std::function<void()> onClick)
      : QObject(parent), FOnKey(std::move(onKey)), FOnClick(std::move(onClick)) {}

 protected:
  // Only the Delete key is taken, other keys go on to the widget; any mouse button release is
  // taken when a click callback is set.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && FOnKey) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Delete) {
        FOnKey(key->key(), key->modifiers());
        // Returning true consumes the event, so the watched widget never handles it itself.
        return true;
      }
    } else if (event->type() == QEvent::MouseButtonRelease && FOnClick) {
      FOnClick();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(int, Qt::KeyboardModifiers)> FOnKey;
  std::function<void()> FOnClick;
};

}  // namespace

TZUNFMainForm::TZUNFMainForm(TFrontServices services, QWidget* parent)
    : QWidget(parent), FServices(std::move(services)) {
  setObjectName(QStringLiteral("MainForm"));
  // BuildWindow must come first: ConnectHandlers connects to the widgets and timers it creates.
  BuildWindow();
  ConnectHandlers();
  CreateSearchAndLogDialogs();
}

TZUNFMainForm::~TZUNFMainForm() = default;

void TZUNFMainForm::BuildWindow() {
  // A dialog-style frame: fixed size, minimise but no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  palHeader = new THeaderBar(this);
  palRepairTab = new TRepairPage(this);
  palBatchRepairTab = new TBatchPage(this);
  palOptionsTab = new TOptionsPage(this);
  palAboutTab = new TAboutPage(this);
  palLeftFooter = new TFooterBar(this);
  // Every page stays hidden until MainTabChange shows one at first show.
  for (TZUNFPanel* page : Pages()) page->hide();
  // Pre-checked so that the first switch to page 3 opens the basic options sub-page through
  // MainTabChange's check.
  palOptionsTab->btnOptionsSubTab->setChecked(true);

  FTimer = new QTimer(this);
  FTimer->setObjectName(QStringLiteral("Timer"));
  FTimer->setInterval(kRepairTimerIntervalMs);
  FBatchTimer = new QTimer(this);
  FBatchTimer->setObjectName(QStringLiteral("BatchTimer"));
  FBatchTimer->setInterval(kRepairTimerIntervalMs);
}

void TZUNFMainForm::ConnectHandlers() {
  // Each handler reads the button's "tag" property at click time, so the tag decides the page, not
  // the button's position in the list.
  for (QPushButton* button : palHeader->PageButtons())
    connect(button, &QPushButton::clicked, this,
            [this, button] { MainTabChange(button->property("tag").toInt()); });
  for (QPushButton* button : {palOptionsTab->btnOptionsSubTab, palOptionsTab->btnAdvOptionsSubTab})
    connect(button, &QPushButton::clicked, this,
            [this, button] { SubTabChange(button->property("tag").toInt()); });
  connect(palLeftFooter->btnHelp, &QPushButton::clicked, this, &TZUNFMainForm::FormHelp);
  // The About page's home-page and support links, with the tracking tag.
  connect(palAboutTab, &TAboutPage::WebAddressClicked, this, &TZUNFMainForm::OpenWebAddress);
  auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
  connect(f1, &QShortcut::activated, this, &TZUNFMainForm::FormHelp);

  TRepairPage* page = palRepairTab;
  connect(page->btnRepair, &QPushButton::clicked, this, &TZUNFMainForm::btnRepairClick);
  connect(page->txtSrcFile, &QLineEdit::textChanged, this, &TZUNFMainForm::txtSrcFileChange);
  connect(page->txtSrcFile, &TDragEdit::DropFile, this, &TZUNFMainForm::txtSrcFileDropFile);
  connect(page->btnSrcMore, &QPushButton::clicked, this, &TZUNFMainForm::btnSrcMoreClick);
  connect(page->btnDstMore, &QPushButton::clicked, this, &TZUNFMainForm::btnDstMoreClick);
  connect(FTimer, &QTimer::timeout, this, &TZUNFMainForm::TimerTimer);

  TBatchPage* batch = palBatchRepairTab;
  connect(batch->btnRepairFiles, &QPushButton::clicked, this, &TZUNFMainForm::btnRepairFilesClick);
  connect(batch->btnAddFiles, &QPushButton::clicked, this, &TZUNFMainForm::btnAddFilesClick);
  connect(batch->btnSearchFiles, &QPushButton::clicked, this, &TZUNFMainForm::btnSearchFilesClick);
  connect(batch->btnRemoveFiles, &QPushButton::clicked, this, &TZUNFMainForm::btnRemoveFilesClick);
  connect(batch->btnRemoveAll, &QPushButton::clicked, this, &TZUNFMainForm::btnRemoveAllClick);
  connect(FBatchTimer, &QTimer::timeout, this, &TZUNFMainForm::BatchTimerTimer);
  // The forwarder's parent is this window, which deletes it; with no click callback, mouse events
  // in the list pass through.
  batch->FileList->installEventFilter(new TInputForwarder(
      this, [this](int key, Qt::KeyboardModifiers modifiers) { FileListKeyDown(key, modifiers); },
      {}));

  connect(palOptionsTab->btnMoreDir, &QPushButton::clicked, this, &TZUNFMainForm::btnMoreDirClick);
  connect(palLeftFooter->btnFacebook, &QPushButton::clicked, this,
          &TZUNFMainForm::btnFacebookClick);
  connect(palHeader->btnFacebookImage, &QPushButton::clicked, this,
          &TZUNFMainForm::btnFacebookClick);
  connect(palLeftFooter->btnFeedback, &QPushButton::clicked, this,
          &TZUNFMainForm::btnFeedbackClick);
  palHeader->imgBanner->setCursor(Qt::PointingHandCursor);
  // Only the click callback is set, so key presses on the banner reach it normally.
  palHeader->imgBanner->installEventFilter(new TInputForwarder(this, {}, [this] { LogoClick(); }));
}

// The steps here call virtual members such as CreateSetting, LoadOptions and InitMainUI, which
// only reach the product's overrides once its object exists; that is why they are not in this
// class's constructor.
void TZUNFMainForm::FormCreate() {
  // The table first: the settings' default language comes from it, and the
  // stored language selects its entry in the combo box.
  TAppLang::InitLangComboBox(palOptionsTab->cmbLang);
  // Replaces FSetting with a fresh CreateSetting object and copies its values into the options
  // page.
  LoadOptions();
  FAppLang.SetCurLangInfo(TAppLang::GetLangComboBoxInfo(palOptionsTab->cmbLang));
  LoadLangStrings();
  FHFormWnd = std::make_unique<TZUNFMsgWindow>(this);
  // Both repair modes start idle with no stop pending, so closeEvent lets the window close at
  // once.
  FInRepair = FIsStopping = FInBatchRepair = FIsBatchStopping = false;
  FCheckSrcFileExists = true;
  FActiveMainTabIndex = FActiveSubTabIndex = 1;
  // Fixed size, because every child geometry below is computed from these two constants.
  setFixedSize(kMainFormWidth, kMainFormHeight);
  palHeader->setGeometry(0, 0, kMainFormWidth, kHeaderHeight);
  // Pages reach down to the bottom edge; the footer lies over their lower left.
  for (TZUNFPanel* page : Pages())
    page->setGeometry(0, kHeaderHeight, kMainFormWidth, kMainFormHeight - kHeaderHeight);
  palLeftFooter->setGeometry(0, kMainFormHeight - kFooterHeight, kMainFormWidth, kFooterHeight);
  InitMainUI();
  palRepairTab->txtSrcFile->SetDragAccept(true);
}

void TZUNFMainForm::FormDestroy() {
  SaveOptions();
  // The options are saved first, since SaveOptions needs FSetting and the pages alive.
  FHFormWnd.reset();
}

QList<TZUNFPanel*> TZUNFMainForm::Pages() const {
  return {palRepairTab, palBatchRepairTab, palOptionsTab, palAboutTab};
}

std::unique_ptr<TZUNFSetting> TZUNFMainForm::CreateSetting() const {
  return std::make_unique<TZUNFSetting>();
}

void TZUNFMainForm::LoadOptions() {
  FSetting = CreateSetting();
  FSetting->LoadSetting();
  TOptionsPage* options = palOptionsTab;
  options->chkOpenFixed->setChecked(FSetting->OpenFixed);
  options->txtTempDir->setText(FSetting->TempDir);
  options->txtBufSize->setValue(FSetting->BufSize);
  options->chkAutoUpdate->setChecked(FSetting->AutoUpdate);
  TAppLang::SetLangComboBoxStr(options->cmbLang, FSetting->Language);
}

void TZUNFMainForm::SaveOptions() {
  // Before FormCreate has run there is no setting object, and nothing is saved.
  if (!FSetting) return;
  const TOptionsPage* options = palOptionsTab;
  FSetting->OpenFixed = options->chkOpenFixed->isChecked();
  FSetting->TempDir = options->txtTempDir->text();
  FSetting->BufSize = static_cast<int>(std::lround(options->txtBufSize->value()));
  FSetting->AutoUpdate = options->chkAutoUpdate->isChecked();
  // The language is stored as the LangStr of the entry selected in the combo box.
  FSetting->Language = TAppLang::GetLangComboBoxInfo(options->cmbLang).LangStr;
}

// Fills in nothing by default; the engine options come from the product's override.
void TZUNFMainForm::GetRepairOptionsStruct(TOptionsStruct* /*options*/) {}

QString TZUNFMainForm::ApplicationTitle() {
  return QStringLiteral("Veltrix FIT Repair");
}

// Records the tag, then hides every page, both option sub-pages and all footer buttons before
// showing the ones the tag selects. A tag outside 1 to 4 leaves them all hidden and the footer's
// own visibility unchanged.
void TZUNFMainForm::MainTabChange(int tag) {
  FActiveMainTabIndex = tag;
  for (TZUNFPanel* page : Pages()) page->hide();
  palOptionsTab->palOptionsSubTab->hide();
  palOptionsTab->palAdvOptionsSubTab->hide();
  TFooterBar* footer = palLeftFooter;
  for (QPushButton* button : {footer->btnHelp, footer->btnFacebook, footer->btnFeedback})
    button->hide();
  const QList<QPushButton*> buttons = palHeader->PageButtons();
  for (QPushButton* button : buttons) button->setChecked(button->property("tag").toInt() == tag);

  if (tag == 1 || tag == 2) {
    // Pages() lists repair first, so tag 1 gives the repair page and tag 2 the batch page (index
    // 1).
    TZUNFPanel* page = Pages()[tag - 1];
    page->show();
    // Lowered beneath its siblings so the footer, which overlaps the page's lower part, stays on
    // top.
    page->lower();
    footer->btnHelp->show();
    footer->btnFacebook->show();
    footer->btnFeedback->show();
  } else if (tag == 3) {
    palOptionsTab->show();
    palOptionsTab->lower();
    // Reopens whichever sub-tab button is checked; if neither is, no sub-page is shown.
    if (palOptionsTab->btnOptionsSubTab->isChecked())
      SubTabChange(1);
    else if (palOptionsTab->btnAdvOptionsSubTab->isChecked())
      SubTabChange(2);
    footer->btnHelp->show();
  } else if (tag == 4) {
    palAboutTab->show();
    palAboutTab->lower();
    // The About page has no footer at all.
    footer->hide();
  }
  if (tag >= 1 && tag <= 3) {
    footer->show();
    footer->raise();
    // The footer is resized after its buttons are chosen: tags 1 and 2 show three, tag 3 only
    // Help.
    footer->FitToVisibleButtons();
  }
}

void TZUNFMainForm::SubTabChange(int tag) {
  FActiveSubTabIndex = tag;
  TOptionsPage* options = palOptionsTab;
  options->palOptionsSubTab->hide();
  options->palAdvOptionsSubTab->hide();
  // Any other tag still becomes the active sub-tab index but leaves both sub-pages hidden and the
  // buttons unchanged.
  if (tag != 1 && tag != 2) return;
  options->btnOptionsSubTab->setChecked(tag == 1);
  options->btnAdvOptionsSubTab->setChecked(tag == 2);
  TZUNFPanel* subPage = tag == 1 ? options->palOptionsSubTab : options->palAdvOptionsSubTab;
  subPage->show();
}

bool TZUNFMainForm::OpenUrl(const QUrl& url) const {
  // The injected opener wins when set; the result tells whether the address was opened.
  return FServices.OpenUrl ? FServices.OpenUrl(url) : QDesktopServices::openUrl(url);
}

void TZUNFMainForm::OpenWebAddress(const QString& url) {
  // The tracking code is read afresh for every address.
  OpenUrl(QUrl(AddTrackingTag(url, FSetting->TrackingCode())));
}

void TZUNFMainForm::btnFacebookClick() {
  OpenWebAddress(FSetting->FacebookURL);
}

void TZUNFMainForm::btnFeedbackClick() {
  // The feedback address is localized for the current language before the tracking tag is added.
  OpenWebAddress(FAppLang.LocalizeURL(FSetting->FeedbackURL));
}

void TZUNFMainForm::LogoClick() {
  OpenWebAddress(FAppLang.LocalizeURL(kMakerHomeURL));
}

std::optional<QString> TZUNFMainForm::SelectDirectory(const QString& caption,
                                                      const QString& start) {
  const QString folder = QFileDialog::getExistingDirectory(this, caption, start);
  // An empty answer from the platform dialog is taken as a cancel.
  if (folder.isEmpty()) return std::nullopt;
  return folder;
}

void TZUNFMainForm::btnMoreDirClick() {
  QLineEdit* edit = palOptionsTab->txtTempDir;
  if (const auto folder = SelectDirectory(LangStrings().SSelectTempDirectory, edit->text()))
    edit->setText(*folder);
}

void TZUNFMainForm::FormHelp() {
  // A help file that cannot be opened is not reported.
  const QString help = GetHelpFileName();
  if (!help.isEmpty()) OpenUrl(QUrl::fromLocalFile(help));
}

void TZUNFMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // FShown makes FormShow run on the first show only, not when the window is shown again after
  // being minimised.
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TZUNFMainForm::FormShow() {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  palHeader->btnRepairTab->setFocus();
  MainTabChange(1);
  // Attached only now, so the selection made while starting changes nothing.
  connect(palOptionsTab->cmbLang, &QComboBox::currentIndexChanged, this,
          &TZUNFMainForm::cmbLangChange);
  ToolsFirstShow();
}

void TZUNFMainForm::closeEvent(QCloseEvent* event) {
  // The engine runs on a worker of this window: a running repair is stopped
  // first, and the window closes once it has ended.
  if (FInBatchRepair) {
    event->ignore();
    if (AskWarningYesNo(Dialogs(), this, LangStrings().SAbortBatchRepairWarning)) {
      FIsBatchStopping = true;
      FCloseAfterRepair = true;
    }
    return;
  }
  // With no repair running the window closes normally.
  if (!FInRepair) {
    QWidget::closeEvent(event);
    return;
  }
  // A single-file repair is handled the same way: close refused, and on yes a stop plus a close
  // after the repair ends.
  event->ignore();
  if (AskWarningYesNo(Dialogs(), this, LangStrings().SAbortRepairWarning)) {
    FIsStopping = true;
    FCloseAfterRepair = true;
  }
}

}  // namespace korva::front
