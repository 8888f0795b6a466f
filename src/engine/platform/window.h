// The app's one window. It makes the frames, feeds Input with its events and keeps Screen current.
#pragma once

#include <QQuickWindow>
#include <QTimer>

class Window : public QQuickWindow {
public:
    static inline Window* instance = nullptr;

    Window();
    ~Window() override;

    // Makes frames at Frame::targetRate, also while minimised, until the app is to quit.
    void RunUntilQuit();
    // One frame of the given length.
    void Step(double seconds);

    bool IsFullScreen() const { return windowStates().testFlag(Qt::WindowFullScreen); }
    // A window gets two thirds of the display's width and height.
    void SetFullScreen(bool fullScreen);

    // The topmost item that takes presses at a point of the window, or none where the board shows through.
    QQuickItem* ControlAt(QPointF point) const;
    bool TextHasFocus() const;

    // The display, or its orientation, has changed.
    std::function<void()> onScreenChanged;

protected:
    bool event(QEvent* event) override;

private:
    void Tick();
    void ReadScreen() const;
    void FeedInput(QEvent* event) const;
    void DropStrayFocus(const QEvent* event) const;

    QTimer frameTimer;
    double lastFrameTime = 0;
    double nextFrameTime = 0;
    bool suspended = false;
};
