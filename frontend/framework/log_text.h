#pragma once
// Texts of the repair log: the separator, durations and markup-free result lines.

#include <QString>

namespace korva::front {

// A fixed program text, never translated.
inline const QString kLogSeparator =
    QStringLiteral("--------------------------------------------------------");

inline constexpr double kMillisecondsPerDay = 86400000.0;

// A duration (in days) through a date-time pattern: quoted text is literal, h, n,
// s and z are hours, minutes, seconds and milliseconds without leading zeros
// (hh, nn, ss, zzz with). The result is then formatted again with the whole
// number of days, which fills the "%d" the quoted text brought along.
QString FormatElapsed(const QString& format, double elapsedDays);

// "<BR>" in any case becomes CR LF, every other tag is removed. A "<" without a
// closing ">" ends the tag removal; the rest of the text is kept. The entities
// of an escaped name (&lt; &gt; &amp; &quot; &#39;) become their characters.
QString HtmlToText(const QString& text);

}  // namespace korva::front
