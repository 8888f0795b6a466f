#pragma once

#include <glm/vec4.hpp>

#include "board/piece.h"

// How the board reports what happens on it. Each hook is raised from inside the operation that caused it.
class BoardHooks {
public:
    virtual ~BoardHooks() = default;

protected:
    virtual void PuzzleStartHandler() {}

    // For each piece that is picked up; the main one is the one under the pointer.
    virtual void ActivatePieceHandler(Piece* /*piece*/, bool /*mainActivePiece*/) {}
    // For each piece that is let go, with or without a drop, before the table's physics has it again.
    virtual void DeactivatePieceHandler(Piece* /*piece*/, bool /*mainActivePiece*/) {}
    // Once for each drop by the local player, after all that it led to but ProgressHandler.
    virtual void DropActivePieceHandler(Piece* /*piece*/, glm::vec3 /*dropVelocity*/, bool /*isPiece*/,
                                        DropResult /*result*/) {}
    // In percent, after a local drop that placed something.
    virtual void ProgressHandler(float /*before*/, float /*after*/, int /*numPiecesPlaced*/) {}

    // What became of anybody's drop.
    virtual void PiecePlacedHandler(Piece* /*piece*/) {}
    virtual void SnappedOutsideHandler(Piece* /*piece*/) {}
    virtual void DroppedHandler(Piece* /*piece*/) {}
    virtual void ConnectedHandler(int /*totalConnected*/, int /*creditUserID*/) {}
    // Once for each board, with the whole seconds since it was set up.
    virtual void PuzzleSolvedHandler(int /*moves*/, float /*time*/) {}

    // When a selection box ends.
    virtual void PiecesSelectedHandler() {}
    virtual void ClickAndHoldHandler(glm::vec2 /*screenPoint*/) {}
    virtual void TapHandler() {}
    virtual void SampleColorHandler(glm::vec4 /*color*/) {}
};
