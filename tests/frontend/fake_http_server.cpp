/*
 * Provides a loopback HTTP server for tests. It listens on a free port and collects each
 * connection's bytes until the header block ends. It then answers from Routes by request path, or
 * with a 404 for unlisted paths.
 */
#include "tests/frontend/fake_http_server.h"

#include <QHostAddress>

namespace korva::front::test {

TFakeServer::TFakeServer() {
  connect(&FServer, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = FServer.nextPendingConnection()) {
      // Parenting the socket to the server ties its lifetime to the server's.
      socket->setParent(this);
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
    }
  });
  FServer.listen(QHostAddress::LocalHost, 0);
}

QString TFakeServer::Url(const QString& path) const {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(path);
}

void TFakeServer::Answer(QTcpSocket* socket) {
  QByteArray& request = FPending[socket];
  request += socket->readAll();
  // A request can arrive over several reads, so the answer waits for the blank line that ends the
  // headers.
  if (!request.contains("\r\n\r\n")) return;
  // The path is the second space-separated token of the request line.
  const QString path = QString::fromLatin1(request.split(' ').value(1));
  Requested << path;
  const TRoute route = Routes.value(path, TRoute{404, "not here", false});
  const QByteArray answer = "HTTP/1.1 " + QByteArray::number(route.Status) +
                            " X\r\nContent-Length: " + QByteArray::number(route.Body.size()) +
                            "\r\nConnection: close\r\n\r\n";
  if (route.Stall) {
    // Content-Length announces the whole body, but only half is sent and the connection stays
    // open, so the client waits for the rest.
    socket->write(answer + route.Body.left(route.Body.size() / 2));
    return;
  }
  socket->write(answer + route.Body);
  socket->disconnectFromHost();
}

}  // namespace korva::front::test
