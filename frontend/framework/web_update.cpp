/*
 * Checks a web server for a newer program version and, if the user agrees, downloads, verifies and
 * starts the installer. CheckUpdate downloads the update-information file to a temp file and reads
 * it as an ini. IsNewVersionAvailable compares its version, and ShowNewVersion shows the offer
 * with the what's-new text. DownloadAndInstall fetches the installer, checks its SHA-256 when one
 * is given, asks whether to run it, then calls the context's quit request. Every temp file except
 * a kept installer is removed before its step returns.
 */
#include "frontend/framework/web_update.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStringConverter>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>

#include "frontend/framework/dialog_service.h"
#include "frontend/framework/download_form.h"
#include "frontend/framework/download_thread.h"
#include "frontend/framework/ini_file.h"
#include "frontend/framework/lang_strings.h"
#include "frontend/framework/new_version_form.h"
#include "frontend/framework/own_temp_file.h"
#include "frontend/framework/program_version.h"

namespace korva::front {
namespace {

// The update-information file on the maker's update server.
constexpr char kUpdateInfoAddress[] = "https://update.korva-fit.example/update/korva/korva.inf";
// The small files of the check are a few lines of text.
constexpr qint64 kMaxSmallFileBytes = 1 << 20;
constexpr int kMaxTempFileNumber = 65535;

QString TempFolder() {
  const QByteArray tmp = qgetenv("TMPDIR");
  return tmp.isEmpty() ? QStringLiteral("/tmp") : QFile::decodeName(tmp);
}

// A new empty file "<temp>/tmpXXXXXX"; empty with errno set when none can be made.
QString NewTempFile() {
  QByteArray pattern = QFile::encodeName(TempFolder() + QStringLiteral("/tmpXXXXXX"));
  // mkstemp replaces the six X's in place and creates the file with owner-only access. The
  // descriptor is closed because later steps reopen the file by name.
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return {};
  close(fd);
  return QFile::decodeName(pattern);
}

// The what's-new text: UTF-8 or UTF-16 by its byte-order mark, else UTF-8.
QStringList ReadWhatsNew(const QString& path) {
  const std::optional<QByteArray> read = ReadOwnTempFile(path, kMaxSmallFileBytes);
  if (!read) return {};
  const QByteArray& data = *read;
  const auto encoding = QStringConverter::encodingForData(data);
  QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
  QString text = decoder(data);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Line ends become "\n" and one final newline is dropped, so "a\r\nb\r\n" gives ["a", "b"] and
  // empty data gives no lines.
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QByteArray FileSha256(const QString& path) {
  const std::optional<TOwnTempFile> owned = TOwnTempFile::Open(path, O_RDONLY);
  QFile file;
  // Any failure to open or read returns an empty digest, which never equals a nonempty expected
  // digest.
  if (!owned || !file.open(owned->Handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
    return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return {};
  // Gives lowercase hex, the form DownloadAndInstall brings the expected digest to.
  return hash.result().toHex();
}

QString InstallerExtension(const QUrl& url) {
  const QString suffix = QFileInfo(url.path()).suffix();
  // Built from the path's last suffix: ".../setup.sh" gives ".sh", and a path with no suffix gives
  // ".run".
  return suffix.isEmpty() ? QStringLiteral(".run") : QLatin1Char('.') + suffix;
}

}  // namespace

QUrl DefaultUpdateInfoUrl() {
  // The environment variable read here, when set and nonempty, replaces the built-in address.
  const QByteArray configured = qgetenv("KORVA_UPDATE_URL");
  return QUrl(configured.isEmpty() ? QString::fromLatin1(kUpdateInfoAddress)
                                   : QString::fromUtf8(configured));
}

QString MakeUniqueTempFileName(const QString& ext) {
  const QString folder = TempFolder();
  // O_EXCL makes creation fail when the name exists, so numbers are tried in order: with File0.run
  // and File1.run present, File2.run is created. Any error other than EEXIST, or all 65536 names
  // taken, gives an empty name.
  for (int n = 0; n <= kMaxTempFileNumber; ++n) {
    const QString path = QStringLiteral("%1/File%2%3").arg(folder).arg(n).arg(ext);
    const int fd = open(QFile::encodeName(path).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      return path;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

TWebUpdate::TWebUpdate(QWidget* owner, TUpdateContext context)
    : FOwner(owner), FContext(std::move(context)) {}

bool TWebUpdate::CheckUpdate() {
  const QString infoFile = NewTempFile();
  // Only a failed temp file makes the check return false; download or parse failures still return
  // true.
  if (infoFile.isEmpty()) {
    ShowError(*FContext.Dialogs, FOwner, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  if (DownloadToFile(FContext.InfoUrl, infoFile, kMaxSmallFileBytes)) {
    const TIniFile ini =
        TIniFile::FromBytes(ReadOwnTempFile(infoFile, kMaxSmallFileBytes).value_or(QByteArray()));
    QString newVerStr;
    if (IsNewVersionAvailable(ini, newVerStr) && ShowNewVersion(ini, newVerStr))
      DownloadAndInstall(ini);
  }
  RemoveOwnTempFile(infoFile);
  return true;
}

bool TWebUpdate::IsNewVersionAvailable(const TIniFile& ini, QString& newVerStr) const {
  newVerStr = ini.ReadString(QStringLiteral("update"), QStringLiteral("newversion"), {});
  if (newVerStr.isEmpty()) return false;
  const quint64 current = FContext.CurrentVersion;
  const quint64 offered = ParseVersion(newVerStr);
  // A zero from either parse counts as unreadable and offers nothing, and equal versions offer
  // nothing.
  return current != 0 && offered != 0 && offered > current;
}

QString TWebUpdate::DownloadWhatsNew(const TIniFile& ini) {
  const QString url = ini.ReadString(QStringLiteral("whatsnew"), QStringLiteral("file"), {});
  if (url.isEmpty()) return {};
  const QString file = NewTempFile();
  if (file.isEmpty()) return {};
  // After a failed download the partial file is removed, and the empty name makes ShowNewVersion
  // use the fallback text.
  if (DownloadToFile(QUrl(url), file, kMaxSmallFileBytes)) return file;
  RemoveOwnTempFile(file);
  return {};
}

bool TWebUpdate::ShowNewVersion(const TIniFile& ini, const QString& newVerStr) {
  TNewVersionForm form(FOwner, newVerStr);
  form.txtWhatsNew->clear();
  const QString whatsNew = DownloadWhatsNew(ini);
  if (!whatsNew.isEmpty()) form.txtWhatsNew->setPlainText(ReadWhatsNew(whatsNew).join('\n'));
  // The fallback text also covers a downloaded file that is empty or unreadable.
  if (form.txtWhatsNew->toPlainText().isEmpty())
    form.txtWhatsNew->setPlainText(LangStrings().SNoWhatsNewInfoAvailable);
  const bool upgrade = form.exec() == QDialog::Accepted;
  // The what's-new file is removed only after the dialog closes.
  if (!whatsNew.isEmpty()) RemoveOwnTempFile(whatsNew);
  return upgrade;
}

bool TWebUpdate::DownloadWithProgress(const QUrl& url, const QString& fileName) {
  TDownloadForm form(FOwner, *FContext.Dialogs, url, fileName);
  form.exec();
  return form.IsSuccess();
}

bool TWebUpdate::DownloadAndInstall(const TIniFile& ini) {
  const TLangStrings& strings = LangStrings();
  IDialogService& dialogs = *FContext.Dialogs;
  const QUrl url(ini.ReadString(QStringLiteral("update"), QStringLiteral("file"), {}));
  // Trimmed and lowercased to match FileSha256's hex output. When the ini gives no digest, no
  // digest check is made.
  const QByteArray digest = ini.ReadString(QStringLiteral("update"), QStringLiteral("sha256"), {})
                                .trimmed()
                                .toLower()
                                .toLatin1();
  const QString target =
      url.isEmpty() || !url.isValid() ? QString() : MakeUniqueTempFileName(InstallerExtension(url));
  bool downloaded = !target.isEmpty() && DownloadWithProgress(url, target);
  // A digest mismatch is treated like a failed download, so the file is removed below.
  if (downloaded && !digest.isEmpty() && FileSha256(target) != digest) downloaded = false;
  if (!downloaded) {
    if (!target.isEmpty()) RemoveOwnTempFile(target);
    ShowError(dialogs, FOwner, strings.SDownloadFailed);
    return false;
  }
  const TDialogButton answer =
      dialogs.ShowMessage(FOwner, TDialogKind::Information, strings.SDownloadSuccessfully,
                          {TDialogButton::Yes, TDialogButton::No});
  if (answer != TDialogButton::Yes) return false;  // the installer stays where it is
  if (!LaunchInstaller(target)) {
    ShowError(dialogs, FOwner, strings.SLaunchEXEError);
    return false;
  }
  if (FContext.RequestQuit) FContext.RequestQuit();
  return true;
}

bool TWebUpdate::LaunchInstaller(const QString& path) {
  // Downloaded as 0600; the installer is run, so only its owner may run it.
  const std::optional<TOwnTempFile> owned = TOwnTempFile::Open(path, O_RDONLY);
  if (!owned || fchmod(owned->Handle(), S_IRUSR | S_IWUSR | S_IXUSR) != 0) return false;
  // A Launch hook in the context takes the place of QProcess. Without one, the installer starts
  // detached, with its own folder as working directory.
  if (FContext.Launch) return FContext.Launch(path);
  return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

}  // namespace korva::front
