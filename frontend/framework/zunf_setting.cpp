/*
 * The constructor seeds every value with its default. LoadSetting overwrites each value from a
 * named store under a fixed key, and SaveSetting writes each one back under the same key. A key
 * renamed in only one of the two would silently drop that setting.
 */
#include "frontend/framework/zunf_setting.h"

#include <QCoreApplication>
#include <QDir>

#include "frontend/framework/app_lang.h"
#include "frontend/framework/app_paths.h"
#include "frontend/framework/setting_store.h"
#include "frontend/framework/web_address.h"

namespace korva::front {

QString UserTempDirectory() {
  QString folder = QDir::tempPath();
  // "/tmp" becomes "/tmp/", while a path that already ends in "/" is kept as it is.
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

TZUNFSetting::TZUNFSetting()
    : TZUNFSetting(FrameworkProgramName(QCoreApplication::applicationFilePath())) {}

TZUNFSetting::TZUNFSetting(const QString& regAppName)
    : TempDir(UserTempDirectory()),
      Language(TAppLang::GetUserDefaultLangStr()),
      ProductURL(kDefaultProductURL),
      SupportURL(kDefaultSupportURL),
      FacebookURL(kDefaultFacebookURL),
      FeedbackURL(kDefaultFeedbackURL),
      FRegAppName(regAppName) {}

QString TZUNFSetting::GetDefaultOpenDirectory() const {
  // The framework layer supplies no start folder; the function is virtual, so a derived setting
  // can give one.
  return {};
}

QString TZUNFSetting::TrackingCode() const {
  // A fresh store is opened on each call, so the value is read again every time and is not kept in
  // a field.
  return TSettingStore(FRegAppName).ReadString(QStringLiteral("TrackingCode"), {});
}

void TZUNFSetting::LoadSetting() {
  // Each read falls back to the same default the constructor or member initialiser uses, so an
  // empty store leaves the values as constructed (BufSize 512, AutoUpdate true). OpenDirectory is
  // the exception: its default comes from the virtual GetDefaultOpenDirectory.
  const TSettingStore store(FRegAppName);
  OpenDirectory = store.ReadString(QStringLiteral("OpenDirectory"), GetDefaultOpenDirectory());
  OpenFilterIndex = store.ReadInteger(QStringLiteral("OpenFilterIndex"), 1);
  SaveFilterIndex = store.ReadInteger(QStringLiteral("SaveFilterIndex"), 1);
  OpenFixed = store.ReadBool(QStringLiteral("OpenFixed"), false);
  // A stored TempDir is taken as written, without the trailing "/" that UserTempDirectory
  // guarantees.
  TempDir = store.ReadString(QStringLiteral("TempDir"), UserTempDirectory());
  BufSize = store.ReadInteger(QStringLiteral("BufSize"), 512);
  AutoUpdate = store.ReadBool(QStringLiteral("AutoUpdate"), true);
  Language = store.ReadString(QStringLiteral("Language"), TAppLang::GetUserDefaultLangStr());
  ProductURL = store.ReadString(QStringLiteral("ProductURL"), kDefaultProductURL);
  SupportURL = store.ReadString(QStringLiteral("SupportURL"), kDefaultSupportURL);
  FacebookURL = store.ReadString(QStringLiteral("FacebookURL"), kDefaultFacebookURL);
  FeedbackURL = store.ReadString(QStringLiteral("FeedbackURL"), kDefaultFeedbackURL);
}

void TZUNFSetting::SaveSetting() {
  // Every field is written, the four URLs included. After one save the store holds the URL
  // defaults in effect at that time, and later loads return those rather than the current
  // constants.
  TSettingStore store(FRegAppName);
  store.WriteString(QStringLiteral("OpenDirectory"), OpenDirectory);
  store.WriteInteger(QStringLiteral("OpenFilterIndex"), OpenFilterIndex);
  store.WriteInteger(QStringLiteral("SaveFilterIndex"), SaveFilterIndex);
  store.WriteBool(QStringLiteral("OpenFixed"), OpenFixed);
  store.WriteString(QStringLiteral("TempDir"), TempDir);
  store.WriteInteger(QStringLiteral("BufSize"), BufSize);
  store.WriteBool(QStringLiteral("AutoUpdate"), AutoUpdate);
  store.WriteString(QStringLiteral("Language"), Language);
  store.WriteString(QStringLiteral("ProductURL"), ProductURL);
  store.WriteString(QStringLiteral("SupportURL"), SupportURL);
  store.WriteString(QStringLiteral("FacebookURL"), FacebookURL);
  store.WriteString(QStringLiteral("FeedbackURL"), FeedbackURL);
}

}  // namespace korva::front
