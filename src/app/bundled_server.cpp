#include "app/bundled_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <csignal>
#include <cstdio>

#include "engine/core/clock.h"
#include "engine/core/log.h"

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace {

constexpr int PROBE_TIMEOUT_MS = 2000;
// Long, because a first start imports the library's pictures.
constexpr int SILENCE_TIMEOUT_MS = 120'000;
constexpr double SILENCE_TIMEOUT = SILENCE_TIMEOUT_MS / 1000.0;
constexpr int STOP_TIMEOUT_MS = 5000;

bool Answers(const QUrl& address) {
    QTcpSocket probe;
    probe.connectToHost(address.host(), address.port());
    return probe.waitForConnected(PROBE_TIMEOUT_MS);
}

// The same without holding up the frames, for a look that is taken all along.
TaskOf<bool> AnswersInTime(QUrl address) {
    QTcpSocket probe;
    probe.connectToHost(address.host(), address.port());
    const double deadline = Clock::Real() + PROBE_TIMEOUT_MS / 1000.0;
    co_await Until([&] {
        return probe.state() == QAbstractSocket::ConnectedState || probe.state() == QAbstractSocket::UnconnectedState ||
               Clock::Real() > deadline;
    });
    co_return probe.state() == QAbstractSocket::ConnectedState;
}

// So that no server is left behind by an app that is killed.
void EndWithParent() {
#ifdef Q_OS_LINUX
    prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
}

// The port that the server says it took for this, as "game server on port 8471".
std::optional<QString> Announced(const QByteArray& output, const char* what) {
    const QRegularExpression line(QString(what) + " on port (\\d+)");
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(output));
    return match.hasMatch() ? std::optional(match.captured(1)) : std::nullopt;
}

// The option's value replaced, or the option added.
void SetOption(QStringList& arguments, const QString& option, const QString& value) {
    const qsizetype at = arguments.indexOf(option);
    if (at >= 0 && at + 1 < arguments.size()) {
        arguments[at + 1] = value;
    } else {
        arguments << option << value;
    }
}

double LongerPause(double pause) {
    return pause == 0 ? BundledServer::FIRST_RETRY_PAUSE : std::min(2 * pause, BundledServer::LONGEST_RETRY_PAUSE);
}

}  // namespace

BundledServer::BundledServer(QString program) : program(std::move(program)) {
    instance = this;
    process.setChildProcessModifier(EndWithParent);
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] { TakeOutput(); });
    QObject::connect(&process, &QProcess::readyReadStandardError, [this] { TakeErrors(); });
}

BundledServer::~BundledServer() {
    StopTasks();
    expected = false;
    process.terminate();
    process.waitForFinished(STOP_TIMEOUT_MS);
    if (instance == this) instance = nullptr;
}

QString BundledServer::ProgramBesideApp() { return QCoreApplication::applicationDirPath() + "/interlock-server"; }

bool BundledServer::EnsureRunning(const QUrl& serverAddress, const QStringList& serverArguments) {
    address = serverAddress;
    arguments = serverArguments;
    SetOption(arguments, "--listen", address.host());
    SetOption(arguments, "--http-port", QString::number(address.port()));
    expected = true;
    if (OtherAnswers()) return true;
    Start();
    if (WaitUntilListening()) return true;
    // Another copy of the app may have started its server in the same moment.
    if (OtherAnswers()) return true;
    problem = Failure();
    LogError("The bundled server does not start: ", problem);
    return false;
}

bool BundledServer::OtherAnswers() {
    otherServes = Answers(address);
    if (otherServes) problem.clear();
    return otherServes;
}

void BundledServer::Start() {
    listening = false;
    portsKnown = false;
    announced.clear();
    lastError.clear();
    process.start(program, arguments);
}

void BundledServer::TakeOutput() {
    const QByteArray said = process.readAllStandardOutput();
    if (portsKnown) return;
    std::fputs(said.constData(), stdout);
    std::fflush(stdout);
    TakeIn(said);
}

