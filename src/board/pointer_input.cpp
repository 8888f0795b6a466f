// What a press does, from the left button or from one or two fingers.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "board/board_input.h"
#include "board/jigsaw_puzzle.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace {

// Turns the state of the mouse and fingers into picking up, carrying and turning pieces, panning
// and pinching the view, selecting, and taps or holds. TrackPress records where and when a press
// began, and the handlers for mouse, one finger and two fingers build on that. `panning` carries
// the kind of gesture from frame to frame, so a change in the number of fingers can be handed over
// without a jump. OnNoPress ends it all, and judges from the recorded start whether the press was
// a tap.
constexpr double TAP_PERIOD = 0.5;
constexpr double PAN_HOLD_PERIOD = 0.75;
constexpr double MAX_CLICK_DURATION = 0.2;
constexpr int MAX_CLICK_FRAMES = 2;        // So that a click still counts when frames are slow.
// On a screen 1920 pixels wide, the pointer may stray by less than 9.6 pixels.
constexpr float HOLD_SLOP = 0.005f;        // Of the screen's width.
constexpr float FINGER_SWAP_SLOP = 0.04f;  // Of the screen's longer side.
constexpr float PIECE_ROTATION_MULTIPLIER = 3;

const char* PhaseName(Touch::Phase phase) {
    // Indexed by the phase's number, so the names must stay in the order of the enumeration.
    constexpr const char* NAMES[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    return NAMES[static_cast<int>(phase)];
}

bool Began(const Touch& touch) { return touch.phase == Touch::Phase::Began; }

bool BeganOnBoard(const Touch& touch) { return Began(touch) && !Input::IsOverUI(touch.position); }

bool GoesOn(const Touch& touch) {
    return touch.phase == Touch::Phase::Moved || touch.phase == Touch::Phase::Stationary;
}

// Counter-clockwise from the line between the fingers to the screen's left.
float TwistAngle(const Touch& first, const Touch& second) {
    // The result runs from 0 to 360 and jumps between the two when the second finger crosses the
    // first one's left side. Callers must therefore pass differences through SignedAngle.
    const glm::vec2 line = second.position - first.position;
    return 180 - glm::degrees(std::atan2(line.y, line.x));
}

// Never zero, since it is divided by.
float FingerDistance(const Touch& first, const Touch& second) {
    return std::max(1.0f, glm::distance(first.position, second.position));
}

glm::vec3 PointBetween(const BoardCamera& view, const Touch& first, const Touch& second) {
    return (view.GetWorldPoint(first.position) + view.GetWorldPoint(second.position)) / 2.0f;
}

bool DeveloperKeyHeld(Qt::Key key) {
    return Input::Held(KEY_RIGHT_CONTROL) && Input::Held(KEY_RIGHT_SHIFT) && Input::Held(key);
}

}  // namespace

void BoardInput::TrackPress() {
    latestPosition = Input::Touches().empty() ? Input::MousePosition() : Input::Touches().front().position;
    // The rest is done only on a press's first frame. OnNoPress clears the flag, which lets the
    // next press record its own start.
    if (std::exchange(pressed, true)) return;
    pressStartTime = Clock::Real();
    pressPosition = latestPosition;
    pressedOnUI = Input::IsOverUI(pressPosition);
}

void BoardInput::OnMouseDown() {
    if (InSelectMode()) {
        Log("Mouse down call to UpdateSelectionBox()");
        StretchSelectionBox(latestPosition, true);
    }
    // UsePointerTools acts as well as answers, so its place counts: it is skipped over the UI but
    // still runs in select mode.
    if (Input::IsOverUI(latestPosition) || UsePointerTools() || InSelectMode() || board.ActivePiece()) return;
    if (!AttemptPickUp()) StartPan(PanningType::MOUSE);
}

void BoardInput::OnMouseHeld() {
    if (board.ActivePiece()) {
        board.DragActivePiece(latestPosition, true);
    } else if (board.selectionMode != SelectionMode::NONE) {
        board.AttemptSelectPiece(latestPosition);
    } else if (InSelectMode()) {
        Log("Mouse drag call to UpdateSelectionBox()");
        StretchSelectionBox(latestPosition, false);
    } else if (panning == PanningType::MOUSE) {
        dragPoint = board.GetWorldPoint(latestPosition);
    }
}

