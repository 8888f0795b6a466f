#pragma once

#include <QString>
#include <memory>
#include <string_view>

class QTcpSocket;

// A TCP connection that is polled and never blocks. It starts connecting when made, and closes when destroyed.
class TcpClient {
public:
    TcpClient(const QString& address, int port);
    ~TcpClient();

    bool IsConnecting() const;
    bool IsConnected() const;
    QString Error() const;

    // Small writes go out at once.
    bool Write(std::string_view bytes);
    // What has arrived. Bytes that came before the peer closed can still be read.
    QByteArray Read(qsizetype maxBytes);

private:
    std::unique_ptr<QTcpSocket> socket;
};
