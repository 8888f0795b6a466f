// Real clients and the real server, from microphone to loudspeaker.
#include <gmock/gmock.h>

#include <QFile>

#include "engine/core/clock.h"
#include "voice/support/bad_network.h"
#include "voice/support/recording.h"
#include "voice/support/talker.h"
#include "voice_wire/names.h"

namespace {

using AudioState = VoiceChannel::AudioState;
using LoginState = VoiceLogin::LoginState;

class Voice : public testing::Test, protected Conversation {};

// The reading is taken on the observer's side, so EnergyOf(ada, ada) is what Ada's own client
// shows for her voice.
double EnergyOf(const Talker& speaker, Talker& observer) { return observer.energies[speaker.login.account.name]; }

TEST_F(Voice, EveryoneHearsTheOthersAndNotThemselves) {
    Talker& ada = Enter(Add());
    Talker& ben = Enter(Add());
    Talker& cy = Enter(Add());
    // Cy only listens, so the waits below never ask for him to be heard, and he later serves as
    // the quiet participant.
    cy.hum.sounding = false;
    ASSERT_TRUE(RunUntil([&] { return ben.Hears(ada) && cy.Hears(ada) && cy.Hears(ben) && ada.Hears(ben); }));
    // Ada's ear first takes in 0.3 seconds of sound, so that her own voice would show up if it
    // came back to her.
    Listen(ada, 0.3);
    EXPECT_TRUE(RunUntil([&] { return ada.Hears(ben) && ada.HearsNothingOf(ada); }));

    EXPECT_TRUE(ada.channel->Participants().contains("sip:.club." + ben.login.account.name + ".@example.org"));
    EXPECT_TRUE(
        RunUntil([&] { return EnergyOf(ada, ben) > 0.5 && EnergyOf(ada, ada) > 0.5 && EnergyOf(cy, ben) < 0.1; }));

    ada.login.Logout();
    // Ben counts himself among the participants: three less Ada leaves Ben and Cy.
    EXPECT_TRUE(RunUntil([&] { return ben.channel->Participants().size() == 2 && EnergyOf(ada, ben) == 0; }));
}

TEST_F(Voice, GetsThroughABadNetworkAndAMutedMicrophoneSendsNoSound) {
    BadNetwork network(server.VoicePort());
    Talker& ada = Add();
    // Set before she enters, because this address tells her client which port to send its sound
    // to: here the bad network's, in place of the relay's.
    ada.serverUrl = network.VoiceUrl();
    Enter(ada);
    Talker& ben = Enter(Add());
    ASSERT_TRUE(RunUntil([&] { return ben.Hears(ada) && ada.Hears(ben); }));

    ada.client.SetMicrophoneMuted(true);
    // The mute has to take effect at Ben's end before the count starts, or speech already under
    // way would be counted too.
    ASSERT_TRUE(
        RunUntil([&] { return ben.HearsNothingOf(ada) && EnergyOf(ada, ben) == 0 && EnergyOf(ada, ada) == 0; }));
    const int before = network.bytesFromClient;
    Listen(ben, 1);
    // A second of speech is over 4000 bytes; the rest is the client saying that it is still there.
    EXPECT_LT(network.bytesFromClient - before, 1500);

    ada.client.SetMicrophoneMuted(false);
    EXPECT_TRUE(RunUntil([&] { return ben.Hears(ada); }));
}

TEST_F(Voice, ALocalMuteIsForOneListenerAndCanBeSetBeforeAWordIsHeard) {
    Talker& ada = Enter(Add());
    Talker& ben = Enter(Add());
    Talker& cy = Enter(Add());
    cy.client.SetMicrophoneMuted(true);
    const auto muteAda = [&](bool muted) {
        // Looked up on each call and not kept, since Ada logs out and comes back between the mute
        // and the unmute. She must be in the channel, or at() throws.
        ben.channel->Participants().at(ada.login.account.Address())->SetLocalMute(muted);
    };
    ASSERT_TRUE(RunUntil([&] { return ben.Hears(ada); }));
    muteAda(true);
    // Cy still hears Ada, so the silence is Ben's alone.
    ASSERT_TRUE(
        RunUntil([&] { return EnergyOf(ada, ben) == 0 && ben.ear.Level(ada.hum.hertz) == 0 && cy.Hears(ada); }));

    // Records from here to the check below, so even one frame of Ada on her return would be
    // caught.
    const Listener sinceMute(ben.mixer);
    ben.mutedOnArrival << ada.login.account.name;
    ada.login.Logout();
    // Once Cy has lost her, the next wait can only be met by her new visit and not by sound left
    // from the old one.
    ASSERT_TRUE(RunUntil([&] { return cy.HearsNothingOf(ada); }));
    Enter(ada);
    ASSERT_TRUE(RunUntil([&] { return cy.Hears(ada); }));
    Listen(ben, 0.3);
    EXPECT_TRUE(std::ranges::all_of(sinceMute.Heard(), [](const StereoFrame& frame) { return frame.left == 0; }));

    muteAda(false);
    EXPECT_TRUE(RunUntil([&] { return ben.Hears(ada); }));
}

TEST_F(Voice, ARoomAndTheLobbyDoNotHearEachOther) {
    const Json workshop = host.Get("start_workshop")["workshop"];
    Talker* members[] = {&Add(), &Add(), &Add(), &Add()};
    for (Talker* member : members) {
        member->player.Get("join_workshop_by_code", {{"join_code", workshop["join_code"].Utf8()}});
        member->player.JoinGroup(workshop["id"].Int());
        Enter(*member);
    }
    const auto [ada, ben, cy, di] = members;
    // Ada hears Cy while they share a channel, which shows that the later silence comes from the
    // move.
    ASSERT_TRUE(RunUntil([&] { return ada->Hears(*cy); }));

    // Join gives back the reason for a refusal, so an empty string means success.
    for (Talker* member : {cy, di}) EXPECT_EQ(Join(*member, WorkshopChannelName(SEGMENT, workshop["id"].Int())), "");
    EXPECT_TRUE(RunUntil([&] {
        return ada->Hears(*ben) && ada->HearsNothingOf(*cy) && ada->HearsNothingOf(*di) && cy->Hears(*di) &&
               cy->HearsNothingOf(*ada) && cy->HearsNothingOf(*ben);
    }));
}

TEST_F(Voice, TheMicrophoneIsOpenOnlyInAChannel) {
    Talker& ada = Add();
    EXPECT_EQ(Join(ada, gameChannel), "Not logged in");
    ASSERT_EQ(LogIn(ada), "");
    EXPECT_EQ(Join(ada, PuzzleChannelName(SEGMENT, game + 1)), "The voice relay refused the channel");
    EXPECT_FALSE(ada.hum.open);

    // The removal comes last because it also costs Ada her place in the game, without which the
    // next join would be refused.
    const std::function<void()> departures[] = {
        [&] { ada.channel->Disconnect(); },
        [&] { ada.login.DeleteChannel(ada.channel->id); },
        [&] { host.Get("remove_player", {{"puzzle_instance_id", game}, {"target_user_id", ada.player.id}}); },
    };
    for (const auto& depart : departures) {
        ASSERT_EQ(Join(ada, gameChannel), "");
        EXPECT_TRUE(RunUntil([&] { return ada.hum.open.load(); }));
        depart();
        EXPECT_TRUE(RunUntil([&] { return ada.channel->State() == AudioState::Disconnected; }));
        // Checked without a wait: the microphone must already be closed when the channel reports
        // that it is disconnected.
        EXPECT_FALSE(ada.hum.open);
    }
}

TEST_F(Voice, DropsWithTheServerAndReturnsAfterItsRestart) {
    Talker& ada = Enter(Add());
    Talker& ben = Enter(Add());
    server.Kill();
    EXPECT_TRUE(RunUntil([&] {
        // The frame runs inside the condition, so each check moves the client on by MAX_DELTA
        // before it looks at the login.
        RunFrame(Clock::MAX_DELTA);
        return ada.login.State() == LoginState::LoggedOut;
    }));
    EXPECT_FALSE(ada.hum.open);
    EXPECT_NE(LogIn(ada), "");

    server.Start();
    for (Talker* talker : {&ada, &ben}) {
        // The links to the old server went with it, so both players have to be let into the game
        // again before voice will take them.
        Admit(talker->player);
        Enter(*talker);
    }
    Listen(ben, 0.2);
    EXPECT_TRUE(RunUntil([&] { return ben.Hears(ada); }));
}

TEST_F(Voice, AServiceWithATokenKeyAdmitsOnlyThoseWhoHaveIt) {
    server.Kill();
    // The variable is set only around the start, so that this server inherits it and no later one
    // does. The client gets its key through tokenKey instead.
    qputenv("INTERLOCK_VOICE_TOKEN_KEY", "open sesame");
    server.Start();
    qunsetenv("INTERLOCK_VOICE_TOKEN_KEY");
    Talker& ada = Add();
    ada.tokenKey = "open sesame";
    EXPECT_EQ(LogIn(ada), "");
    ada.tokenKey = "";
    EXPECT_NE(Join(ada, gameChannel), "");
}

TEST_F(Voice, APlayerWithoutAMicrophoneStillListens) {
    Talker& ada = Enter(Add());
    Talker& ben = Enter(Add(Talker::Microphone::System));
    EXPECT_TRUE(RunUntil([&] { return ben.Hears(ada); }));
}

TEST_F(Voice, TheSystemsMicrophoneIsHeard) {
    const QTemporaryDir folder;
    const auto sound = VoiceLikeSound(30);
    QFile file(folder.filePath("microphone.raw"));
    ASSERT_TRUE(file.open(QFile::WriteOnly));
    file.write(reinterpret_cast<const char*>(sound.data()), std::ssize(sound) * sizeof sound[0]);
    file.close();
    // SDL's disk driver reads the microphone from one file and writes the loudspeaker to another.
    // The variables must be set before the client opens its audio, and the recording closed so
    // that all of it is on disk.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILEIN", file.fileName().toUtf8());
    qputenv("SDL_DISKAUDIOFILE", "/dev/null");

    Talker& ben = Enter(Add());
    Talker& ada = Enter(Add(Talker::Microphone::System));
    // Energy is checked because this sound comes from the file and not from Ada's hum.
    EXPECT_TRUE(RunUntil([&] { return EnergyOf(ada, ben) > 0.4; }));
}

}  // namespace
