// A loopback proxy that holds back what passes through it, in either direction, for a random time of up to a limit,
// keeping the order of the bytes. It runs on a thread of its own, so it goes on while the test waits for something
// else. A connection that it cannot pass on is closed, as a server that is down would close it.
#pragma once

#include <QThread>
#include <future>

class DelayingProxy {
public:
    struct Options {
        int maxDelayMs = 300;
        unsigned seed = 1;
    };

    DelayingProxy(int targetPort, Options options);
    ~DelayingProxy();

    int Port() const { return port; }

private:
    class Thread;

    std::unique_ptr<Thread> thread;
    int port = 0;
};
