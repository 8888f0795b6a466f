#include "audio/support/icecast.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <csignal>
#include <map>

#include "audio/support/listener.h"

namespace {

constexpr char CREDENTIALS[] = "source:test";
constexpr uid_t NOBODY = 65534;

constexpr char CONFIGURATION[] = R"(<icecast>
    <hostname>127.0.0.1</hostname>
    <limits><sources>8</sources><source-timeout>120</source-timeout></limits>
    <authentication><source-password>test</source-password></authentication>
    <listen-socket><bind-address>127.0.0.1</bind-address><port>%1</port></listen-socket>
    <listen-socket><bind-address>127.0.0.1</bind-address><port>%2</port><ssl>1</ssl></listen-socket>
    <mount type="default"><charset>UTF-8</charset></mount>
    <paths>
        <webroot>%3</webroot><adminroot>%3</adminroot><logdir>%3</logdir>
        <ssl-certificate>%3/certificate.pem</ssl-certificate>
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

// Icecast refuses to run as root. Giving that up here, and not in its configuration, keeps the signal that ends it
// when a test crashes.
void Launch(QProcess& process, const QString& command) {
    process.setChildProcessModifier([] {
        if (getuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) _exit(1);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.startCommand(command);
    Require(process.waitForStarted(), "A program of the test station is not installed");
}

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

}  // namespace

Icecast::Icecast() {
    // Icecast cannot be given port 0, so it takes over two ports that the system has just found free. Another test may
    // take one of them first, and then Icecast is started again on others.
    constexpr int ATTEMPTS = 3;
    for (int attempt = 1;; ++attempt) {
        QTcpServer plain;
        QTcpServer secure;
        Require(plain.listen(QHostAddress::LocalHost) && secure.listen(QHostAddress::LocalHost), "No free port");
        port = plain.serverPort();
        tlsPort = secure.serverPort();
        WriteFiles();
        plain.close();
        secure.close();
        if (attempt == ATTEMPTS) break;
        Launch(server, Command());
        if (Within(std::chrono::seconds(20), [this] { return Answers(PAGE); })) return;
        End(server);
    }
    Start();
}

void Icecast::Start() {
    Launch(server, Command());
    Require(Eventually([this] { return Answers(PAGE); }), "Icecast did not start");
}

QString Icecast::Command() const { return QString("icecast2 -c \"%1\"").arg(folder.filePath("icecast.xml")); }

Icecast::~Icecast() { Kill(); }

void Icecast::WriteFiles() {
    QFile::setPermissions(folder.path(), QFile::permissions(folder.path()) | QFile::ReadOther | QFile::ExeOther);
    Write(folder.filePath("icecast.xml"), QString(CONFIGURATION).arg(port).arg(tlsPort).arg(folder.path()).toUtf8());
    Write(folder.filePath("certificate.pem"), MakeCertificate());
    Write(folder.filePath(PAGE), "<html><body>This station has moved.</body></html>");
}

void Icecast::Broadcast(const QString& mount, int hertz) {
    // A little noise makes every encoder use its bitrate; a pure tone would take long to fill the server's buffers.
    const QString sound = QString("aevalsrc=0.25*sin(2*PI*%1*t)+0.004*random(0):s=44100").arg(hertz);
    const QString target = QString("icecast://%1@127.0.0.1:%2/%3").arg(CREDENTIALS).arg(port).arg(mount);
    Launch(sources.emplace_back(),
           QString("ffmpeg -nostdin -re -f lavfi -i %1 %2 %3").arg(sound, ENCODINGS.at(mount.right(3)), target));
    Require(Eventually([&] { return Answers(mount); }), "The station did not go on air");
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
}

QString Icecast::Url(const QString& path) const { return QString("http://127.0.0.1:%1/%2").arg(port).arg(path); }

QString Icecast::UntrustedUrl(const QString& path) const {
    return QString("https://127.0.0.1:%1/%2").arg(tlsPort).arg(path);
}

bool Icecast::Answers(const QString& path) const {
    QTcpSocket socket;
    // A busy machine may take long to put a station on air.
    constexpr int WAIT_MS = 30000;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(WAIT_MS)) return false;
    socket.write("GET /" + path.toLatin1() + " HTTP/1.0\r\nAuthorization: Basic " + QByteArray(CREDENTIALS).toBase64() +
                 "\r\n\r\n");
    return socket.waitForReadyRead(WAIT_MS) && socket.readLine().contains(" 200 ");
}
