// Asking for feedback after some play, and sending it with the device log.
#include "app/harness/playing.h"
#include "app/harness/scripted_app.h"
#include "engine/core/files.h"
#include "net/network.h"
#include "pages/feedback_request.h"
#include "support/server_process.h"

using testing::HasSubstr;
using testing::Not;

namespace {

// PlayFor() and OpenForm() both match the open dialog against this text, so no other dialog is
// taken for the feedback question.
constexpr const char* FEEDBACK_REQUEST = "Would you tell us what you think of the game so far?";
constexpr const char* RECORD_FEEDBACK = "script/record_feedback.php";

// Gives whether the feedback question came after leaving.
bool PlayFor(AppHarness& app, double seconds) {
    StartFromLibrary(app);
    PlacePieces(app, 1);
    app.Advance(seconds);
    LeavePuzzle(app);
    // Gives the question time to come up; one that came later would be read as none.
    app.Advance(1.5);
    return Requestor::IsActive() && app.Text("dialogText") == FEEDBACK_REQUEST;
}

// Tests on this fixture script the service's reply themselves and ask for the form directly, so
// they need no plays beforehand.
class SendingFeedback : public ScriptedApp {
protected:
    void OpenForm() {
        Main::instance->StartTask(Main::instance->RequestFeedback());
        // AnswerDialog() returns the text of the dialog it answers. The question has to be
        // answered first, as the form to type in comes after it.
        EXPECT_EQ(app.AnswerDialog(), FEEDBACK_REQUEST);
        app.Type("feedbackForm/feedback", "More sky pieces, please");
    }

    // Builds a new list at each call, so a later call also sees uploads made in between.
    std::vector<ScriptedService::Request> Uploads() const { return service.RequestsFor(RECORD_FEEDBACK); }
};

}  // namespace

// The 100-second play does not count towards the three: if it did, the question would come on the
// third call, where false is expected. It comes on the fourth, after three plays of 130 seconds.
TEST(Feedback, IsAskedForAfterTheThirdLongPlayAndArrivesWithTheLog) {
    ServerProcess server;
    AppHarness app({.serviceUrl = server.Url()});
    EXPECT_FALSE(PlayFor(app, 100));
    EXPECT_FALSE(PlayFor(app, 130));
    EXPECT_FALSE(PlayFor(app, 130));
    ASSERT_TRUE(PlayFor(app, 130));
    app.AnswerDialog();
    EXPECT_TRUE(FeedbackRequest::IsActive());
    EXPECT_EQ(app.Text("feedbackForm/email"), Main::instance->email);
    app.Screenshot("feedback");

    app.Type("feedbackForm/feedback", "The pieces feel lovely.\nMore sky, please!");
    // Typed over the address filled in from the account; the upload must carry this one.
    app.Type("feedbackForm/email", "ada@example.org");
    app.Click("feedbackForm/send");
    EXPECT_TRUE(app.Shows("progressOverlay"));
    EXPECT_EQ(app.AnswerDialog(), "Thank you!");
    EXPECT_FALSE(FeedbackRequest::IsActive());
    app.Advance(3);

    ASSERT_EQ(server.Feedback().size(), 1);
    const std::string received = server.Feedback().first().toStdString();
    EXPECT_THAT(received, HasSubstr("email: ada@example.org\nfeedback: The pieces feel lovely.\nMore sky, please!\n"));
    EXPECT_THAT(received, HasSubstr("log: "));
    EXPECT_THAT(received, HasSubstr("NavigateToPage() old: Puzzle"));
    // This line is logged for the very upload under test, so the log has to be read after the line
    // is written.
    EXPECT_THAT(received, HasSubstr("Uploading feedback. Email: ada@example.org"));
    for (const QString& secret : {Network::GetClientID(), Network::GetAccountID()}) {
        // Every string contains the empty one, so an ID that is not set would fail the check
        // below.
        if (!secret.isEmpty()) {
            EXPECT_THAT(received, Not(HasSubstr(secret.toStdString())));
        }
    }

    EXPECT_FALSE(PlayFor(app, 130));
    EXPECT_FALSE(PlayFor(app, 130));
}

TEST_F(SendingFeedback, GoesOnceInTwoSecondsAndWithoutALogFileWithoutALog) {
    Boot({{"email", "ada@example.org"}});
    service.Answer(RECORD_FEEDBACK, {.body = R"({"success":"true"})"});
    ASSERT_TRUE(QFile::remove(DataPath("Player.log")));
    OpenForm();
    EXPECT_EQ(app.Text("feedbackForm/email"), "ada@example.org");
    FeedbackRequest::instance->SubmitFeedback();
    app.Advance(2);
    // The submits fall at about 0, 2 and 2.5 seconds. The last comes only half a second after this
    // one and is dropped, which leaves two uploads.
    FeedbackRequest::instance->SubmitFeedback();
    app.Advance(0.5);
    FeedbackRequest::instance->SubmitFeedback();
    app.WaitUntil([&] { return Uploads().size() == 2; }, "two uploads");
    // The wait above ends as soon as there are two uploads; a late third would show only after
    // more time.
    app.Advance(3);
    EXPECT_EQ(Uploads().size(), 2);
    const QByteArray body = Uploads().front().body;
    EXPECT_THAT(body.toStdString(), HasSubstr("More sky pieces, please"));
    EXPECT_THAT(body.toStdString(), Not(HasSubstr("log.txt")));
    for (const char* field : {"unique_id", "account_id", "email", "feedback"}) {
        EXPECT_THAT(body.toStdString(), HasSubstr(std::string("name=\"") + field + '"'));
    }
}

TEST_F(SendingFeedback, ThatFailsSaysSoAndClosesTheFormKeepingItsText) {
    Boot();
    const std::pair<ScriptedService::Reply, const char*> failures[] = {
        {{.body = "Not here", .status = 404}, "Can't reach the server. Please check your connection and try again."},
        {{.body = R"({"success":"false","message":"user_not_found"})"},
         "The server refused the request: 'user_not_found'"},
    };
    for (const auto& [reply, explanation] : failures) {
        service.Answer(RECORD_FEEDBACK, reply);
        OpenForm();
        // Gets past the two-second limit, since the pass before has already sent; a click too soon
        // would upload nothing.
        app.Advance(2.5);
        app.Click("feedbackForm/send");
        EXPECT_EQ(app.AnswerDialog(), explanation);
        EXPECT_FALSE(FeedbackRequest::IsActive());
        app.Settle();
    }
    ASSERT_EQ(Uploads().size(), 2);
    EXPECT_THAT(Uploads().front().body.toStdString(), HasSubstr("filename=\"log.txt\""));

    // OpenForm() would type the text again and so hide a form that had lost it.
    Main::instance->StartTask(Main::instance->RequestFeedback());
    app.AnswerDialog();
    EXPECT_EQ(app.Text("feedbackForm/feedback"), "More sky pieces, please");
    app.Click("feedbackForm/cancel");
    app.Settle();
    EXPECT_FALSE(FeedbackRequest::IsActive());
}
