/*
 * Plays through the life of a shared game against a server, with a host and a guest already in it:
 * invitations, events, saves and finishing. Requests such as join_by_invitation change what is
 * stored and answer with a verdict, while each player's link carries events. A request does not by
 * itself pass on the clients' own events, so the tests send those with SendToUser or SendToGame,
 * as a client would. GoogleTest builds the fixture anew for each test, which lets expected texts
 * spell out ids such as 1 for the host and 2 for the guest.
 */
#include "party.h"

namespace {

using Play = Party;

// Builds the text of a PHP-serialized array that maps two user ids to their connections: users 1
// and 2 with 4 and 1 give a:2:{i:1;i:4;i:2;i:1;}. The leading 2 is the number of pairs, so it has
// to change if a pair is added.
std::string Credits(int firstUser, int first, int secondUser, int second) {
    return QString("a:2:{i:%1;i:%2;i:%3;i:%4;}").arg(firstUser).arg(first).arg(secondUser).arg(second).toStdString();
}

TEST_F(Play, AnInvitedUserIsToldJoinsAndBecomesAFriend) {
    RawPlayer ivy(server, "Ivy");
    ivy.Link();
    // The letter case differs from the stored name on purpose; the reply must still find Ivy and
    // spell the name as stored.
    const Fields invitation{{"puzzle_instance_id", game}, {"username", "iVY"}};
    const Json invited = host.Get("invite_by_username", invitation);
    EXPECT_EQ(invited["invited_user_id"].Int(), ivy.id);
    EXPECT_EQ(invited["invited_username"].Utf8(), "Ivy");
    EXPECT_EQ(Verdict(host.Get("invite_by_username", invitation)), "already_invited");

    const std::string toIvy = host.Event("invitation_sent", {{"puzzle_instance_id", game}});
    const std::string toGame = host.Event("target_invitation_sent", {{"target_user_id", ivy.id}});
    host.SendToUser(ivy.id, toIvy);
    // The sender is left out here, so the guest is the one who must receive it.
    host.SendToGame(game, toGame, {{"exclude_user_id", host.id}});
    EXPECT_EQ(ivy.Receive(), toIvy);
    EXPECT_EQ(guest.Receive(), toGame);
    const Json preview = ivy.Get("get_puzzle_instance", {{"puzzle_instance_id", game}});
    EXPECT_EQ(preview["puzzle"]["title"].Utf8(), "Picture 1");
    EXPECT_THAT(preview["puzzle_instance"]["invited"].IdList(), ElementsAre(ivy.id));
    EXPECT_THAT(Each(ivy.Bootstrap()["invitations"], "join_code"), ElementsAre(code));

    const Json joined = ivy.Get("join_by_invitation", {{"puzzle_instance_id", game}})["instance"];
    EXPECT_THAT(joined["players"].IdList(), ElementsAre(host.id, guest.id, ivy.id));
    EXPECT_THAT(joined["invited"].IdList(), IsEmpty());
    EXPECT_THAT(Each(ivy.JoinGame(game)["members"], "username"), ElementsAre("Hana", "Gil", "Ivy"));
    EXPECT_EQ(Verdict(host.Get("invite_by_username", invitation)), "already_playing");
    EXPECT_THAT(host.Bootstrap()["friends"].IdList(), ElementsAre(guest.id, ivy.id));
    EXPECT_THAT(Each(ivy.Bootstrap()["username_map"], "username"), ElementsAre("Hana", "Gil", "Ivy"));
    // Gil is in Ivy's username map because they share a game, but only the host, who invited Ivy,
    // becomes a friend.
    EXPECT_THAT(ivy.Bootstrap()["friends"].IdList(), ElementsAre(host.id));
}

TEST_F(Play, AnInvitationIsDeclinedOrWithdrawn) {
    RawPlayer ivy(server);
    const Fields invitation{{"puzzle_instance_id", game}, {"target_user_id", ivy.id}};
    // Ivy declines in the first round and the host withdraws in the second. The second invitation
    // gets "ok" rather than "already_invited" only because the first was really cleared.
    for (const RawPlayer* canceller : {&ivy, &host}) {
        EXPECT_EQ(Verdict(host.Get("invite_by_id", invitation)), "ok");
        EXPECT_EQ(Verdict(canceller->Get("cancel_invitation", invitation)), "ok");
        EXPECT_EQ(Verdict(ivy.Get("join_by_invitation", invitation)), "user_not_invited");
    }
    ivy.Link();
    const std::string declined = ivy.Event("target_invitation_cancelled", {{"target_user_id", ivy.id}});
    // Ivy is not in the game at this point, so the event goes without must_be_member.
    ivy.SendToGame(game, declined);
    EXPECT_EQ(host.Receive(), declined);
}

TEST_F(Play, AnInvitationByMailCarriesTheCodeWhichWorksInAnyLetterCase) {
    EXPECT_EQ(Verdict(host.Get("invite_by_email", {{"puzzle_instance_id", game}, {"email", "ivy@example.org"}})), "ok");
    ASSERT_EQ(server.Mails().size(), 1);
    EXPECT_THAT(server.Mails()[0].toStdString(), AllOf(HasSubstr("To: ivy@example.org\n"), HasSubstr(code)));
    const std::string shouted = QString::fromStdString(code).toUpper().toStdString();
    EXPECT_EQ(RawPlayer(server).Get("join_by_code", {{"join_code", shouted}})["instance"]["id"].Int(), game);
}

TEST_F(Play, EventsArriveUnchangedAndInOrderEvenAroundOnesThatNeedTheStore) {
    // Quotes, a backslash, a control character and an emoji would show any change of escaping on
    // the way.
    const std::string chat = host.Event("chat_message", {{"message", "\"Ünï\" \\ \n \x01 🧩"}});
    const std::string removal = host.Event("user_removed", {{"puzzle_instance_id", game}});
    // The space after the colon and the comma before the closing bracket are deliberate: parsing
    // this and writing it out again could not give the same bytes.
    const std::string selection = R"({"command":"user_selection_state","sender_user_id":)" + std::to_string(host.id) +
                                  R"(,"puzzle_instance_id":)" + std::to_string(game) + R"(,"pieces": ["a","b",]})";
    host.SendToGame(game, MoveBy(host), {{"exclude_user_id", host.id}, {"must_be_member", 1}});
    // No remove_player request went before this event, so the guest is still a player and must
    // also get the chat that follows.
    host.SendToUser(guest.id, removal);
    host.SendToGame(game, chat, {{"must_be_member", 1}});
    host.SendToUser(guest.id, selection);

    EXPECT_THAT(host.Drain(), ElementsAre(chat));
    EXPECT_THAT(guest.Drain(), ElementsAre(MoveBy(host), removal, chat, selection));
}

TEST_F(Play, MembersAreToldOfRenamesExitsAndLostLinks) {
    const auto nextMembers = [&] { return Each(host.Await("members")["members"], "username"); };
    guest.Get("change_username", {{"username", "Gilda"}});
    // The name in this command is a false claim. The member list must show the stored "Gilda", not
    // a second "Hana".
    guest.Send({{"command", "change_username"}, {"username", "Hana"}});
    EXPECT_THAT(nextMembers(), ElementsAre("Hana", "Gilda"));

    guest.Send({{"command", "exit_game"}});
    EXPECT_THAT(nextMembers(), ElementsAre("Hana"));
    // The save made on leaving ends after the exit.
    const std::string saved = guest.Event("save_state_complete", {{"puzzle_instance_id", game}});
    guest.SendToGame(game, saved);
    EXPECT_EQ(host.Receive(), saved);

    guest.JoinGame(game);
    EXPECT_THAT(nextMembers(), ElementsAre("Hana", "Gilda"));
    // Dropping the link without exit_game must update the list just as leaving does.
    guest.link.reset();
    EXPECT_THAT(nextMembers(), ElementsAre("Hana"));
}

TEST_F(Play, ARemovedPlayerIsTakenOutInSilenceUntilInvitedAgain) {
    const Fields target{{"puzzle_instance_id", game}, {"target_user_id", guest.id}};
    EXPECT_EQ(Verdict(host.Get("remove_player", target)), "ok");
    EXPECT_THAT(Each(host.Await("members")["members"], "username"), ElementsAre("Hana"));
    host.SendToGame(game, MoveBy(host));
    host.Drain();
    // Nothing at all may arrive: neither the move nor any word of the removal.
    EXPECT_THAT(guest.Drain(), IsEmpty());
    EXPECT_THAT(guest.Bootstrap()["instances"].Elements(), IsEmpty());

    host.Get("invite_by_id", target);
    EXPECT_EQ(Verdict(guest.Get("join_by_invitation", target)), "ok");
}

TEST_F(Play, ALoadGetsTheBoardOnlyWhenItIsNewEnough) {
    EXPECT_FALSE(Saved().Exists());
    const std::string board = R"({"pieces":[")" + std::string(1'000'000, 'x') + R"("]})";
    EXPECT_EQ(Verdict(guest.Save(game, {{"state", board}, {"time_elapsed", "83.25"}})), "ok");
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both megabyte boards on failure.
    EXPECT_TRUE(Saved()["state"].Utf8() == board);
    EXPECT_EQ(Saved()["time_elapsed"].Decimal(), 83.25);

    const auto sendsBoard = [&](int newerThan) {
        return host.Get("load_state", {{"instance_id", game}, {"newer_than", newerThan}})["puzzle_instance_info"]
            .Exists();
    };
    // The bound is inclusive: a board saved at second 100 is sent for newer_than 100 and withheld
    // for 101.
    EXPECT_TRUE(sendsBoard(Saved()["state_time"].Int()));
    EXPECT_FALSE(sendsBoard(Saved()["state_time"].Int() + 1));
    EXPECT_THAT(Each(host.Bootstrap()["instances"], "state"), ElementsAre(""));
}

TEST_F(Play, APoorerSaveKeepsTheBoardWhichItsSenderThenFetches) {
    host.Save(game, {{"state", "five"}, {"num_pieces_placed", 5}, {"num_moves_made", 9}});
    const auto savedOnDevice = std::time(nullptr);
    // The verdict is "ok" although the board with two pieces is dropped in favour of the one with
    // five.
    EXPECT_EQ(Verdict(guest.Save(game, {{"state", "two"}, {"num_pieces_placed", 2}, {"num_moves_made", 3}})), "ok");

    // The host's board was saved no later than savedOnDevice, so its own time would be too old for
    // this request. It comes back only if the poorer save made the server treat it as newer.
    const Json loaded = guest.Get("load_state", {{"instance_id", game}, {"newer_than", savedOnDevice + 1}});
    EXPECT_EQ(loaded["puzzle_instance_info"]["state"].Utf8(), "five");
    EXPECT_EQ(loaded["puzzle_instance_info"]["num_moves_made"].Int(), 9);
}

// Each row builds on the one before. Host 4 then 2 stays 4, guest 1 then 3 becomes 3, and the
// outsider's 5 is dropped because that user is not in the game. The claimed 9999 is cut to 13,
// what remains of the board's 17 after the host's 4.
TEST_F(Play, ConnectionsMergeByMaximumUpToTheBoardsTotal) {
    const RawPlayer outsider(server);
    const std::pair<std::string, std::string> saves[] = {
        {Credits(host.id, 4, guest.id, 1), R"({"1":4,"2":1})"},
        {Credits(host.id, 2, guest.id, 3), R"({"1":4,"2":3})"},
        {Credits(outsider.id, 5, guest.id, 3), R"({"1":4,"2":3})"},
        {Credits(host.id, 4, guest.id, 9999), R"({"1":4,"2":13})"},
    };
    for (const auto& [sent, merged] : saves) {
        guest.Save(game, {{"num_connections_made_by_member", sent}, {"num_connections_made", 9999}});
        EXPECT_EQ(Saved()["num_connections_made_by_member"].Serialize(), merged) << sent;
    }
    EXPECT_EQ(Saved()["num_connections_made"].Int(), 17);
    EXPECT_EQ(host.Bootstrap()["num_pieces_connected"].Int(), 4);
    EXPECT_EQ(Json::Parse(std::string_view(Fetch(server, "/ranks.json").body))["num_pieces_connected"].Serialize(),
              R"([{"name":"Gil","id":2,"val":13},{"name":"Hana","id":1,"val":4}])");
}

TEST_F(Play, FinishingCountsOnceForEachPlayerAndIsFinal) {
    // The host finishes twice, yet must be credited with one puzzle, as the guest is.
    for (const RawPlayer* player : {&host, &guest, &host}) {
        player->Save(game, {{"num_pieces_placed", 12}, {"completion_time", 1000}, {"time_elapsed", 60}});
    }
    // A later save without a completion time must neither reopen the game nor replace the 60
    // seconds.
    guest.Save(game, {{"num_pieces_placed", 12}, {"time_elapsed", 500}});

    EXPECT_EQ(Saved()["completion_time"].Int(), 1000);
    EXPECT_EQ(Saved()["time_elapsed"].Int(), 60);
    for (RawPlayer* player : {&host, &guest}) EXPECT_EQ(player->Bootstrap()["num_puzzles_completed"].Int(), 1);
}

TEST_F(Play, ARemovedInstanceIsHiddenForThatUserUntilTheyJoinAgain) {
    EXPECT_EQ(Verdict(guest.Get("remove_instance", {{"puzzle_instance_id", game}})), "ok");
    EXPECT_THAT(guest.Bootstrap()["removed_instances"].IdList(), ElementsAre(game));
    EXPECT_THAT(host.Bootstrap()["removed_instances"].IdList(), IsEmpty());
    guest.Get("join_by_code", {{"join_code", code}});
    EXPECT_THAT(guest.Bootstrap()["removed_instances"].IdList(), IsEmpty());
}

TEST_F(Play, AnOpenPuzzleIsListedCountedAndJoinedUntilItIsFinished) {
    const int open = host.StartPuzzle({{"open", 1}})["id"].Int();
    // One user cannot have a second open puzzle while the first is unfinished.
    EXPECT_EQ(Verdict(host.StartPuzzle({{"open", 1}})), "too_many_attempts");
    const Json list = guest.Get("get_open_puzzles");
    EXPECT_THAT(Each(list["open_puzzles"], "id"), ElementsAre(std::to_string(open)));
    EXPECT_THAT(Each(list["username_map"], "username"), ElementsAre("Hana"));

    EXPECT_EQ(Verdict(guest.Get("join_open_puzzle", {{"puzzle_instance_id", open}})), "ok");
    guest.JoinGame(open);
    guest.Send({{"command", "request_player_counts"}, {"game_ids", JsonArray().Add(game).Add(open).Add(99)}});
    // Joining the open game moved the guest's link there, leaving the host alone in game 1. An id
    // without a game counts 0 instead of failing.
    EXPECT_EQ(guest.Await("player_counts")["counts"].Serialize(), R"({"1":1,"2":1,"99":0})");

    guest.Save(open, {{"num_pieces_placed", 12}, {"completion_time", 1000}});
    EXPECT_THAT(guest.Get("get_open_puzzles")["open_puzzles"].Elements(), IsEmpty());
}

}  // namespace
