#pragma once

#include <QProcess>
#include <QUrl>

// The server that comes with the app, run as a child so that the game can be played with nothing else set up.
class BundledServer {
public:
    static constexpr const char* DEFAULT_URL = "http://127.0.0.1:8470/";

    // Stops the server, if it was started here.
    ~BundledServer();

    // Does nothing if something answers at the address. Otherwise it starts the server with these further arguments,
    // and returns once that takes requests. Gives false if it does not come up.
    bool EnsureRunning(const QUrl& address, const QStringList& arguments);

private:
    bool WaitUntilListening();

    QProcess process;
};
