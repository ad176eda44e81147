/*
 * Lets only one copy run per socket name. Claim first connects to that name; if a server answers
 * within a second, it sends the show request and reports false. Otherwise it removes any leftover
 * socket and listens under the name. Each later start that connects and sends the request makes
 * this copy run the stored callback.
 */
#include "SingleInstance.h"

#include <QLocalSocket>

#include <unistd.h>

namespace aec {

namespace {
constexpr int AskTimeoutMs = 1000;
const QByteArray ShowRequest = QByteArrayLiteral("show\n");
}  // namespace

SingleInstance::SingleInstance(QString name) : name_(std::move(name)) {}

QString SingleInstance::DefaultName() {
  // The user id in the name gives each user a separate socket, so copies run by different users do
  // not find each other.
  return QStringLiteral("aec-controller-%1").arg(::getuid());
}

bool SingleInstance::AskRunningCopy() const {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(AskTimeoutMs)) return false;
  socket.write(ShowRequest);
  socket.flush();
  socket.waitForBytesWritten(AskTimeoutMs);
  socket.disconnectFromServer();
  return true;
}

bool SingleInstance::Claim(std::function<void()> showYourself) {
  if (AskRunningCopy()) return false;
  // Nobody answered: a socket left by a copy that crashed is stale.
  QLocalServer::removeServer(name_);
  showYourself_ = std::move(showYourself);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(name_)) return true;  // run anyway; only the guard is missing
  QObject::connect(&server_, &QLocalServer::newConnection, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        // Each readyRead checks only the bytes read in that batch. The callback runs once for each
        // batch that holds the request, and only if a callback was given.
        if (socket->readAll().contains(ShowRequest) && showYourself_) showYourself_();
      });
    }
  });
  return true;
}

}  // namespace aec
