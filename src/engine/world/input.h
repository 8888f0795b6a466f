// Input is polled: the window feeds events as they come, and BeginFrame turns them into the state that one frame
// sees. Nothing is lost to a slow frame: a press and its release between two frames are seen in a frame each.
// Points are pixels from the screen's bottom left.
#pragma once

#include <qnamespace.h>

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

enum class MouseButton { Left, Right };

// Qt does not tell the two sides apart, so the window feeds these as well as the common key.
constexpr auto KEY_RIGHT_CONTROL = static_cast<Qt::Key>(0x01200000);  // Also the right Command key.
constexpr auto KEY_RIGHT_SHIFT = static_cast<Qt::Key>(0x01200001);

struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };

    int fingerId = 0;
    Phase phase = Phase::Began;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};  // Since the last frame.
};

class Input {
public:
    // "Held" is true from the frame of the press up to, but not in, the frame of the release.
    static bool Held(MouseButton button);
    static bool Pressed(MouseButton button);
    static bool Released(MouseButton button);
    // Qt::Key_Shift and Qt::Key_Control stand for the keys on both sides.
    static bool Held(Qt::Key key);
    static bool Pressed(Qt::Key key);
    static bool Released(Qt::Key key);

    static glm::vec2 MousePosition();
    static glm::vec2 MouseDelta();
    static glm::vec2 Wheel();  // In notches; y is positive away from the user.
    // In the order in which the fingers came down. A finger is listed once more in the frame in which it ends.
    static const std::vector<Touch>& Touches();

    static bool IsOverUI(glm::vec2 point) { return overUITest && overUITest(point); }
    static bool TextHasFocus() { return textFocusTest && textFocusTest(); }

    // For the window, and for tests.
    static void FeedMouseMove(glm::vec2 position);
    static void FeedMouseButton(MouseButton button, bool down);
    static void FeedWheel(glm::vec2 notches);
    static void FeedKey(Qt::Key key, bool down);
    static void FeedTouch(int fingerId, Touch::Phase phase, glm::vec2 position);
    // Releases every key and button and cancels every touch.
    static void FeedFocusLost();
    // Call before Frame::Run.
    static void BeginFrame();
    // Forgets all state and all events.
    static void Reset();

    static inline std::function<bool(glm::vec2)> overUITest;
    static inline std::function<bool()> textFocusTest;
};
