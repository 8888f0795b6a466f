// Events for other clients travel inside an envelope, which tells the game server whom to hand them to:
//
//     Relay::ToUser(hostID, Relay::Event(RelayedEvent::USER_MUTE_STATE, {{"muted", Relay::Flag(muted)}}));
#pragma once

#include <string>

#include "wire/json_writer.h"
#include "wire/messages.h"

class Relay {
public:
    enum class Audience {
        Everyone,          // The sender too.
        EveryoneIfMember,  // As Everyone, but the server refuses a sender who is no member.
        Others,
        OthersIfMember,
    };

    // The event's text: its command, the user as "sender_user_id", then the fields.
    static std::string Event(std::string_view command, const JsonObject& fields = {},
                             Closing closing = Closing::TrailingComma);
    // The forms that flags and decimal numbers take in an event.
    static JsonValue Flag(bool flag) { return flag ? 1 : 0; }
    static JsonValue Decimal(double number);

    // Each gives the length of the command that it sent. Nothing is sent, or kept, while the link is down.
    static size_t ToGame(int instanceID, const std::string& event, Audience audience = Audience::Everyone);
    static size_t ToGroup(int workshopID, const std::string& event, Audience audience = Audience::Everyone);
    static size_t ToUser(int userID, const std::string& event);
};
