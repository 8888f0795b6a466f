// The board's own work, at four sizes up to 2000 pieces: the kinds of frame that play brings, and what a frame may be
// asked to do once. Beside each time is its growth from the size before, as the power of the number of pieces that
// it follows: about 1 for work done once per piece, 2 for work done per pair of pieces, below 1 where a fixed cost
// still weighs. Half of each board is one group, so that the work per member of a group shows too. The sizes take
// turns over several rounds, and each figure is the median of its rounds, so that other load on the machine weighs
// on every size alike.
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

#include "scene.h"
#include "support/simulated_player.h"
#include "support/test_board.h"
#include "wire/numbers.h"

namespace {

constexpr glm::ivec2 SIZES[] = {{15, 12}, {25, 20}, {35, 28}, {50, 40}};
constexpr int ROUNDS = 5;
constexpr int FRAMES = 40;
constexpr int REPEATS = 9;
constexpr int JOINS = 9;
constexpr glm::vec2 GROUP_SHIFT{0, 1.2f};  // Beyond the mat, where the group is out of the way.
constexpr float FALL_HEIGHT = 0.5f;
constexpr glm::vec2 DRAG_STEP{3, 2};  // Pixels a frame.

using Figures = std::map<std::string, double>;  // Microseconds, by name.

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values.at(values.size() / 2);
}

template <typename Work>
double Microseconds(Work&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e3;
}

template <typename Work>
double MedianMicroseconds(int count, Work&& work) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) times.push_back(Microseconds(work));
    return Median(times);
}

double FrameMicroseconds(int count) { return MedianMicroseconds(count, RunFrame); }

void Require(bool condition, const char* what) {
    if (!condition) throw std::runtime_error(what);
}

void Settle(const TestBoard& board) { Require(board.Settle(), "The board does not come to rest"); }

// Lays out the upper half of the board as one group, shifted off the mat, then joins a few pieces of the next row to
// it one by one, as another player's drops would.
void MeasureGroups(TestBoard& board, Figures& figures) {
    const glm::ivec2 size = board.size;
    board.JoinRemotely({1, 1}, {size.x, size.y / 2}, GROUP_SHIFT);
    Settle(board);
    Require(board.PieceAt({1, 1})->Members().size() == static_cast<size_t>(size.x * (size.y / 2)),
            "The half board did not join");

    std::vector<double> joins;
    for (int x = 1; x <= JOINS; ++x) {
        Piece* piece = board.PieceAt({x, size.y / 2 + 1});
        piece->SetTurn(0);
        piece->SetPosition(piece->slot + glm::vec3(GROUP_SHIFT, 0.1f));
        joins.push_back(
            Microseconds([&] { board.DuplicateMove(piece, piece->Position(), 0, {}, true, {.connected = true}, 1); }));
        Require(piece->IsJoinedTo(board.PieceAt({1, 1})), "A piece did not join the group");
    }
    figures["join_to_the_group"] = Median(joins);
    Settle(board);
    figures["frame_at_rest"] = FrameMicroseconds(FRAMES);
    figures["connection_count"] = MedianMicroseconds(REPEATS, [&] { board.CountConnections(); });
    figures["state_writing"] = MedianMicroseconds(REPEATS, [&] { board.StateToJSON(); });
}

// The local player picks the group up by the mouse, drags it a while, and lets go.
void MeasureInput(TestBoard& board, Figures& figures) {
    SimulatedPlayer player(board, RunFrame);
    player.ZoomOutToSeeAll();
    const Piece* grip = board.PieceAt({board.size.x / 2, board.size.y / 2});
    glm::vec2 pointer = player.OnScreen(grip);
    Require(grip->IsJoinedTo(player.TopmostAt(grip)), "The group is covered");

    Input::FeedMouseMove(pointer);
    Input::FeedMouseButton(MouseButton::Left, true);
    figures["frame_picking_up_the_group"] = FrameMicroseconds(1);
    Require(board.IsActive(board.PieceAt({1, 1})), "The group was not picked up");
    std::vector<double> frames;
    for (int frame = 0; frame < FRAMES; ++frame) {
        pointer += DRAG_STEP;
        Input::FeedMouseMove(pointer);
        frames.push_back(FrameMicroseconds(1));
    }
    figures["frame_dragging_the_group"] = Median(frames);
    Input::FeedMouseButton(MouseButton::Left, false);
    figures["frame_dropping_the_group"] = FrameMicroseconds(1);
    figures["frame_while_the_group_slides"] = FrameMicroseconds(FRAMES / 4);
    Settle(board);
}

// Gathers every loose piece around the marker, which flies them one after another.
void MeasureSorting(TestBoard& board, Figures& figures) {
    board.DisplayMarker({0, 0, TABLE_LEVEL});
    figures["sorting_request"] = Microseconds([&] { board.SortSectionsToMarker(nullptr); });
    figures["frame_while_sorting"] = FrameMicroseconds(FRAMES);
    board.LandAllFlights();
    Settle(board);
}

// A fresh board restores a state in which every piece hangs in the air, and they all fall at once.
void MeasureFalling(glm::ivec2 size, Figures& figures) {
    TestBoard board;
    board.SetUp(size);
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
    const QString text = QString::fromStdString(state.Text());
    bool restored = false;
    figures["state_reading"] = Microseconds([&] { restored = board.JSONToState(text); });
    Require(restored, "The state was refused");
    figures["frame_while_every_piece_falls"] = FrameMicroseconds(FRAMES / 4);
    Settle(board);
}

Figures Measure(glm::ivec2 size) {
    Figures figures;
    TestBoard board;
    // The most that a frame does: with depth of field, the focus follows what lies in the middle of the view.
    board.MaximumQuality();
    board.SetUp(size);
    Settle(board);
    MeasureGroups(board, figures);
    MeasureInput(board, figures);
    MeasureSorting(board, figures);
    MeasureFalling(size, figures);
    return figures;
}

JsonObject Run() {
    std::map<int, std::map<std::string, std::vector<double>>> rounds;  // By number of pieces.
    for (int round = 0; round < ROUNDS; ++round) {
        for (const glm::ivec2 size : SIZES) {
            for (const auto& [name, microseconds] : Measure(size))
                rounds[size.x * size.y][name].push_back(microseconds);
        }
    }

    JsonObject result;
    std::pair<std::string, double> steepest{"", -1};
    std::optional<std::pair<int, Figures>> before;  // The number of pieces, and the figures.
    for (const glm::ivec2 size : SIZES) {
        const int pieces = size.x * size.y;
        Figures figures;
        for (const auto& [name, times] : rounds[pieces]) figures[name] = Median(times);
        JsonObject row{{"pieces", pieces}};
        for (const auto& [name, microseconds] : figures) {
            row.Add(name + "_us", microseconds);
            if (!before) continue;
            const double growth = std::log(microseconds / before->second.at(name)) /
                                  std::log(static_cast<double>(pieces) / before->first);
            row.Add(name + "_growth", growth);
            if (size == SIZES[std::size(SIZES) - 1] && growth > steepest.second) steepest = {name, growth};
        }
        result.Add(std::to_string(size.x) + "x" + std::to_string(size.y), row);
        before.emplace(pieces, std::move(figures));
    }
    return result.Add("steepest_growth_to_the_largest",
                      JsonObject{{"figure", steepest.first}, {"growth", steepest.second}});
}

const BenchScene SCENE("board", Run);

}  // namespace
