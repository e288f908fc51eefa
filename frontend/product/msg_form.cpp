#include "frontend/product/msg_form.h"

#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <stdexcept>

#include "frontend/framework/lang_strings.h"

namespace korva::front {
namespace {

constexpr int kClientWidth = 638;
constexpr int kClientHeight = 643;
// The message runs from beside the icon to the right end of the line below it.
constexpr int kMessageLeft = 71;
constexpr int kMessageWidth = 540;
constexpr int kLineTop = 87;
constexpr int kGapAboveLine = 8;

}  // namespace

std::unique_ptr<TMsgForm> TMsgForm::Create(QWidget* owner, TMsgFormContext context,
                                           const QString& message, const QString& /*srcFileName*/,
                                           const QString& decodeFileName) {
  const std::optional<TReportText> report = ReadReportText(decodeFileName);
  if (!report)
    throw std::runtime_error(
        FormatCatalogueText(LangStrings().SOpenFileError, {decodeFileName}).toStdString());
  return std::unique_ptr<TMsgForm>(new TMsgForm(owner, std::move(context), message, *report));
}

TMsgForm::TMsgForm(QWidget* owner, TMsgFormContext context, const QString& message,
                   const TReportText& report)
    : TZUNFMsgForm(owner, std::move(context)) {
  const TLangStrings& strings = LangStrings();
  setObjectName(QStringLiteral("ResultMsgForm"));
  resize(kClientWidth, kClientHeight);
  setWindowTitle(strings.SRepairSuccessTitle);

  labMsg->setText(message);
  labMsg->setFixedWidth(kMessageWidth);
  labMsg->move(kMessageLeft, 14);
  labMsg->adjustSize();
  // A message that says what was kept and lost can be longer than the room
  // above the line: the line, the heading and the report move down, and the
  // report box gives up that room.
  const int shift = std::max(0, labMsg->geometry().bottom() + 1 + kGapAboveLine - kLineTop);
  btnClose->setText(strings.SCloseCaption);
  btnClose->setGeometry(479, 585, 121, 32);

  Shape1 = new QFrame(this);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setFrameShape(QFrame::HLine);
  Shape1->setGeometry(17, kLineTop + shift, 594, 1);

  labDecodeFilePrompt = new QLabel(this);
  labDecodeFilePrompt->setObjectName(QStringLiteral("labDecodeFilePrompt"));
  labDecodeFilePrompt->setTextFormat(Qt::RichText);
  labDecodeFilePrompt->setText(strings.SShowReparationReport);
  labDecodeFilePrompt->setFixedWidth(380);
  labDecodeFilePrompt->move(21, 100 + shift);
  labDecodeFilePrompt->adjustSize();

  // The box and its scroll bar take the place of the box (580) and the bar (18).
  txtDecodeLog = new QPlainTextEdit(this);
  txtDecodeLog->setObjectName(QStringLiteral("txtDecodeLog"));
  txtDecodeLog->setReadOnly(true);
  txtDecodeLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtDecodeLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  txtDecodeLog->setGeometry(20, 131 + shift, 598, 434 - shift);
  QString text = report.Text;
  const QString cutNote = FormatCatalogueText(strings.SReportCutNote, {report.LineCount});
  if (report.Cut) text += QLatin1Char('\n') + cutNote;
  txtDecodeLog->setPlainText(text);

  // Left of the Close button, where it is seen without scrolling the report.
  labReportCutNote = new QLabel(this);
  labReportCutNote->setObjectName(QStringLiteral("labReportCutNote"));
  labReportCutNote->setTextFormat(Qt::PlainText);
  labReportCutNote->setWordWrap(true);
  labReportCutNote->setGeometry(20, 571, 440, 46);
  labReportCutNote->setText(report.Cut ? cutNote : QString());
  labReportCutNote->setVisible(report.Cut);
}

}  // namespace korva::front
