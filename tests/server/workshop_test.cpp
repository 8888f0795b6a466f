/*
 * Plays a workshop lobby against the real server: its host and its member change and read it over
 * HTTP, and pass events over the game link. The fixture brings both into the lobby with nothing
 * left to read on the host's link, so that a test can compare the next message exactly. Tests then
 * change the lobby as the host through Modify and read it back through SeenBy, as whichever player
 * they ask for.
 */
#include <QImage>

#include "party.h"

namespace {

class Workshops : public Party {
protected:
    Workshops() {
        // Drain returns once a ping is answered, so messages from the game that these two leave
        // are read here and cannot turn up in a later Receive.
        for (RawPlayer* player : {&host, &guest}) {
            player->Send({{"command", "exit_game"}});
            player->Drain();
        }
        host.JoinGroup(workshop);
        member.Get("join_workshop_by_code", {{"join_code", created["join_code"].Utf8()}});
        member.Link();
        member.JoinGroup(workshop);
        // Takes off whatever the member's arrival sent to the host. A test that compares the
        // host's next Receive with an exact text would otherwise meet that first.
        host.Drain();
    }

    // Each command goes out with both a number and a text. The callers here pass -1 when only the
    // text matters, and leave the text empty when only the number does.
    void Modify(const char* command, int number, const FieldValue& text = "") const {
        const Fields fields{{"workshop_id", workshop}, {"command", command}, {"int_val", number}, {"string_val", text}};
        EXPECT_EQ(Verdict(host.Get("modify_workshop", fields)), "ok") << command;
    }

    // Asks the server anew on each call, so a result shows the changes made up to then. What comes
    // back can differ between players of the same lobby.
    Json SeenBy(const RawPlayer& player) const {
        return player.Get("enter_workshop", {{"workshop_id", workshop}})["workshop"];
    }

    RawPlayer member{server, "Mia"};
    // Members are initialised in the order of their declaration: this must stay above workshop,
    // which reads its id. Both are ready before the constructor's body uses them.
    const Json created = host.Post("start_workshop")["workshop"];
    const int workshop = created["id"].Int();
};

TEST_F(Workshops, ALobbyHoldsFiveHundredPictureAddresses) {
    const auto add = [&](const std::string& url) {
        const Fields fields{
            {"workshop_id", workshop}, {"command", "add_image_url"}, {"int_val", -1}, {"string_val", url}};
        return Verdict(host.Get("modify_workshop", fields));
    };
    // The prefix has 20 characters, so this address has 2000, the most that is accepted; the one
    // with another 'x' has 2001.
    const std::string longest = "https://example.org/" + std::string(1980, 'x');
    // These 499 and the longest one make 500. ASSERT stops at the first refusal instead of
    // reporting hundreds.
    for (int n = 0; n < 499; ++n) ASSERT_EQ(add("https://example.org/" + std::to_string(n) + ".png"), "ok");
    EXPECT_EQ(add(longest), "ok");
    // The lobby is full by now, yet the answer is about the length: that is checked before the
    // count.
    EXPECT_EQ(add(longest + 'x'), "bad_request");
    EXPECT_EQ(add("https://example.org/more.png"), "too_many_images");
    // Adding one that is there changes nothing, and taking one away makes room.
    EXPECT_EQ(add(longest), "ok");
    Modify("remove_image_url", -1, "https://example.org/0.png");
    EXPECT_EQ(add("https://example.org/more.png"), "ok");
    EXPECT_EQ(SeenBy(member)["image_urls"].Elements().size(), 500U);
}

TEST_F(Workshops, AllTheLobbiesOfOneHostHoldFiveThousandPictureAddresses) {
    const int full = host.Post("start_workshop")["workshop"]["id"].Int();
    // Writes rows 1 to 4999 straight into the running server's database, which also gets past the
    // limit of 500 for one lobby. The recursion stops at 4999 because only rows below it produce
    // another.
    server::Database(server.DataDirectory().toStdString() + "/interlock.db")
        .Run(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4999)"
            " INSERT INTO workshop_images (workshop, url) SELECT ?, 'https://example.org/' || i FROM n",
            full);
    const auto add = [](const RawPlayer& player, int workshop) {
        const Fields fields{{"workshop_id", workshop},
                            {"command", "add_image_url"},
                            {"int_val", -1},
                            {"string_val", "https://example.org/" + player.name + ".png"}};
        return Verdict(player.Get("modify_workshop", fields));
    };
    // This is the host's picture number 5000, and it goes into a different lobby from the 4999.
    EXPECT_EQ(add(host, workshop), "ok");
    // A new, empty lobby is refused too, since the count runs over all lobbies of the host. The
    // guest's own lobby below is not affected.
    EXPECT_EQ(add(host, host.Post("start_workshop")["workshop"]["id"].Int()), "too_many_images");
    EXPECT_EQ(add(guest, guest.Post("start_workshop")["workshop"]["id"].Int()), "ok");
}