void BoardInput::OnOneTouch(const Touch& touch) {
    if (InSelectMode() && touch.phase != Touch::Phase::Ended) {
        Log("One touch call to UpdateSelectionBox(). Phase: ", PhaseName(touch.phase));
        StretchSelectionBox(touch.position, Began(touch));
    }
    // Runs on every frame of the touch, not just the first, so sampling and selecting follow the
    // finger across the board.
    const bool taken = !Input::IsOverUI(touch.position) && UsePointerTools();
    const bool freshPress = BeganOnBoard(touch) && !InSelectMode() && !taken && !board.ActivePiece();

    // When one of two panning fingers lifts, the pan starts afresh from the remaining one, and no
    // pick-up is tried. After a successful pick-up the chain goes on to the next branch, so the
    // piece is carried in the same frame.
    if (panning == PanningType::TWO_TOUCH || (freshPress && !AttemptPickUp())) {
        StartPan(PanningType::ONE_TOUCH);
    } else if (board.ActivePiece()) {
        CarryWithTouch(touch);
    } else if (board.selectionMode != SelectionMode::NONE) {
        board.AttemptSelectPiece(touch.position);
    } else if (GoesOn(touch) && panning == PanningType::ONE_TOUCH) {
        dragPoint = board.GetWorldPoint(touch.position);
    }
}

void BoardInput::CarryWithTouch(const Touch& touch) {
    const float jump = glm::distance(board.hold.prevDragScreenPosition, touch.position);
    // If the finger that carried the piece lifts, the other takes its place in the list, and the
    // piece would leap to it. On a screen whose longer side is 1920, a jump of over 76.8 pixels
    // gives this away, and the piece is dropped where it was.
    const bool carryingFingerLifted =
        prevTouchCount > 1 && jump > FINGER_SWAP_SLOP * std::max(Screen::width, Screen::height);
    if (carryingFingerLifted) {
        board.DropActivePiece();
    } else {
        board.DragActivePiece(touch.position, prevTouchCount == 1);
    }
}

void BoardInput::OnTwoTouches(const Touch& first, const Touch& second) {
    if (InSelectMode()) {
        Log("Two touch call to UpdateSelectionBox()");
        for (const Touch& touch : {first, second}) StretchSelectionBox(touch.position, Began(touch));
        return;
    }
    if (panning == PanningType::ONE_TOUCH || BeganOnBoard(first) || BeganOnBoard(second)) {
        StartTwoFingerGesture(first, second);
        return;
    }
    if (!GoesOn(first) && !GoesOn(second)) return;

    const float angle = TwistAngle(first, second);
    // startTouchAngle moves on with each frame, so the twist is one frame's step, while
    // startTouchDistance stays, so the pinch is the ratio since the gesture began: fingers going
    // from 100 to 150 pixels apart give 1.5.
    const float twist = SignedAngle(std::exchange(startTouchAngle, angle) - angle);
    if (panning == PanningType::TWO_TOUCH) {
        dragPoint = PointBetween(board.view, first, second);
        board.view.Pinch(FingerDistance(first, second) / startTouchDistance, twist);
    } else if (panning == PanningType::ROTATE_PIECE && board.ActivePiece()) {
        board.RotatePiece(board.ActivePiece(), -PIECE_ROTATION_MULTIPLIER * twist, true);
        // The flag is true only if there were two fingers in the previous frame too, as it asks
        // for one in CarryWithTouch.
        board.DragActivePiece(first.position, prevTouchCount == 2);
    }
}

