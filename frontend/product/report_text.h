#pragma once
// The content report as the result window shows it: read from the checked file
// the engine announced, and only its beginning when it is big.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace korva::front {

// A report has a line of about 100 bytes per recovered message, so a long ride
// with a record every second gives a few megabytes, while a valid 2 MB file of
// tiny messages gives about 50 MB. 4 MiB shows a whole ride of many hours, and
// keeps the text (8 MiB as UTF-16) and the box's layout small.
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
