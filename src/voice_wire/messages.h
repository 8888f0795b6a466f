// What a client and the voice relay tell each other.
//
// Nothing is acknowledged. The client keeps repeating where it wants to be, and the relay answers each time with
// where it is and who else is there, so a lost datagram only delays the news.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One stay of one account in a channel. Whoever joins again gets a new number.
using VoiceSeat = uint32_t;
constexpr VoiceSeat NO_SEAT = 0;

// From the client.
struct VoiceWish {
    uint32_t number = 0;       // rises with every change of mind
    std::string channelToken;  // empty for no channel
};

// From the relay: in answer to a login or a wish, and whenever the channel's participants change.
struct VoiceRoster {
    struct Participant {
        VoiceSeat seat = NO_SEAT;
        std::string account;
    };

    uint32_t wish = 0;  // the latest that the relay has heard
    VoiceSeat ownSeat = NO_SEAT;
    std::vector<Participant> participants;
};

// From the speaker, and unchanged to the listeners.
struct VoiceSpeech {
    static constexpr size_t MAX_OPUS_BYTES = 255;

    VoiceSeat seat = NO_SEAT;
    uint32_t frame = 0;  // counts on while the speaker is muted
    std::string opus;
};

// From the client.
struct VoiceLogout {};

// The position in this list is the message's first byte.
using VoiceMessage = std::variant<VoiceWish, VoiceRoster, VoiceSpeech, VoiceLogout>;

std::string WriteMessage(const VoiceMessage& message);
std::optional<VoiceMessage> ReadMessage(std::string_view bytes);
