// Relaying events from one app to others. Recipients cannot tell a relayed event from the server's own word, so
// only what the table below allows gets through.
#include "server/relay/hub.h"
#include "wire/messages.h"

namespace server {

enum class Hub::Sender {
    Member,            // of the game or group addressed
    Host,              // of the game or group addressed
    HostOrTarget,      // or the user that the event is about
    Target,            // the user that the event is about
    Player,            // of the instance addressed, even after leaving the live game
    InstanceHost,      // of the instance that the event names
    FellowPlayer,      // in the game that the event names, as is the recipient
    Companion,         // in the recipient's game or group
    RecipientsHost,    // host of the recipient's group
    RecipientsMember,  // in a group that the recipient hosts
};

struct Hub::Delivery {
    Envelope envelope;
    int recipient;  // a game, a group or a user
    int excludedUserID;
    std::string_view event;
};

std::optional<Hub::Sender> Hub::WhoMaySend(std::string_view event, Envelope envelope) {
    using namespace RelayedEvent;
    using enum Sender;
    constexpr std::nullopt_t NOBODY = std::nullopt;
    struct Rule {
        std::string_view event;
        std::optional<Sender> byEnvelope[3];
    };
    // clang-format off
    static constexpr Rule RULES[] = {
        //                                  to a game     to a group  to a user
        {MOVE,                             {Member,       NOBODY,     NOBODY}},
        {RESERVE_PIECE,                    {Member,       NOBODY,     NOBODY}},
        {MOVE_GROUP,                       {Member,       NOBODY,     NOBODY}},
        {SORT,                             {Member,       NOBODY,     NOBODY}},
        {PUZZLE_FINISHED,                  {Member,       NOBODY,     NOBODY}},
        {USER_SELECTION_STATE,             {Member,       NOBODY,     FellowPlayer}},
        {REQUEST_SAVE_STATE,               {NOBODY,       NOBODY,     FellowPlayer}},
        {SAVE_STATE_COMPLETE,              {Player,       NOBODY,     NOBODY}},
        {USER_MUTE_STATE,                  {Member,       Member,     Companion}},
        {CHAT_MESSAGE,                     {Member,       Member,     NOBODY}},
        {ADD_FRIEND,                       {NOBODY,       NOBODY,     Target}},
        {USER_REMOVED,                     {NOBODY,       NOBODY,     InstanceHost}},
        {INVITATION_SENT,                  {NOBODY,       NOBODY,     InstanceHost}},
        {INVITATION_CANCELLED,             {NOBODY,       NOBODY,     InstanceHost}},
        {TARGET_USER_REMOVED,              {Host,         NOBODY,     NOBODY}},
        {TARGET_INVITATION_SENT,           {Host,         NOBODY,     NOBODY}},
        {TARGET_INVITATION_CANCELLED,      {HostOrTarget, NOBODY,     NOBODY}},
        {WORKSHOP_MESSAGE,                 {NOBODY,       Host,       NOBODY}},
        {WORKSHOP_CHANGE_TITLE,            {NOBODY,       Host,       NOBODY}},
        {WORKSHOP_SET_CUR_IMAGE_URL,       {NOBODY,       Host,       NOBODY}},
        {WORKSHOP_BREAKOUTS_OPEN_OR_CLOSE, {NOBODY,       Host,       NOBODY}},
        {WORKSHOP_SET_BREAKOUT_PUZZLE,     {NOBODY,       NOBODY,     RecipientsHost}},
        {WORKSHOP_PUZZLE_PROGRESS,         {NOBODY,       NOBODY,     RecipientsMember}},
    };
    // clang-format on
    for (const Rule& rule : RULES) {
        if (rule.event == event) return rule.byEnvelope[static_cast<int>(envelope)];
    }
    return NOBODY;
}

void Hub::Relay(Client& client, Envelope envelope, const FlatJson& command) {
    constexpr std::string_view RECIPIENT_KEYS[] = {"recipient_game_id", "recipient_group_id", "recipient_user_id"};
    Delivery delivery{.envelope = envelope,
                      .recipient = command.Int(RECIPIENT_KEYS[static_cast<int>(envelope)]).value_or(NO_ID),
                      .excludedUserID = command.Int("exclude_user_id").value_or(NO_ID),
                      .event = command.String("event")};

    const bool toGame = envelope == Envelope::Game;
    const Room* ownRoom = toGame ? client.game : client.group;
    const bool isMember = ownRoom && ownRoom->id == delivery.recipient;
    if (envelope != Envelope::User && !isMember && command.Int("must_be_member") == 1) {
        return Tell(client, toGame ? ServerMessage::NOT_IN_GAME : ServerMessage::NOT_IN_GROUP);
    }

    const FlatJson event(command, "event");
    const std::optional<Sender> rule = WhoMaySend(event.Name(), envelope);
    if (!rule || event.Int("sender_user_id") != client.userID) return;

    if (MaySendNow(client, *rule, delivery, event)) {
        Deliver(delivery);
    } else if (rule == Sender::Player) {
        DeliverIfStoreAllows(client, *rule, delivery.recipient, delivery);
    } else if (rule == Sender::InstanceHost) {
        DeliverIfStoreAllows(client, *rule, event.Int("puzzle_instance_id").value_or(NO_ID), delivery);
    }
}

// Decides from who is where at this moment, without the store.
bool Hub::MaySendNow(const Client& client, Sender rule, const Delivery& delivery, const FlatJson& event) const {
    if (delivery.envelope != Envelope::User) {
        const Room* room = FindRoom(delivery.envelope, delivery.recipient);
        if (!room) return false;
        if (rule == Sender::Member || rule == Sender::Player) return room == client.game || room == client.group;
        return room->host == client.userID ||
               (rule == Sender::HostOrTarget && event.Int("target_user_id") == client.userID);
    }

    const Client* recipient = FindClient(delivery.recipient);
    if (!recipient) return false;
    const bool sameGame = client.game && client.game == recipient->game;
    switch (rule) {
        case Sender::Target: return event.Int("target_user_id") == client.userID;
        case Sender::FellowPlayer: return sameGame && event.Int("puzzle_instance_id") == client.game->id;
        case Sender::Companion: return sameGame || (client.group && client.group == recipient->group);
        case Sender::RecipientsHost: return recipient->group && recipient->group->host == client.userID;
        case Sender::RecipientsMember: return client.group && client.group->host == recipient->userID;
        default: return false;
    }
}

void Hub::DeliverIfStoreAllows(Client& client, Sender rule, int instanceID, Delivery delivery) {
    // The command's own text is gone by the time the store answers.
    const std::string event(delivery.event);
    Consult(client, [=, this, userID = client.userID](Transaction& db) -> Sequel {
        const auto instance = db.FindInstance(instanceID);
        const bool allowed =
            instance && (rule == Sender::Player ? instance->RoleOf(userID) == Role::Player : instance->host == userID);
        return [=, this] {
            if (allowed) Deliver({delivery.envelope, delivery.recipient, delivery.excludedUserID, event});
        };
    });
}

void Hub::Deliver(const Delivery& delivery) const {
    if (delivery.envelope == Envelope::User) {
        if (Client* recipient = FindClient(delivery.recipient)) recipient->link->Send(delivery.event);
    } else if (const Room* room = FindRoom(delivery.envelope, delivery.recipient)) {
        Broadcast(*room, delivery.event, delivery.excludedUserID);
    }
}

const Hub::Room* Hub::FindRoom(Envelope envelope, int id) const {
    const Rooms& rooms = envelope == Envelope::Game ? games : groups;
    const auto found = rooms.find(id);
    return found == rooms.end() ? nullptr : &found->second;
}

}  // namespace server
