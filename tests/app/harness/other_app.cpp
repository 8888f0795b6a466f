/*
 * Starts this test program a second time and works the app in it through the child's standard
 * input and output. Exchange sends a step's number and arguments as one line and waits for one
 * line back, which holds a list of problems and then the result. Over there, Serve reads the lines
 * and Answer runs the step with that number. Both sides go on stepping their app while they wait.
 */
#include "app/harness/other_app.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>

#include <QElapsedTimer>
#include <csignal>
#include <iostream>

namespace {

constexpr int FRAME_MS = 10;
constexpr int PATIENCE_MS = 240'000;

// Requests and replies are a line of base 64 each.
QByteArray AsLine(const QByteArray& bytes) { return bytes.toBase64() + '\n'; }

}  // namespace

OtherApp::OtherApp(AppHarness::Options options, const QProcessEnvironment& environment) {
    process.setProcessEnvironment(environment);
    // The temporary directory outlasts the child, because the destructor calls Quit before the
    // members are destroyed.
    if (options.dataDirectory.isEmpty()) options.dataDirectory = temporaryData.path();
    // Standard output carries the replies, so only the error channel is passed through.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // Serve reads these by position: the flag is argument 1, the service address 2 and the
    // newcomer flag, "0" or "1", 6.
    process.start(QCoreApplication::applicationFilePath(),
                  {ARGUMENT, options.serviceUrl, options.dataDirectory, QString::number(options.size.width()),
                   QString::number(options.size.height()), QString::number(options.newcomer)});
    process.waitForStarted();
}

void OtherApp::Quit() {
    if (process.state() == QProcess::NotRunning) return;
    // The end of its input is what makes Serve leave its loop.
    process.closeWriteChannel();
    process.waitForFinished(PATIENCE_MS);
    EXPECT_TRUE(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << "The other app ended badly: " << process.readAllStandardOutput().toStdString();
}

void OtherApp::Kill() {
    process.kill();
    process.waitForFinished();
}

QByteArray OtherApp::Exchange(const QByteArray& request) {
    process.write(AsLine(request));
    QElapsedTimer waited;
    for (waited.start(); !process.canReadLine(); process.waitForReadyRead(FRAME_MS)) {
        if (process.state() == QProcess::NotRunning) throw std::runtime_error("The other app has ended");
        if (waited.hasExpired(PATIENCE_MS)) throw std::runtime_error("The other app does not answer");
        QCoreApplication::processEvents();
        if (Window::instance) Window::instance->Step(FRAME_MS / 1000.0);
    }

    QDataStream reply(QByteArray::fromBase64(process.readLine()));
    const auto problems = Unpack<QStringList>(reply);
    if (!problems.isEmpty()) throw std::runtime_error("In the other app: " + problems.join('\n').toStdString());
    return Unpack<QByteArray>(reply);
}

// Steps register while static variables are initialized, so the list is made on first use. Both
// processes run the same initializers, which gives a step the same index in each.
std::vector<OtherApp::Runner>& OtherApp::Runners() {
    static std::vector<Runner> runners;
    return runners;
}

int OtherApp::Register(Runner runner) {
    Runners().push_back(runner);
    return static_cast<int>(Runners().size()) - 1;
}

QByteArray OtherApp::Answer(AppHarness& app, const QByteArray& request) {
    QDataStream stream(request);
    QByteArray result;
    QStringList problems;
    try {
        result = Runners().at(Unpack<int>(stream))(app, stream);
    } catch (const std::exception& error) {
        problems.append(error.what());
    }
    return Pack(problems + AppHarness::TakeWarnings(), result);
}

int OtherApp::Serve(const QStringList& arguments) {
    {
        // The inner scope destroys the app before the test result is read, since its destructor
        // can still add a failure.
        AppHarness app(
            {arguments[2], arguments[3], QSize(arguments[4].toInt(), arguments[5].toInt()), arguments[6] == "1"});
        // Polling is enough although std::cin buffers: the other side sends no second request
        // before it has the reply to the first.
        for (pollfd input{STDIN_FILENO, POLLIN};; app.Step(FRAME_MS / 1000.0)) {
            if (poll(&input, 1, FRAME_MS) <= 0) continue;
            std::string line;
            if (!std::getline(std::cin, line)) break;
            std::cout << AsLine(Answer(app, QByteArray::fromBase64(line.c_str()))).data() << std::flush;
        }
    }
    return testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed() ? EXIT_FAILURE : EXIT_SUCCESS;
}
