// Who may not do what. Every attempt is refused, reaches nobody and changes nothing.
#include <functional>

#include "party.h"
#include "wire/framing.h"

namespace {

using Attempt = std::function<std::string()>;
// The expected result when an attempt meets silence: no message reached the sender or anyone else,
// or the link ended without one.
constexpr const char* DROPPED = "";

// Adds three players to the host and guest: one removed from the game, one invited who has not
// joined, and one with no tie to it. A workshop, a custom picture and the outsider's own game give
// them things to reach for. The helpers turn an attempt into a function that returns its outcome
// as text, so that requests, commands and raw links fit into one table.
class Permissions : public Party {
protected:
    // The setup decides which refusal each row meets. Bo enters the game before being removed, and
    // joins the workshop as well, so that he is refused as blocked and not as a stranger. The
    // host's password is set here so that creating a second one, or changing it with a wrong one,
    // can be refused.
    Permissions() {
        Admit(blocked);
        host.Get("remove_player", Target(blocked));
        host.Get("invite_by_id", Target(invited));
        host.Get("create_password", {{"password", "12345678"}, {"email", "hana@example.org"}});
        host.Get("modify_workshop", Modification("add_breakout_puzzle", game));
        for (RawPlayer* member : {&host, &guest, &blocked}) {
            member->Get("join_workshop_by_code", {{"join_code", created["join_code"].Utf8()}});
            member->JoinGroup(workshop);
        }
        outsider.Link();
        invited.Link();
        // Reads away what the setup itself sent, which would otherwise be blamed on the first
        // attempt.
        WhatArrived();
    }

    // One set of fields serves many endpoints, so the game appears under two keys. The identifiers
    // are real, which leaves the asker as the reason for most refusals. The email belongs to no
    // account here, as the password reset rows need.
    Fields Target(const RawPlayer& player) const {
        return {{"puzzle_instance_id", game},  {"instance_id", game},     {"workshop_id", workshop},
                {"target_user_id", player.id}, {"username", player.name}, {"join_code", code},
                {"puzzle_id", custom},         {"newer_than", 0},         {"email", "someone@example.org"}};
    }

    // The meaning of the number depends on the command: a game for adding a puzzle, a user for
    // assigning one.
    Fields Modification(const char* command, int number) const {
        return {{"workshop_id", workshop}, {"command", command}, {"int_val", number}, {"string_val", game}};
    }

    // The names of all the messages that anybody has been sent.
    std::string WhatArrived(RawPlayer* sender = nullptr) {
        std::string names;
        // The sender is drained first, so its own messages come first and without a name. Its
        // second turn in the list normally finds nothing left. A move returned to the guest and
        // passed to the host reads "movemove to Hana".
        for (RawPlayer* player : {sender ? sender : &host, &host, &guest, &blocked, &outsider, &invited}) {
            for (const std::string& text : player->Drain()) {
                names += Json::Parse(text.c_str())["command"].Utf8() + (player == sender ? "" : " to " + player->name);
            }
        }
        return names;
    }

    // The fields are copied because the attempt runs long after the caller's temporaries are gone.
    // The player is held by reference and must outlive the attempt.
    static Attempt Asks(const RawPlayer& who, const char* endpoint, const Fields& fields) {
        return [&who, endpoint, fields] { return Verdict(who.PostMultipart(endpoint, fields)); };
    }

    // The outcome covers every player, so a command that is answered with silence but still
    // reaches somebody is noticed.
    Attempt Sends(RawPlayer& who, const JsonObject& command) {
        return [this, &who, command] {
            who.Send(command);
            return WhatArrived(&who);
        };
    }

    // The kind fills both the command and the key: "game" gives "send_to_game" and
    // "recipient_game_id".
    static JsonObject Envelope(const std::string& kind, int recipient, const std::string& event) {
        return {{"command", "send_to_" + kind}, {"recipient_" + kind + "_id", recipient}, {"event", event}};
    }
    JsonObject ToGame(const std::string& event) const { return Envelope("game", game, event); }
    JsonObject ToGroup(const std::string& event) const { return Envelope("group", workshop, event); }
    static JsonObject To(const RawPlayer& user, const std::string& event) { return Envelope("user", user.id, event); }

    // The link's first bytes, and all that comes back before it ends.
    Attempt Opens(const std::string& bytes) {
        // Reading goes on until the link ends, so this suits only openings after which the server
        // hangs up.
        return [this, bytes] {
            RawSocket socket(server.GamePort());
            socket.Write(bytes);
            std::string names;
            while (const auto text = socket.ReadUntil(MESSAGE_TRAILER)) {
                names += Json::Parse(text->c_str())["command"].Utf8();
            }
            return names;
        };
    }

