/*
 * Listens on a loopback port from a thread of its own and pairs each connection it accepts with a
 * new one to the target port. Two lanes serve a pair, one for each direction: a lane queues what
 * its source sends, each piece with a due time, and writes it to the other socket when that time
 * has come. Sockets, lanes and random numbers are used on that thread alone, so they need no lock.
 */
#include "app/harness/delaying_proxy.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <deque>
#include <random>

namespace {

// One direction of one connection: what came in, each piece with the time at which it may go on.
class Lane : public QObject {
public:
    // The source socket is the parent, so a lane is deleted together with it. The other socket may
    // go first, hence the QPointer.
    Lane(QTcpSocket* from, QTcpSocket* to, int maxDelayMs, std::mt19937& random)
        : QObject(from), from(from), to(to), maxDelayMs(maxDelayMs), random(random) {
        clock.start();
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, &Lane::Release);
        connect(from, &QTcpSocket::readyRead, this, &Lane::Take);
        connect(from, &QTcpSocket::disconnected, this, [this] {
            Take();
            ended = true;
            Release();
        });
    }

private:
    void Take() {
        const QByteArray bytes = from->isReadable() ? from->readAll() : QByteArray();
        if (bytes.isEmpty()) return;
        // Due times never fall along the queue, so the front is what the timer waits for. If the
        // last piece is due at 250 ms and the next comes at 100 with a delay of 50, it is due at
        // 250, not 150.
        const qint64 earliest = queue.empty() ? 0 : queue.back().first;
        queue.emplace_back(std::max(earliest, clock.elapsed() + static_cast<qint64>(random() % (maxDelayMs + 1))),
                           bytes);
        // A running timer is already set for the front, and a new piece is never due before that.
        if (!timer.isActive()) Release();
    }

    void Release() {
        while (!queue.empty() && queue.front().first <= clock.elapsed()) {
            if (to) to->write(queue.front().second);
            queue.pop_front();
        }
        // The end of the source is passed on only once the queue is empty, so delayed bytes still
        // arrive ahead of the close.
        if (!queue.empty()) {
            timer.start(static_cast<int>(queue.front().first - clock.elapsed()));
        } else if (ended && to) {
            to->disconnectFromHost();
        }
    }

    QPointer<QTcpSocket> from;
    QPointer<QTcpSocket> to;
    const int maxDelayMs;
    std::mt19937& random;
    QElapsedTimer clock;
    QTimer timer;
    std::deque<std::pair<qint64, QByteArray>> queue;
    bool ended = false;
};

}  // namespace

class DelayingProxy::Thread : public QThread {
public:
    Thread(int targetPort, Options options) : targetPort(targetPort), options(options), random(options.seed) {}

    std::promise<int> listening;

protected:
    void run() override {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            while (QTcpSocket* downstream = server.nextPendingConnection()) Pass(downstream);
        });
        listening.set_value(server.serverPort());
        exec();
        // The pairs still open when the proxy ends are taken down as a closed one is, without calling their lanes.
        for (QTcpSocket* socket : server.findChildren<QTcpSocket*>()) socket->disconnect();
    }

private:
    // The upstream socket is a child of the downstream one, so deleting the latter takes the whole
    // pair and both lanes with it.
    void Pass(QTcpSocket* downstream) {
        auto* upstream = new QTcpSocket(downstream);
        new Lane(downstream, upstream, options.maxDelayMs, random);
        new Lane(upstream, downstream, options.maxDelayMs, random);
        // A close after an answer is the end of a lane, which passes on the answer first.
        QObject::connect(upstream, &QTcpSocket::errorOccurred, downstream, [downstream](QTcpSocket::SocketError error) {
            if (error != QTcpSocket::RemoteHostClosedError) downstream->disconnectFromHost();
        });
        // Neither socket may call its lanes while the pair is taken down.
        QObject::connect(downstream, &QTcpSocket::disconnected, downstream, [downstream, upstream] {
            upstream->disconnect();
            downstream->disconnect();
            upstream->abort();
            downstream->deleteLater();
        });
        upstream->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(targetPort));
    }

    const int targetPort;
    const Options options;
    std::mt19937 random;
};

DelayingProxy::DelayingProxy(int targetPort, Options options) : thread(std::make_unique<Thread>(targetPort, options)) {
    std::future<int> listening = thread->listening.get_future();
    thread->start();
    // Blocks until run() has its port, so Port() holds the final value as soon as the constructor
    // returns.
    port = listening.get();
}

DelayingProxy::~DelayingProxy() {
    thread->quit();
    // The thread must have left run() before its object is destroyed.
    thread->wait();
}
