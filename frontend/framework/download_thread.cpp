/*
 * Downloads one URL into an owned temporary file with Qt Network, on the calling thread. Start
 * opens and empties the target, then issues a GET whose readyRead, finished and redirected signals
 * drive ReadAvailable, Finish and the redirect check. Abort and every failure go through Fail,
 * which only marks the download as failed and aborts the reply. That leaves Finish as the single
 * place that closes the file, keeps or empties it and emits Done. DownloadToFile wraps this in a
 * local event loop for callers that need a blocking result.
 */
#include "frontend/framework/download_thread.h"

#include <fcntl.h>
#include <unistd.h>

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace korva::front {
namespace {

// A server that stops sending for this long has failed the download.
constexpr int kTransferTimeoutMs = 30000;

}  // namespace

bool IsAllowedDownloadUrl(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  if (scheme != QLatin1String("http")) return false;
  const QString host = url.host();
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

TDownloadThread::TDownloadThread(QUrl url, QString fileName, qint64 maxBytes, QObject* parent)
    : QObject(parent), FURL(std::move(url)), FFileName(std::move(fileName)), FMaxBytes(maxBytes) {}

TDownloadThread::~TDownloadThread() {
  // Disconnecting first keeps the finished signal caused by the abort from reaching Finish during
  // destruction; deleteLater frees the reply from the event loop.
  if (FReply) {
    FReply->disconnect(this);
    FReply->abort();
    FReply->deleteLater();
  }
}

void TDownloadThread::Start() {
  // Resets the outcome, so the object can be started again.
  FResult = false;
  FFailed = false;
  FReceived = 0;
  FFile = std::make_unique<QFile>();
  FTarget = TOwnTempFile::Open(FFileName, O_WRONLY);
  // Emptied only once it is known to be this user's own file.
  if (!IsAllowedDownloadUrl(FURL) || !FTarget || ftruncate(FTarget->Handle(), 0) != 0 ||
      !FFile->open(FTarget->Handle(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
    // Any refusal emits Done(false) before Start returns and leaves IsRunning false.
    FFile.reset();
    FTarget.reset();
    emit Done(false);
    return;
  }
  FNetwork = std::make_unique<QNetworkAccessManager>();
  QNetworkRequest request(FURL);
  // Bypasses the HTTP cache both ways: the answer is loaded from the network and not saved.
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  // With this policy Qt follows a redirect only after redirectAllowed is emitted, so the handler
  // below decides every redirect.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setTransferTimeout(kTransferTimeoutMs);
  FReply = FNetwork->get(request);
  connect(FReply, &QNetworkReply::readyRead, this, &TDownloadThread::ReadAvailable);
  connect(FReply, &QNetworkReply::finished, this, &TDownloadThread::Finish);
  // A redirect must lead to an address as trustworthy as the first one.
  connect(FReply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
    if (IsAllowedDownloadUrl(target))
      emit FReply->redirectAllowed();
    else
      Fail();
  });
}

void TDownloadThread::Abort() {
  if (FReply) Fail();
}

void TDownloadThread::Fail() {
  FFailed = true;
  // Aborting a running reply makes Qt emit finished, so Finish still runs and empties the file; a
  // reply that has already finished is left alone.
  if (FReply && FReply->isRunning()) FReply->abort();  // finished follows
}

void TDownloadThread::ReadAvailable() {
  if (!FReply || FFailed) return;
  const QByteArray data = FReply->readAll();
  FReceived += data.size();
  // The count already includes the chunk being checked, so with a limit of 100 the chunk that
  // brings the total to 101 bytes is not written. A short write also fails the download.
  if ((FMaxBytes >= 0 && FReceived > FMaxBytes) || FFile->write(data) != data.size()) {
    Fail();
    return;
  }
  emit Progress(FReceived);
}

void TDownloadThread::Finish() {
  QNetworkReply* reply = FReply;
  if (!reply) return;
  // Reads whatever arrived since the last readyRead, so the final bytes are written before the
  // flush.
  if (!FFailed && reply->error() == QNetworkReply::NoError) ReadAvailable();
  // Cleared before Done, so IsRunning is false inside Done's handlers and a second finished
  // returns early.
  FReply = nullptr;
  const bool success = !FFailed && reply->error() == QNetworkReply::NoError && FFile->flush();
  reply->deleteLater();
  if (!success) FFile->resize(0);  // nothing of a failed download is kept
  FFile->close();
  FTarget.reset();
  FResult = success;
  emit Done(success);
}

bool DownloadToFile(const QUrl& url, const QString& fileName, qint64 maxBytes) {
  TDownloadThread download(url, fileName, maxBytes);
  QEventLoop loop;
  QObject::connect(&download, &TDownloadThread::Done, &loop, &QEventLoop::quit);
  download.Start();
  // Start can emit Done before the loop runs, and exec would then never return; the IsRunning
  // check skips the loop in that case.
  if (download.IsRunning()) loop.exec();
  return download.GetResult();
}

}  // namespace korva::front
