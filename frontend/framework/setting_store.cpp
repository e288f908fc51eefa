/*
 * Reads and writes one settings file through QSettings. Every key lies under the group opened in
 * the constructor, and values keep registry-style encodings: Booleans are the texts "1" and "0",
 * and an integer first stored as text stays text when rewritten.
 */
#include "frontend/framework/setting_store.h"

namespace korva::front {
namespace {

const QString kGroup = QStringLiteral("Misc");

bool IsText(const QVariant& value) {
  return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

}  // namespace

TSettingStore::TSettingStore(const QString& storeName)
    : FSettings(QSettings::IniFormat, QSettings::UserScope, kSettingsOrganization, storeName) {
  FSettings.beginGroup(kGroup);
}

QString TSettingStore::ReadString(const QString& name, const QString& defaultValue) const {
  const QVariant value = FSettings.value(name);
  return value.isValid() ? value.toString() : defaultValue;
}

int TSettingStore::ReadInteger(const QString& name, int defaultValue) const {
  const QVariant value = FSettings.value(name);
  if (!value.isValid()) return defaultValue;
  // A stored text goes through ParseStoredInteger, so " 42 " gives 42 and "abc" gives
  // defaultValue.
  if (IsText(value)) return ParseStoredInteger(value.toString(), defaultValue);
  bool ok = false;
  const int number = value.toInt(&ok);
  return ok ? number : defaultValue;
}

bool TSettingStore::ReadBool(const QString& name, bool defaultValue) const {
  // Any nonzero number is true, so a stored "7" reads as true.
  return ReadInteger(name, defaultValue ? 1 : 0) != 0;
}

void TSettingStore::WriteString(const QString& name, const QString& value) {
  FSettings.setValue(name, value);
}

void TSettingStore::WriteInteger(const QString& name, int value) {
  const QVariant existing = FSettings.value(name);
  // A key that is absent or already stored as a number is written as a number.
  if (existing.isValid() && IsText(existing))
    FSettings.setValue(name, QString::number(value));
  else
    FSettings.setValue(name, value);
}

void TSettingStore::WriteBool(const QString& name, bool value) {
  FSettings.setValue(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

int ParseStoredInteger(const QString& text, int defaultValue) {
  bool ok = false;
  // Base 10 only: "0x10" or "3000000000" give defaultValue.
  const int number = text.trimmed().toInt(&ok, 10);
  return ok ? number : defaultValue;
}

}  // namespace korva::front
