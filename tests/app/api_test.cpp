/*
 * Checks the requests that the app sends and how it explains their replies, against a scripted
 * service that records each request and gives the answer laid down for its path. Answers are set
 * before the call, and Await returns the finished reply, so the recorded request can be read right
 * after it.
 */
#include "net/api.h"

#include "app/harness/scripted_app.h"

using testing::ContainsRegex;
using testing::Not;

using ApiRoad = ScriptedApp;

TEST_F(ApiRoad, EncodesQueriesFormsAndUploads) {
    Boot();
    Network::SetAccountID("key+1");
    // The identifiers come first, then the fields in their order. A space becomes %20 and not +, a
    // real + becomes %2B, ü becomes its two UTF-8 bytes, and true becomes 1. The same text serves
    // as the query of a GET and the body of a POST.
    const QByteArray expected =
        "unique_id=" + Network::GetClientID().toUtf8() + "&account_id=key%2B1&t=a%20%26%3D%2B%C3%BC%25&n=-3&on=1&d=0.5";
    const Form fields = {{"t", "a &=+ü%"}, {"n", -3}, {"on", true}, {"d", 0.5}};
    Await(Api::Get("get", fields));
    Await(Api::Post("post", fields));
    EXPECT_EQ(service.RequestsFor("script/get.php").at(0).query, expected);
    EXPECT_EQ(service.RequestsFor("script/post.php").at(0).body, expected);

    Network::SetAccountID("");
    float progress = 0;
    // The held answer waits for Release(), which is called when progress reaches 1; the upload can
    // therefore finish only after all of it was reported as sent.
    service.Answer("script/upload.php", {.body = "Too large", .status = 413, .held = true});
    const ApiOptions options{.identifiers = ApiOptions::Identifiers::FirstUnlessEmpty,
                             .onUploadProgress = [&](float sent) {
                                 progress = sent;
                                 if (sent == 1) service.Release();
                             }};
    const ApiReply reply = Await(Api::Upload("upload", {FormField::File("f", "bytes", "a.png", "image/png")}, options));
    const std::string body = service.RequestsFor("script/upload.php").at(0).body.toStdString();
    EXPECT_THAT(body, ContainsRegex("name=\"unique_id\".*name=\"f\"; filename=\"a.png\".*image/png\r\n\r\nbytes\r\n"));
    EXPECT_THAT(body, Not(ContainsRegex("account_id")));
    EXPECT_EQ(progress, 1);
    EXPECT_FALSE(reply.arrived);
}

TEST_F(ApiRoad, ExplainsEveryFailureInTheDialog) {
    Boot();
    const QString unreachable = Tr("Messages/cant_connect_please_check");
    // An empty body counts as no connection. The bare true is no success, as the service writes it
    // as text. A known message is replaced by its term, with the username filled in.
    const struct {
        ScriptedService::Reply reply;
        Fallback fallback;
        QString text;
    } cases[] = {
        {{""}, Fallback::ErrorCode, unreachable},
        {{R"({"success":"true"})", 200, 1}, Fallback::ErrorCode, unreachable},
        {{"<b>no"}, Fallback::ErrorCode, Tr("Messages/unknown_error") + " <b>no"},
        {{R"({"success":true})"}, Fallback::ErrorCode, Tr("Messages/error") + " ''"},
        {{R"({"message":"known"})", 400}, Fallback::ErrorCode, "Host: Bo"},
        {{R"({"message":"x"})"}, Fallback::UnknownError, Tr("Messages/unknown_error") + R"( {"message":"x"})"},
        {{R"({"message":"x"})"}, "General/no", "No"},
    };
    for (const auto& [reply, fallback, text] : cases) {
        service.Answer("script/act.php", reply);
        EXPECT_FALSE(
            Await(Api::Get("act")).SucceededOrExplain({{"known", "General/host"}}, fallback, {{"username", "Bo"}}));
        EXPECT_EQ(app.AnswerDialog(), text);
    }
    service.Answer("script/act.php", {R"({"success":"true"})"});
    EXPECT_TRUE(Await(Api::Get("act")).SucceededOrExplain({}, Fallback::ErrorCode));
    EXPECT_FALSE(Requestor::IsActive());
}

TEST_F(ApiRoad, FetchesOnlyWebAddressesAndOnlySoMuch) {
    service.Answer("large", {QByteArray(2000, 'x')});
    EXPECT_TRUE(Await(Fetch({.url = service.Url() + "large", .maxBytes = 1999})).isNetworkError);
    // The limit is inclusive: 2000 bytes pass at 2000 and fail at 1999.
    EXPECT_EQ(Await(Fetch({.url = service.Url() + "large", .maxBytes = 2000})).body.size(), 2000);
    EXPECT_EQ(Await(Fetch({.url = "file://" + LogFilePath()})).error, "Not a web address");
}
