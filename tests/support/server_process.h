// The real interlock-server on free loopback ports, with a temporary data directory and a small generated library.
// Every call blocks, needs no event loop, and throws if the server does not do its part.
#pragma once

#include <QProcess>
#include <QSize>
#include <QTemporaryDir>

struct ServerSetup {
    // Puzzle n is "Picture n". Odd ones are 600 x 400, by "Ada", tagged "nature" (tag 1); even ones are 400 x 600, by
    // "Ben", tagged "art" (tag 2).
    int pictures = 3;
    // A manifest in place of those, such as the default library's.
    QString library;
    QStringList arguments;
    // Another copy of the program, such as an installed one, in place of the one built beside the tests.
    QString program;
};

// A colourful PNG file; no two variants are alike.
QByteArray TestPicture(QSize size, int variant = 0);
// The pictures and the manifest of the library above, written into the directory. Gives the manifest's path.
QString WriteTestLibrary(const QString& directory, int pictures);
// The server program built beside the tests.
QString ServerProgram();

class ServerProcess {
public:
    explicit ServerProcess(const ServerSetup& setup = {});
    ~ServerProcess();

    // Ends with a slash.
    QString Url() const { return url; }
    int HttpPort() const { return httpPort; }
    int GamePort() const { return gamePort; }
    int VoicePort() const { return voicePort; }
    QString DataDirectory() const { return directory.filePath("data"); }
    qint64 ProcessID() const { return process.processId(); }
    // All that the server has printed since it last started.
    QString Output() const;
    // The mails in the outbox, and the messages in feedback/, oldest first.
    QStringList Mails() const { return FilesIn("outbox"); }
    QStringList Feedback() const { return FilesIn("feedback"); }

    // SIGKILL.
    void Kill();
    // SIGTERM. Returns the exit code.
    int Stop();
    // After Kill or Stop: the same ports and the same data.
    void Start();
    // The same, with these arguments in place of the setup's.
    void Start(const QStringList& arguments) {
        extraArguments = arguments;
        Start();
    }

    struct Outcome {
        int exitCode;
        QString output;
    };
    // Runs the program a second time on the same data, to its end: Run({"grant", "Ada", "admin"})
    Outcome Run(const QStringList& arguments) const;

private:
    QStringList FilesIn(const QString& folder) const;

    QTemporaryDir directory;
    QString program;
    QString library;
    QStringList extraArguments;
    QProcess process;
    QString url;
    int httpPort = 0;
    int gamePort = 0;
    int voicePort = 0;
};
