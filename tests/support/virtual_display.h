#pragma once

#include <sys/prctl.h>

#include <QProcess>
#include <csignal>
#include <stdexcept>

// An X server without a screen, which this process and its children use from now on.
class VirtualDisplay {
public:
    VirtualDisplay() {
        server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // The server picks its own number, so tests that start at the same moment cannot collide.
        server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1920x1080x24", "-noreset"});
        while (!server.canReadLine()) {
            if (!server.waitForReadyRead(60'000)) throw std::runtime_error("Xvfb does not start");
        }
        qputenv("DISPLAY", ":" + server.readLine().trimmed());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

    ~VirtualDisplay() {
        server.terminate();
        server.waitForFinished();
    }

private:
    QProcess server;
};
