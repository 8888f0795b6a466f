// A board without an application around it, for tests and benchmarks.
#pragma once

#include <QPainter>
#include <cmath>
#include <map>

#include "board/jigsaw_puzzle.h"
#include "engine/core/frame.h"

// One frame at the game's usual rate.
inline void RunFrame() {
    Input::BeginFrame();
    Frame::Run(1.0 / 40);
}

inline void RunFrames(int count) {
    while (count-- > 0) RunFrame();
}

// Every piece lies somewhere, at a real turn, and is either placed or loose.
inline bool IsWhole(const JigsawPuzzle& board) {
    for (const Piece* piece : board.Pieces()) {
        const glm::vec3 position = piece->Position();
        if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return false;
        if (!std::isfinite(piece->Turn())) return false;
        if (board.IsPiecePlaced(piece) == board.IsLoose(piece)) return false;
    }
    return board.PiecesPlaced() <= board.PieceCount();
}

struct TestHost : BoardHost {
    bool IsPuzzlePageShown() const override { return takesInput; }
    int LocalUserID() const override { return userID; }
    int MemberCount() const override { return memberCount; }
    float UIScale() const override { return 1.5f; }
    bool IsSelectModeOn() const override { return selectMode; }
    void SetSelectMode(bool on) override { selectMode = on; }
    void ShowSelectionBox(Screen::Area area) override { selectionBox = area; }
    void HideSelectionBox() override { selectionBox.reset(); }
    void ShowNameTag(Piece* piece, const QString& name) override { nameTags[piece] = name; }
    void FadeNameTag(Piece* piece) override { nameTags.erase(piece); }

    bool takesInput = true;
    int userID = 7;
    int memberCount = 2;
    bool selectMode = false;
    std::optional<Screen::Area> selectionBox;
    std::map<Piece*, QString> nameTags;
};

// The host is a base so that it exists before the board does.
class TestBoard : public TestHost, public JigsawPuzzle {
public:
    TestBoard() : JigsawPuzzle(static_cast<TestHost&>(*this)) {}

    // Red on the left half and blue on the right, with a green band along the top tenth.
    static QImage Picture(glm::ivec2 size) {
        QImage picture(size.x * 20, size.y * 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QPainter painter(&picture);
        painter.fillRect(picture.width() / 2, 0, picture.width(), picture.height(), Qt::blue);
        painter.fillRect(0, 0, picture.width(), picture.height() / 10, Qt::green);
        return picture;
    }

    void SetUp(glm::ivec2 cells, int instance = 352) {
        const glm::vec2 aspect = glm::vec2(cells) / static_cast<float>(std::max(cells.x, cells.y));
        InitializePuzzle(Picture(cells), cells, {aspect, 0.05f}, instance);
    }

    // Returns false if it is still moving after three minutes of game time.
    bool Settle() const {
        for (int frame = 0; frame < 180 * 40 && !IsAtRest(); ++frame) RunFrame();
        return IsAtRest();
    }

    // Has another player lay the cells of a rectangle out as one group, shifted from their places.
    void JoinRemotely(glm::ivec2 first, glm::ivec2 last, glm::vec2 shift) {
        for (int y = first.y; y <= last.y; ++y) {
            for (int x = first.x; x <= last.x; ++x) {
                Piece* piece = PieceAt({x, y});
                piece->SetTurn(0);
                piece->SetPosition(piece->slot + glm::vec3(shift, 0));
                DuplicateMove(piece, piece->Position(), 0, {}, true,
                              {.connections{.up = y > first.y, .left = x > first.x}}, NO_USER);
            }
        }
    }
};
