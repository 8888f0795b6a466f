/*
 * Runs the server as a child process and learns its address and ports from what it prints. The
 * output goes to a file in the temporary directory, which Start polls until the address appears.
 * The first start passes 0 for each port; the ports announced are kept, so a start after Kill or
 * Stop asks for the same ones. The data directory lasts as long as the object, which is how data
 * survives such a restart.
 */
#include "support/server_process.h"

#include <sys/prctl.h>

#include <QBuffer>
#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QUrl>
#include <csignal>
#include <iostream>

#include "wire/json_writer.h"

namespace {

constexpr int PATIENCE_MILLISECONDS = 120'000;
constexpr int POLL_MILLISECONDS = 5;

// A file that cannot be opened reads as empty, so polling may begin before there is any output.
QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QFile::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QFile::WriteOnly) || file.write(bytes) < 0) throw std::runtime_error("cannot write a test file");
}

// The newline must be there, so a line that is only half written does not match: "game server on
// port 4000" gives nothing until its end arrives, then "4000".
QString Announced(const QString& output, const QString& phrase) {
    return QRegularExpression(phrase + " (\\S+)\n").match(output).captured(1);
}

// Gives -1 for a process that crashed, was killed or is still running after the wait.
int ExitCodeOf(QProcess& process) {
    process.waitForFinished(PATIENCE_MILLISECONDS);
    const bool exited = process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit;
    return exited ? process.exitCode() : -1;
}

}  // namespace

QByteArray TestPicture(QSize size, int variant) {
    constexpr int TILE = 20;
    // One pixel for each tile, enlarged at the end: 600 x 400 makes 30 x 20 tiles. A side shorter
    // than a tile still gets one.
    QImage tiles((size / TILE).expandedTo({1, 1}), QImage::Format_RGB32);
    for (int y = 0; y < tiles.height(); ++y) {
        for (int x = 0; x < tiles.width(); ++x) {
            // The variant shifts the hues: in variant 1 with 30 columns, column 15 has 47 + 180 =
            // 227. The remainder keeps them within 0 to 359.
            const int hue = (variant * 47 + x * 360 / tiles.width()) % 360;
            tiles.setPixelColor(x, y, QColor::fromHsv(hue, 255 - y * 150 / tiles.height(), (x + y) % 2 ? 200 : 240));
        }
    }
    QBuffer file;
    tiles.scaled(size).save(&file, "png");
    return file.data();
}

ServerProcess::ServerProcess(const ServerSetup& setup)
    : program(setup.program.isEmpty() ? ServerProgram() : setup.program),
      library(setup.library.isEmpty() ? WriteTestLibrary(directory.path(), setup.pictures) : setup.library),
      extraArguments(setup.arguments) {
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(directory.filePath("output"));
    // A test that crashes must not leave its server behind.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    Start();
}

ServerProcess::~ServerProcess() {
    // With no event loop running, state() alone would not notice that the server has exited;
    // waiting for 0 milliseconds brings it up to date.
    if (process.state() != QProcess::NotRunning && process.waitForFinished(0)) {
        std::cerr << "The server ended by itself:\n" << Output().toStdString();
    }
    Kill();
}

QString WriteTestLibrary(const QString& directory, int pictures) {
    const QDir folder(directory);
    JsonArray manifest;
    for (int n = 1; n <= pictures; ++n) {
        const bool odd = n % 2 == 1;
        const QString file = QString("%1.png").arg(n);
        WriteBytes(folder.filePath(file), TestPicture(odd ? QSize(600, 400) : QSize(400, 600), n));
        manifest.Add(JsonObject{{"path", file},
                                {"title", QString("Picture %1").arg(n)},
                                {"artist", odd ? "Ada" : "Ben"},
                                {"licence", "CC0 1.0"},
                                {"licence_url", "https://example.org/licence"},
                                {"tags", JsonArray().Add(odd ? "nature" : "art")}});
    }
    WriteBytes(folder.filePath("library.json"), QByteArray::fromStdString(manifest.Text()));
    return folder.filePath("library.json");
}

QString ServerProgram() { return INTERLOCK_SERVER_PROGRAM; }

void ServerProcess::Start() {
    process.start(program, QStringList{"--data-dir", DataDirectory(), "--library", library, "--http-port",
                                       QString::number(httpPort), "--game-port", QString::number(gamePort),
                                       "--voice-port", QString::number(voicePort)} +
                               extraArguments);
    const QDeadlineTimer deadline(PATIENCE_MILLISECONDS);
    // QProcess empties the output file at each start, so lines from an earlier run cannot be taken
    // for this one's.
    while ((url = Announced(Output(), "listening on")).isEmpty()) {
        if (process.state() == QProcess::NotRunning || deadline.hasExpired()) {
            throw std::runtime_error("the server did not start: " + Output().toStdString());
        }
        // Serves as the pause between two looks at the file, and also notices a server that exits
        // early.
        process.waitForFinished(POLL_MILLISECONDS);
    }
    httpPort = QUrl(url).port();
    // The two other ports are read once, without waiting, so their lines must be out before the
    // address is.
    gamePort = Announced(Output(), "game server on port").toInt();
    voicePort = Announced(Output(), "voice relay on port").toInt();
}

void ServerProcess::Kill() {
    process.kill();
    // Waits until the process is gone, so that a following Start does not compete with it for the
    // ports and the data.
    ExitCodeOf(process);
}

int ServerProcess::Stop() {
    process.terminate();
    return ExitCodeOf(process);
}

ServerProcess::Outcome ServerProcess::Run(const QStringList& arguments) const {
    QProcess command;
    command.setProcessChannelMode(QProcess::MergedChannels);
    command.start(program, arguments + QStringList{"--data-dir", DataDirectory()});
    // Braces evaluate from left to right: the program has ended before its output is read.
    return {ExitCodeOf(command), command.readAll()};
}

QString ServerProcess::Output() const { return ReadText(directory.filePath("output")); }

QStringList ServerProcess::FilesIn(const QString& folder) const {
    QStringList texts;
    // Sorted by name, which Mails and Feedback rely on for their order. A folder that does not
    // exist gives an empty list.
    for (const QFileInfo& file : QDir(DataDirectory() + '/' + folder).entryInfoList(QDir::Files, QDir::Name)) {
        texts << ReadText(file.filePath());
    }
    return texts;
}
