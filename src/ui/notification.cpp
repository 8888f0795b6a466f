/*
 * Runs the banner's fade-in, wait and fade-out as one task, which a newer notification stops and
 * replaces.
 */
#include "ui/notification.h"

#include "app/main.h"
#include "ui/gui_transition.h"

namespace {

constexpr double FADE_IN_DURATION = 0.5;
constexpr double FADE_OUT_DURATION = 1.5;

}  // namespace

void Notification::Initialize() {
    instance = this;
    setOpacity(0);
    Hide();
}

void Notification::ShowNotificaton(const QString& text, Navigation::Page destination) {
    notificationText.SetText(text);
    destinationPage = destination;
    leadsSomewhere = destination != Navigation::Page::None;
    Show();
    showing.Stop();
    showing = StartTask(RunNotification());
}

Task Notification::RunNotification() {
    // Starts from the present opacity, so a banner replaced while fading does not blink. The wait
    // includes the fade-in: of 5 seconds, 4.5 are at full opacity.
    transition->StartTransition(opacity(), 1, 1, 1, false, 0, FADE_IN_DURATION, GUITransition::Type::Linear);
    co_await Seconds(NOTIFICATION_DURATION);
    transition->FadeOut(FADE_OUT_DURATION);
}

void Notification::OnClick_Notification() {
    if (leadsSomewhere) Main::instance->NavigateToPage(destinationPage, false);
}
