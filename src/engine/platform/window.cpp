/*
 * Drives the app's frames from a single-shot timer and turns the window's events into input.
 * RunUntilQuit starts the timer; each Tick measures the time since the last frame, runs a Step and
 * sets the timer for the next one. Events go through FeedInput and DropStrayFocus before Qt Quick
 * handles them, so Input hears of a press before the control under it does. The constructor gives
 * Input two tests that call back into this window, and the destructor must take them away again.
 */
#include "engine/platform/window.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QScreen>
#include <ctime>
#include <map>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/frame.h"
#include "engine/platform/device.h"
#include "engine/world/input.h"
#include "engine/world/screen.h"

namespace {

// Qt counts wheel angles in eighths of a degree, so a usual notch of 15 degrees arrives as 120 and
// is fed as 1.
constexpr float ANGLE_OF_A_NOTCH = 120;
constexpr QSize MINIMUM_SIZE(360, 360);

// Unlike the steady clock, this one counts the time that the machine sleeps.
double Now() {
    timespec time{};
    clock_gettime(CLOCK_BOOTTIME, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

// Qt counts y down from the top, Screen up from the bottom: in a window 800 high, y = 100 becomes
// 700.
glm::vec2 ToScreen(QPointF point) { return {point.x(), Screen::height - point.y()}; }

// Texts and the popups' layer claim the mouse buttons without using them.
bool TakesPresses(const QQuickItem* item) {
    return item->acceptedMouseButtons() != Qt::NoButton && !item->inherits("QQuickText") &&
           !item->inherits("QQuickOverlay");
}

// Searches from front to back, children before their parent. A child may reach outside its parent,
// so a miss on the parent ends the search only where the parent clips.
QQuickItem* FindControl(QQuickItem* item, QPointF scenePoint) {
    if (!item->isVisible()) return nullptr;
    const bool inside = item->contains(item->mapFromScene(scenePoint));
    if (item->clip() && !inside) return nullptr;

    // Equal keys keep their order of insertion, so walking backwards meets the later of two
    // siblings with the same z first, which is the one painted on top.
    std::multimap<double, QQuickItem*> children;  // In the order in which they are painted.
    for (QQuickItem* child : item->childItems()) children.emplace(child->z(), child);
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if (QQuickItem* control = FindControl(child->second, scenePoint)) return control;
    }
    return inside && TakesPresses(item) ? item : nullptr;
}

Touch::Phase PhaseOf(const QEventPoint& point) {
    switch (point.state()) {
        case QEventPoint::Pressed: return Touch::Phase::Began;
        case QEventPoint::Updated: return Touch::Phase::Moved;
        case QEventPoint::Released: return Touch::Phase::Ended;
        // A touch event lists the fingers that did not move along with those that did.
        default: return Touch::Phase::Stationary;
    }
}

void FeedMouse(const QMouseEvent& mouse) {
    if (mouse.deviceType() == QInputDevice::DeviceType::TouchScreen) return;  // An echo of a touch.
    Input::FeedMouseMove(ToScreen(mouse.position()));
    // A move carries no button, so it feeds the position alone.
    if (mouse.button() == Qt::LeftButton) Input::FeedMouseButton(MouseButton::Left, mouse.isBeginEvent());
    if (mouse.button() == Qt::RightButton) Input::FeedMouseButton(MouseButton::Right, mouse.isBeginEvent());
}

void FeedWheel(const QWheelEvent& wheel) {
    Input::FeedMouseMove(ToScreen(wheel.position()));
    Input::FeedWheel(glm::vec2(wheel.angleDelta().x(), wheel.angleDelta().y()) / ANGLE_OF_A_NOTCH);
}

void FeedKey(const QKeyEvent& key) {
    constexpr quint32 SHIFT_R = 0xFFE2, CONTROL_R = 0xFFE4, SUPER_R = 0xFFEC;  // Key symbols.
    if (key.isAutoRepeat()) return;
    const bool down = key.type() == QEvent::KeyPress;
    const quint32 symbol = key.nativeVirtualKey();
    Input::FeedKey(static_cast<Qt::Key>(key.key()), down);
    // Qt reports the same key for both Shift keys, so the right one is fed twice: as the plain key
    // above, and under its own name, told by the native symbol.
    if (symbol == SHIFT_R) Input::FeedKey(KEY_RIGHT_SHIFT, down);
    if (symbol == CONTROL_R || symbol == SUPER_R) Input::FeedKey(KEY_RIGHT_CONTROL, down);
}

void FeedTouches(const QTouchEvent& touch) {
    for (const QEventPoint& point : touch.points()) {
        Input::FeedTouch(point.id(), PhaseOf(point), ToScreen(point.position()));
    }
}

}  // namespace

Window::Window() {
    instance = this;
    setMinimumSize(MINIMUM_SIZE);
    // Pages times bytes per page, shifted down to megabytes: 4194304 pages of 4096 bytes give
    // 16384.
    Screen::systemMemoryMegabytes = static_cast<int>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE) >> 20);
    Input::overUITest = [this](glm::vec2 point) { return ControlAt({point.x, Screen::height - point.y}) != nullptr; };
    Input::textFocusTest = [this] { return TextHasFocus(); };

    const auto screenChanged = [this] {
        ReadScreen();
        if (onScreenChanged) onScreenChanged();
    };
    connect(this, &QWindow::screenChanged, this, screenChanged);
    connect(screen(), &QScreen::orientationChanged, this, screenChanged);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        const bool nowSuspended = state == Qt::ApplicationSuspended;
        // The state also changes between active, inactive and hidden; only going into or out of
        // suspension gets past this line.
        if (std::exchange(suspended, nowSuspended) == nowSuspended) return;
        // Tick leaves lastFrameTime alone during suspension, so on waking the difference is the
        // whole pause. It goes to the clock, and the reset below keeps it out of the next frame's
        // length.
        if (!suspended && frameTimer.isActive()) Clock::AdvanceWhileSuspended(Now() - lastFrameTime);
        lastFrameTime = Now();
        Component::PauseAll(suspended);
    });
}

