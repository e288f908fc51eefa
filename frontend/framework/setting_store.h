#pragma once
// One settings store, the stand-in for one registry key of the current user:
// a QSettings file in the user's configuration folder named after the key,
// with every value in the group "Misc". It is open only while this object
// lives.
//
// The values keep the registry's encoding: Booleans are the texts "1" and "0";
// a number is read from a number or from its decimal text, and a text that is
// no number gives the default.

#include <QSettings>
#include <QString>

namespace korva::front {

// The organization folder all stores of the program lie in.
inline const QString kSettingsOrganization = QStringLiteral("Korva");

class TSettingStore {
 public:
  explicit TSettingStore(const QString& storeName);

  QString ReadString(const QString& name, const QString& defaultValue) const;
  int ReadInteger(const QString& name, int defaultValue) const;
  bool ReadBool(const QString& name, bool defaultValue) const;

  void WriteString(const QString& name, const QString& value);
  // As text when the value already exists as text, else as a number.
  void WriteInteger(const QString& name, int value);
  void WriteBool(const QString& name, bool value);

  // Where the store lies (for messages and tests).
  QString FileName() const { return FSettings.fileName(); }

 private:
  QSettings FSettings;
};

// The integer a stored text stands for: decimal, optional sign, blanks around
// it allowed; defaultValue for anything else or a value beyond 32 bits.
int ParseStoredInteger(const QString& text, int defaultValue);

}  // namespace korva::front