void BundledServer::TakeErrors() {
    const QByteArray said = process.readAllStandardError();
    std::fputs(said.constData(), stderr);
    for (const QByteArray& line : said.split('\n')) {
        if (!line.trimmed().isEmpty()) lastError = QString::fromUtf8(line.trimmed());
    }
    if (!portsKnown) TakeIn(said);
}

// The address comes on one stream and the ports on the other.
void BundledServer::TakeIn(const QByteArray& said) {
    announced += said;
    listening = listening || announced.contains("listening on");
    int found = 0;
    // A port left to the system would be another one next time, where no link would look for it.
    for (const auto& [what, option] : {std::pair("game server", "--game-port"), {"voice relay", "--voice-port"}}) {
        if (const auto port = Announced(announced, what)) {
            SetOption(arguments, option, *port);
            ++found;
        }
    }
    portsKnown = listening && found == 2;
    if (portsKnown) announced.clear();
}

bool BundledServer::WaitUntilListening() {
    QElapsedTimer silence;
    silence.start();
    while (!listening && process.state() != QProcess::NotRunning && !silence.hasExpired(SILENCE_TIMEOUT_MS)) {
        if (process.waitForReadyRead(std::max(1, SILENCE_TIMEOUT_MS - static_cast<int>(silence.elapsed())))) {
            silence.restart();
        }
    }
    TakeErrors();
    return listening;
}

QString BundledServer::Failure() const {
    if (!lastError.isEmpty()) return lastError;
    if (process.error() == QProcess::FailedToStart) return program + ": " + process.errorString();
    if (process.state() != QProcess::NotRunning) return "it said nothing for " + LogText(SILENCE_TIMEOUT) + " s";
    return HowItEnded();
}

QString BundledServer::HowItEnded() const {
    if (process.exitStatus() == QProcess::CrashExit) return "it was stopped by a signal";
    return "it ended with the status " + QString::number(process.exitCode());
}

void BundledServer::Update() {
    if (!expected || restarting.IsRunning() || process.state() != QProcess::NotRunning) return;
    if (otherServes) {
        restarting = StartTask(WatchOther());
        return;
    }
    // At once after a good run, but not twice within the longest pause, or one that ends soon after each start would
    // be started again and again; after a failed start, or too soon, a longer pause than before.
    const double now = Clock::Real();
    const bool atOnce = listening && (!restartedAtOnce || now - *restartedAtOnce >= LONGEST_RETRY_PAUSE);
    retryPause = atOnce ? 0 : LongerPause(retryPause);
    if (atOnce) restartedAtOnce = now;
    if (listening) {
        LogError("The bundled server has ended by itself (", HowItEnded(), "), so it is started again",
                 atOnce ? QString() : " in " + QString::number(static_cast<int>(retryPause)) + " s");
    }
    restarting = StartTask(StartAgain());
}

void BundledServer::OnQuit() { expected = false; }

Task BundledServer::StartAgain() {
    while (true) {
        if (retryPause > 0) co_await RealSeconds(retryPause);
        if (OtherAnswers()) {
            Log("Another server answers at ", address.toString(), ", so the bundled one is not started again");
            co_return;
        }
        Start();
        const double deadline = Clock::Real() + SILENCE_TIMEOUT;
        co_await Until(
            [&] { return listening || process.state() == QProcess::NotRunning || Clock::Real() > deadline; });
        if (listening) {
            Log("The bundled server is listening again");
            problem.clear();
            co_return;
        }
        problem = Failure();
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(STOP_TIMEOUT_MS);
        }
        // Another copy's may have taken the port first.
        if (OtherAnswers()) co_return;
        retryPause = LongerPause(retryPause);
        LogError("The bundled server does not start: ", problem, ". Next try in ", static_cast<int>(retryPause), " s");
    }
}

// The other copy of the app may quit at any time, and takes its server with it.
Task BundledServer::WatchOther() {
    while (co_await AnswersInTime(address)) co_await RealSeconds(WATCH_PERIOD);
    Log("No server answers at ", address.toString(), " any longer, so the bundled one is started");
    otherServes = false;
    listening = false;
    retryPause = 0;
    co_await StartAgain();
}
