/*
 * Gives the board tests a board that logs its hooks as text, a simulated player to act on it and,
 * where a test sets one, a twin board that repeats the player's drops. Start sets up and settles
 * the boards, then empties the log, so that a test reads only what it caused itself. The twin has
 * to be set before Start, which otherwise leaves it without a puzzle. Numbers sent to the twin by
 * a drop go through Carried first, so the two boards can differ by what the text form rounds away.
 */
#pragma once

#include <gmock/gmock.h>

#include <QStringList>

#include "support/printers.h"
#include "support/simulated_player.h"
#include "support/test_board.h"
#include "wire/numbers.h"

// What a number becomes on its way through the relay.
inline float Carried(float number) { return static_cast<float>(*ParseDecimal(FormatGeneral(number))); }
inline glm::vec3 Carried(glm::vec3 v) { return {Carried(v.x), Carried(v.y), Carried(v.z)}; }

// Notes the hooks in the order in which they are raised, and hands what the local player does to the twin, as
// another device would get it.
class WatchedBoard : public TestBoard {
public:
    // Finds the piece by name, so both boards need the same puzzle. There must be a twin, as the
    // pointer is followed unchecked.
    Piece* TwinOf(const Piece* piece) const { return twin->GetObjectByName(piece->Name()); }

    // Leaves the log empty, so the next call returns only what came after this one.
    std::vector<QString> TakeEvents() { return std::exchange(events, {}); }
    // Compares only the beginning: "released" also counts the lines that end in " main" or " out
    // of hand".
    int Count(const QString& start) const {
        return std::ranges::count_if(events, [&](const QString& event) { return event.startsWith(start); });
    }

    std::vector<QString> events;
    // This and the result below hold the latest drop only, as each drop overwrites them.
    glm::vec3 dropVelocity{0};
    DropResult dropResult;
    glm::vec4 sampledColor{0};
    // Not owned: the test keeps the twin alive for as long as it is set here. Null means that
    // nothing is passed on.
    TestBoard* twin = nullptr;

protected:
    void ActivatePieceHandler(Piece* piece, bool mainActivePiece) override {
        // Only the main piece is reserved on the twin; the rest of a group or selection is not
        // passed on here.
        if (twin && mainActivePiece) twin->ReservePiece(TwinOf(piece), "Ada", true);
    }
    void DeactivatePieceHandler(Piece* piece, bool mainActivePiece) override {
        // The suffix records whether the board still counts the piece as held at this very moment.
        // A test that expects the bare text therefore also checks that the hook comes before the
        // piece leaves the hand.
        events.push_back("released " + piece->Name() + (mainActivePiece ? " main" : "") +
                         (IsActive(piece) ? "" : " out of hand"));
    }
    void DropActivePieceHandler(Piece* piece, glm::vec3 velocity, bool isPiece, DropResult result) override {
        events.push_back("drop " + piece->Name());
        dropVelocity = velocity;
        dropResult = result;
        if (!twin) return;
        // A selection of two or more goes over as one move, placed by the dropped piece, with no
        // turn or drop result. A selection of one takes the ordinary way below.
        if (SelectedPieces().size() > 1) {
            PieceList selection;
            for (const Piece* selected : GetSelectedPiecesList()) selection.push_back(TwinOf(selected));
            return twin->DuplicateMoveSelected(selection, TwinOf(piece), Carried(piece->Position()), Carried(velocity));
        }
        twin->DuplicateMove(TwinOf(piece), Carried(piece->Position()), Carried(piece->Turn()), Carried(velocity),
                            isPiece, result, LocalUserID());
    }
    void ProgressHandler(float, float, int placed) override { events.push_back(QString("progress %1").arg(placed)); }
    void PiecePlacedHandler(Piece* piece) override { events.push_back("placed " + piece->Name()); }
    void SnappedOutsideHandler(Piece* piece) override { events.push_back("snapped " + piece->Name()); }
    void DroppedHandler(Piece* piece) override { events.push_back("fell " + piece->Name()); }
    void ConnectedHandler(int total, int user) override {
        events.push_back(QString("connected %1 by %2").arg(total).arg(user));
    }
    void PuzzleSolvedHandler(int, float) override { events.push_back("solved"); }
    void PiecesSelectedHandler() override { events.push_back("selected"); }
    void ClickAndHoldHandler(glm::vec2) override { events.push_back("hold"); }
    void TapHandler() override { events.push_back("tap"); }
    void SampleColorHandler(glm::vec4 color) override { sampledColor = color; }
};

