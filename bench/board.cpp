// The board's own work at 500 and 2000 pieces: mean CPU milliseconds of a frame, or of a call, for each kind of work
// that play brings. Half of each board is one group, so that the work per member of a group shows too. The sizes take
// turns over several rounds and every frame of every round counts towards its mean, so that other load on the
// machine weighs on both sizes alike; CPU time rather than wall time keeps most of that load out. Work that grows
// linearly costs four times as much at 2000 as at 500.
#include <algorithm>
#include <ctime>

#include "scene.h"
#include "support/simulated_player.h"
#include "support/test_board.h"
#include "wire/numbers.h"

namespace {

constexpr glm::ivec2 SIZES[] = {{25, 20}, {50, 40}};
constexpr int ROUNDS = 10;
constexpr int FRAMES = 40;
constexpr int SORTING_FRAMES = 400;        // At most; the sorting ends sooner when every flight has landed.
constexpr glm::vec2 GROUP_SHIFT{0, 1.2f};  // Beyond the mat, where the group is out of the way.
constexpr float FALL_HEIGHT = 0.5f;
constexpr glm::vec2 DRAG_STEP{3, 2};  // Pixels a frame.

// The order of the figures in the output.
constexpr const char* FIGURES[] = {"settle", "drag_half", "sort_sections", "select_all", "finish",
                                   "set_up", "save",      "save_flying",   "restore"};

// Total CPU time and the number of frames or calls it covers.
struct Tally {
    double milliseconds = 0;
    int count = 0;
};

using Tallies = std::map<std::string, Tally>;

double CpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

template <typename Work>
void Count(Tally& tally, Work&& work) {
    const double start = CpuMilliseconds();
    work();
    tally.milliseconds += CpuMilliseconds() - start;
    ++tally.count;
}

void Require(bool condition, const char* what) {
    if (!condition) throw std::runtime_error(what);
}

// Every frame until the board is at rest counts; returns the number of frames.
int Settle(const TestBoard& board, Tally* tally = nullptr) {
    int frames = 0;
    for (; frames < 180 * 40 && !board.IsAtRest(); ++frames) {
        if (tally) {
            Count(*tally, RunFrame);
        } else {
            RunFrame();
        }
    }
    Require(board.IsAtRest(), "The board does not come to rest");
    return frames;
}

void SetUp(TestBoard& board, glm::ivec2 size, const QImage& picture, Tally& tally) {
    const glm::vec2 aspect = glm::vec2(size) / static_cast<float>(std::max(size.x, size.y));
    Count(tally, [&] { board.InitializePuzzle(picture, size, {aspect, 0.05f}, 352); });
}

// The local player picks the group of half the pieces up by the mouse, drags it a while, and lets go.
// Every piece of a fresh board hangs in the air, and they all fall at once and come to rest: the most that settling
// asks of a frame. A board as it is set up lies nearly still, and its few frames would say little.
void Settle(glm::ivec2 size, const QImage& picture, Tally& tally) {
    TestBoard board;
    Tally setUp;
    SetUp(board, size, picture, setUp);
    Settle(board);
    JsonArray entries;
    for (const Piece* piece : board.Pieces()) {
        const glm::vec3 raised = (piece->Position() + glm::vec3(0, 0, FALL_HEIGHT)) / PUZZLE_WORLD_SCALE;
        entries.Add(JsonObject{{"name", piece->Name()},
                               {"x", FormatGeneral(raised.x)},
                               {"y", FormatGeneral(raised.y)},
                               {"z", FormatGeneral(raised.z)},
                               {"rot", FormatGeneral(piece->Turn())}});
    }
    const JsonObject state{{"width", size.x}, {"height", size.y}, {"pieces", entries}};
    Require(board.JSONToState(QString::fromStdString(state.Text())), "The raised state was refused");
    Settle(board, &tally);
}

void DragHalf(TestBoard& board, SimulatedPlayer& player, Tally& tally) {
    const Piece* grip = board.PieceAt({board.size.x / 2, board.size.y / 2});
    glm::vec2 pointer = player.OnScreen(grip);
    Require(grip->IsJoinedTo(player.TopmostAt(grip)), "The group is covered");

    Input::FeedMouseMove(pointer);
    Input::FeedMouseButton(MouseButton::Left, true);
    Count(tally, RunFrame);
    Require(board.IsActive(board.PieceAt({1, 1})), "The group was not picked up");
    for (int frame = 0; frame < FRAMES; ++frame) {
        pointer += DRAG_STEP;
        Input::FeedMouseMove(pointer);
        Count(tally, RunFrame);
    }
    Input::FeedMouseButton(MouseButton::Left, false);
    Count(tally, RunFrame);
    Settle(board, &tally);
}

// In select mode, a box grows from one corner of the view to the other over every piece on the table.
void SelectAll(TestBoard& board, Tally& tally) {
    const glm::vec2 screen = board.scene.world.camera.screenSize;
    const glm::vec2 first{1, 1};
    board.selectMode = true;
    Input::FeedMouseMove(first);
    Input::FeedMouseButton(MouseButton::Left, true);
    Count(tally, RunFrame);
    for (int frame = 1; frame <= FRAMES; ++frame) {
        Input::FeedMouseMove(first + (screen - 2.0f * first) * (static_cast<float>(frame) / FRAMES));
        Count(tally, RunFrame);
    }
    Input::FeedMouseButton(MouseButton::Left, false);
    Count(tally, RunFrame);
    const auto loose = std::ranges::count_if(board.Pieces(), [&](const Piece* piece) { return board.IsLoose(piece); });
    Require(static_cast<long>(board.SelectedPieces().size()) == loose, "The box did not select every piece");
    board.DeselectAllPieces();
    board.selectMode = false;
}

// Gathers every loose piece around the marker, which flies them one after another; the request falls in the first
// frame. A save then works out where they all land.
void SortSections(TestBoard& board, Tally& tally, Tally& saveFlying) {
    board.DisplayMarker({0, 0, TABLE_LEVEL});
    Count(tally, [&] {
        board.SortSectionsToMarker(nullptr);
        RunFrame();
    });
    Count(saveFlying, [&] { board.StateToJSON(); });
    for (int frame = 1; frame < SORTING_FRAMES && !board.IsAtRest(); ++frame) Count(tally, RunFrame);
    board.LandAllFlights();
    Settle(board);
    board.HideMarker();
}

void MeasurePlay(glm::ivec2 size, const QImage& picture, Tallies& tallies) {
    TestBoard board;
    // The most that a frame does: with depth of field, the focus follows what lies in the middle of the view.
    board.MaximumQuality();
    SetUp(board, size, picture, tallies["set_up"]);
    Settle(board);

    board.JoinRemotely({1, 1}, {size.x, size.y / 2}, GROUP_SHIFT);
    Settle(board);
    Require(board.PieceAt({1, 1})->Members().size() == static_cast<size_t>(size.x * (size.y / 2)),
            "The half board did not join");
    SimulatedPlayer player(board, RunFrame);
    player.ZoomOutToSeeAll();
    DragHalf(board, player, tallies["drag_half"]);
    SelectAll(board, tallies["select_all"]);
    SortSections(board, tallies["sort_sections"], tallies["save_flying"]);

    QString state;
    Count(tallies["save"], [&] { state = board.StateToJSON(); });
    TestBoard restored;
    SetUp(restored, size, picture, tallies["set_up"]);
    Settle(restored);
    bool accepted = false;
    Count(tallies["restore"], [&] { accepted = restored.JSONToState(state); });
    Require(accepted, "The state was refused");

    // The frame in which the rest of the board, the huge group among it, goes into place.
    Count(tallies["finish"], [&] {
        board.CompletePuzzle();
        RunFrame();
    });
    Require(board.PiecesPlaced() == board.PieceCount(), "The board was not finished");
}

void Measure(glm::ivec2 size, Tallies& tallies) {
    const QImage picture = TestBoard::Picture(size);
    MeasurePlay(size, picture, tallies);
    // Once the boards of play are gone, so that every frame is this board's alone, as in the app.
    Settle(size, picture, tallies["settle"]);
}

JsonObject Run() {
    // A first round, not counted, makes what is made once per process: the shapes, and the caches.
    Tallies warmUp;
    for (const glm::ivec2 size : SIZES) Measure(size, warmUp);
    std::map<int, Tallies> tallies;  // By number of pieces.
    for (int round = 0; round < ROUNDS; ++round) {
        for (const glm::ivec2 size : SIZES) Measure(size, tallies[size.x * size.y]);
    }

    JsonObject result;
    for (const char* figure : FIGURES) {
        JsonObject row;
        for (const glm::ivec2 size : SIZES) {
            const int pieces = size.x * size.y;
            const Tally& tally = tallies[pieces][figure];
            Require(tally.count > 0, "A figure was never measured");
            row.Add(std::to_string(pieces), tally.milliseconds / tally.count);
        }
        result.Add(figure, row);
    }
    return result;
}

const BenchScene SCENE("board", Run);

}  // namespace
