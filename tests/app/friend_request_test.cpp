// Making a friend from a member's name tag.
#include "app/harness/scripted_app.h"
#include "social/ctxt_menu.h"

namespace {

// The query check at the end spells this number out, so the two must change together.
constexpr int MEMBER_ID = 40;

class FriendRequest : public ScriptedApp {};

}  // namespace

// The reply that makes a friend has to come last: after it IsFriend() stays true, and the refusals
// expect false.
TEST_F(FriendRequest, AddsTheFriendOnlyWhenTheServiceSaysSo) {
    Boot({{"username_map", JsonArray().Add(JsonObject{{"id", MEMBER_ID}, {"username", "Mira"}})}});
    const struct {
        QByteArray body;
        QString message;  // Empty for the one reply that makes a friend.
    } cases[] = {
        {R"({"success":"false","message":"user_not_found"})", Tr("Messages/error") + " 'user_not_found'"},
        {"", Tr("Messages/cant_connect_please_check")},
        {"<html>busy</html>", Tr("Messages/unknown_error") + " <html>busy</html>"},
        {R"({"success":"true"})", {}},
    };
    // An empty body is reported as a failed connection, while one that is not JSON is quoted after
    // the unknown-error text.
    for (const auto& [body, message] : cases) {
        service.Answer("script/add_friend.php", {body});
        CtxtMenu::Activate(MEMBER_ID, 640, 200);
        app.Settle();
        EXPECT_EQ(app.Text("ctxtMenu/name"), "Mira");
        app.Click("ctxtMenu/addFriend");
        if (message.isEmpty()) {
            app.WaitUntil([] { return Main::instance->IsFriend(MEMBER_ID); }, "the friend");
        } else {
            EXPECT_EQ(app.AnswerDialog(), message) << body.toStdString();
        }
        // Checked after a refusal too, so that a friend added in spite of the error dialog is
        // noticed.
        EXPECT_EQ(Main::instance->IsFriend(MEMBER_ID), message.isEmpty()) << body.toStdString();
    }
    EXPECT_THAT(service.RequestsFor("script/add_friend.php").back().query.toStdString(),
                testing::HasSubstr("friend_user_id=40"));
}
