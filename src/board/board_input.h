#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "engine/world/input.h"

class BoardHost;
class JigsawPuzzle;

// Turns each frame's mouse, touches and keys into the board's and the camera's actions.
class BoardInput {
public:
    BoardInput(JigsawPuzzle& board, BoardHost& host) : board(board), host(host) {}

    void Update();

    // Real time at which the latest press began.
    double PressStartTime() const { return pressStartTime; }

private:
    enum class PanningType { NONE, MOUSE, ONE_TOUCH, TWO_TOUCH, ROTATE_PIECE };

    void UpdatePuzzlePage();
    void FollowControlKey();
    bool InSelectMode() const;

    // pointer_input.cpp
    void TrackPress();
    void OnMouseDown();
    void OnMouseHeld();
    void OnOneTouch(const Touch& touch);
    void CarryWithTouch(const Touch& touch);
    void OnTwoTouches(const Touch& first, const Touch& second);
    void StartTwoFingerGesture(const Touch& first, const Touch& second);
    void OnNoPress();
    void ReleaseHeldPiece();
    bool UsePointerTools();
    bool AttemptPickUp();
    void StretchSelectionBox(glm::vec2 point, bool onDown);
    void StartPan(PanningType type);
    void CheckForHold();
    bool PointerStayedPut() const;

    // board_input.cpp
    bool MayTurnHeldPiece() const;
    void TurnToNextQuarter();
    void TurnWithKeys();
    void ZoomAndTilt();
    void PanWithKeys();
    void PanAtScreenEdge();

    JigsawPuzzle& board;
    BoardHost& host;

    bool pressed = false;
    bool pressedOnUI = false;
    double pressStartTime = 0;
    glm::vec2 pressPosition{0};
    glm::vec2 latestPosition{0};
    size_t prevTouchCount = 0;

    PanningType panning = PanningType::NONE;
    bool panCheckedForHold = false;
    std::optional<glm::vec3> dragPoint;  // The point of the table under a pan in this frame.
    float startTouchDistance = 0;
    float startTouchAngle = 0;
    glm::vec2 edgePush{0};
};
