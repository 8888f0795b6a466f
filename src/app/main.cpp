// Main's own life: the start task, the step that it takes every frame, and the answers to its questions.
#include "app/main.h"

#include "engine/core/clock.h"
#include "engine/core/frame.h"
#include "engine/core/preferences.h"
#include "engine/platform/device.h"
#include "engine/platform/window.h"
#include "engine/world/input.h"
#include "engine/world/screen.h"
#include "net/network.h"
#include "pages/intro.h"
#include "pages/settings_page.h"
#include "pages/tutorial.h"
#include "social/chat_panel.h"
#include "ui/notification.h"

namespace {

// In seconds. Without mouse, touch or wheel input for longer than this, the rate drops from 40
// frames to 10.
constexpr double USER_ACTIVE_TIMOUT = 15;
constexpr double SAVE_PREFERENCES_DELAY = 10;

}  // namespace

Main::Main() { instance = this; }

Main::~Main() {
    // Ends the coroutines while the fields they use still exist, since members are destroyed after
    // this body.
    StopTasks();
    instance = nullptr;
}

Task Main::Launch() {
    Frame::targetRate = ACTIVE_TARGET_FRAMERATE;
    prevUserActiveTime = Clock::Real();
    customLogHandler = std::make_unique<CustomLogHandler>();
    SeedRatingRequestTime();
    SetScale();
    settingsPage->PopulateLanguageDropdown();
    NavigateToPage(Page::Loading, false);
    // Gives the loading page a frame before the rest of the set-up goes on.
    co_await NextFrame();

    notification->Initialize();
    tutorial->Hide();
    Intro::instance->Hide();
    SetUpBoard();
    RequestMicrophonePermission();
    Window::instance->onScreenChanged = [this] { ResolutionChanged(); };
    Connect();
}

void Main::Update() {
    RunVoice();
    if (showFramerate) DisplayFrameRate();
    UpdateTimer();
    WatchScreenSize();
    if (IsPuzzleOpen()) WatchForInactivity();
    if (IsPuzzleOpen()) SavePeriodically();
    RejoinGameIfNeeded();
    WatchOwnServer();
    Network::instance->KeepAlive(INACTIVE_PERIOD_TO_PING);
    if (!IsPuzzleOpen()) AdaptFrameRate();
    HandleShortcuts();
}

void Main::WatchScreenSize() {
    const QSize screenSize(Screen::width, Screen::height);
    // The exchange stores the new size and gives the old one, so a change is handled once. The
    // first look counts as a change, because a default QSize is (-1, -1).
    if (std::exchange(laidOutScreenSize, screenSize) != screenSize) ResolutionChanged();
}

// A rate chosen in the graphics settings is left alone.
void Main::AdaptFrameRate() {
    if (Input::Held(MouseButton::Left) || !Input::Touches().empty() || Input::Wheel() != glm::vec2(0)) {
        prevUserActiveTime = Clock::Real();
        // Both branches test for one of the two constants, so a rate of 60, for example, is
        // changed by neither.
        if (Frame::targetRate == INACTIVE_TARGET_FRAMERATE) Frame::targetRate = ACTIVE_TARGET_FRAMERATE;
    } else if (Frame::targetRate == ACTIVE_TARGET_FRAMERATE &&
               Clock::Real() - prevUserActiveTime > USER_ACTIVE_TIMOUT) {
        Frame::targetRate = INACTIVE_TARGET_FRAMERATE;
    }
}

void Main::HandleShortcuts() {
    if (Input::Pressed(Qt::Key_F11)) ToggleFullscreen();
    // F11 works by itself; everything below needs Ctrl to be held.
    if (!Input::Held(Qt::Key_Control)) return;
    if (Input::Pressed(Qt::Key_C)) chatPanel->CopyLog();
    if (Input::Pressed(Qt::Key_F2) && admin) GeneratePuzzlePieceAlpha();
    if (Input::Pressed(Qt::Key_F3) && admin) ModifyJigsawLOD();
}

void Main::OnPause(bool paused) {
    if (paused) {
        paused_time = Clock::Real();
        // Saved at once, because a mobile system may end a paused app without calling it again.
        SaveOnDeviceNow();
    } else {
        LeaveIfResumedLate();
    }
    voicePaused = paused;
    UpdateChatState();
}

void Main::OnQuit() {
    SaveOnDeviceNow();
    ShutDownVoice();
    // The callback captures `this`, so it must not outlive Main.
    Window::instance->onScreenChanged = nullptr;
    Preferences::Save();
}

void Main::RequestorResponse(int task, int data, Requestor::RequestorButton result) {
    // Whichever button was pressed, the answer itself counts as activity.
    if (task == INACTIVE_REQUEST) puzzleActiveTime = Clock::Real();
    if (task == EXIT) Exit();
    // Only the left button confirms a removal; `data` is then the player's ID.
    if (task == REMOVE_PLAYER && result == Requestor::LeftButton) StartTask(RemovePlayer(data));
    if (task == RATING_ENJOYING || task == RATING_FEEDBACK || task == RATING_RATE || task == FEEDBACK) {
        AnswerOpinionQuestion(task, result);
    }
}

Task Main::SavePreferencesAfterDelay() {
    // The save comes after the pause, so it also covers preferences changed during it.
    co_await RealSeconds(SAVE_PREFERENCES_DELAY);
    Preferences::Save();
}

void Main::Exit() { Device::Quit(); }
