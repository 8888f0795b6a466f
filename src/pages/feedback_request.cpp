#include "pages/feedback_request.h"

#include <QFileInfo>

#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "net/api.h"
#include "ui/gui_transition.h"
#include "ui/progress_overlay.h"
#include "ui/scale_panel.h"

namespace {

constexpr double LOG_READ_DELAY = 1;
constexpr int MAX_LOG_READS = 3;
// The service takes bodies of up to 2 MiB; a long session's log would make the feedback fail as a whole.
constexpr qsizetype MAX_LOG_BYTES = 1 << 20;

// The newest part of the log, from the start of a line.
QByteArray NewestPart(QByteArray log) {
    if (log.size() <= MAX_LOG_BYTES) return log;
    log = log.last(MAX_LOG_BYTES);
    const qsizetype lineStart = log.indexOf('\n');
    return lineStart < 0 ? log : log.sliced(lineStart + 1);
}

// The log file may be in the middle of a write, so it is given a moment and a few tries. When it has nothing to give,
// the log kept in memory serves.
TaskOf<QByteArray> ReadLog() {
    const QString path = DataPath("Player.log");
    if (!QFileInfo::exists(path)) co_return {};
    QByteArray log;
    for (int read = 0; read < MAX_LOG_READS; ++read) {
        co_await RealSeconds(LOG_READ_DELAY);
        if (const FileResult file = ReadFile(path)) {
            log = file.bytes;
            break;
        }
    }
    if (log.isEmpty()) log = CustomLogHandler::logString.toUtf8();
    co_return NewestPart(log);
}

}  // namespace

void FeedbackRequest::Init() {
    emailInput.SetText(Main::instance->email);
    transition->StartTransition(0, 1, 1, 1, false, 0, GUITransition::KEEP_DURATION, GUITransition::Type::Smooth);
    Show();
    Element(this).Relayout();
    if (IsActive()) scalePanel->UpdateScale();
    // Keys must not reach the page or the board beneath.
    feedbackInput.Focus();
}

void FeedbackRequest::Deactivate() { instance->transition->FadeOut(); }

void FeedbackRequest::SubmitFeedback() {
    if (Clock::Real() - prevSubmitTime <= RESUBMIT_INTERVAL) return;
    prevSubmitTime = Clock::Real();
    Main::instance->StartTask(Upload(feedbackInput.Text(), emailInput.Text()));
}

Task FeedbackRequest::Upload(QString feedback, QString email) {
    Log("Uploading feedback. Email: ", email, ", feedback: ", feedback);
    ApiReply reply;
    {
        const ProgressOverlay::Showing progress(Main::instance->progressOverlay);
        Form form{{"email", email}, {"feedback", feedback}};
        if (const QByteArray log = co_await ReadLog(); !log.isEmpty()) {
            form.push_back(FormField::File("log", log, "log.txt", "text/plain"));
        }
        reply = co_await Api::Upload("record_feedback", std::move(form));
    }
    // Thanks only for what the service took: a refusal is explained like any other.
    if (reply.SucceededOrExplain({}, Fallback::ErrorCode)) Requestor::ShowMessage(Tr("General/thank_you"));
    Deactivate();
}