// Leaves out the height: (0, 0, 0.1) and (3, 4, 9) are 5 apart.
inline float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a), glm::vec2(b)); }

// The same placed pieces and loose groups, with every loose piece within `tolerance` of its twin.
inline void ExpectSameLayout(const JigsawPuzzle& board, const JigsawPuzzle& twin, float tolerance) {
    // Pieces are matched by cell, not by their place in the list. The first mismatch ends this
    // function, but not the test that called it.
    for (const Piece* piece : board.Pieces()) {
        const Piece* other = twin.PieceAt(piece->cell);
        SCOPED_TRACE(piece->Name().toStdString());
        ASSERT_EQ(board.IsPiecePlaced(piece), twin.IsPiecePlaced(other));
        ASSERT_LT(FlatDistance(piece->Position(), other->Position()), tolerance);
        ASSERT_NEAR(SignedAngle(piece->Turn() - other->Turn()), 0, 0.01f);
        // The neighbours are compared for loose pieces only; the total at the end covers the whole
        // board.
        if (board.IsLoose(piece)) {
            ASSERT_EQ(board.GetNeighborConnections(piece), twin.GetNeighborConnections(other));
        }
    }
    if (board.scene.boxObject.IsActive()) {
        EXPECT_LT(FlatDistance(board.scene.boxObject.Position(), twin.scene.boxObject.Position()), tolerance);
    }
    EXPECT_EQ(board.CountConnections(), twin.CountConnections());
}

class BoardTest : public testing::Test {
protected:
    static constexpr glm::vec2 SCREEN_MIDDLE{640, 360};

    ~BoardTest() override {
        // Input and Screen are shared by all tests in the process, so what one test changed would
        // reach the next. This runs while the board and the player still exist, as members are
        // destroyed after the body.
        Input::Reset();
        Input::overUITest = nullptr;
        Input::textFocusTest = nullptr;
        Screen::fullScreen = false;
    }

    void Start(glm::ivec2 size) {
        for (TestBoard* each : Boards()) each->SetUp(size);
        // Every board is set up before the first one settles. A failure leaves Start only, so the
        // calling test still runs on.
        for (TestBoard* each : Boards()) ASSERT_TRUE(each->Settle());
        board.events.clear();
    }

    // Has another player drop the piece there, without connecting it.
    Piece* Lay(glm::ivec2 cell, glm::vec2 position, float turn = 0) {
        for (TestBoard* each : Boards())
            each->DuplicateMove(each->PieceAt(cell), {position, 0.1f}, turn, {}, true, {}, NO_USER);
        // The boards settle only after each has received the move. What that raised on the watched
        // board is then dropped from the log.
        for (TestBoard* each : Boards()) EXPECT_TRUE(each->Settle());
        board.events.clear();
        return board.PieceAt(cell);
    }

    // Picks the piece up and lets it go where it is, too slowly for a click.
    void Nudge(const Piece* piece) { player.Drag(player.OnScreen(piece), player.OnScreen(piece)); }

    // The board, and its twin if it has one.
    std::vector<TestBoard*> Boards() {
        if (board.twin) return {&board, board.twin};
        return {&board};
    }

    WatchedBoard board;
    // Has to stay below the board, which it is built from.
    SimulatedPlayer player{board, RunFrame};
};