Window::~Window() {
    instance = nullptr;
    Input::overUITest = nullptr;
    Input::textFocusTest = nullptr;
}

void Window::RunUntilQuit() {
    frameTimer.setSingleShot(true);
    frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer, &QTimer::timeout, this, &Window::Tick);
    lastFrameTime = nextFrameTime = Now();
    frameTimer.start(0);
    QGuiApplication::exec();
}

void Window::Tick() {
    const double now = Now();
    if (!suspended) Step(now - std::exchange(lastFrameTime, now));
    if (Device::QuitRequested()) return QCoreApplication::exit();

    // Frames keep their beat while they can, and a late one is not made up for.
    constexpr int UNCAPPED_RATE = 500;
    // The next frame is due one period after the last was due, not after it ran, so small delays
    // do not add up. At 50 frames a second, a frame due at 10.000 is followed by one at 10.020
    // even if it ran at 10.003; if it lasted until 10.050, the next is due at once.
    nextFrameTime = std::max(nextFrameTime + 1.0 / (Frame::targetRate > 0 ? Frame::targetRate : UNCAPPED_RATE), Now());
    // The timer takes whole milliseconds. nextFrameTime keeps the fraction, so the rounding does
    // not build up either.
    frameTimer.start(std::max(0, qRound((nextFrameTime - Now()) * 1000)));
}

void Window::Step(double seconds) {
    Input::BeginFrame();
    Frame::Run(seconds);
}

void Window::SetFullScreen(bool fullScreen) {
    // A window not yet shown goes on even when the state already matches, because this method also
    // shows it.
    if (isVisible() && fullScreen == IsFullScreen()) return;
    const QRect display = screen()->geometry();
    // The geometry is set by hand as well, because without a window manager nobody else does it.
    if (fullScreen) {
        setGeometry(display);
        showFullScreen();
    } else {
        // On a display of 1920 by 1080 this gives 1280 by 720, centred.
        QRect frame(0, 0, display.width() * 2 / 3, display.height() * 2 / 3);
        frame.moveCenter(display.center());
        setWindowStates(Qt::WindowNoState);
        setGeometry(frame);
        showNormal();
    }
    ReadScreen();
}

QQuickItem* Window::ControlAt(QPointF point) const { return FindControl(contentItem(), point); }

bool Window::TextHasFocus() const {
    QQuickItem* focused = activeFocusItem();
    if (!focused || !focused->isVisible()) return false;
    // The item itself is asked whether it accepts text. One that gives no answer, as a button may,
    // leaves an invalid value, which reads as false.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focused, &query);
    return query.value(Qt::ImEnabled).toBool();
}

bool Window::event(QEvent* event) {
    if (event->type() == QEvent::Resize) ReadScreen();
    FeedInput(event);
    // This has to come before the base class handles the press, or it could take away the focus
    // that the press has just given.
    DropStrayFocus(event);
    return QQuickWindow::event(event);
}

void Window::ReadScreen() const {
    Screen::width = width();
    Screen::height = height();
    Screen::fullScreen = IsFullScreen();
    Screen::dpi = static_cast<float>(screen()->physicalDotsPerInch());
}

void Window::FeedInput(QEvent* event) const {
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: return FeedMouse(*static_cast<QMouseEvent*>(event));
        case QEvent::Wheel: return FeedWheel(*static_cast<QWheelEvent*>(event));
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return FeedKey(*static_cast<QKeyEvent*>(event));
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: return FeedTouches(*static_cast<QTouchEvent*>(event));
        case QEvent::TouchCancel:
        // The releases of held keys and fingers may never arrive after these events, so Input is
        // told that they are lost.
        case QEvent::FocusOut: return Input::FeedFocusLost();
        default: return;
    }
}

// Qt leaves the keyboard with a control that has been hidden, and with a text field when something else is pressed.
void Window::DropStrayFocus(const QEvent* event) const {
    const bool isKey = event->type() == QEvent::KeyPress;
    const bool isPress = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin;
    QQuickItem* focused = isKey || isPress ? activeFocusItem() : nullptr;
    if (!focused || focused == contentItem()) return;
    if (!focused->isVisible()) return focused->setFocus(false);
    if (isKey) return;
    // Only a mouse press or the start of a touch gets this far. Both are pointer events with at
    // least one point, which the cast and first() rely on.
    const QQuickItem* pressed = ControlAt(static_cast<const QPointerEvent*>(event)->points().first().position());
    // A press on no control clears the focus whoever has it. A press on another control clears it
    // only from a text field; between two buttons, Qt decides.
    if (!pressed || (pressed != focused && TextHasFocus())) focused->setFocus(false);
}
