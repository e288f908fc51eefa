#include "frontend/product/report_text.h"

#include <fcntl.h>

#include <QFile>
#include <QStringConverter>
#include <QStringDecoder>

#include "frontend/framework/own_temp_file.h"

namespace korva::front {
namespace {

// A decoder keeps an incomplete character at the end of bytes to itself, so a
// cut in the middle of one is no decoding error.
QString DecodeReport(const QByteArray& bytes) {
  if (const auto bom = QStringConverter::encodingForData(bytes)) {
    QStringDecoder decoder(*bom);
    return decoder(bytes);
  }
  QStringDecoder utf8(QStringConverter::Utf8);
  const QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(bytes);
}

}  // namespace

std::optional<TReportText> ReadReportText(const QString& path, qint64 maxBytes) {
  const std::optional<TOwnTempFile> owned = TOwnTempFile::Open(path, O_RDONLY);
  if (!owned) return std::nullopt;
  QFile file;
  if (!file.open(owned->Handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
    return std::nullopt;
  // One byte more than can be shown tells whether the report goes on.
  QByteArray bytes = file.read(maxBytes + 1);
  TReportText report;
  report.Cut = bytes.size() > maxBytes;
  if (report.Cut) bytes.truncate(maxBytes);
  report.Text = DecodeReport(bytes);
  report.Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (report.Cut) report.Text.truncate(report.Text.lastIndexOf(QLatin1Char('\n')) + 1);
  report.LineCount = report.Text.count(QLatin1Char('\n'));
  if (!report.Text.isEmpty() && !report.Text.endsWith(QLatin1Char('\n'))) ++report.LineCount;
  return report;
}

}  // namespace korva::front
