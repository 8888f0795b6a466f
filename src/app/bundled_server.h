#pragma once

#include <QProcess>
#include <QUrl>
#include <optional>

#include "engine/core/component.h"

// The server that comes with the app, run as a child so that the game can be played with nothing else set up. When it
// ends by itself it is started again, on the same data and the same ports, so that the links find it where they left
// it; after each failed start, and after each end that comes soon after the last restart, the pause before the next
// start grows. While another server answers at the address, such as another copy's, that one is used, and this one
// is started as soon as none answers there.
class BundledServer : public Component {
public:
    static constexpr const char* DEFAULT_URL = "http://127.0.0.1:8470/";
    static constexpr double FIRST_RETRY_PAUSE = 1;
    static constexpr double LONGEST_RETRY_PAUSE = 60;
    static constexpr double WATCH_PERIOD = 2;  // Between two looks at another server.

    // The one that runs, if any.
    static inline BundledServer* instance = nullptr;

    explicit BundledServer(QString program = ProgramBesideApp());
    // Stops the server, if it was started here.
    ~BundledServer() override;

    // Only watches while something answers at the address. Otherwise it starts the server with these further
    // arguments, and returns once that takes requests. Gives false if it does not come up, and then goes on trying.
    bool EnsureRunning(const QUrl& address, const QStringList& arguments);

    // Why the server does not run, while it was started here and does not; empty otherwise.
    QString Problem() const { return listening ? QString() : problem; }
    qint64 ProcessID() const { return process.processId(); }

    static QString ProgramBesideApp();

protected:
    void Update() override;
    void OnQuit() override;

private:
    void Start();
    void TakeOutput();
    void TakeErrors();
    void TakeIn(const QByteArray& said);
    // Once it has said where it listens, or has ended. False when it has not come up.
    bool WaitUntilListening();
    Task StartAgain();
    Task WatchOther();
    // Whether another server answers now, which is then used in place of this one.
    bool OtherAnswers();
    QString Failure() const;
    QString HowItEnded() const;

    QString program;
    QProcess process;
    QUrl address;
    QStringList arguments;
    bool expected = false;  // The app wants a server at the address: this one, unless another answers there.
    bool otherServes = false;
    bool listening = false;
    bool portsKnown = false;
    QByteArray announced;  // What it said until it told where it listens.
    QString lastError;     // The last line that it wrote to the error stream.
    QString problem;
    TaskHandle restarting;
    double retryPause = 0;                  // Before the next start; 0 for at once.
    std::optional<double> restartedAtOnce;  // When it was last started again without a pause, on the real clock.
};
