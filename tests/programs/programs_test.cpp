// The two programs as a person starts them: from the build, and installed with cmake --install, in a real window.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>

#include "support/server_process.h"
#include "support/virtual_display.h"

#include <sys/prctl.h>

namespace {

constexpr int PATIENCE_MILLISECONDS = 120'000;
constexpr int POLL_MILLISECONDS = 100;
// The app's log says so when it leaves the loading page for the first one that a new player sees.
constexpr char FIRST_PAGE_REACHED[] = "old: Loading, new: Library";

struct Outcome {
    int exitCode = -1;
    QString output;
};

Outcome RunToEnd(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(PATIENCE_MILLISECONDS) || process.exitStatus() != QProcess::NormalExit) return {};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// The files of a prefix, with the two programs in bin/.
QString Install(const QTemporaryDir& prefix) {
    const Outcome install = RunToEnd(CMAKE_PROGRAM, {"--install", BUILD_DIRECTORY, "--prefix", prefix.path()});
    EXPECT_EQ(install.exitCode, 0) << install.output.toStdString();
    return prefix.path();
}

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QFile::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct Copy {
    const char* name;
    // Gives the folder of both programs.
    QString (*programs)(const QTemporaryDir& scratch);
};

const Copy COPIES[] = {
    {"Built", [](const QTemporaryDir&) { return QFileInfo(INTERLOCK_PROGRAM).path(); }},
    {"Installed", [](const QTemporaryDir& scratch) { return Install(scratch) + "/bin"; }},
};

void PrintTo(const Copy& copy, std::ostream* out) { *out << copy.name; }

class Programs : public testing::TestWithParam<Copy> {};

TEST_P(Programs, ReachTheFirstPageTogetherAndEndWhenAsked) {
    const VirtualDisplay display;
    const QTemporaryDir scratch;
    const QString folder = GetParam().programs(scratch);
    ServerProcess server({.pictures = 2, .program = folder + "/interlock-server"});

    const QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) environment.remove(name);
    // Under the sanitizers, the GL driver is unloaded before the leak check, which then blames it for what it keeps
    // for the life of the process. The app's own leaks are checked by the tests that run its scene in-process.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(folder + "/interlock", {"--service", server.Url(), "--data-dir", home.filePath("data"), "--windowed"});

    // The log lies in the service's own folder, whose name the app derives from the address.
    const auto log = [&] {
        const QFileInfoList services = QDir(home.filePath("data")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
        return services.size() == 1 ? ReadText(services[0].filePath() + "/Player.log") : QString();
    };
    const QDeadlineTimer deadline(PATIENCE_MILLISECONDS);
    while (!log().contains(FIRST_PAGE_REACHED) && app.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        app.waitForFinished(POLL_MILLISECONDS);
    }
    ASSERT_TRUE(log().contains(FIRST_PAGE_REACHED)) << app.readAll().toStdString() << log().toStdString();

    app.terminate();
    ASSERT_TRUE(app.waitForFinished(PATIENCE_MILLISECONDS));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << app.readAll().toStdString();
    EXPECT_EQ(server.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Copies, Programs, testing::ValuesIn(COPIES),
                         [](const testing::TestParamInfo<Copy>& copy) { return copy.param.name; });

// A player who started the app from a menu sees no terminal.
TEST(Built, SaysInAWindowThatItCannotWriteItsDataDirectory) {
    const VirtualDisplay display;
    const QTemporaryDir scratch;
    QFile blocking(scratch.filePath("file"));
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.close();
    const QString directory = scratch.filePath("file/data");
    QProcess app;
    app.start(INTERLOCK_PROGRAM, {"--data-dir", directory, "--service", "http://127.0.0.1:1/", "--windowed"});
    ASSERT_TRUE(app.waitForStarted());

    // The window is the app's only one that has a title.
    const Outcome found = RunToEnd("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Interlock$"});
    EXPECT_EQ(found.exitCode, 0) << found.output.toStdString();
    EXPECT_EQ(app.state(), QProcess::Running);
    app.terminate();
    ASSERT_TRUE(app.waitForFinished(PATIENCE_MILLISECONDS));
    EXPECT_EQ(app.exitCode(), 1);
    EXPECT_EQ(app.readAllStandardError(),
              "interlock: cannot write to the data directory " + directory.toUtf8() + ": Not a directory\n");
}

// A loopback of its own, where the bundled server's fixed address is free whatever else runs on this machine.
class PrivateLoopback {
public:
    PrivateLoopback() {
        holder.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        holder.start("unshare",
                     {"--map-root-user", "--net", "sh", "-c", "ip link set lo up && echo up && exec sleep infinity"});
        up = holder.waitForReadyRead(PATIENCE_MILLISECONDS) && holder.readLine().trimmed() == "up";
    }

    ~PrivateLoopback() {
        holder.kill();
        holder.waitForFinished();
    }

    bool IsUp() const { return up; }

