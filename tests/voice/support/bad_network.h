#pragma once

#include <QString>
#include <atomic>
#include <thread>

// Stands between one client and the relay. In each direction it loses 5% of the datagrams and delays the others by up
// to 40 ms.
class BadNetwork {
public:
    explicit BadNetwork(int relayPort);

    // In place of the service's own.
    QString VoiceUrl() const { return QString("http://127.0.0.1:%1/").arg(httpPort.load()); }

    std::atomic<int> bytesFromClient = 0;

private:
    void Run(int relayPort, const std::stop_token& stop);

    std::atomic<int> httpPort = 0;
    std::jthread thread;
};
