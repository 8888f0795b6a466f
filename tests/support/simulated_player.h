// A player who sees the board and acts on it through screen-space input alone.
#pragma once

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>

#include "board/jigsaw_puzzle.h"

class SimulatedPlayer {
public:
    // `runFrame` takes in the input that has been fed and runs one frame.
    SimulatedPlayer(JigsawPuzzle& board, std::function<void()> runFrame)
        : board(board), runFrame(std::move(runFrame)) {}

    glm::vec2 OnScreen(glm::vec3 point) const { return board.scene.world.camera.WorldToScreenPoint(point); }
    // The middle of its top.
    glm::vec2 OnScreen(const Piece* piece) const {
        return OnScreen(piece->LocalToWorld() * glm::vec4(piece->pivot.x, piece->pivot.y, piece->body.bounds.max.z, 1));
    }

    void Wait(int frames) {
        while (frames-- > 0) runFrame();
    }

    void Press(glm::vec2 point) {
        Input::FeedMouseMove(point);
        SetButton(true);
    }
    void Release() { SetButton(false); }
    void MoveTo(glm::vec2 point, int frames = 1) {
        const glm::vec2 start = Input::MousePosition();
        for (int frame = 1; frame <= frames; ++frame) {
            Input::FeedMouseMove(glm::mix(start, point, static_cast<float>(frame) / frames));
            runFrame();
        }
    }
    void Click(glm::vec2 point) {
        Press(point);
        Release();
    }
    // The pointer comes to a stop before it lets go, so nothing is thrown.
    void Drag(glm::vec2 from, glm::vec2 to) {
        Press(from);
        MoveTo(to, 3);
        Wait(PAUSE_FRAMES);
        Release();
    }
    void SetKey(Qt::Key key, bool down) {
        Input::FeedKey(key, down);
        runFrame();
    }

    // Rolls the wheel back until every piece is well inside the screen.
    void ZoomOutToSeeAll() {
        const glm::vec2 screen = board.scene.world.camera.screenSize;
        const auto inView = [&](const Piece* piece) {
            return glm::all(glm::lessThan(glm::abs(OnScreen(piece) / screen - 0.5f), glm::vec2(0.37f)));
        };
        MoveTo(screen / 2.0f);
        for (int notch = 0; notch < 20 && !std::ranges::all_of(board.Pieces(), inView); ++notch) {
            Input::FeedWheel({0, -1});
            runFrame();
        }
    }

    // The piece that a press on this one would pick up: itself, unless it is covered.
    Piece* TopmostAt(const Piece* piece) const { return board.GetPieceAtPosition(OnScreen(piece)); }

    // Where the pointer, now at `from`, must go for the piece to end up at `position`.
    glm::vec2 PointerFor(const Piece* piece, glm::vec3 position, glm::vec2 from) const {
        return OnScreen(board.GetWorldPoint(from) + glm::vec3(glm::vec2(position - piece->Position()), 0));
    }

    // Clicks an uncovered piece upright and drags it to `position`. A click drops it, so it may join or be placed
    // sooner.
    void Bring(Piece* piece, glm::vec3 position) {
        for (int click = 0; click < 5 && std::abs(SignedAngle(piece->Turn())) > 1 && TopmostAt(piece) == piece;
             ++click) {
            Click(OnScreen(piece));
        }
        if (TopmostAt(piece) == piece) Drag(OnScreen(piece), PointerFor(piece, position, OnScreen(piece)));
    }

    // Brings one loose piece to its place, or tries to. Returns false when none is left.
    bool PlaceOne() {
        for (const Piece* piece : board.Pieces()) {
            Piece* topmost = board.IsLoose(piece) ? TopmostAt(piece) : nullptr;
            if (!topmost) continue;
            // The box has no place, so it is put out of the way.
            Bring(topmost, board.IsLoose(topmost) ? topmost->slot : topmost->Position() * glm::vec3(-1, -1, 1));
            return true;
        }
        return false;
    }

    bool Solve() {
        ZoomOutToSeeAll();
        for (int attempts = 3 * board.PieceCount(); attempts > 0 && PlaceOne(); --attempts) continue;
        return board.puzzleSolved;
    }

private:
    static constexpr int PAUSE_FRAMES = 9;  // Also longer than a click.

    void SetButton(bool down) {
        Input::FeedMouseButton(MouseButton::Left, down);
        runFrame();
    }

    JigsawPuzzle& board;
    std::function<void()> runFrame;
};
