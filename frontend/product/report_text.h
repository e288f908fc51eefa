#pragma once
// The content report as the result window shows it: read from the checked file
// the engine announced, and only its beginning when it is big.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace korva::front {

// A report has a line of 40 to 50 bytes per recovered message: the longest
// rides at hand (90,000 to 100,000 records, 2 to 3 MB) give 3.5 to 5 MB, while
// a valid 2 MB file of tiny messages gives about 50 MB. 4 MiB (some 90,000
// lines) shows a whole ride of a day recorded every second, summaries at its
// end included, and keeps the window's cost near 1.5 s and 90 MB at worst.
inline constexpr qint64 kMaxShownReportBytes = qint64{4} << 20;

struct TReportText {
  QString Text;             // whole lines with LF ends
  qsizetype LineCount = 0;  // lines in Text
  bool Cut = false;         // the report goes on beyond Text
};

// The first maxBytes of the report at path, cut back to a whole line. A byte-
// order mark selects the encoding, otherwise UTF-8 when the bytes are valid
// UTF-8, else Latin-1. Empty when path is not this user's regular report file
// (a planted link, FIFO or foreign file is not read) or cannot be read.
std::optional<TReportText> ReadReportText(const QString& path,
                                          qint64 maxBytes = kMaxShownReportBytes);

}  // namespace korva::front
