// Answers the app's bootstrap with arbitrary bodies, from a scripted service, and lets the app take each in and show
// its pages. Besides not crashing, the app must not warn, hang or pile up dialogs.
#include "app/fuzz/fuzzed_app.h"
#include "app/harness/scripted_service.h"

namespace {

constexpr char BOOTSTRAP[] = "script/connect.php";

struct Booted {
    ScriptedService service;
    AppHarness app{{.serviceUrl = service.Url()}};

    Booted() {
        service.AnswerBootstrap({});
        app.WaitUntilOnline();
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartFuzzedApp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
    static Booted& world = *new Booted;
    const QByteArray body(data, static_cast<qsizetype>(size));
    world.service.Answer(BOOTSTRAP, {body});
    const size_t asked = world.service.RequestsFor(BOOTSTRAP).size();
    Main::instance->Connect();
    world.app.WaitUntil([&] { return world.service.RequestsFor(BOOTSTRAP).size() > asked; }, "the bootstrap");
    world.app.Advance(0.2);
    CloseDialogs(world.app);
    CheckNoWarnings(body);
    return 0;
}
