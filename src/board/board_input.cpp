// The frame's course, and what the keys, the wheel and the right button do. Presses are in pointer_input.cpp.
#include "board/board_input.h"

#include <algorithm>

#include "board/jigsaw_puzzle.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace {

// The keyboard speeds are per second and get multiplied by the frame's time; the mouse speeds
// apply to a frame's movement as it is.
constexpr float KEYBOARD_ROTATE_PIECE_SPEED = 200;
constexpr float KEYBOARD_ZOOM_SPEED = 8;
constexpr float KEYBOARD_TILT_SPEED = 50;
constexpr float KEYBOARD_PAN_SPEED = 1.5f;
constexpr float MOUSE_ZOOM_SPEED = 1;
constexpr float RIGHT_MOUSE_ZOOM_SPEED = 0.75f;
constexpr float RIGHT_MOUSE_TILT_SPEED = -4;
constexpr float MOUSE_UNITS_PER_PIXEL = 0.1f;
constexpr float EDGE_PUSH_FADE = 4;  // Mouse units a second.
constexpr float STRONGEST_EDGE_PUSH = 2;

// A piece that is nearly at a quarter turn counts as being there.
constexpr float QUARTER_SLOP = 5;

// The cast cuts towards zero, so this rounds down only from 0 upwards; the callers add 95 or 355
// degrees first.
float QuarterAtOrBelow(float angle) { return static_cast<int>(angle / 90) * 90.0f; }

float FrameTime() { return static_cast<float>(Clock::Delta()); }

float KeyAxis(Qt::Key positive, Qt::Key negative) { return Input::Held(positive) - Input::Held(negative); }

// With both keys down, the negative one wins.
std::optional<float> ArrowAmount(Qt::Key positive, Qt::Key negative, float speed) {
    // An empty result, unlike 0, lets the caller's value_or fall back to the mouse, also while the
    // arrows belong to a text field.
    if (!(Input::Held(positive) || Input::Held(negative)) || Input::TextHasFocus()) return std::nullopt;
    return (Input::Held(negative) ? -speed : speed) * FrameTime();
}

}  // namespace

// The Control key is followed on other pages too, so that letting go of it there still ends select
// mode.
void BoardInput::Update() {
    if (board.puzzle_initialized && host.IsPuzzlePageShown()) UpdatePuzzlePage();
    FollowControlKey();
}

// Touches take precedence over the mouse, and with three or more of them no gesture handler runs.
// The drag point lasts one frame: unless it is set again, the view coasts.
void BoardInput::UpdatePuzzlePage() {
    const std::vector<Touch>& touches = Input::Touches();
    dragPoint.reset();
    if (touches.empty() && !Input::Held(MouseButton::Left)) {
        OnNoPress();
    } else {
        TrackPress();
        if (touches.empty()) Input::Pressed(MouseButton::Left) ? OnMouseDown() : OnMouseHeld();
        if (touches.size() == 1) OnOneTouch(touches[0]);
        if (touches.size() == 2) OnTwoTouches(touches[0], touches[1]);
    }

    if (MayTurnHeldPiece()) TurnWithKeys();
    ZoomAndTilt();
    if (panning == PanningType::NONE) {
        PanWithKeys();
        if (Screen::fullScreen) PanAtScreenEdge();
    }
    if (dragPoint) {
        board.view.DragPan(*dragPoint);
        CheckForHold();
    } else {
        board.view.Coast();
    }
    if (panning == PanningType::NONE) board.view.ReturnIntoBounds();
    // Stored last, so that during a frame the count is still that of the frame before.
    prevTouchCount = touches.size();
}

void BoardInput::FollowControlKey() {
    if (Input::Pressed(Qt::Key_Control)) host.SetSelectMode(true);
    if (Input::Released(Qt::Key_Control)) {
        host.SetSelectMode(false);
        board.HideSelectionBox();
    }
}

bool BoardInput::InSelectMode() const { return Input::Held(Qt::Key_Control) || host.IsSelectModeOn(); }

bool BoardInput::MayTurnHeldPiece() const {
    return board.ActivePiece() && board.rotatePieces && board.SelectedPieces().size() <= 1;
}

