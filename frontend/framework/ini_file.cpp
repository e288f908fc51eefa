/*
 * Reads a profile file once and answers every lookup from memory. The constructor and FromBytes
 * decode at most MaxFileBytes of bytes into text. Parse splits that text into sections of key and
 * value entries. ReadString and ReadSectionPairs then search the case-folded tables without
 * touching the file again.
 */
#include "frontend/framework/ini_file.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace korva::front {
namespace {

// A language file is a few kilobytes; anything past this is not read.
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

QString DecodeProfileText(const QByteArray& bytes) {
  // A UTF-16 little-endian or UTF-8 byte-order mark chooses the decoding and is dropped. Text
  // without either mark is read as UTF-8.
  if (bytes.startsWith("\xFF\xFE")) {
    return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.sliced(2));
  }
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    return QString::fromUtf8(bytes.sliced(3));
  }
  return QString::fromUtf8(bytes);
}

bool IsBlank(QChar c) {
  return c == u' ' || c == u'\t';
}

QString TrimBlanks(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.sliced(begin, end - begin).toString();
}

// The profile reader drops one pair of matching single or double quotes around the value.
QString ProfileValue(QStringView raw) {
  QString value = TrimBlanks(raw);
  // Only one matching pair is dropped. For example, "'x'" gives 'x', while "x' stays unchanged.
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
      value.back() == value.front()) {
    value = value.sliced(1, value.size() - 2);
  }
  // Values longer than 2047 characters are cut to that length after unquoting.
  if (value.size() > TIniFile::MaxValueLength) value.truncate(TIniFile::MaxValueLength);
  return value;
}

}  // namespace

TIniFile::TIniFile(const QString& path) : FPath(path) {
  QFile file(path);
  // A file that cannot be opened leaves FExists false and no sections, so every lookup returns its
  // default.
  if (!file.open(QIODevice::ReadOnly)) return;
  FExists = true;
  Parse(DecodeProfileText(file.read(MaxFileBytes)));
}

TIniFile TIniFile::FromBytes(const QByteArray& bytes) {
  TIniFile ini;
  ini.FExists = true;
  ini.Parse(DecodeProfileText(bytes.first(std::min<qsizetype>(bytes.size(), MaxFileBytes))));
  return ini;
}

void TIniFile::Parse(const QString& text) {
  TSection* current = nullptr;
  const QStringView all(text);
  qsizetype lineStart = 0;
  while (lineStart < all.size()) {
    qsizetype lineEnd = lineStart;
    while (lineEnd < all.size() && all[lineEnd] != u'\n' && all[lineEnd] != u'\r') ++lineEnd;
    const QString line = TrimBlanks(all.sliced(lineStart, lineEnd - lineStart));
    lineStart = lineEnd + 1;

    if (line.isEmpty() || line.front() == u';') continue;
    if (line.front() == u'[') {
      const qsizetype close = line.indexOf(u']');
      const QString name =
          TrimBlanks(QStringView(line).sliced(1, (close < 0 ? line.size() : close) - 1));
      // A repeated section header continues the same section.
      current = &FSections[name.toCaseFolded()];
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    // Lines before the first header, and lines without "=", are ignored.
    if (current == nullptr || equals < 0) continue;
    const QString key = TrimBlanks(QStringView(line).first(equals));
    if (key.isEmpty()) continue;
    const QString folded = key.toCaseFolded();
    // A repeated key keeps its first value, and later lines for it are dropped.
    if (current->IndexByFoldedKey.contains(folded)) continue;
    current->IndexByFoldedKey.insert(folded, qsizetype(current->Entries.size()));
    current->Entries.push_back({key, ProfileValue(QStringView(line).sliced(equals + 1))});
  }
}

QString TIniFile::ReadString(const QString& section, const QString& key,
                             const QString& defaultValue) const {
  const auto sectionIt = FSections.constFind(section.toCaseFolded());
  if (sectionIt == FSections.cend()) return defaultValue;
  const auto keyIt = sectionIt->IndexByFoldedKey.constFind(key.toCaseFolded());
  if (keyIt == sectionIt->IndexByFoldedKey.cend()) return defaultValue;
  return sectionIt->Entries[size_t(*keyIt)].Value;
}

QStringList TIniFile::ReadSectionPairs(const QString& section) const {
  QStringList pairs;
  const auto sectionIt = FSections.constFind(section.toCaseFolded());
  if (sectionIt == FSections.cend()) return pairs;
  for (const TEntry& entry : sectionIt->Entries) pairs.append(entry.Key + u'=' + entry.Value);
  return pairs;
}

}  // namespace korva::front
