#include <gtest/gtest.h>

#include <QScopedValueRollback>
#include <numbers>

#include "app/harness/other_app.h"
#include "app/harness/playing.h"
#include "audio/support/listener.h"
#include "engine/audio/voice/channel.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/platform/microphone_permission.h"
#include "social/player_name.h"
#include "support/server_process.h"

namespace {

constexpr double TONE_HERTZ = 440;
constexpr double AUDIBLE = 0.02;
constexpr double SILENT = 0.002;

// A player whose microphone hears a steady tone, through the sound library's driver for files.
std::unique_ptr<OtherApp> StartSpeaker(const ServerProcess& server, const QTemporaryDir& files) {
    constexpr int RATE = 48000, SECONDS = 300;
    std::vector<int16_t> second(RATE);
    for (int i = 0; i < RATE; ++i) second[i] = 9000 * std::sin(2 * std::numbers::pi * TONE_HERTZ * i / RATE);
    const QByteArray tone(reinterpret_cast<const char*>(second.data()), RATE * sizeof(int16_t));
    WriteFile(files.filePath("microphone.raw"), tone.repeated(SECONDS));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SDL_AUDIODRIVER", "disk");
    environment.insert("SDL_DISKAUDIOFILE", "/dev/null");
    environment.insert("SDL_DISKAUDIOFILEIN", files.filePath("microphone.raw"));
    return std::make_unique<OtherApp>(AppHarness::Options{.serviceUrl = server.Url()}, environment);
}

bool InChannel() {
    const auto& session = Main::instance->voiceChannelSession;
    return session && session->State() == VoiceChannel::AudioState::Connected;
}

void AwaitTone(AppHarness& app) {
    const Listener ear;
    app.WaitUntil([&] { return ear.Level(TONE_HERTZ) > AUDIBLE; }, "the tone");
}

// Half a second without the tone, while all three are in the channel.
void AwaitSilence(AppHarness& app) {
    const Listener ear;
    double lastHeard = Clock::Real();
    app.WaitUntil(
        [&] {
            const bool allThere = InChannel() && Main::instance->voiceChannelSession->Participants().size() == 3;
            if (!allThere || ear.Level(TONE_HERTZ) > SILENT) lastHeard = Clock::Real();
            return Clock::Real() > lastHeard + 0.5;
        },
        "silence");
}

}  // namespace

TEST(Voice, IsHeardByTheOthersUntilSpeakerOrListenerMutesIt) {
    ServerProcess server;
    const QTemporaryDir files;
    const auto speaker = StartSpeaker(server, files);
    const QString code = speaker->Do([](AppHarness& app) { return StartFromLibrary(app); });
    EXPECT_FALSE(speaker->Do([](AppHarness& app) { return app.Shows("microphone") || Main::instance->voiceClient; }));

    AppHarness app({.serviceUrl = server.Url()});
    JoinByCode(app, code);
    AwaitTone(app);
    const auto* speakersTag = static_cast<PlayerName*>(app.Find("tag"));
    const QString speakersName = app.Text("tag/name");
    app.WaitUntil([&] { return speakersTag->backgroundColor.value() != speakersTag->lowVolumeColor; },
                  "the tag to light up");
    app.Screenshot("voice");

    OtherApp third({.serviceUrl = server.Url()});
    third.Do(
        [](AppHarness& app, QString code) {
            JoinByCode(app, code);
            AwaitTone(app);
        },
        code);
    speaker->Do([](AppHarness& app) { AwaitSilence(app); });

    speaker->Do([](AppHarness& app) { app.Click("microphone"); });
    app.WaitFor("tag/muted");
    AwaitSilence(app);
    third.Do([](AppHarness& app) { AwaitSilence(app); });
    speaker->Do([](AppHarness& app) { app.Click("microphone"); });
    AwaitTone(app);

    app.Click("tag/=" + speakersName);
    app.Settle();
    app.Click("ctxtMenu/mute");
    AwaitSilence(app);
    speaker->Do([](AppHarness& app) {
        LeavePuzzle(app);
        if (InChannel()) throw std::runtime_error("The microphone is still open");
        ContinueFromMyPuzzles(app);
    });
    third.Do([](AppHarness& app) { AwaitTone(app); });
    AwaitSilence(app);
}

TEST(Voice, ReturnsAfterAPauseAndAfterTheServersRestart) {
    ServerProcess server;
    const QTemporaryDir files;
    const auto speaker = StartSpeaker(server, files);
    AppHarness app({.serviceUrl = server.Url()});
    JoinByCode(app, speaker->Do([](AppHarness& app) { return StartFromLibrary(app); }));
    AwaitTone(app);

    Component::PauseAll(true);
    EXPECT_FALSE(InChannel());
    Component::PauseAll(false);
    AwaitTone(app);

    // A channel whose sound has dropped is left and joined again by the check once a second.
    Main::instance->voiceChannelSession->Disconnect();
    EXPECT_FALSE(InChannel());
    AwaitTone(app);

    server.Kill();
    server.Start();
    const auto rejoin = [](AppHarness& app) {
        app.AnswerDialog();
        app.Advance(10);
        app.WaitUntilOnline();
        ContinueFromMyPuzzles(app);
    };
    speaker->Do(rejoin);
    rejoin(app);
    AwaitTone(app);
}

TEST(Voice, APhoneIsAskedForTheMicrophoneAtStart) {
    struct Phone : MicrophonePermission {
        bool IsGranted() const override { return false; }
        void Request() override { ++requests; }

        int requests = 0;
    } phone;
    const QScopedValueRollback<MicrophonePermission*> onPhone(MicrophonePermission::Current(), &phone);
    const AppHarness app;
    EXPECT_EQ(phone.requests, 1);
}