// Needs an active piece. One at 87 degrees gives 87 + 95 = 182, cut to 180, so it counts as being
// at 90 already; one at 80 gives 175 and stops at 90.
void BoardInput::TurnToNextQuarter() {
    Piece* piece = board.ActivePiece();
    board.RotatePiece(piece, QuarterAtOrBelow(piece->Turn() + 90 + QUARTER_SLOP) - piece->Turn(), true);
}

void BoardInput::TurnWithKeys() {
    Piece* piece = board.ActivePiece();
    if (const float direction = KeyAxis(Qt::Key_X, Qt::Key_Z)) {
        board.RotatePiece(piece, direction * KEYBOARD_ROTATE_PIECE_SPEED * FrameTime(), true);
    }
    if (Input::Pressed(Qt::Key_Q)) {
        // The added full turn keeps the sum positive for the cut. At 93 degrees the sum is 448 and
        // the target 360; the turn of 267 ends where -93 would.
        const float target = QuarterAtOrBelow(piece->Turn() + 360 - QUARTER_SLOP);
        Log("cur angle: ", piece->Turn(), ", new angle: ", target);
        board.RotatePiece(piece, target - piece->Turn(), true);
    }
    if (Input::Pressed(Qt::Key_E)) TurnToNextQuarter();
}

void BoardInput::ZoomAndTilt() {
    const bool rightDrag = !pressed && Input::Held(MouseButton::Right);
    const glm::vec2 movement = rightDrag ? Input::MouseDelta() * MOUSE_UNITS_PER_PIXEL : glm::vec2(0);

    // The wheel wins over a right drag, and a held arrow key wins over both.
    const float mouseZoom =
        Input::Wheel().y != 0 ? Input::Wheel().y * MOUSE_ZOOM_SPEED : movement.y * RIGHT_MOUSE_ZOOM_SPEED;
    if (const float zoom = ArrowAmount(Qt::Key_Up, Qt::Key_Down, KEYBOARD_ZOOM_SPEED).value_or(mouseZoom)) {
        // A vertical right drag moves the pointer itself, so its zoom gets no anchor.
        const auto anchor = movement.y == 0 ? std::optional(Input::MousePosition()) : std::nullopt;
        board.view.Zoom(zoom, anchor, !Input::Held(Qt::Key_Shift));
    }

    const float mouseTilt = movement.x * RIGHT_MOUSE_TILT_SPEED;
    if (const float tilt = ArrowAmount(Qt::Key_Left, Qt::Key_Right, KEYBOARD_TILT_SPEED).value_or(mouseTilt)) {
        board.view.Tilt(tilt);
    }
}

void BoardInput::PanWithKeys() {
    const glm::vec2 direction(KeyAxis(Qt::Key_A, Qt::Key_D), KeyAxis(Qt::Key_W, Qt::Key_S));
    if (direction == glm::vec2(0) || Input::TextHasFocus()) return;
    board.view.Pan(direction * KEYBOARD_PAN_SPEED * board.deltaTime);
}

void BoardInput::PanAtScreenEdge() {
    // A pointer that has reached the edge reports no more movement, so its last push is kept and fades.
    const glm::vec2 fade(EDGE_PUSH_FADE * FrameTime());
    // Moves each component towards 0 without crossing it. In a frame of 0.02 s the fade is 0.08: a
    // push of 1 becomes 0.92, one of 0.05 becomes 0.
    edgePush -= glm::clamp(edgePush, -fade, fade);
    if (Input::MouseDelta() != glm::vec2(0)) {
        edgePush = glm::clamp(Input::MouseDelta() * MOUSE_UNITS_PER_PIXEL, -STRONGEST_EDGE_PUSH, STRONGEST_EDGE_PUSH);
    }

    const glm::vec2 pointer = Input::MousePosition();
    // Gives 1 at the far edge, -1 at the near one and 0 between, with a pixel to spare.
    const auto sideOf = [](float pixel, int size) { return (pixel >= size - 1) - (pixel <= 1); };
    const glm::ivec2 side(sideOf(pointer.x, Screen::width), sideOf(pointer.y, Screen::height));
    // Positive where the push points out of the screen: -1.5 at the left side, -1, gives 1.5. An
    // inward push comes out negative and counts as 0.
    const glm::vec2 outwards = edgePush * glm::vec2(side);
    board.view.PanTowardsEdge(pointer, side, std::max({0.0f, outwards.x, outwards.y}), board.deltaTime);
}
