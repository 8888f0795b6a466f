/*
 * Wraps a socket that Qt's event loop drives, so that its owner can poll the state and the data
 * without waiting.
 */
#include "engine/platform/tcp.h"

#include <QNetworkProxy>
#include <QTcpSocket>
#include <utility>

TcpClient::TcpClient(const QString& address, int port) : socket(std::make_unique<QTcpSocket>()) {
    socket->setProxy(QNetworkProxy::NoProxy);
    // The option can be set only once there is a descriptor.
    QObject::connect(socket.get(), &QTcpSocket::connected,
                     [this] { socket->setSocketOption(QTcpSocket::LowDelayOption, 1); });
    // A port outside 0 to 65535 leaves the socket unconnected; converted blindly, 70000 would
    // become 4464.
    if (std::in_range<quint16>(port)) socket->connectToHost(address, port);
}

TcpClient::~TcpClient() = default;

bool TcpClient::IsConnecting() const {
    return socket->state() == QTcpSocket::HostLookupState || socket->state() == QTcpSocket::ConnectingState;
}

bool TcpClient::IsConnected() const { return socket->state() == QTcpSocket::ConnectedState; }

QString TcpClient::Error() const { return socket->errorString(); }

bool TcpClient::Write(std::string_view bytes) {
    if (!IsConnected() || socket->write(bytes.data(), bytes.size()) < 0) return false;
    socket->flush();
    // The flush may itself discover that the connection is gone, so the state is read again.
    return IsConnected();
}

QByteArray TcpClient::Read(qsizetype maxBytes) {
    return socket->bytesAvailable() > 0 ? socket->read(maxBytes) : QByteArray();
}
