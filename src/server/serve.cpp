// The game server and the voice relay run on the main thread, and HTTP requests on a pool of their own. They share the
// store; what a request means for a live link is posted to the main thread.
#include "server/serve.h"

#include <sys/resource.h>

#include <asio/post.hpp>
#include <asio/signal_set.hpp>

#include "server/api/http_server.h"
#include "server/library.h"
#include "server/log.h"
#include "server/relay/game_server.h"
#include "server/voice/voice_relay.h"

namespace server {
namespace {

// Descriptors that game links never take: the HTTP service's connections, with the pictures and the database that
// its requests open, and the server's own files. An eighth of them at least, and at least this many.
constexpr rlim_t RESERVED_FILES = 512;

// Every link is an open file, and the usual allowance is about a thousand. Returns how many links may be open.
size_t AllowManyLinks() {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    const rlim_t before = files.rlim_cur;
    files.rlim_cur = files.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &files) != 0) files.rlim_cur = before;
    const rlim_t reserved = std::max(RESERVED_FILES, files.rlim_cur / 8);
    const size_t links = files.rlim_cur > 2 * reserved ? files.rlim_cur - reserved : files.rlim_cur / 2;
    Log("open files: ", files.rlim_cur, before == files.rlim_cur ? "" : " (raised from " + std::to_string(before) + ")",
        "; game links: at most ", links);
    return links;
}

void FillEmptyLibrary(Store& store, const ServeOptions& options) {
    if (!Transaction(store).Library().empty()) return;
    ImportPictures(store, options.dataDirectory, ReadManifest(options.library));
}

LiveLinks ReachLinks(asio::io_context& io, Hub& hub) {
    return {.removeFromGame =
                [&](int userID, int instanceID) {
                    asio::post(io, [&hub, userID, instanceID] { hub.RemoveFromGame(userID, instanceID); });
                },
            .disconnect =
                [&](int userID, const std::string& device) {
                    asio::post(io, [&hub, userID, device] { hub.Disconnect(userID, device); });
                }};
}

}  // namespace

void Serve(const ServeOptions& options) {
    const size_t linksInAll = AllowManyLinks();
    Store store(options.dataDirectory);
    asio::io_context io(1);
    const asio::ip::address address = asio::ip::make_address(options.listen);

    GameServer gameServer(io, store, {address, options.gamePort}, {.commandsPerSecond = options.relayRate},
                          {.inAll = linksInAll});
    VoiceRelay voiceRelay(io, gameServer.hub, {address, options.voicePort}, options.voiceTokenKey);
    Services services{.store = store,
                      .dataDirectory = options.dataDirectory,
                      .gamePort = gameServer.Port(),
                      .voicePort = voiceRelay.Port(),
                      .mailer = {options.sendmail, options.dataDirectory / "outbox"},
                      .links = ReachLinks(io, gameServer.hub)};
    HttpServer httpServer(services, options);
    services.serviceUrl = httpServer.PublicUrl();
    FillEmptyLibrary(store, options);

    asio::signal_set stopSignals(io, SIGTERM, SIGINT);
    stopSignals.async_wait([&](auto, int) {
        gameServer.ShutDown();
        voiceRelay.ShutDown();
    });
    httpServer.Start();
    Log("game server on port ", gameServer.Port());
    Log("voice relay on port ", voiceRelay.Port());
    std::cout << "listening on " << httpServer.LocalUrl() << std::endl;
    io.run();
}

}  // namespace server
