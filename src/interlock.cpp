// The app's entry point: reads the options, checks that it can run here, and hands over to the scene.
#include <malloc.h>
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <csignal>
#include <filesystem>
#include <iostream>

#include "app/bundled_server.h"
#include "app/main.h"
#include "app/problem_window.h"
#include "app/scene.h"
#include "app/service_address.h"
#include "app/settings.h"
#include "build_settings.h"
#include "engine/platform/device.h"
#include "engine/render/opengl_support.h"

namespace {

constexpr int EXIT_BAD_USAGE = 2;

struct Options {
    std::string serviceUrl;
    std::string dataDirectory;
    bool windowed = false;
};

int Complain(std::string_view problem, int status = EXIT_FAILURE) {
    std::cerr << "interlock: " << problem << '\n';
    return status;
}

// A board's textures and meshes are large blocks that live as long as the puzzle is open. Left to itself, the C
// library raises its threshold for mapping such blocks each time one is freed, so that the next ones come from the
// heap, where they stay after the puzzle is closed: the app grew by about 25 MiB with each 2000-piece puzzle opened.
// A fixed threshold hands every large block back to the system when it is freed.
void ReturnLargeBlocksWhenFreed() {
#ifdef M_MMAP_THRESHOLD
    constexpr int LARGE_BLOCK = 512 * 1024;
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK);
#endif
}

// Gives the exit status if the app is not to start.
std::optional<int> ReadOptions(int argc, char** argv, Options& options) {
    CLI::App parser("Jigsaw puzzles to solve together.", "interlock");
    parser.add_option("--service", options.serviceUrl, "Play on this server instead of the bundled one")
        ->type_name("URL");
    parser.add_option("--data-dir", options.dataDirectory, "Keep all data here")->type_name("DIR");
    parser.add_flag("--windowed", options.windowed, "Open a window, whatever mode was last used");
    parser.set_version_flag("--version", "Interlock " INTERLOCK_VERSION);
    try {
        parser.parse(argc, argv);
    } catch (const CLI::Success& answered) {
        return parser.exit(answered);
    } catch (const CLI::ParseError& error) {
        return Complain(std::string(error.what()) + " (see --help)", EXIT_BAD_USAGE);
    }
    return std::nullopt;
}

// Qt aborts, after many lines, when it finds no display.
std::unique_ptr<QGuiApplication> ConnectToDisplay(char** argv) {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
        if (type == QtFatalMsg) std::_Exit(Complain("cannot open a display; is DISPLAY set?"));
    });
    static int argc = 1;
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) Complain(message.toStdString());
        Log(message);
    });
    return application;
}

void ApplySettings(const Options& options) {
    Settings& settings = Settings::Current();
    settings.ReadFile(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/settings.ini");
    if (!options.serviceUrl.empty()) settings.serviceUrl = QString::fromStdString(options.serviceUrl);
    settings.windowed = options.windowed;
}

// Left to itself, the server uses the directory in which its own commands, such as `import`, look for it.
QStringList ServerArguments(const Options& options) {
    if (options.dataDirectory.empty()) return {};
    return {"--data-dir", QString::fromStdString(options.dataDirectory) + "/server"};
}

// What the system says of writing there.
QString WhyNotWritable(const QString& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory.toStdString(), error);
    if (error) return QString::fromStdString(error.message());
    QFile probe(directory + "/.write-probe");
    if (!probe.open(QFile::WriteOnly)) return probe.errorString();
    probe.remove();
    return "its files cannot be opened";
}

int ComplainOfDataDirectory(const QString& directory, const QString& reason) {
    Complain("cannot write to the data directory " + directory.toStdString() + ": " + reason.toStdString());
    ShowProblemWindow("Messages/data_directory_not_writable", {{"directory", directory}, {"reason", reason}});
    return EXIT_FAILURE;
}

int Run(const Options& options) {
    ApplySettings(options);
    const QString dataRoot = options.dataDirectory.empty()
                                 ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                 : QString::fromStdString(options.dataDirectory);
    QString& serviceUrl = Settings::Current().serviceUrl;
    const bool isBundled = serviceUrl.isEmpty();
    serviceUrl = ServiceBaseUrl(isBundled ? BundledServer::DEFAULT_URL : serviceUrl);
    if (serviceUrl.isEmpty())
        return Complain("the service's address must begin with http:// or https://", EXIT_BAD_USAGE);
    const QString dataDirectory = ServiceDataDirectory(dataRoot, serviceUrl);
    if (!OpenDataDirectory(dataDirectory)) return ComplainOfDataDirectory(dataRoot, WhyNotWritable(dataDirectory));
    if (!ChooseOpenGL()) return Complain("OpenGL 3.3 or OpenGL ES 3.0 is needed, and this display has neither");

    // One that does not start is tried again while the Loading page says why.
    BundledServer server;
    if (isBundled && !server.EnsureRunning(serviceUrl, ServerArguments(options))) {
        Complain("the bundled server does not start: " + server.Problem().toStdString());
    }

    Scene scene;
    Main::instance->ApplyStoredScreenMode();
    if (options.windowed) scene.window.SetFullScreen(false);
    scene.Start();
    scene.window.RunUntilQuit();
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const auto status = ReadOptions(argc, argv, options)) return *status;

    umask(S_IRWXG | S_IRWXO);
    ReturnLargeBlocksWhenFreed();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, [](int) { Device::Quit(); });
    // The scene is drawn on the thread that changes it.
    qputenv("QSG_RENDER_LOOP", "basic");
    QCoreApplication::setApplicationName("interlock");
    const auto application = ConnectToDisplay(argv);
    try {
        return Run(options);
    } catch (const std::exception& error) {
        return Complain(error.what());
    }
}
