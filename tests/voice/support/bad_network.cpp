/*
 * Runs an event loop on its own thread, where an HTTP server tells the caller the port of a UDP
 * socket. That socket then passes datagrams both ways, telling the directions apart by the
 * sender's port. Replies go to the port that the client last sent from.
 */
#include "voice/support/bad_network.h"

#include <QEventLoop>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <random>

namespace {

constexpr double LOSS = 0.05;
constexpr int MAX_DELAY_MILLISECONDS = 40;

void AnswerWithPort(QTcpSocket* caller, int port) {
    QObject::connect(caller, &QTcpSocket::readyRead, [=] {
        caller->write("HTTP/1.0 200 OK\r\n\r\n{\"port\":" + QByteArray::number(port) + "}");
        caller->disconnectFromHost();
    });
}

}  // namespace

BadNetwork::BadNetwork(int relayPort) : thread([=, this](const std::stop_token& stop) { Run(relayPort, stop); }) {
    // Blocks until the thread has stored its port, so VoiceUrl is usable at once.
    httpPort.wait(0);
}

void BadNetwork::Run(int relayPort, const std::stop_token& stop) {
    QEventLoop loop;
    QTcpServer http;
    QUdpSocket udp;
    http.listen(QHostAddress::LocalHost);
    udp.bind(QHostAddress::LocalHost);
    QObject::connect(&http, &QTcpServer::newConnection,
                     [&] { AnswerWithPort(http.nextPendingConnection(), udp.localPort()); });

    std::mt19937 random;
    int clientPort = 0;
    QObject::connect(&udp, &QUdpSocket::readyRead, [&] {
        const QNetworkDatagram datagram = udp.receiveDatagram();
        const bool fromClient = datagram.senderPort() != relayPort;
        if (fromClient) {
            clientPort = datagram.senderPort();
            bytesFromClient += static_cast<int>(datagram.data().size());
        }
        // Lost datagrams have already been counted as sent.
        if (std::bernoulli_distribution(LOSS)(random)) return;
        // Delays are independent, so datagrams can overtake: one sent at 0 ms with 40 arrives
        // after one sent at 20 with 5.
        const int delay = std::uniform_int_distribution(0, MAX_DELAY_MILLISECONDS)(random);
        QTimer::singleShot(delay, Qt::PreciseTimer, &udp, [&udp, datagram, port = fromClient ? relayPort : clientPort] {
            udp.writeDatagram(datagram.data(), QHostAddress::LocalHost, port);
        });
    });

    // Runs on the stopping thread, so quit is queued for the loop's own.
    const std::stop_callback quit(stop, [&] { QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection); });
    httpPort = http.serverPort();
    httpPort.notify_one();
    loop.exec();
}
