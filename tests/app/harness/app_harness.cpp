/*
 * Runs the whole app inside a test: it opens the scene offscreen, moves time by steps and acts on
 * items found by their path, as a user would. Step() is where time passes, and the waits, clicks
 * and keys go through it, so nothing moves between calls. UseOffscreenPlatform() comes before the
 * application object and the constructor after it; WaitUntilOnline() then makes the app ready for
 * use. A failed search or wait throws, while Qt's warnings gather in a shared list that fails the
 * test when the app is destroyed.
 */
#include "app/harness/app_harness.h"

#include <gtest/gtest.h>

#include <QAnimationDriver>
#include <QElapsedTimer>
#include <QMetaEnum>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <mutex>

#include "app/settings.h"
#include "engine/core/clock.h"
#include "engine/core/preferences.h"
#include "engine/world/input.h"
#include "pages/intro.h"
#include "pages/tutorial.h"

namespace {

constexpr int PATIENCE_MS = 60'000;
// Each waiting frame steps the clock by as much as it really sleeps, so timers and a real server
// keep about the same pace.
constexpr int WAITING_FRAME_MS = 8;

// Qt calls the message handler on whichever thread warns.
std::mutex warningsMutex;
QStringList warnings;

// Qt's own bookkeeping of its animation timer, which it can be told to stop while it is not running when animations
// start and stop in quick succession, as a flurry of random presses makes them; the scene's state is not at fault.
bool IsQtsOwnNotice(const QString& message) {
    return message.startsWith("This plugin does not support") ||
           message == "QUnifiedTimer::stopAnimationDriver: driver is not running";
}

// Debug output is only echoed, and information is dropped. Warnings and worse are kept. A fatal
// message is echoed as well, since Qt ends the process after the handler and the list would be
// lost.
void CollectWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    if (type == QtDebugMsg || type == QtInfoMsg || IsQtsOwnNotice(message)) return;
    const std::lock_guard lock(warningsMutex);
    warnings.append(message);
}

// Throwing ends just the current test and still destroys the harness on the way out.
[[noreturn]] void Fail(const QString& problem) {
    const QString log = CustomLogHandler::logString.right(1200);
    throw std::runtime_error((problem + "\nThe log ends: " + log).toStdString());
}

bool Matches(const QQuickItem* item, const QString& name) {
    return name.startsWith('=') ? item->property("text") == name.mid(1) : item->objectName() == name;
}

// Hidden items are skipped with all they contain. The search does not go on inside a match, so an
// item within another of the same name is not found.
void Collect(const QQuickItem* within, const QString& name, QList<QQuickItem*>& found) {
    for (QQuickItem* child : within->childItems()) {
        if (!child->isVisible()) continue;
        if (Matches(child, name)) {
            found.append(child);
        } else {
            Collect(child, name, found);
        }
    }
}

// Gives the named ancestors from the outermost to the item, leaving out those without a name.
QString Describe(const QQuickItem* item) {
    QStringList names;
    for (; item; item = item->parentItem()) {
        if (!item->objectName().isEmpty()) names.prepend(item->objectName());
    }
    return names.join('/');
}

}  // namespace

// The scene's own animations follow the stepped clock too.
class AppHarness::SteppedAnimations : public QAnimationDriver {
public:
    SteppedAnimations() { install(); }

    qint64 elapsed() const override { return std::llround((Clock::Real() - startTime) * 1000); }

protected:
    void start() override {
        // The start is noted first, so that elapsed time counts from here even if the base class
        // asks for it.
        startTime = Clock::Real();
        QAnimationDriver::start();
    }

private:
    double startTime = 0;
};

// Has to run before the QGuiApplication is made, which reads the platform from the environment.
void AppHarness::UseOffscreenPlatform() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QSG_RENDER_LOOP", "basic");
    // The app starts in the system's language.
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    const QTemporaryDir runtimeDirectory;
    qputenv("XDG_RUNTIME_DIR", runtimeDirectory.path().toUtf8());
    // A run that records its sound to a file chooses its own audio driver.
    if (!qEnvironmentVariableIsSet("SDL_DISKAUDIOFILE")) qputenv("SDL_AUDIODRIVER", "dummy");
}

AppHarness::AppHarness(Options options) : touchScreen(QTest::createTouchDevice()), newcomer(options.newcomer) {
    touchScreen->setParent(qApp);
    qInstallMessageHandler(CollectWarning);
    Input::Reset();
    Settings::Current().serviceUrl = options.serviceUrl;
    Settings::Current().windowed = true;
    // Without a directory given, each harness starts with empty data of its own; a given one lets
    // a later app find what an earlier one stored.
    const QString data = options.dataDirectory.isEmpty() ? temporaryData.path() : options.dataDirectory;
    if (!OpenDataDirectory(data)) Fail("Cannot use " + data);

    // Installed before the scene exists, so that its first animations already follow the stepped
    // clock.
    animations = std::make_unique<SteppedAnimations>();
    scene = std::make_unique<Scene>();
    GetWindow().resize(options.size);
    GetWindow().show();
    GetWindow().requestActivate();
    if (!QTest::qWaitForWindowActive(&GetWindow(), PATIENCE_MS)) Fail("The window does not open");
    scene->Start();
    Step();
}

