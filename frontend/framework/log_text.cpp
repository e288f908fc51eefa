/*
 * Produces the plain texts of the log: an elapsed time through a date-time style pattern, and
 * result lines with markup reduced to text. FormatElapsed splits a fraction of days with
 * SplitElapsed and fills the hour, minute, second and millisecond letters with ApplyTimePattern.
 * It then hands the whole days to FormatCatalogueText. HtmlToText turns line breaks into CR LF,
 * strips tags and then undoes escaped entities with DecodeHtmlEntities.
 */
#include "frontend/framework/log_text.h"

#include <QVariantList>
#include <cmath>

#include "frontend/framework/lang_strings.h"

namespace korva::front {
namespace {

struct TTimeParts {
  qint64 Days = 0;
  qint64 Hours = 0;
  qint64 Minutes = 0;
  qint64 Seconds = 0;
  qint64 Milliseconds = 0;
};

TTimeParts SplitElapsed(double elapsedDays) {
  // Negative, NaN and infinite inputs become zero, so every part is non-negative. Example: 1.5
  // days rounds to 129600000 ms, which splits into 1 day, 12 hours and zero for the rest.
  const double clamped = std::isfinite(elapsedDays) && elapsedDays > 0 ? elapsedDays : 0.0;
  qint64 ms = std::llround(clamped * kMillisecondsPerDay);
  TTimeParts parts;
  parts.Milliseconds = ms % 1000;
  ms /= 1000;
  parts.Seconds = ms % 60;
  ms /= 60;
  parts.Minutes = ms % 60;
  ms /= 60;
  // Hours wrap at 24; the remaining whole days are used only for the later "%d" formatting.
  parts.Hours = ms % 24;
  parts.Days = ms / 24;
  return parts;
}

// Number of times ch repeats at pos (case-insensitive).
qsizetype RunLength(const QString& text, qsizetype pos, QChar ch) {
  qsizetype length = 0;
  while (pos + length < text.size() && text[pos + length].toLower() == ch) ++length;
  return length;
}

QString Padded(qint64 value, int width) {
  return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString ApplyTimePattern(const QString& format, const TTimeParts& parts) {
  QString out;
  qsizetype pos = 0;
  while (pos < format.size()) {
    const QChar ch = format[pos];
    // Quoted text is copied without its quotes. An unclosed quote runs to the end of the pattern,
    // and pos then passes the size, which ends the loop.
    if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
      qsizetype end = format.indexOf(ch, pos + 1);
      if (end < 0) end = format.size();
      out += format.mid(pos + 1, end - pos - 1);
      pos = end + 1;
      continue;
    }
    const QChar lower = ch.toLower();
    if (lower == QLatin1Char('h') || lower == QLatin1Char('n') || lower == QLatin1Char('s')) {
      // Runs are taken at most two letters at a time, so "hhh" gives padded hours followed by
      // unpadded hours.
      const qsizetype run = std::min<qsizetype>(RunLength(format, pos, lower), 2);
      const qint64 value = lower == QLatin1Char('h')   ? parts.Hours
                           : lower == QLatin1Char('n') ? parts.Minutes
                                                       : parts.Seconds;
      out += run == 2 ? Padded(value, 2) : QString::number(value);
      pos += run;
      continue;
    }
    if (lower == QLatin1Char('z')) {
      // "zzz" pads to three digits, so 7 ms gives "007"; shorter runs are consumed one letter per
      // step.
      const bool wide = RunLength(format, pos, lower) >= 3;
      out += wide ? Padded(parts.Milliseconds, 3) : QString::number(parts.Milliseconds);
      pos += wide ? 3 : 1;
      continue;
    }
    // Every other character is copied unchanged, which keeps a "%d" intact for
    // FormatCatalogueText.
    out += ch;
    ++pos;
  }
  return out;
}

// Undoes QString::toHtmlEscaped, in one pass so "&amp;lt;" gives "&lt;".
QString DecodeHtmlEntities(const QString& text) {
  static const std::pair<QLatin1StringView, QChar> kEntities[] = {
      {QLatin1StringView("&lt;"), QLatin1Char('<')},
      {QLatin1StringView("&gt;"), QLatin1Char('>')},
      {QLatin1StringView("&quot;"), QLatin1Char('"')},
      {QLatin1StringView("&#39;"), QLatin1Char('\'')},
      {QLatin1StringView("&amp;"), QLatin1Char('&')},
  };
  QString out;
  out.reserve(text.size());
  qsizetype pos = 0;
  while (pos < text.size()) {
    const qsizetype amp = text.indexOf(QLatin1Char('&'), pos);
    if (amp < 0) break;
    out += QStringView(text).sliced(pos, amp - pos);
    pos = amp + 1;
    // An "&" that starts none of the entities stays a literal "&", and scanning resumes right
    // after it.
    QChar decoded = QLatin1Char('&');
    for (const auto& [entity, ch] : kEntities) {
      if (QStringView(text).sliced(amp).startsWith(entity)) {
        decoded = ch;
        pos = amp + entity.size();
        break;
      }
    }
    out += decoded;
  }
  out += QStringView(text).sliced(pos);
  return out;
}

}  // namespace

QString FormatElapsed(const QString& format, double elapsedDays) {
  const TTimeParts parts = SplitElapsed(elapsedDays);
  return FormatCatalogueText(ApplyTimePattern(format, parts), {QVariant(parts.Days)});
}

QString HtmlToText(const QString& text) {
  QString plain = text;
  // Replaced before tag removal, because the tag loop would otherwise strip it; "<br/>" does not
  // match and is removed like any other tag.
  plain.replace(QStringLiteral("<BR>"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
  qsizetype open = plain.indexOf(QLatin1Char('<'));
  while (open >= 0) {
    const qsizetype close = plain.indexOf(QLatin1Char('>'), open + 1);
    if (close < 0) break;
    plain.remove(open, close - open + 1);
    // Searching again from open and not from close, because the removed characters are gone and
    // the following text now starts at open.
    open = plain.indexOf(QLatin1Char('<'), open);
  }
  // Decoding comes after stripping, so an escaped "&lt;b&gt;" ends up as the literal text "<b>"
  // rather than being removed as a tag.
  return DecodeHtmlEntities(plain);
}

}  // namespace korva::front