TEST_F(Workshops, TheLobbyIsKeptAndItsEventsReachEveryMember) {
    const Json upload = host.PostMultipart(
        "upload_workshop_image", {{"workshop_id", workshop}, {"imageUpload", TestPicture({300, 200}).toStdString()}});
    const std::string url = upload["url"].Utf8();
    ASSERT_TRUE(url.starts_with(server.Url().toStdString())) << url;
    // Url() ends with a slash, and the path must begin with one, so the cut is made one character
    // early: with a base of 22 characters the path starts at index 21.
    const std::string picture = Fetch(server, url.substr(server.Url().size() - 1)).body;
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(picture)).size(), QSize(300, 200));

    // The ampersand would split the form fields if it were not encoded, and the quotes must
    // survive the JSON reply.
    Modify("modify_title", -1, "Friday & \"friends\"");
    Modify("add_image_url", -1, "https://example.org/old.png");
    Modify("add_image_url", -1, url);
    Modify("set_cur_image_url", -1, url);
    Modify("remove_image_url", -1, "https://example.org/old.png");
    EXPECT_EQ(SeenBy(member)["cur_image_url"].Utf8(), url);
    // Comparing the whole array shows that the old address is gone and that nothing else was
    // added.
    EXPECT_EQ(SeenBy(member)["image_urls"].Serialize(), "[\"" + url + "\"]");
    EXPECT_THAT(SeenBy(member)["members"].IdList(), ElementsAre(host.id, member.id));
    EXPECT_THAT(Each(member.Bootstrap()["workshops"], "title"), ElementsAre("Friday & \"friends\""));

    for (const char* name : {"workshop_message", "workshop_change_title", "workshop_set_cur_image_url",
                             "workshop_breakouts_open_or_close", "chat_message", "user_mute_state"}) {
        host.SendToGroup(workshop, host.Event(name));
        // The sender gets its own event back as well, and both receive the text exactly as it was
        // sent.
        for (RawPlayer* player : {&host, &member}) EXPECT_EQ(player->Receive(), host.Event(name));
    }
    member.Send({{"command", "exit_group"}, {"group_id", std::to_string(workshop)}});
    EXPECT_THAT(Each(host.Await("group_members")["members"], "username"), ElementsAre("Hana"));
}

TEST_F(Workshops, AMemberGoesIntoABreakoutRoomReportsProgressAndComesBack) {
    const Fields room{{"instance_id", game}, {"workshop_id", workshop}};
    // The same request succeeds further down, once the puzzle has been added and assigned and the
    // rooms are open.
    EXPECT_EQ(Verdict(member.Get("join_by_workshop", room)), "not_workshop_puzzle");
    Modify("add_breakout_puzzle", game);
    // The number is the user and the text is the game instance, written in decimal by FieldValue.
    Modify("assign_breakout_puzzle", member.id, game);
    Modify("open_or_close_breakouts", 1);
    const std::string assignment = host.Event("workshop_set_breakout_puzzle", {{"breakout_puzzle", game}});
    host.SendToUser(member.id, assignment);
    EXPECT_EQ(member.Receive(), assignment);
    EXPECT_TRUE(SeenBy(member)["rooms_open"].Flag());
    EXPECT_THAT(SeenBy(member)["puzzles"].IdList(), ElementsAre(game));
    EXPECT_EQ(SeenBy(member)["room_assignments"][std::to_string(member.id)].Int(), game);
    // The lobby looks different to its two users: the member gets no instances here, while the
    // host gets them with their join codes.
    EXPECT_THAT(SeenBy(member)["puzzle_instances"].Elements(), IsEmpty());
    EXPECT_THAT(Each(SeenBy(host)["puzzle_instances"], "join_code"), ElementsAre(code));

    EXPECT_EQ(member.Get("join_by_workshop", room)["puzzle"]["id"].Int(), 1);
    member.JoinGame(game);
    // The list has the host first, then the member. The host left its game in the fixture, hence
    // "false".
    EXPECT_THAT(Each(host.Await("group_members")["members"], "in_game"), ElementsAre("false", "true"));
    const std::string progress = member.Event("workshop_puzzle_progress", {{"num_pieces_placed", 2}});
    member.SendToUser(host.id, progress);
    EXPECT_EQ(host.Receive(), progress);

    member.Send({{"command", "exit_game"}});
    EXPECT_THAT(Each(host.Await("group_members")["members"], "in_game"), ElementsAre("false", "false"));
    // An instance of -1 takes the assignment away, and the user's key disappears with it.
    Modify("assign_breakout_puzzle", member.id, -1);
    EXPECT_EQ(SeenBy(member)["room_assignments"].Serialize(), "{}");
}

}  // namespace
