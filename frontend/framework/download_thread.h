#pragma once
// One download into a file with Qt Network: never from a cache, only from an
// address the update may trust, all or nothing. Qt's network calls do not
// block, so the "thread" is an object that drives one reply on the thread
// that owns it; the interface keeps running meanwhile.

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

#include "frontend/framework/own_temp_file.h"

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

namespace korva::front {

// HTTPS, or plain HTTP to a loopback address (the tests' own server). Anything
// else could let whoever sits on the network path hand the program an installer.
bool IsAllowedDownloadUrl(const QUrl& url);

class TDownloadThread : public QObject {
  Q_OBJECT

 public:
  // fileName is an existing empty file of this user in the temporary folder;
  // anything else planted under that name fails the download unwritten.
  // maxBytes < 0: no limit; a larger answer fails the download.
  TDownloadThread(QUrl url, QString fileName, qint64 maxBytes = -1, QObject* parent = nullptr);
  ~TDownloadThread() override;

  void Start();
  // Ends a running download as failed.
  void Abort();
  bool IsRunning() const { return FReply != nullptr; }
  // True once the download has ended with the whole answer in the file.
  bool GetResult() const { return FResult; }

 signals:
  void Progress(qint64 bytesReceived);
  void Done(bool success);

 private:
  void ReadAvailable();
  void Finish();
  void Fail();

  QUrl FURL;
  QString FFileName;
  qint64 FMaxBytes;
  bool FResult = false;
  bool FFailed = false;
  qint64 FReceived = 0;
  std::unique_ptr<QNetworkAccessManager> FNetwork;
  std::optional<TOwnTempFile> FTarget;  // outlives FFile, which writes to its descriptor
  std::unique_ptr<QFile> FFile;
  QNetworkReply* FReply = nullptr;
};

// Downloads url into fileName and returns when it has ended, handling the
// interface's events meanwhile; true on success.
bool DownloadToFile(const QUrl& url, const QString& fileName, qint64 maxBytes);

}  // namespace korva::front
