#pragma once
// A read-only profile (INI) file with the Windows profile reader's rules.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace korva::front {

class TIniFile {
 public:
  // Reads the whole file now; a missing or unreadable file behaves as an empty one.
  explicit TIniFile(const QString& path);
  // The same rules over bytes already in memory (a file's whole contents).
  static TIniFile FromBytes(const QByteArray& bytes);

  // The value of (section, key), names compared without letter case; defaultValue when the
  // section or key is missing. A present key with an empty value yields "".
  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
  // "key=value" for each key of the section, in file order, values as ReadString gives them.
  QStringList ReadSectionPairs(const QString& section) const;
  bool exists() const { return FExists; }

  static constexpr int MaxValueLength = 2047;

 private:
  struct TEntry {
    QString Key;
    QString Value;
  };
  struct TSection {
    std::vector<TEntry> Entries;
    QHash<QString, qsizetype> IndexByFoldedKey;  // first occurrence wins
  };

  TIniFile() = default;
  void Parse(const QString& text);

  QString FPath;
  bool FExists = false;
  QHash<QString, TSection> FSections;  // by case-folded name
};

}  // namespace korva::front
