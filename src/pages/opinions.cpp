// The two moments at which the user is asked what they think: now and then after leaving a puzzle that they played
// for a while (feedback), and after finishing one, at most once a week (a rating).
#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/platform/device.h"
#include "engine/platform/store_review.h"
#include "pages/feedback_request.h"

namespace {

constexpr const char* PREV_RATING_REQUEST_TIME = "prev_rating_request_time";
// So that a new user is first asked three days after starting, rather than seven.
constexpr int FIRST_RATING_REQUEST_HEAD_START = 4 * Main::SECONDS_PER_DAY;

constexpr double MIN_PLAY_FOR_FEEDBACK = 120;
// The puzzles played after which feedback is asked for, counted from 0.
constexpr int FEEDBACK_AFTER_PUZZLES[] = {2, 7, 15};
constexpr double FEEDBACK_REQUEST_DELAY = 1;
constexpr double RATING_REQUEST_DELAY = 5;

QString AppNamePlaceholderText(const char* term) { return Tr(term, {{"app_name", Tr("General/app_name")}}); }

}  // namespace

void Main::SeedRatingRequestTime() {
    if (!Preferences::HasKey(PREV_RATING_REQUEST_TIME)) {
        Preferences::SetInt(PREV_RATING_REQUEST_TIME, GetCurrentServerTime() - FIRST_RATING_REQUEST_HEAD_START);
    }
}

void Main::CountPuzzlePlayed() {
    if (Clock::Real() - puzzleActiveTime <= MIN_PLAY_FOR_FEEDBACK) return;
    const int played = numPuzzlesPlayed++;
    if (std::ranges::count(FEEDBACK_AFTER_PUZZLES, played) > 0) StartTask(RequestFeedback());
}

Task Main::RequestFeedback() {
    co_await RealSeconds(FEEDBACK_REQUEST_DELAY);
    Requestor::Activate(FEEDBACK, 0, this, Tr("Feedback/feedback_request"), Tr("General/yes"), Tr("General/not_now"));
}

Task Main::AttemptRequestRatingAfterDelay() {
    co_await RealSeconds(RATING_REQUEST_DELAY);
    const bool stored = Preferences::HasKey(PREV_RATING_REQUEST_TIME);
    const int prevTime = Preferences::GetInt(PREV_RATING_REQUEST_TIME);
    const int now = GetCurrentServerTime();
    Log("AttemptRequestRatingAfterDelay() prev_rating_request_time: ", stored ? QString::number(prevTime) : "not set",
        ", cur server time: ", now, ", period_between_requests: ", DAYS_BETWEEN_RATING_REQUESTS);
    const bool due = !stored || qint64{now} - prevTime >= DAYS_BETWEEN_RATING_REQUESTS;
    if (StoreReview::Current()->CanRequest() && due) RequestRating();
}

// The time is kept whatever the answer, so that the question comes once a week at most.
void Main::RequestRating() {
    Preferences::SetInt(PREV_RATING_REQUEST_TIME, GetCurrentServerTime());
    Preferences::Save();
    Requestor::Activate(RATING_ENJOYING, 0, this, AppNamePlaceholderText("Messages/rating_enjoying"), Tr("General/yes"),
                        Tr("General/no"));
}

// Any answer but those below, closing the dialog among them, asks nothing further.
void Main::AnswerOpinionQuestion(int task, Requestor::RequestorButton result) {
    const bool yes = result == Requestor::LeftButton;
    if (task == RATING_ENJOYING && yes) {
        Requestor::Activate(RATING_RATE, 0, this, AppNamePlaceholderText("Messages/rating_rate"), Tr("General/yes"),
                            Tr("General/not_now"));
    } else if (task == RATING_ENJOYING && result == Requestor::RightButton) {
        Requestor::Activate(RATING_FEEDBACK, 0, this, Tr("Messages/rating_feedback"), Tr("General/yes"),
                            Tr("General/no"));
    } else if (task == RATING_FEEDBACK && yes) {
        Device::OpenUrl(contact_url);
    } else if (task == RATING_RATE && yes && StoreReview::Current()->CanRequest()) {
        StoreReview::Current()->Request();
        Log("Requested rating.");
    } else if (task == FEEDBACK && yes) {
        FeedbackRequest::Activate();
    }
}
