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

// Every link is an open file, and the usual allowance is about a thousand.
void AllowManyLinks() {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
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
    AllowManyLinks();
    Store store(options.dataDirectory);
    asio::io_context io(1);
    const asio::ip::address address = asio::ip::make_address(options.listen);

    GameServer gameServer(io, store, {address, options.gamePort}, {.commandsPerSecond = options.relayRate});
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
