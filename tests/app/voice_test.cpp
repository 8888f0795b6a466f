/*
 * Tests voice chat by real sound: speakers run as apps in processes of their own, with a generated
 * tone as their microphone, and the listening apps measure how loud that pitch is. A server
 * process connects them, and steps are sent to the other apps with Do. The waiting helpers tie
 * what is heard to the state of the channel, so that silence counts only while the expected
 * participants are there. The cases cover muting, pauses, a restart of the server, the separate
 * channels of a workshop, and the request for the microphone on a phone.
 */
#include <gtest/gtest.h>

#include <QScopedValueRollback>
#include <filesystem>
#include <numbers>

#include "app/harness/other_app.h"
#include "app/harness/playing.h"
#include "app/harness/scripted_service.h"
#include "app/settings.h"
#include "audio/support/listener.h"
#include "engine/audio/voice/client.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/platform/microphone_permission.h"
#include "net/network.h"
#include "social/player_name.h"
#include "support/server_process.h"
#include "voice_wire/names.h"

namespace {

// Two pitches let a listener tell who is speaking. Both are whole numbers, which StartSpeaker
// needs to repeat its one second of sound without a jump.
constexpr double TONE_HERTZ = 440;
constexpr double OTHER_TONE_HERTZ = 660;
// MicrophoneIsOpen finds the open file by this name, so it must be the one that StartSpeaker
// writes.
constexpr char MICROPHONE_FILE[] = "microphone.raw";
// The two limits lie well apart: a level of 0.01 is neither taken as the tone nor accepted as
// silence, so a faint rest of sound cannot pass for either.
constexpr double AUDIBLE = 0.02;
constexpr double SILENT = 0.002;

// A player whose microphone hears a steady tone, through the sound library's driver for files.
std::unique_ptr<OtherApp> StartSpeaker(const ServerProcess& server, const QTemporaryDir& files,
                                       double hertz = TONE_HERTZ) {
    constexpr int RATE = 48000, SECONDS = 300;
    std::vector<int16_t> second(RATE);
    // The peak of 9000 stays well within the 32767 that a 16-bit sample can hold.
    for (int i = 0; i < RATE; ++i) second[i] = 9000 * std::sin(2 * std::numbers::pi * hertz * i / RATE);
    const QByteArray tone(reinterpret_cast<const char*>(second.data()), RATE * sizeof(int16_t));
    // One second repeated 300 times gives five minutes of sound, or 48000 * 2 * 300 = 28,800,000
    // bytes of bare samples. The file has to be there before the app starts and opens it.
    WriteFile(files.filePath(MICROPHONE_FILE), tone.repeated(SECONDS));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These variables reach only the new process. Its microphone reads from the file, and what it
    // plays through this driver goes to /dev/null.
    environment.insert("SDL_AUDIODRIVER", "disk");
    environment.insert("SDL_DISKAUDIOFILE", "/dev/null");
    environment.insert("SDL_DISKAUDIOFILEIN", files.filePath(MICROPHONE_FILE));
    return std::make_unique<OtherApp>(AppHarness::Options{.serviceUrl = server.Url()}, environment);
}

// Without a session the answer is false, so this can be asked at any time, also before the first
// channel.
bool InChannel() {
    const auto& session = Main::instance->voiceChannelSession;
    return session && session->State() == VoiceChannel::AudioState::Connected;
}

// The sound driver for files holds the file open for as long as the device is.
bool MicrophoneIsOpen() {
    // Looks through the open files of this very process on Linux, so for a speaker it has to run
    // inside Do. A link that cannot be read gives an empty path, which does not match.
    std::error_code error;
    for (const auto& descriptor : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        if (std::filesystem::read_symlink(descriptor, error).filename() == MICROPHONE_FILE) return true;
    }
    return false;
}

void AwaitMicrophone(AppHarness& app, bool open) {
    // Device and channel must agree: waiting for "closed" also means that the channel has been
    // left, not just that the file was let go.
    app.WaitUntil([=] { return MicrophoneIsOpen() == open && InChannel() == open; },
                  open ? "the microphone to open" : "the microphone to close");
}

void AwaitTone(AppHarness& app, double hertz = TONE_HERTZ) {
    const Listener ear;
    app.WaitUntil([&] { return ear.Level(hertz) > AUDIBLE; }, "the tone");
}

// Half a second without the tone, while that many are in the channel.
void AwaitSilence(AppHarness& app, size_t participants = 3, double hertz = TONE_HERTZ) {
    const Listener ear;
    // Starting from now makes the wait last at least half a second, even if the tone was never
    // there.
    double lastHeard = Clock::Real();
    app.WaitUntil(
        [&] {
            const bool allThere =
                InChannel() && Main::instance->voiceChannelSession->Participants().size() == participants;
            // The time starts over while somebody is missing, since silence then proves nothing.
            // If the tone was last heard at 12.0, the wait ends just after 12.5.
            if (!allThere || ear.Level(hertz) > SILENT) lastHeard = Clock::Real();
            return Clock::Real() > lastHeard + 0.5;
        },
        "silence");
}

// The path must name a PlayerName, as the cast does not check it. A tag counts as lit once its
// background differs from the colour for low volume.
void AwaitLitTag(AppHarness& app, const QString& path) {
    const auto* tag = static_cast<PlayerName*>(app.Find(path));
    app.WaitUntil([&] { return tag->backgroundColor.value() != tag->lowVolumeColor; }, "the tag to light up");
}

void OpenWorkshops(AppHarness& app) {
    app.WaitUntilOnline();
    // An app that is already on the page stays there, so this can follow any earlier step.
    if (Main::instance->page != Main::Page::Workshops) app.OpenFromMenu("Workshops");
}

void JoinWorkshop(AppHarness& app, QString code) {
    OpenWorkshops(app);
    app.Type("workshopsPage/code", code);
    app.Click("workshopsPage/codeButton");
    app.WaitForPage(Main::Page::Workshop);
}

void EnterRoom(AppHarness& app) {
    app.WaitFor("workshopPage/enterRoom");
    app.Click("workshopPage/enterRoom");
    app.WaitForPage(Main::Page::Puzzle);
}

}  // namespace

