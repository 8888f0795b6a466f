#include <fcntl.h>
#include <malloc.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QImageReader>
#include <QStandardPaths>
#include <QUrl>
#include <csignal>
#include <cstring>

#include "server/library.h"
#include "server/log.h"
#include "server/serve.h"

namespace server {
namespace {

struct ImportOptions {
    std::string directory;
    std::string artist;
    std::vector<std::string> tags;
};

std::filesystem::path DefaultDataDirectory() {
    return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/interlock-server").toStdString();
}

std::string CheckPublicUrl(const std::string& text) {
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    const bool usable = url.isValid() && !url.host().isEmpty() && (url.scheme() == "http" || url.scheme() == "https");
    return usable ? "" : "needs an http or https address";
}

void DescribeServing(CLI::App& cli, ServeOptions& options) {
    cli.add_option("--data-dir", options.dataDirectory, "Where everything is kept")->capture_default_str();
    cli.add_option("--listen", options.listen, "IP address to listen on; 0.0.0.0 for all")->capture_default_str();
    cli.add_option("--http-port", options.httpPort, "TCP; 0 for any free port")->capture_default_str();
    cli.add_option("--game-port", options.gamePort, "TCP; 0 for any free port")->capture_default_str();
    cli.add_option("--voice-port", options.voicePort, "UDP; 0 for any free port")->capture_default_str();
    cli.add_option("--public-url", options.publicUrl, "The address that players use")->check(CheckPublicUrl);
    auto* certificate = cli.add_option("--tls-cert", options.tlsCertificate, "Serve HTTPS with this PEM certificate");
    auto* key = cli.add_option("--tls-key", options.tlsKey, "The certificate's PEM key");
    certificate->needs(key);
    key->needs(certificate);
    cli.add_option("--sendmail", options.sendmail, "Program that sends mail; without it mail goes to outbox/");
    cli.add_option("--relay-rate", options.relayRate, "Commands a second for each link; 0 for no limit")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    cli.add_option("--library", options.library, "Manifest of the pictures that fill an empty library");
}

CLI::App* DescribeImport(CLI::App& cli, ImportOptions& options) {
    auto* command = cli.add_subcommand("import", "Add a directory's JPEG and PNG pictures to the library");
    command->add_option("DIR", options.directory)->required()->check(CLI::ExistingDirectory);
    command->add_option("--artist", options.artist, "Who made them");
    command->add_option("--tags", options.tags, "Comma-separated")->delimiter(',')->allow_extra_args(false);
    return command;
}

CLI::App* DescribeGrant(CLI::App& cli, std::string& username) {
    auto* command = cli.add_subcommand("grant", "Give a user a right");
    command->add_option("USERNAME", username)->required();
    command->add_option("RIGHT")->required()->check(CLI::IsMember({"admin"}));
    return command;
}

void Import(const std::filesystem::path& dataDirectory, const ImportOptions& options) {
    Store store(dataDirectory);
    const auto result =
        ImportPictures(store, dataDirectory, ListPictures(options.directory, options.artist, options.tags));
    std::cout << "pictures added: " << result.added << '\n';
    if (result.unreadable > 0) throw std::runtime_error("some pictures could not be read");
}

void GrantAdmin(const std::filesystem::path& dataDirectory, const std::string& username) {
    Store store(dataDirectory);
    Transaction db(store);
    auto user = db.FindUserByName(username);
    if (!user) throw std::runtime_error("there is no user named " + username);
    user->admin = true;
    db.UpdateUser(*user);
    db.Commit();
    std::cout << user->username << " is now an admin\n";
}

// The allocator's own choices suit a program of a few threads: it gives each of many threads an arena that keeps what
// they freed, and serves a large block from there once a block of that size was freed. Pictures, bodies and password
// hashes are such blocks, on any of the HTTP threads, so the memory of each upload stayed with its thread. With a fixed
// threshold they are mapped apart and returned whole when freed, and a few arenas serve the rest.
void ConfigureAllocator() {
    constexpr int MAPPED_FROM_BYTES = 256 << 10;
    constexpr int ARENAS = 4;
    mallopt(M_MMAP_THRESHOLD, MAPPED_FROM_BYTES);
    mallopt(M_ARENA_MAX, ARENAS);
}

// Otherwise a server on a read-only disk would start, and then fail every request that changes anything.
void RequireWritable(const std::filesystem::path& dataDirectory) {
    const std::filesystem::path probe = dataDirectory / ".write-probe";
    const int file = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR);
    const bool written = file >= 0 && write(file, "1", 1) == 1;
    const int error = errno;
    if (file >= 0) close(file);
    unlink(probe.c_str());
    if (!written)
        throw std::runtime_error("cannot write in the data directory " + dataDirectory.string() + ": " +
                                 std::strerror(error));
}

void PrepareProcess(const std::filesystem::path& dataDirectory) {
    ConfigureAllocator();
    if (sodium_init() < 0) throw std::runtime_error("there is no source of random numbers");
    std::signal(SIGPIPE, SIG_IGN);
    // PreparePicture has its own limit.
    QImageReader::setAllocationLimit(0);
    umask(S_IRWXG | S_IRWXO);
    std::filesystem::create_directories(dataDirectory);
    RequireWritable(dataDirectory);
}

}  // namespace
}  // namespace server

int main(int argc, char** argv) {
    using namespace server;

    // The key is no option, because any user of the machine can read a command line.
    ServeOptions options{.dataDirectory = DefaultDataDirectory(),
                         .voiceTokenKey = qgetenv("INTERLOCK_VOICE_TOKEN_KEY").toStdString()};
    ImportOptions importOptions;
    std::string username;
    CLI::App cli("The service behind Interlock: accounts, puzzles, live play and voice.", "interlock-server");
    cli.set_version_flag("--version", "interlock-server " INTERLOCK_VERSION);
    cli.fallthrough();
    DescribeServing(cli, options);
    const CLI::App* importCommand = DescribeImport(cli, importOptions);
    const CLI::App* grantCommand = DescribeGrant(cli, username);
    CLI11_PARSE(cli, argc, argv);

    const QCoreApplication application(argc, argv);
    try {
        PrepareProcess(options.dataDirectory);
        if (importCommand->parsed()) {
            Import(options.dataDirectory, importOptions);
        } else if (grantCommand->parsed()) {
            GrantAdmin(options.dataDirectory, username);
        } else {
            Serve(options);
        }
    } catch (const std::exception& error) {
        Log("interlock-server: ", error.what());
        return EXIT_FAILURE;
    }
}