void BoardInput::StartTwoFingerGesture(const Touch& first, const Touch& second) {
    if (board.rotatePieces && Began(first) && !board.ActivePiece()) {
        const Piece* piece = board.GetPieceAtPosition(first.position);
        const Piece* other = board.GetPieceAtPosition(second.position);
        // Both fingers must lie on the same piece or on joined ones. This comes before the choice
        // of gesture below, which depends on whether a piece is held.
        if (piece && (piece == other || piece->IsJoinedTo(other))) board.AttemptActivatePiece(first.position);
    }
    startTouchAngle = TwistAngle(first, second);
    // Keeps CheckForHold from taking two resting fingers for a long press.
    panCheckedForHold = true;
    panning = MayTurnHeldPiece() ? PanningType::ROTATE_PIECE : PanningType::TWO_TOUCH;
    if (panning == PanningType::TWO_TOUCH) {
        startTouchDistance = FingerDistance(first, second);
        board.view.BeginPinch();
        board.view.Grab(PointBetween(board.view, first, second), false);
    }
}

void BoardInput::OnNoPress() {
    board.selectionMode = SelectionMode::NONE;
    panning = PanningType::NONE;
    // Read before the next line can switch the mode off; otherwise the release that ends a box
    // would also count as a tap that deselects everything.
    const bool selectMode = InSelectMode();
    if (board.HideSelectionBox() && !Input::Held(Qt::Key_Control)) host.SetSelectMode(false);

    // This runs on frames without a press, so the exchange makes sure that a release is judged
    // once. Only its length counts, not how far the pointer went.
    const bool tapped = std::exchange(pressed, false) && Clock::Real() - pressStartTime <= TAP_PERIOD;
    if (board.ActivePiece()) {
        ReleaseHeldPiece();
    } else if (tapped && !selectMode && !board.samplingColor && !board.selectingPieces &&
               !Input::IsOverUI(latestPosition)) {
        board.DeselectAllPieces();
    }
    if (tapped) board.TapHandler();

    if (Input::Pressed(MouseButton::Right) && !selectMode && !board.ActivePiece()) {
        board.ClickAndHoldHandler(Input::MousePosition());
    }
}

void BoardInput::ReleaseHeldPiece() {
    Piece* piece = board.ActivePiece();
    if (board.IsLoose(piece) && DeveloperKeyHeld(Qt::Key_I)) {
        board.PlacePieceAndConnected(piece, true, true);
    } else if (board.IsLoose(piece) && DeveloperKeyHeld(Qt::Key_U)) {
        board.EnforceAdjacentConnections(piece, {true, true, true, true}, NO_USER);
    } else {
        // Either limit is enough. At five frames a second, two frames take 0.4 s, which is over
        // the time limit but still a click.
        const bool brief = Clock::Real() - board.hold.activateTime <= MAX_CLICK_DURATION ||
                           Clock::FrameCount() <= board.hold.activateFrame + MAX_CLICK_FRAMES;
        // The turn is made before the drop, while the piece is still the active one.
        if (MayTurnHeldPiece() && brief && PointerStayedPut()) TurnToNextQuarter();
        board.DropActivePiece();
    }
}

// Returns whether the press selected or deselected pieces.
bool BoardInput::UsePointerTools() {
    if (board.samplingColor) board.AttemptSampleColor(latestPosition);
    // Sampling a colour does not count as taking the press, so AttemptPickUp tests for it
    // separately.
    return board.selectingPieces && board.AttemptSelectPiece(latestPosition);
}

bool BoardInput::AttemptPickUp() {
    return !board.samplingColor && !board.selectingPieces && board.AttemptActivatePiece(latestPosition);
}

void BoardInput::StretchSelectionBox(glm::vec2 point, bool onDown) {
    // A box begun on the select button would, by ending, undo the click on it.
    if (!pressedOnUI) board.UpdateSelectionBox(point, onDown);
}

void BoardInput::StartPan(PanningType type) {
    board.view.Grab(board.GetWorldPoint(latestPosition), type == PanningType::MOUSE);
    panCheckedForHold = false;
    panning = type;
}

void BoardInput::CheckForHold() {
    if (panCheckedForHold || Clock::Real() - pressStartTime < PAN_HOLD_PERIOD) return;
    // Set whether or not the pointer stayed put: a pan gets one chance at a hold, and a pointer
    // that returns to its start later does not trigger it.
    panCheckedForHold = true;
    if (PointerStayedPut()) board.ClickAndHoldHandler(latestPosition);
}

bool BoardInput::PointerStayedPut() const {
    return glm::distance(pressPosition, latestPosition) < HOLD_SLOP * Screen::width;
}
