// A small HTTP server on 127.0.0.1 for the update tests: answers GET requests
// from a table of paths, one request per connection, and records the paths.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace korva::front::test {

struct TRoute {
  int Status = 200;
  QByteArray Body;
  bool Stall = false;  // sends half of the body, then nothing more
};

class TFakeServer : public QObject {
 public:
  TFakeServer();
  QString Url(const QString& path) const;
  QMap<QString, TRoute> Routes;  // paths not listed answer 404
  QStringList Requested;

 private:
  void Answer(QTcpSocket* socket);

  QTcpServer FServer;
  QMap<QTcpSocket*, QByteArray> FPending;
};

}  // namespace korva::front::test
