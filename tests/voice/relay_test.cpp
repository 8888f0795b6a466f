// The relay against clients that do what the real one never would.
#include <gmock/gmock.h>

#include <random>

#include "voice/support/raw_voice.h"
#include "voice/support/talker.h"
#include "voice_wire/names.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Ada is in the game's channel. Ben is in the game, and has not logged in to voice.
class VoiceRelay : public testing::Test, protected Conversation {
protected:
    // The join is checked with EXPECT because a fatal assertion cannot be used in a constructor.
    VoiceRelay() {
        Admit(host);
        Admit(guest);
        ada.LogIn();
        EXPECT_TRUE(ada.Join(gameChannel));
    }

    // Checks both directions and the roster, since a user who is shut out must neither be heard,
    // nor hear, nor see who is there.
    void ExpectBenShutOut() {
        ben.Say("from Ben");
        ada.Say("from Ada");
        EXPECT_THAT(ada.Drain(), IsEmpty());
        EXPECT_THAT(ben.Drain(), IsEmpty());
        EXPECT_THAT(ben.roster.participants, IsEmpty());
    }

    // Every way to spoil a token, by name.
    std::map<std::string, VoiceToken> SpoiltTokens(const std::string& channel) {
        // Each token departs from a good one in a single respect, so a refusal points to the one
        // check that caught it.
        VoiceClaims expired = ben.Claims(channel);
        expired.expiry = std::time(nullptr) - 1;
        VoiceClaims otherSegment = ben.Claims(channel);
        otherSegment.account = VoiceAccountName(SEGMENT + 1, guest.id);
        VoiceToken altered = ben.Sign(ben.Claims(channel));
        // Flips one bit of the byte just ahead of the last sizeof(VoiceKey) bytes. The length
        // stays the same, but the signature no longer fits.
        altered.bytes[altered.bytes.size() - sizeof(VoiceKey) - 1] ^= 1;
        return {{"expired", ben.Sign(expired)},
                {"other segment", ben.Sign(otherSegment)},
                {"altered", altered},
                {"in Ada's name", ben.Sign(ada.Claims(channel))},
                {"signed by Ada", ada.Sign(ben.Claims(channel))},
                {"of the other kind", ben.Sign(ben.Claims(channel.empty() ? gameChannel : ""))}};
    }

    RawPlayer guest{server};
    RawVoice ada{host};
    RawVoice ben{guest};
};

TEST_F(VoiceRelay, DoesNotAnswerABadLoginToken) {
    const VoiceToken used = ben.Sign(ben.Claims());
    // This login uses the token up, so sending it again below is a replay.
    ben.LogIn(used);
    const RawPlayer unlinked(server);
    RawVoice stranger(unlinked);
    auto tokens = SpoiltTokens("");
    tokens["replayed"] = used;
    tokens["without a game link"] = stranger.Sign(stranger.Claims());

    for (const auto& [name, token] : tokens) {
        stranger.SendDatagram(Greeting(token.bytes));
        // Draining Ada gives the relay time to deal with the greeting; without it, silence could
        // just mean that the answer is late.
        ada.Drain();
        ASSERT_FALSE(stranger.HasUnreadDatagram()) << name;
    }
    // Ben's own login must have survived the replay of his token from another socket.
    EXPECT_TRUE(ben.Join(gameChannel));
}

TEST_F(VoiceRelay, RefusesABadChannelToken) {
    ben.LogIn();
    const VoiceToken used = ben.Sign(ben.Claims(gameChannel));
    ASSERT_TRUE(ben.Join(used));
    auto tokens = SpoiltTokens(gameChannel);
    tokens["replayed"] = used;
    tokens["Ada's own"] = ada.Sign(ada.Claims(gameChannel));
    // Game and workshop share a number here, so the relay has to tell the kinds of channel apart.
    tokens["a workshop of the game's number"] = ben.Sign(ben.Claims(WorkshopChannelName(SEGMENT, game)));

    for (const auto& [name, token] : tokens) {
        SCOPED_TRACE(name);
        // Ben is still in the channel when the first bad token is sent, so a refused join must
        // also take him out of where he was.
        EXPECT_FALSE(ben.Join(token));
        ExpectBenShutOut();
    }
}

TEST_F(VoiceRelay, KeepsAUserInAChannelOnlyWhileTheyAreInTheGame) {
    const std::pair<const char*, std::function<void()>> departures[] = {
        {"another game", [&] { guest.JoinGame(guest.StartPuzzle()["id"].Int()); }},
        {"link closed", [&] { guest.link.reset(); }},
        {"removed", [&] { host.Get("remove_player", {{"puzzle_instance_id", game}, {"target_user_id", guest.id}}); }},
    };
    ben.LogIn();
    for (const auto& [name, depart] : departures) {
        SCOPED_TRACE(name);
        // Each departure ends Ben's stay in the game, so he is let in afresh every time round.
        Admit(guest);
        ASSERT_TRUE(ben.Join(gameChannel));
        ben.Say("hello");
        EXPECT_THAT(ada.Drain(), ElementsAre("hello"));

        // Clears out older messages, so that the wait after the departure is met by the news of
        // that departure.
        host.Drain();
        depart();
        host.Await("members");
        ExpectBenShutOut();
        EXPECT_FALSE(ben.Join(gameChannel));
    }
}

TEST_F(VoiceRelay, IgnoresGarbageForgeriesAndReplays) {
    ben.LogIn();
    ben.Join(gameChannel);
    const std::string spoken = ben.Say("a secret");
    // Say returns the datagram as it was sent, and the words must not be readable in it.
    EXPECT_EQ(spoken.find("secret"), std::string::npos);
    EXPECT_THAT(ada.Drain(), ElementsAre("a secret"));
    ben.Send(VoiceSpeech{ada.seat, 1, "in Ada's seat"});

    RawVoice stranger(guest);
    std::mt19937 random;
    // At i = 3 this sends the first 3 bytes, a copy with byte 3 altered, and 9 bytes of noise,
    // bare and as a greeting. The last round sends the whole datagram, a pure replay, and the
    // altered byte wraps round to 0. The generator has its default seed, so each run sends the
    // same noise.
    for (size_t i = 0; i <= spoken.size(); ++i) {
        std::string flipped = spoken;
        flipped[i % spoken.size()] ^= 1;
        std::string noise(i * i, '\0');
        std::ranges::generate(noise, [&] { return static_cast<char>(random()); });
        for (const std::string& datagram : {spoken.substr(0, i), flipped, noise, Greeting(noise)}) {
            stranger.SendDatagram(datagram);
        }
        ASSERT_THAT(ada.Drain(), IsEmpty());
    }

    ada.Say("still here");
    EXPECT_THAT(ben.Drain(), ElementsAre("still here"));
    EXPECT_FALSE(stranger.HasUnreadDatagram());
    // An exit code of 0 shows that the relay came through all of this and could still stop
    // normally.
    EXPECT_EQ(server.Stop(), 0);
}

TEST_F(VoiceRelay, ASecondLoginTakesThePlaceOfTheFirst) {
    RawVoice again(host);
    again.LogIn();
    again.Join(gameChannel);
    ben.LogIn();
    ben.Join(gameChannel);
    ada.Say("old");
    again.Say("new");
    EXPECT_THAT(ben.Drain(), ElementsAre("new"));
    // Ben and one Ada: the first login is gone from the roster and not listed beside the second.
    EXPECT_EQ(ben.roster.participants.size(), 2u);
}

}  // namespace
