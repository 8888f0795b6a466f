// Feeds arbitrary bytes into the app's receive buffer, as the game-server link delivers them, while the app plays an
// open puzzle on the real server. Besides not crashing, the app must not warn, hang or pile up dialogs, and its board
// must stay whole.
#include <cmath>

#include "app/fuzz/fuzzed_app.h"
#include "app/harness/playing.h"
#include "net/network.h"
#include "support/server_process.h"

namespace {

struct Playing {
    // Without the server's limit on commands a second.
    ServerProcess server{{.arguments = {"--relay-rate", "0"}}};
    AppHarness app{{.serviceUrl = server.Url()}};

    Playing() {
        app.WaitUntilOnline();
        StartFromLibrary(app, {.open = true});
    }

    // A message may have taken the app off the board. It goes back to the puzzle, or to a new one if it has none:
    // not an open one, since the service allows only one of those in a while.
    void BackToTheBoard() {
        if (Main::instance->page == Main::Page::Puzzle) return;
        // As if the app were started again after "logged in on another device".
        if (std::exchange(Network::instance->fatalError, false)) Network::instance->Connect();
        app.WaitUntilOnline();
        CloseDialogs(app);
        if (Main::instance->puzzle_instance_list.empty()) {
            StartFromLibrary(app);
            return;
        }
        Main::instance->NavigateToPage(Main::Page::MyPuzzles, false);
        app.Settle();
        CloseDialogs(app);
        app.Click("myPuzzlesPage/button1#0");
        app.WaitForPage(Main::Page::Puzzle);
    }
};

void CheckWhole(const QByteArray& input) {
    if (Main::instance->page != Main::Page::Puzzle) return;
    for (const Piece* piece : Board().Pieces()) {
        const glm::vec3 position = piece->PivotPosition();
        if (std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z)) continue;
        std::fprintf(stderr, "A piece left the board after %s\n", input.toPercentEncoding(" {}[]\":,_").constData());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartFuzzedApp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
    static Playing& world = *new Playing;
    const QByteArray bytes(data, static_cast<qsizetype>(size));
    Network::instance->inputBuffer.append(bytes);
    world.app.Step();
    world.app.Step();
    // What is left is half a message, which the next input must not complete.
    Network::instance->inputBuffer.clear();
    CheckWhole(bytes);
    CloseDialogs(world.app);
    CheckNoWarnings(bytes);
    world.BackToTheBoard();
    return 0;
}