TEST(Voice, IsHeardByTheOthersUntilSpeakerOrListenerMutesIt) {
    ServerProcess server;
    const QTemporaryDir files;
    const auto speaker = StartSpeaker(server, files);
    const QString code = speaker->Do([](AppHarness& app) { return StartFromLibrary(app); });
    // A player alone in a puzzle has neither the button nor a voice client. Both are checked in
    // one step, inside the speaker's process.
    EXPECT_FALSE(speaker->Do([](AppHarness& app) { return app.Shows("microphone") || Main::instance->voiceClient; }));

    AppHarness app({.serviceUrl = server.Url()});
    JoinByCode(app, code);
    AwaitTone(app);
    // Taken while the speaker is the only other player, so the path can mean no other tag. The
    // third player joins later.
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
    // The speaker must not hear their own voice come back, though all three are in the channel.
    speaker->Do([](AppHarness& app) { AwaitSilence(app); });

    speaker->Do([](AppHarness& app) { app.Click("microphone"); });
    // The mark on the tag shows that the muting has reached this app, before the silence is
    // checked in both listeners.
    app.WaitFor("tag/muted");
    AwaitSilence(app);
    third.Do([](AppHarness& app) { AwaitSilence(app); });
    speaker->Do([](AppHarness& app) { app.Click("microphone"); });
    AwaitTone(app);

    // With two other players there are two tags, so this one is picked by its name. Muting from
    // the menu works for this listener alone.
    app.Click("tag/=" + speakersName);
    app.Settle();
    app.Click("ctxtMenu/mute");
    AwaitSilence(app);
    speaker->Do([](AppHarness& app) {
        LeavePuzzle(app);
        // A failed expectation in another process would not count here, so the step throws, and Do
        // passes the failure on.
        if (InChannel()) throw std::runtime_error("The microphone is still open");
        ContinueFromMyPuzzles(app);
    });
    // The third player hears the speaker again, which proves that the tone is being sent. Only
    // then does the silence here show that the mute outlasted the speaker's return.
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

    // The channel must be left by the time the call returns, so there is no waiting before the
    // check. Resuming joins again without any click.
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
    // Both apps lost their connection and go through the same steps: answer the message, let time
    // pass, get online and reopen the puzzle.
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

// The host speaks in the lobby at one pitch, a member at another, and a second member listens: first in the lobby, then
// in the room, which they reach while their login is still running.
TEST(Voice, TheLobbyAndEachRoomOfAWorkshopAreChannelsOfTheirOwn) {
    ServerProcess server;
    const QTemporaryDir hostFiles, speakerFiles;
    const auto host = StartSpeaker(server, hostFiles, OTHER_TONE_HERTZ);
    const auto speaker = StartSpeaker(server, speakerFiles);
    const QString code = host->Do([](AppHarness& app) {
        StartFromLibrary(app);
        LeavePuzzle(app);
        OpenWorkshops(app);
        app.Click("workshopsPage/create");
        app.AnswerDialog();
        app.WaitForPage(Main::Page::Workshop);
        app.Settle();
        app.Click("workshopPage/candidate#0/add");
        app.WaitFor("workshopPage/room");
        // The app joins no channel for a single person, so the microphone must stay closed until
        // the second member comes.
        if (MicrophoneIsOpen()) throw std::runtime_error("The microphone is open for a lobby of one");
        return Main::instance->workshop->join_code;
    });

    speaker->Do([](AppHarness& app, QString code) { JoinWorkshop(app, code); }, code);
    host->Do([](AppHarness& app) {
        AwaitTone(app);
        AwaitLitTag(app, "workshopPlayerList/tag");
        app.Screenshot("voice-lobby");
    });
    speaker->Do([](AppHarness& app) { AwaitMicrophone(app, true); });

    AppHarness listener({.serviceUrl = server.Url()});
    JoinWorkshop(listener, code);
    host->Do([](AppHarness& app) {
        // The choice of all members must include the listener, so it waits until the three are
        // known to the host.
        app.WaitUntil([] { return Main::instance->workshop_member_info_list.size() == 3; }, "the members");
        app.Click("workshopPage/selectAll");
        app.Click("workshopPage/assign");
        app.WaitUntil([] { return Main::instance->workshop->room_assignments.size() == 2; }, "the deal");
        app.Click("workshopPage/openClose");
    });

    // Alone in the room, the speaker is in no channel at all.
    speaker->Do([](AppHarness& app) {
        EnterRoom(app);
        AwaitMicrophone(app, false);
    });
    // Host and listener are left in the lobby, hence two participants, and the speaker's pitch
    // must be gone from it.
    host->Do([](AppHarness& app) { AwaitSilence(app, 2); });

    listener.Click("workshopPage/back");
    listener.AnswerDialog();
    listener.WaitForPage(Main::Page::Workshops);
    // The relay's port is held back, so that the login begun for the lobby completes only once the room is wanted.
    ScriptedService voiceService;
    // The port is the real one, so once released the login goes through to the server's own relay.
    const QByteArray relay = "{\"port\":" + QByteArray::number(server.VoicePort()) + "}";
    voiceService.Answer(VOICE_ENDPOINT, {.body = relay, .held = true});
    const QScopedValueRollback heldVoice(Settings::Current().voiceServerUrl, voiceService.Url() + VOICE_ENDPOINT);
    listener.Click("workshopsPage/workshopRow#0/enter");
    listener.WaitForPage(Main::Page::Workshop);
    // A reference to the member and not a copy, so the wait sees the session as soon as one is
    // made.
    const auto& login = Main::instance->voiceLoginSession;
    listener.WaitUntil([&] { return login && login->State() == VoiceLogin::LoginState::LoggingIn; }, "the login");
    EnterRoom(listener);
    WaitForMembers(listener, 2);
    // Makes sure that the case is really met: one request was sent, and it is still unanswered
    // with the room already entered.
    ASSERT_EQ(voiceService.RequestsFor(VOICE_ENDPOINT).size(), 1u);
    ASSERT_EQ(login->State(), VoiceLogin::LoginState::LoggingIn);
    voiceService.Release();

    listener.WaitUntil(InChannel, "the room's channel");
    EXPECT_EQ(Main::instance->voiceChannel, QString::fromStdString(PuzzleChannelName(
                                                Network::instance->segmentID, Main::instance->puzzleInstance->id)));
    speaker->Do([](AppHarness& app) { AwaitMicrophone(app, true); });
    AwaitTone(listener);
    AwaitLitTag(listener, "tag");
    listener.Screenshot("voice-room");
    // The host's pitch is still being spoken in the lobby and must not reach the room.
    AwaitSilence(listener, 2, OTHER_TONE_HERTZ);
    // The host remains in the lobby's channel as its one participant, and the speaker's tone in
    // the room is not heard there.
    host->Do([](AppHarness& app) { AwaitSilence(app, 1); });
}

TEST(Voice, APhoneIsAskedForTheMicrophoneAtStart) {
    struct Phone : MicrophonePermission {
        bool IsGranted() const override { return false; }
        void Request() override { ++requests; }

        int requests = 0;
    } phone;
    // Declared after the stub, so the former permission object is put back before the stub goes
    // away.
    const QScopedValueRollback<MicrophonePermission*> onPhone(MicrophonePermission::Current(), &phone);
    const AppHarness app;
    // Starting the app is the whole action. Exactly one request is expected, though the permission
    // is never granted.
    EXPECT_EQ(phone.requests, 1);
}
