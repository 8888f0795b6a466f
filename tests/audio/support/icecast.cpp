#include "audio/support/icecast.h"

#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QUrl>
#include <csignal>
#include <map>

#include "audio/support/listener.h"
#include "support/own_loopback.h"

namespace {

constexpr char CREDENTIALS[] = "source:test";
constexpr uid_t NOBODY = 65534;

// Below the range of ports that the system hands out.
constexpr int FIRST_PORT = 8000;
constexpr int LAST_PORT = 30000;

constexpr char CONFIGURATION[] = R"(<icecast>
    <hostname>%1</hostname>
    <limits><sources>8</sources><source-timeout>120</source-timeout></limits>
    <authentication><source-password>test</source-password></authentication>
    <listen-socket><bind-address>%1</bind-address><port>%2</port></listen-socket>
    <listen-socket><bind-address>%1</bind-address><port>%3</port><ssl>1</ssl></listen-socket>
    <mount type="default"><charset>UTF-8</charset></mount>
    <paths>
        <webroot>%4</webroot><adminroot>%4</adminroot><logdir>%4</logdir>
        <ssl-certificate>%4/certificate.pem</ssl-certificate>
    </paths>
    <logging><accesslog>-</accesslog><errorlog>-</errorlog></logging>
</icecast>)";

const std::map<QString, QString> ENCODINGS = {
    {"mp3", "-c:a libmp3lame -b:a 128k -ar 44100 -content_type audio/mpeg -f mp3"},
    {"aac", "-c:a aac -b:a 96k -ar 32000 -ac 2 -content_type audio/aac -f adts"},
    {"ogg", "-c:a libvorbis -b:a 96k -ar 48000 -ac 2 -page_duration 200000 -content_type application/ogg -f ogg"},
};

void Require(bool done, const char* what) {
    if (!done) throw std::runtime_error(what);
}

// Says what the programs of the station wrote last, so that a failure can be explained.
void Require(bool done, const char* what, const QStringList& logs) {
    constexpr int LAST_BYTES = 1000;
    if (done) return;
    std::string explained = what;
    for (const QString& log : logs) {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly)) continue;
        file.seek(std::max<qint64>(0, file.size() - LAST_BYTES));
        explained += "\n" + QFileInfo(log).fileName().toStdString() + " ends: " + file.readAll().toStdString();
    }
    throw std::runtime_error(explained);
}

// A process's end is noticed only when it is asked for, as the test runs no event loop while it waits.
bool Ended(QProcess& process) {
    process.waitForFinished(0);
    return process.state() == QProcess::NotRunning;
}