    RawPlayer blocked{server, "Bo"};
    RawPlayer outsider{server, "Oz"};
    RawPlayer invited{server, "Ivy"};
    // Members are initialised in the order they are declared, after the base class has started the
    // server and its game. This one must therefore stay above the workshop's number, which is read
    // from it.
    const Json created = host.Post("start_workshop")["workshop"];
    const int workshop = created["id"].Int();
    const std::string picture = TestPicture({40, 40}).toStdString();
    const int custom =
        host.PostMultipart("upload_custom_puzzle", {{"title", "Mine"}, {"imageUpload", picture}})["puzzle"]["id"].Int();
    const int outsidersGame = outsider.StartPuzzle()["id"].Int();
};

TEST_F(Permissions, EveryForbiddenAttemptIsRefusedAndChangesNothing) {
    const JsonObject about{{"puzzle_instance_id", game}, {"target_user_id", invited.id}};
    // A piece of JSON text with the guest's true number. One row below puts it after the same key
    // spelled with an escape, so that a single event names two senders.
    const std::string sender = R"("sender_user_id":)" + std::to_string(guest.id);
    // Builds the first command of a link, with the client's identifier and the user's number
    // chosen separately so that they can contradict each other.
    const auto connect = [](const std::string& clientID, int userID) {
        return JsonObject{{"command", "connect"}, {"clientID", clientID}, {"user_id", userID}}.Text() + COMMAND_END;
    };
    const auto saves = [&](const RawPlayer& who) { return [&] { return Verdict(who.Save(game)); }; };
    const auto starts = [](const RawPlayer& who, Fields with) {
        return [&who, with] { return Verdict(who.StartPuzzle(with)); };
    };
    const JsonObject joinGame{{"command", "join_game"}, {"game_id", game}};

    // Each row pairs a function with the refusal it must return. Building the table attempts
    // nothing; the loop below runs the rows in order, against the same server and the same game. A
    // row that succeeded could therefore alter what later rows meet.
    const std::pair<Attempt, const char*> attempts[] = {
        // An unknown device
        {Asks(outsider, "get_open_puzzles", {{"unique_id", "stranger"}}), "user_not_found"},
        {Asks(outsider, "puzzle_complete", {{"id", "stranger"}}), "user_not_found"},
        // An outsider
        {Asks(outsider, "get_puzzle_instance", Target(host)), "instance_not_found"},
        {Asks(outsider, "load_state", Target(host)), "not_allowed"},
        {saves(outsider), "not_allowed"},
        {saves(invited), "not_allowed"},
        {Asks(outsider, "join_by_invitation", Target(host)), "user_not_invited"},
        {Asks(outsider, "join_open_puzzle", Target(host)), "instance_not_open"},
        {Asks(outsider, "join_by_workshop", Target(host)), "not_member"},
        {Asks(outsider, "enter_workshop", Target(host)), "not_member"},
        {Asks(outsider, "remove_instance", Target(host)), "user_not_playing"},
        {Asks(outsider, "log_in", {{"username", "Gil"}, {"password", ""}}), "incorrect_password"},
        {Asks(outsider, "reset_password", Target(host)), "account_email_mismatch"},
        {Asks(outsider, "reset_password", {{"username", "Gil"}, {"email", ""}}), "account_email_mismatch"},
        {Asks(outsider, "change_username", {{"username", " HANA "}}), "username_taken"},
        {Sends(outsider, joinGame), "not_in_game"},
        {Sends(invited, joinGame), "not_in_game"},
        {Sends(outsider, {{"command", "join_group"}, {"group_id", workshop}}), "not_in_group"},
        {Sends(outsider, ToGame(MoveBy(outsider)).Add("must_be_member", 1)), "not_in_game"},
        {Sends(outsider, ToGroup(outsider.Event("chat_message")).Add("must_be_member", 1)), "not_in_group"},
        {Sends(outsider, ToGame(MoveBy(outsider))), DROPPED},
        {Sends(outsider, ToGame(outsider.Event("save_state_complete", about))), DROPPED},
        {Sends(outsider, To(host, outsider.Event("request_save_state", about))), DROPPED},
        {Sends(outsider, To(host, outsider.Event("user_mute_state"))), DROPPED},
        {Sends(outsider, To(host, outsider.Event("workshop_puzzle_progress", about))), DROPPED},
        // A blocked player
        {Asks(blocked, "join_by_code", Target(host)), "blocked"},
        {Asks(blocked, "join_by_invitation", Target(host)), "blocked"},
        {Asks(blocked, "join_by_workshop", Target(host)), "blocked"},
        {Asks(blocked, "load_state", Target(host)), "not_allowed"},
        {saves(blocked), "not_allowed"},
        {Sends(blocked, joinGame), "not_in_game"},
        {Sends(blocked, ToGame(MoveBy(blocked))), DROPPED},
        // A member who is not the host
        {Asks(guest, "invite_by_username", Target(outsider)), "only_host_can_invite"},
        {Asks(guest, "invite_by_id", Target(outsider)), "only_host_can_invite"},
        {Asks(guest, "invite_by_email", Target(outsider)), "only_host_can_invite"},
        {Asks(guest, "cancel_invitation", Target(invited)), "only_host_can_cancel_invitations"},
        {Asks(guest, "remove_player", Target(host)), "only_host_can_remove_players"},
        {Asks(guest, "modify_workshop", Modification("modify_title", -1)), "not_allowed"},
        {Asks(guest, "upload_workshop_image", {{"workshop_id", workshop}, {"imageUpload", picture}}), "not_allowed"},
        {Asks(guest, "delete_custom_puzzle", Target(host)), "not_allowed"},
        {starts(guest, {{"puzzle_id", custom}}), "not_allowed"},
        {Sends(guest, To(host, guest.Event("user_removed", about))), DROPPED},
        {Sends(guest, To(outsider, guest.Event("invitation_sent", about))), DROPPED},
        {Sends(guest, ToGame(guest.Event("target_user_removed", about))), DROPPED},
        {Sends(guest, ToGame(guest.Event("target_invitation_cancelled", about))), DROPPED},
        {Sends(guest, ToGroup(guest.Event("workshop_message"))), DROPPED},
        {Sends(guest, To(blocked, guest.Event("workshop_set_breakout_puzzle"))), DROPPED},
        // Not even the host
        {Asks(host, "remove_player", Target(host)), "not_allowed"},
        {Asks(host, "delete_custom_puzzle", {{"puzzle_id", 1}}), "not_allowed"},
        {starts(host, {{"puzzle_id", custom}, {"open", 1}}), "not_allowed"},
        {Asks(host, "modify_workshop", Modification("add_breakout_puzzle", outsidersGame)), "not_allowed"},
        {Asks(host, "modify_workshop", Modification("assign_breakout_puzzle", outsider.id)), "not_member"},
        {Asks(host, "create_password", {{"password", "abcdefgh"}, {"email", "a@example.org"}}), "not_allowed"},
        {Asks(host, "change_password", {{"cur_password", "no"}, {"new_password", "abcdefgh"}}), "incorrect_password"},
        {Sends(host, To(guest, MoveBy(host))), DROPPED},
        // A forged sender
        {Sends(guest, ToGame(MoveBy(host))), DROPPED},
        {Sends(guest, ToGame(R"({"command":"move"})")), DROPPED},
        {Sends(guest, ToGame(guest.Event("move", {{"sender_user_id", host.id}}))), DROPPED},
        {Sends(guest, ToGame(R"({"command":"move","sender_user\u005fid":1,)" + sender + "}")), DROPPED},
        {Sends(guest, To(host, guest.Event("add_friend", about))), DROPPED},
        // A forged server message
        {Sends(guest, ToGame(guest.Event("members"))), DROPPED},
        {Sends(guest, To(host, guest.Event("login_on_another_device"))), DROPPED},
        {Sends(guest, ToGame(guest.Event("move", {{"command", "disconnect"}}))), DROPPED},
        {Sends(guest, ToGame(MoveBy(guest) + "\x03\n" + guest.Event("disconnect"))), DROPPED},
        {Sends(guest, ToGame(MoveBy(guest) + COMMAND_END + "\x03\n" + guest.Event("disconnect"))), DROPPED},
        // A link under another's name
        {Opens(connect(outsider.clientID, host.id)), "disconnect"},
        {Opens(connect("stranger", host.id)), "disconnect"},
        {Opens(connect("stranger", -1)), "disconnect"},
        {Opens(ToGame(MoveBy(host)).Text() + COMMAND_END), DROPPED},
    };

    // The watch takes the database's version when it is made, so it has to come after the setup
    // and before the first attempt.
    StoreWatch store(server);
    for (int row = 1; const auto& [attempt, refusal] : attempts) {
        // The row number is added to a failure's message, since the checks are the same for all
        // rows.
        SCOPED_TRACE("attempt " + std::to_string(row++));
        EXPECT_EQ(attempt(), refusal);
        // A request returns only its verdict, so messages that it caused for other players would
        // show up here.
        EXPECT_EQ(WhatArrived(), "");
        // Asking also resets the watch, so a change is charged to the row that made it and not to
        // the ones after it.
        EXPECT_FALSE(store.Changed());
    }
    // Some rows ask for an invitation by email or a password reset, and a refusal must not send a
    // mail either.
    EXPECT_THAT(server.Mails(), IsEmpty());

    // What is allowed does show.
    EXPECT_EQ(Sends(guest, ToGame(MoveBy(guest)))(), "movemove to Hana");
    // An allowed save proves that the watch does notice changes; without this, a watch that saw
    // nothing would let every row above pass.
    guest.Save(game);
    EXPECT_TRUE(store.Changed());
}

}  // namespace