AppHarness::~AppHarness() {
    // The order matters: the scene goes first, then the pool finishes its work, then objects
    // marked for deletion go. Only then are the warnings taken, so those raised by the closing
    // count too.
    scene.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString& warning : TakeWarnings()) ADD_FAILURE() << warning;
}

QStringList AppHarness::TakeWarnings() {
    const std::lock_guard lock(warningsMutex);
    // The list is emptied as it is read, so a warning is reported once.
    return std::exchange(warnings, {});
}

void AppHarness::Step(double seconds) {
    QCoreApplication::processEvents();
    GetWindow().Step(seconds);
    if (animations->isRunning()) animations->advance();
    // processEvents() leaves deferred deletions alone, so without this line such objects would
    // pile up for the whole test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void AppHarness::Advance(double seconds) {
    constexpr int MAX_FRAMES = 200;
    // At least one frame and at most 200, which share the time equally. Once the limit applies,
    // 100 seconds pass in 200 steps of 0.5.
    const int frames = std::clamp(static_cast<int>(std::lround(seconds / FRAME)), 1, MAX_FRAMES);
    for (int i = 0; i < frames; ++i) {
        LetTheServerAnswer();
        Step(seconds / frames);
    }
}

// The stepped clock would run through a ping's deadline before any server could answer it.
void AppHarness::LetTheServerAnswer() {
    constexpr int ANSWER_MS = 3000;
    constexpr double INSTANT = 1e-6;
    // A server that has let one wait run out gets no more patience, or each frame would cost three
    // real seconds. It is trusted again once no answer is outstanding.
    const QDeadlineTimer patience(serverIsSilent ? 0 : ANSWER_MS);
    while (Network::instance->ExpectingResponse() && !patience.hasExpired()) {
        QThread::msleep(1);
        // Up to 3000 such steps move the clock by no more than 3 milliseconds.
        Step(INSTANT);
    }
    serverIsSilent = Network::instance->ExpectingResponse();
}

void AppHarness::WaitUntil(const std::function<bool()>& condition, const QString& what) {
    QElapsedTimer waited;
    // The condition is tested first, so no time passes if it already holds. The patience is real
    // time, not that of the stepped clock.
    for (waited.start(); !condition(); Step(WAITING_FRAME_MS / 1000.0)) {
        if (waited.hasExpired(PATIENCE_MS)) Fail("Waited in vain for " + what);
        QThread::msleep(WAITING_FRAME_MS);
    }
}

void AppHarness::WaitFor(const QString& path) {
    WaitUntil([&] { return Shows(path); }, path);
}

void AppHarness::WaitForPage(Main::Page page) {
    WaitUntil([page] { return Main::instance->page == page; },
              QString("the page ") + QMetaEnum::fromType<Main::Page>().valueToKey(static_cast<int>(page)));
    Settle();
}

void AppHarness::WaitUntilOnline() {
    WaitUntil([] { return Network::instance->socketReady && !Network::instance->ExpectingResponse(); }, "the link");
    Settle();
    if (!newcomer) PassAsReturningUser();
}

// Marks the tour and the explanation of open puzzles as done, so that neither covers what a test
// wants to click.
void AppHarness::PassAsReturningUser() {
    Main& main = *Main::instance;
    if (!main.tutorial_completed) main.TutorialCompleted();
    Preferences::SetInt(Tutorial::OPEN_PUZZLE_DONE_KEY, 1);
    if (!Intro::IsActive()) return;
    Intro::Deactivate();
    Settle();
}

QList<QQuickItem*> AppHarness::FindAll(const QString& path) {
    // A path is a chain of names, each searched for within the matches of the one before. "a/b#2"
    // is the third b within any a, counted from 0 over all of them. "=" begins a text that takes
    // the rest of the path, slashes and line breaks included.
    static const QRegularExpression step(R"((=.*)|([^/#]+)(?:#(\d+))?)",
                                         QRegularExpression::DotMatchesEverythingOption);
    QList<QQuickItem*> items{GetWindow().contentItem()};
    for (const QRegularExpressionMatch& match : step.globalMatch(path)) {
        QList<QQuickItem*> found;
        for (const QQuickItem* item : items) Collect(item, match.captured(1) + match.captured(2), found);
        // A number beyond the last match gives an empty list, which Find() reports as not shown.
        items = match.hasCaptured(3) ? found.mid(match.captured(3).toInt(), 1) : found;
    }
    return items;
}

QQuickItem* AppHarness::Find(const QString& path) {
    const QList<QQuickItem*> found = FindAll(path);
    if (found.isEmpty()) Fail(path + " is not shown");
    return found.first();
}

