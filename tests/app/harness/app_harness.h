// The real app, offscreen and on a stepped clock, worked the way a user works it.
//
// Controls are found by their objectName among what is visible: "send", "dialog/dialogLeft" for one within another,
// "row#2/play" within the third of several, and "=Yes" for the item that shows exactly that text. Whatever a user
// could not do (press a control that is hidden, disabled, covered or off screen) throws.
#pragma once

#include <QPointingDevice>
#include <QTemporaryDir>
#include <functional>

#include "app/main.h"
#include "app/scene.h"
#include "support/printers.h"

class AppHarness {
public:
    struct Options {
        QString serviceUrl = "http://127.0.0.1:1/";  // Where nothing answers.
        QString dataDirectory;                       // A temporary one unless given.
        QSize size{1280, 720};
        // Gets the intro and the tour, which everyone else is taken to have seen before.
        bool newcomer = false;
    };

    static constexpr double FRAME = 1.0 / 40;

    // Before the QGuiApplication is made.
    static void UseOffscreenPlatform();

    explicit AppHarness(Options options);
    AppHarness() : AppHarness(Options()) {}
    // Fails the test if the scene has given a warning.
    ~AppHarness();

    // ---- Time ----

    void Step(double seconds = FRAME);
    // Steps the clock, waiting for nothing outside but the game server's answers. A long time passes in long frames.
    void Advance(double seconds);
    // Lets slides and fades end.
    void Settle() { Advance(0.6); }
    // Makes frames at the pace of the wall clock, for what depends on a socket or another thread. Throws in the end.
    void WaitUntil(const std::function<bool()>& condition, const QString& what = "a condition");
    void WaitFor(const QString& path);
    void WaitForPage(Main::Page page);
    // Until the bootstrap has brought up the first page, and the game server has answered.
    void WaitUntilOnline();
    // The account has chosen a name and completed the tour, as far as the intro and the tour can tell.
    void PassAsReturningUser();

    // ---- Looking ----

    QList<QQuickItem*> FindAll(const QString& path);
    QQuickItem* Find(const QString& path);
    bool Shows(const QString& path) { return !FindAll(path).isEmpty(); }
    QString Text(const QString& path) { return Find(path)->property("text").toString(); }
    QStringList Texts(const QString& path);
    // Settles every layout now, as drawing the window does. The offscreen window is drawn on a timer of the wall clock,
    // so a test that reads a size does this first.
    void Relayout() { Element(GetWindow().contentItem()).Relayout(); }
    // Saved as NAME.png where the environment variable INTERLOCK_SCREENSHOTS names a directory.
    QImage Screenshot(const QString& name);

    // ---- Acting. Each scrolls the control into view first, and makes a frame afterwards. ----

    void Click(const QString& path, Qt::MouseButton button = Qt::LeftButton);
    void Tap(const QString& path);
    // Replaces the field's text.
    void Type(const QString& path, const QString& text);
    void Choose(const QString& dropdown, const QString& option);
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void Scroll(const QString& path, int notchesDown);
    // Opens the side menu, clicks "menu" + entry, and lets the page slide in.
    void OpenFromMenu(const QString& entry);
    // Waits for the dialog, presses one of its buttons, and gives the text that it showed.
    QString AnswerDialog(const QString& button = "dialogLeft");
    void Resize(QSize size);

    // The middle of a control that a press would reach, in the window.
    QPoint PointOn(const QString& path);
    Window& GetWindow() { return scene->window; }
    QPointingDevice* TouchScreen() const { return touchScreen; }

    // What Qt has warned of since the last call.
    static QStringList TakeWarnings();

private:
    class SteppedAnimations;

    void LetTheServerAnswer();
    void ScrollIntoView(QQuickItem* item);

    QTemporaryDir temporaryData;
    std::unique_ptr<SteppedAnimations> animations;
    std::unique_ptr<Scene> scene;
    QPointingDevice* touchScreen;
    bool serverIsSilent = false;
    bool newcomer;
};
