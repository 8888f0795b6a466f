// Making a friend from a member's name tag.
#include "app/harness/scripted_app.h"
#include "social/ctxt_menu.h"

namespace {

constexpr int MEMBER_ID = 40;

class FriendRequest : public ScriptedApp {};

}  // namespace

TEST_F(FriendRequest, AddsTheFriendOnlyWhenTheServiceSaysSo) {
    Boot({{"username_map", JsonArray().Add(JsonObject{{"id", MEMBER_ID}, {"username", "Mira"}})}});
    const struct {
        QByteArray body;
        QString message;  // Empty when no dialog is wanted.
        bool friends;
    } cases[] = {
        {R"({"success":"false","message":"user_not_found"})", Tr("Messages/error") + " 'user_not_found'", false},
        {"", Tr("Messages/cant_connect_please_check"), false},
        {"<html>busy</html>", Tr("Messages/unknown_error") + " <html>busy</html>", false},
        {R"({"success":"true"})", {}, true},
    };
    size_t asked = 0;
    for (const auto& [body, message, friends] : cases) {
        service.Answer("script/add_friend.php", {body});
        CtxtMenu::Activate(MEMBER_ID, 640, 200);
        app.Settle();
        EXPECT_EQ(app.Text("ctxtMenu/name"), "Mira");
        app.Click("ctxtMenu/addFriend");
        if (!message.isEmpty()) EXPECT_EQ(app.AnswerDialog(), message) << body.toStdString();
        app.WaitUntil([&] { return service.RequestsFor("script/add_friend.php").size() > asked; }, "the request");
        ++asked;
        app.Settle();
        EXPECT_EQ(Main::instance->IsFriend(MEMBER_ID), friends) << body.toStdString();
    }
    EXPECT_THAT(service.RequestsFor("script/add_friend.php").back().query.toStdString(),
                testing::HasSubstr("friend_user_id=40"));
}
