/*
 * Queues the window's events and replays them in order, one frame's worth at a time. BeginFrame
 * ages the state, then hands it events until one Apply refuses; that event and those behind it
 * stay queued for later frames. The refusals keep apart changes that one frame could not show
 * together, such as a press and release of the same key. The polling functions only read the
 * resulting state, which changes in BeginFrame and Reset alone.
 */
#include "engine/world/input.h"

#include <algorithm>
#include <deque>
#include <set>
#include <utility>
#include <variant>

namespace {

// Mouse buttons or keys.
template <class Id>
struct Switches {
    // A switch changes at most once a frame.
    bool Set(Id id, bool down) {
        // A repeat of what is already so, such as a held key's auto-repeat, is taken and dropped.
        if (down == held.contains(id)) return true;
        if (!changed.insert(id).second) return false;
        if (down) {
            held.insert(id);
        } else {
            held.erase(id);
        }
        return true;
    }

    // Everything held counts as released in this frame. The old changes are overwritten, so they
    // must have been shown by now.
    void ReleaseAll() { changed = std::exchange(held, {}); }
    bool Pressed(Id id) const { return changed.contains(id) && held.contains(id); }
    bool Released(Id id) const { return changed.contains(id) && !held.contains(id); }

    std::set<Id> held;
    std::set<Id> changed;
};

struct MouseMove {
    glm::vec2 position;
};
struct ButtonChange {
    MouseButton button;
    bool down;
};
struct WheelTurn {
    glm::vec2 notches;
};
struct KeyChange {
    Qt::Key key;
    bool down;
};
struct FocusLoss {};

using Event = std::variant<MouseMove, ButtonChange, WheelTurn, KeyChange, Touch, FocusLoss>;

bool HasEnded(const Touch& touch) {
    return touch.phase == Touch::Phase::Ended || touch.phase == Touch::Phase::Canceled;
}

// Each Apply takes an event into this frame, or returns false if it has to wait for the next.
struct State {
    void Age() {
        buttons.changed.clear();
        keys.changed.clear();
        mouseDelta = wheel = glm::vec2(0);
        std::erase_if(touches, HasEnded);
        // The position carries over, while the delta falls back to its default of 0.
        for (Touch& touch : touches) touch = {touch.fingerId, Touch::Phase::Stationary, touch.position};
    }

    // A press or a release is seen where it happened.
    bool Apply(const MouseMove& move) {
        if (move.position == mousePosition) return true;
        if (!buttons.changed.empty()) return false;
        mouseDelta += move.position - mousePosition;
        mousePosition = move.position;
        return true;
    }

    // The way to a press is no drag, and a drag reaches its end before it is released.
    bool Apply(const ButtonChange& change) {
        if (!change.down && mouseDelta != glm::vec2(0)) return false;
        // While another button is held, the movement belongs to its drag and is kept.
        if (change.down && buttons.held.empty()) mouseDelta = glm::vec2(0);
        return buttons.Set(change.button, change.down);
    }

    bool Apply(const WheelTurn& turn) {
        wheel += turn.notches;
        return true;
    }

    // A shortcut's modifier is still held in the frame in which its key is pressed.
    bool Apply(const KeyChange& change) {
        // Control down, C down, C up, Control up takes three frames: both presses, then each
        // release in its own.
        if (!change.down && !keys.changed.empty()) return false;
        return keys.Set(change.key, change.down);
    }

    bool Apply(const Touch& event) {
        const auto touch = std::ranges::find(touches, event.fingerId, &Touch::fingerId);
        if (touch == touches.end()) {
            // A finger that is not listed, such as one dropped after a focus loss, is ignored
            // until it begins anew.
            if (event.phase == Touch::Phase::Began) touches.push_back(event);
            return true;
        }
        const bool movesOn = touch->phase == Touch::Phase::Moved && event.phase == Touch::Phase::Moved;
        // Moves in a row merge and their deltas add up; any other second event of the finger waits
        // for the next frame.
        if (touch->phase != Touch::Phase::Stationary && !movesOn) return false;
        touch->phase = event.phase;
        touch->deltaPosition += event.position - touch->position;
        touch->position = event.position;
        return true;
    }

    bool Apply(FocusLoss) {
        // ReleaseAll would wipe out presses and releases that this frame has yet to show.
        if (!buttons.changed.empty() || !keys.changed.empty()) return false;
        buttons.ReleaseAll();
        keys.ReleaseAll();
        for (Touch& touch : touches) touch.phase = Touch::Phase::Canceled;
        return true;
    }

    Switches<MouseButton> buttons;
    Switches<Qt::Key> keys;
    glm::vec2 mousePosition{0};
    glm::vec2 mouseDelta{0};
    glm::vec2 wheel{0};
    std::vector<Touch> touches;
};

State state;
std::deque<Event> events;

}  // namespace

bool Input::Held(MouseButton button) { return state.buttons.held.contains(button); }
bool Input::Pressed(MouseButton button) { return state.buttons.Pressed(button); }
bool Input::Released(MouseButton button) { return state.buttons.Released(button); }
bool Input::Held(Qt::Key key) { return state.keys.held.contains(key); }
bool Input::Pressed(Qt::Key key) { return state.keys.Pressed(key); }
bool Input::Released(Qt::Key key) { return state.keys.Released(key); }

glm::vec2 Input::MousePosition() { return state.mousePosition; }
glm::vec2 Input::MouseDelta() { return state.mouseDelta; }
glm::vec2 Input::Wheel() { return state.wheel; }
const std::vector<Touch>& Input::Touches() { return state.touches; }

void Input::FeedMouseMove(glm::vec2 position) { events.push_back(MouseMove{position}); }
void Input::FeedMouseButton(MouseButton button, bool down) { events.push_back(ButtonChange{button, down}); }
void Input::FeedWheel(glm::vec2 notches) { events.push_back(WheelTurn{notches}); }
void Input::FeedKey(Qt::Key key, bool down) { events.push_back(KeyChange{key, down}); }
void Input::FeedFocusLost() { events.push_back(FocusLoss{}); }

void Input::FeedTouch(int fingerId, Touch::Phase phase, glm::vec2 position) {
    // Age makes this phase itself for a finger without news.
    if (phase != Touch::Phase::Stationary) events.push_back(Touch{fingerId, phase, position});
}

void Input::BeginFrame() {
    // This comes first: right after it no Apply refuses, so each call takes at least one waiting
    // event and the queue cannot get stuck.
    state.Age();
    const auto apply = [](const auto& event) { return state.Apply(event); };
    while (!events.empty() && std::visit(apply, events.front())) events.pop_front();
}

void Input::Reset() {
    // The two test functions stay installed.
    state = {};
    events.clear();
}
