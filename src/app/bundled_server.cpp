#include "app/bundled_server.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <csignal>
#include <cstdio>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace {

constexpr int PROBE_TIMEOUT_MS = 2000;
// Long, because a first start imports the library's pictures.
constexpr int SILENCE_TIMEOUT_MS = 120'000;
constexpr int STOP_TIMEOUT_MS = 5000;

bool Answers(const QUrl& address) {
    QTcpSocket probe;
    probe.connectToHost(address.host(), address.port());
    return probe.waitForConnected(PROBE_TIMEOUT_MS);
}

// So that no server is left behind by an app that is killed.
void EndWithParent() {
#ifdef Q_OS_LINUX
    prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
}

}  // namespace

BundledServer::~BundledServer() {
    process.terminate();
    process.waitForFinished(STOP_TIMEOUT_MS);
}

bool BundledServer::EnsureRunning(const QUrl& address, const QStringList& arguments) {
    if (Answers(address)) return true;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setChildProcessModifier(EndWithParent);
    process.start(QCoreApplication::applicationDirPath() + "/interlock-server",
                  QStringList{"--http-port", QString::number(address.port())} + arguments);
    // Another copy of the app may have started its server in the same moment.
    return WaitUntilListening() || Answers(address);
}

bool BundledServer::WaitUntilListening() {
    QByteArray output;
    while (!output.contains("listening on")) {
        if (!process.waitForReadyRead(SILENCE_TIMEOUT_MS)) return false;
        const QByteArray progress = process.readAll();
        std::fputs(progress.constData(), stdout);
        std::fflush(stdout);
        output += progress;
    }
    QObject::connect(&process, &QProcess::readyRead, [this] { process.readAll(); });
    return true;
}