QStringList AppHarness::Texts(const QString& path) {
    QStringList texts;
    for (const QQuickItem* item : FindAll(path)) texts.append(item->property("text").toString());
    return texts;
}

QImage AppHarness::Screenshot(const QString& name) {
    Relayout();
    const QImage image = GetWindow().grabWindow();
    const QString directory = qEnvironmentVariable("INTERLOCK_SCREENSHOTS");
    if (!directory.isEmpty() && QDir().mkpath(directory)) image.save(directory + '/' + name + ".png");
    return image;
}

// Goes through every flickable around the item, the inner ones first, and measures again for each,
// since an inner scroll has moved the item.
void AppHarness::ScrollIntoView(QQuickItem* item) {
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable")) continue;
        const double middle = item->mapToItem(view, item->boundingRect().center()).y();
        if (middle > 0 && middle < view->height()) continue;
        const double range = std::max(0.0, view->property("contentHeight").toDouble() - view->height());
        // Puts the item in the middle of the view. With a view 400 high at 100 in a content of
        // 1000 and the item at 700, this gives 100 + 700 - 200 = 600, just the end of the range.
        const double wanted = view->property("contentY").toDouble() + middle - view->height() / 2;
        view->setProperty("contentY", std::clamp(wanted, 0.0, range));
    }
}

// Fails where a user could not press either: on an item that is disabled, off screen or covered.
// Scrolling comes before the point is taken, as it moves the item.
QPoint AppHarness::PointOn(const QString& path) {
    Relayout();
    QQuickItem* item = Find(path);
    ScrollIntoView(item);
    if (!item->isEnabled()) Fail(path + " is disabled");

    const QPoint point = item->mapToScene(item->boundingRect().center()).toPoint();
    if (!QRect(QPoint(), GetWindow().size()).contains(point)) Fail(path + " is off screen");
    const QQuickItem* top = GetWindow().ControlAt(point);
    if (!top) Fail(path + " takes no presses");
    // The control on top may also be a part of the item or something that contains it.
    if (top != item && !item->isAncestorOf(top) && !top->isAncestorOf(item))
        Fail(path + " is covered by " + Describe(top));
    return point;
}

void AppHarness::Click(const QString& path, Qt::MouseButton button) {
    const QPoint point = PointOn(path);
    QTest::mousePress(&GetWindow(), button, {}, point);
    // Press and release fall in separate frames, so the scene can react to the press.
    Step();
    QTest::mouseRelease(&GetWindow(), button, {}, point);
    Step();
}

void AppHarness::Tap(const QString& path) {
    const QPoint point = PointOn(path);
    QTest::touchEvent(&GetWindow(), touchScreen).press(0, point);
    Step();
    QTest::touchEvent(&GetWindow(), touchScreen).release(0, point);
    Step();
}

void AppHarness::Type(const QString& path, const QString& text) {
    Click(path);
    if (!GetWindow().TextHasFocus()) Fail(path + " takes no text");
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_Backspace);
    // The text comes as one input method event, so it may hold characters that no key gives.
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QCoreApplication::sendEvent(GetWindow().focusObject(), &typed);
    Step();
}

void AppHarness::Choose(const QString& dropdown, const QString& option) {
    const int index = Dropdown(Find(dropdown)).Options().indexOf(option);
    if (index < 0) Fail(dropdown + " has no option " + option);
    Click(dropdown);
    Relayout();
    // A list may have no items for options out of view, so it is moved to the option before the
    // click looks for it.
    QMetaObject::invokeMethod(Find("options"), "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1));
    Click("options/=" + option);
}

void AppHarness::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(&GetWindow(), key, modifiers);
    Step();
    Step();
}

void AppHarness::Scroll(const QString& path, int notchesDown) {
    const QPointF point = PointOn(path);
    // Qt counts 120 for one notch of a usual wheel, and downwards is negative: two notches down
    // are -240.
    QWheelEvent wheel(point, GetWindow().mapToGlobal(point), {}, QPoint(0, -120 * notchesDown), {}, {},
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&GetWindow(), &wheel);
    Settle();
}

void AppHarness::OpenFromMenu(const QString& entry) {
    Click("menu");
    Settle();
    // The entries are named after the menu: "Settings" is clicked as "menuSettings".
    Click("menu" + entry);
    Settle();
}

QString AppHarness::AnswerDialog(const QString& button) {
    WaitUntil([this] { return Shows("dialogLeft") && Find("dialogLeft")->isEnabled(); }, "the dialog");
    // Read before the click, which may close the dialog or bring up the next one.
    const QString text = Text("dialogText");
    Click(button);
    Settle();
    return text;
}

void AppHarness::Resize(QSize size) {
    GetWindow().resize(size);
    // The scene has to have taken over the new size before positions are worth reading.
    WaitUntil([size] { return QSize(Screen::width, Screen::height) == size; }, "the new size");
    Settle();
}
