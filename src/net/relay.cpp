/*
 * Wraps an event's text in a command for the game server and sends it over the Network's link.
 * Callers build the text with Event and pass it to ToGame, ToGroup or ToUser, which start an
 * envelope with the recipient; Send then adds the limits on the audience and the event itself.
 */
#include "net/relay.h"

#include "app/main.h"
#include "net/network.h"
#include "wire/numbers.h"

namespace {

size_t Send(JsonObject envelope, Relay::Audience audience, const std::string& event) {
    using enum Relay::Audience;
    // OthersIfMember meets both conditions and so gets both fields, while Everyone gets neither.
    if (audience == Others || audience == OthersIfMember) envelope.Add("exclude_user_id", Main::instance->userID);
    if (audience == EveryoneIfMember || audience == OthersIfMember) envelope.Add("must_be_member", 1);
    const std::string command = envelope.Add("event", event).Text(Closing::TrailingComma);
    Network::instance->SendCommand(command);
    // The length is counted even if SendCommand dropped the text, so it is no sign of delivery.
    return command.size();
}

}  // namespace

std::string Relay::Event(std::string_view command, const JsonObject& fields, Closing closing) {
    return JsonObject{{"command", command}, {"sender_user_id", Main::instance->userID}}.Append(fields).Text(closing);
}

JsonValue Relay::Decimal(double number) { return JsonValue::Raw(FormatGeneral(number)); }

size_t Relay::ToGame(int instanceID, const std::string& event, Audience audience) {
    return Send({{"command", Command::SEND_TO_GAME}, {"recipient_game_id", instanceID}}, audience, event);
}

size_t Relay::ToGroup(int workshopID, const std::string& event, Audience audience) {
    return Send({{"command", Command::SEND_TO_GROUP}, {"recipient_group_id", workshopID}}, audience, event);
}

size_t Relay::ToUser(int userID, const std::string& event) {
    return Send({{"command", Command::SEND_TO_USER}, {"recipient_user_id", userID}}, Audience::Everyone, event);
}