// Icecast refuses to run as root. Giving that up here, and not in its configuration, keeps the signal that ends it
// when a test crashes.
void Launch(QProcess& process, const QString& command, const QString& log) {
    process.setChildProcessModifier([] {
        // Between fork and exec only system calls are safe: the C library's setuid takes a lock that another thread
        // of the test may have held at the fork, and the new process then waits for it for ever.
        if (getuid() == 0 && (syscall(SYS_setgid, NOBODY) != 0 || syscall(SYS_setuid, NOBODY) != 0)) _exit(1);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(log);
    process.startCommand(command);
    Require(process.waitForStarted(), "A program of the test station is not installed");
}

bool Crashed(QProcess& process) { return Ended(process) && process.exitStatus() == QProcess::CrashExit; }

void End(QProcess& process) {
    process.kill();
    process.waitForFinished();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "Could not write a file");
    file.setPermissions(file.permissions() | QFile::ReadOther);
}

QByteArray MakeCertificate() {
    QProcess openssl;
    openssl.startCommand(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=127.0.0.1 -keyout -");
    Require(openssl.waitForFinished() && openssl.exitCode() == 0, "Could not make a certificate");
    return openssl.readAllStandardOutput();
}

// Each station of the process takes two ports that no earlier one had: Icecast cannot listen where connections of
// the one before still linger.
int OwnPort() {
    static int made = 0;
    return FIRST_PORT + 2 * (made++ % ((LAST_PORT - FIRST_PORT) / 2));
}

}  // namespace

Icecast::Icecast() : address(OwnLoopback()), port(OwnPort()) {
    WriteFiles();
    Start();
}

// Icecast 2.4.4 now and then crashes (SIGSEGV) or ends in its first moments, just after it has answered its first
// request, or stops answering as a source logs in. It is started again then, and so are the stations that it had on
// air.
void Icecast::Start() {
    constexpr int ATTEMPTS = 3;
    for (int attempt = 1;; ++attempt) {
        Launch(server, Command(), ServerLog());
        // The second request finds a crash that the first one brought about.
        const bool started = Eventually([this] { return (Answers(PAGE) && Answers(PAGE)) || Ended(server); });
        if (started && !Ended(server)) break;
        const std::string ended =
            QString("Icecast did not start (it ended with %1)").arg(server.exitCode()).toStdString();
        Require(attempt < ATTEMPTS, ended.c_str(), {ServerLog()});
    }
    for (const auto& [mount, hertz] : std::exchange(programme, {})) Broadcast(mount, hertz);
}

QString Icecast::ServerLog() const { return folder.filePath("icecast.log"); }

QString Icecast::Command() const { return QString("icecast2 -c \"%1\"").arg(folder.filePath("icecast.xml")); }

Icecast::~Icecast() { Kill(); }

void Icecast::WriteFiles() {
    QFile::setPermissions(folder.path(), QFile::permissions(folder.path()) | QFile::ReadOther | QFile::ExeOther);
    const QString configuration =
        QString(CONFIGURATION).arg(address.toString()).arg(port).arg(port + 1).arg(folder.path());
    Write(folder.filePath("icecast.xml"), configuration.toUtf8());
    Write(folder.filePath("certificate.pem"), MakeCertificate());
    Write(folder.filePath(PAGE), "<html><body>This station has moved.</body></html>");
}

void Icecast::Broadcast(const QString& mount, int hertz) {
    // A little noise makes every encoder use its bitrate; a pure tone would take long to fill the server's buffers.
    const QString sound = QString("aevalsrc=0.25*sin(2*PI*%1*t)+0.004*random(0):s=44100").arg(hertz);
    const QString target = QString("icecast://%1@%2:%3/%4").arg(CREDENTIALS, address.toString()).arg(port).arg(mount);
    programme.emplace_back(mount, hertz);
    QProcess& source = sources.emplace_back();
    const QString log = folder.filePath(QString("source%1.log").arg(sources.size()));
    Launch(source, QString("ffmpeg -nostdin -re -f lavfi -i %1 %2 %3").arg(sound, ENCODINGS.at(mount.right(3)), target),
           log);
    // A source logs in within a second even on a busy machine; Icecast has hung when it takes many.
    constexpr auto HUNG = std::chrono::seconds(20);
    const bool onAir = Within(HUNG, [&] { return Answers(mount) || Ended(source) || Ended(server); });
    if ((Crashed(server) || !onAir) && restarts++ < MAX_RESTARTS) {
        End(server);
        for (QProcess& source : sources) End(source);
        sources.clear();
        return Start();
    }
    Require(onAir && !Ended(source) && !Ended(server), "The station did not go on air", {ServerLog(), log});
}

void Icecast::SetTitle(const QString& mount, const QString& title) {
    const QString song = QString::fromLatin1(QUrl::toPercentEncoding(title));
    Require(Answers("admin/metadata?mode=updinfo&mount=/" + mount + "&song=" + song), "The title was refused");
}

void Icecast::Freeze() { kill(static_cast<pid_t>(server.processId()), SIGSTOP); }

void Icecast::Thaw() { kill(static_cast<pid_t>(server.processId()), SIGCONT); }

void Icecast::Kill() {
    End(server);
    for (QProcess& source : sources) End(source);
    programme.clear();
}

QString Icecast::Url(const QString& path) const {
    return QString("http://%1:%2/%3").arg(address.toString()).arg(port).arg(path);
}

QString Icecast::UntrustedUrl(const QString& path) const {
    return QString("https://%1:%2/%3").arg(address.toString()).arg(port + 1).arg(path);
}

bool Icecast::Answers(const QString& path) const {
    QTcpSocket socket;
    // Far longer than a busy machine takes to answer on loopback, and shorter than a hung server is waited for.
    constexpr int WAIT_MS = 5000;
    socket.connectToHost(address, port);
    if (!socket.waitForConnected(WAIT_MS)) return false;
    socket.write("GET /" + path.toLatin1() + " HTTP/1.0\r\nAuthorization: Basic " + QByteArray(CREDENTIALS).toBase64() +
                 "\r\n\r\n");
    return socket.waitForReadyRead(WAIT_MS) && socket.readLine().contains(" 200 ");
}