    void Start(QProcess& process, const QString& program, const QStringList& arguments) const {
        process.start("nsenter", QStringList{"--target", QString::number(holder.processId()), "--user", "--net",
                                             "--preserve-credentials", "--", program} +
                                     arguments);
    }

private:
    QProcess holder;
    bool up = false;
};

// Two copies of the app on the bundled server's address. Each has its own log, and both have the server's data where
// a copy of one user would have it.
TEST(TwoCopies, TheSecondStartsItsOwnServerWhenTheFirstQuitsWithItsOwn) {
    const PrivateLoopback loopback;
    if (!loopback.IsUp()) GTEST_SKIP() << "This system gives no network namespace to the user.";
    const VirtualDisplay display;
    const QString folder = QFileInfo(INTERLOCK_PROGRAM).path();
    const QTemporaryDir scratch;
    const QString serverData = scratch.filePath("server");
    // A library of one picture, so that the first start need not import the default one.
    WriteTestLibrary(scratch.path(), 1);
    const Outcome imported =
        RunToEnd(folder + "/interlock-server", {"import", scratch.path(), "--data-dir", serverData});
    ASSERT_EQ(imported.exitCode, 0) << imported.output.toStdString();

    struct Copy {
        explicit Copy(QString home) : home(std::move(home)) {}

        QProcess process;
        QString home;
        QString Log() const {
            const QFileInfoList services =
                QDir(home + "/.local/share/interlock").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
            return services.size() == 1 ? ReadText(services[0].filePath() + "/Player.log") : QString();
        }
        bool WaitFor(const std::function<bool()>& condition) {
            const QDeadlineTimer deadline(PATIENCE_MILLISECONDS);
            while (!condition() && process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
                process.waitForFinished(POLL_MILLISECONDS);
            }
            return condition();
        }
    };
    Copy first(scratch.filePath("first"));
    Copy second(scratch.filePath("second"));
    for (Copy* copy : {&first, &second}) {
        ASSERT_TRUE(QDir().mkpath(copy->home + "/.local/share"));
        ASSERT_TRUE(QFile::link(serverData, copy->home + "/.local/share/interlock-server"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", copy->home);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) environment.remove(name);
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
        copy->process.setProcessEnvironment(environment);
        copy->process.setProcessChannelMode(QProcess::MergedChannels);
    }

    loopback.Start(first.process, folder + "/interlock", {"--windowed"});
    ASSERT_TRUE(first.WaitFor([&] { return first.Log().contains(FIRST_PAGE_REACHED); })) << first.Log().toStdString();
    EXPECT_TRUE(first.process.readAll().contains("listening on http://127.0.0.1:8470/"));
    loopback.Start(second.process, folder + "/interlock", {"--windowed"});
    ASSERT_TRUE(second.WaitFor([&] { return second.Log().contains(FIRST_PAGE_REACHED); }))
        << second.Log().toStdString();
    EXPECT_FALSE(second.process.readAll().contains("listening on"));

    first.process.terminate();
    ASSERT_TRUE(first.process.waitForFinished(PATIENCE_MILLISECONDS));
    EXPECT_EQ(first.process.exitCode(), 0);
    const QString started = "any longer, so the bundled one is started";
    ASSERT_TRUE(second.WaitFor([&] { return second.Log().contains(started); })) << second.Log().toStdString();
    // The same account, on the same data.
    EXPECT_TRUE(second.WaitFor([&] {
        const QString log = second.Log();
        return log.indexOf("Connected to server", log.indexOf(started)) > 0;
    })) << second.Log().toStdString();
    EXPECT_TRUE(second.process.readAll().contains("listening on http://127.0.0.1:8470/"));

    second.process.terminate();
    ASSERT_TRUE(second.process.waitForFinished(PATIENCE_MILLISECONDS));
    EXPECT_EQ(second.process.exitCode(), 0);
}

// What a desktop needs to list the app and start it.
TEST(Installed, DesktopEntryStartsTheInstalledAppAndShowsItsIcon) {
    const QTemporaryDir scratch;
    const QString prefix = Install(scratch);
    const QString entry = prefix + "/share/applications/interlock.desktop";

    const Outcome validation = RunToEnd("desktop-file-validate", {entry});
    EXPECT_EQ(validation.exitCode, 0);
    EXPECT_EQ(validation.output, "");

    const QSettings desktop(entry, QSettings::IniFormat);
    const QString command = desktop.value("Desktop Entry/Exec").toString().section(' ', 0, 0);
    const QString icon = desktop.value("Desktop Entry/Icon").toString();
    EXPECT_TRUE(QFileInfo(prefix + "/bin/" + command).isExecutable()) << command.toStdString();
    const QString icons = prefix + "/share/icons/hicolor/";
    EXPECT_TRUE(QFileInfo::exists(icons + "scalable/apps/" + icon + ".svg"));
    EXPECT_EQ(QImage(icons + "256x256/apps/" + icon + ".png").size(), QSize(256, 256));
}

}  // namespace
