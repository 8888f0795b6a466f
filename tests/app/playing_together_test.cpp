// Four apps on one board against the real server: three play by turns, a fourth joins while they do.
#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <random>

#include "app/harness/other_app.h"
#include "app/harness/playing.h"
#include "net/api.h"
#include "support/server_process.h"

namespace {

constexpr int PLAYERS = 3;
constexpr int ROUNDS = 6;
constexpr int ACTIONS_PER_TURN = 12;

void Frames(AppHarness& app, int count) {
    for (int frame = 0; frame < count; ++frame) app.Step();
}

// Every third piece is a player's own, though a sort or a selection may carry others' along.
Piece* OwnPiece(std::mt19937& random, int share, const SimulatedPlayer& player) {
    std::vector<Piece*> free;
    for (size_t index = share; index < Board().Pieces().size(); index += PLAYERS) {
        Piece* piece = Board().Pieces()[index];
        if (Board().IsLoose(piece) && !Board().IsReserved(piece) && player.TopmostAt(piece) == piece) {
            free.push_back(piece);
        }
    }
    if (free.empty()) return nullptr;
    return free[std::uniform_int_distribution<size_t>(0, free.size() - 1)(random)];
}

// A point of the bare table on screen, near the middle, if one is found.
std::optional<glm::vec2> BareSpot(std::mt19937& random) {
    const glm::vec2 screen = Board().scene.world.camera.screenSize;
    std::uniform_real_distribution<float> share(0.25f, 0.75f);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const glm::vec2 point(share(random) * screen.x, share(random) * screen.y);
        if (!Board().GetPieceAtPosition(point) && !Board().GetPieceAtPosition(point + glm::vec2(8))) return point;
    }
    return std::nullopt;
}

// Holding the right button opens the sort panel at that spot.
bool OpenSortPanel(AppHarness& app, std::mt19937& random) {
    const auto spot = BareSpot(random);
    if (!spot) return false;
    Input::FeedMouseMove(*spot);
    Input::FeedMouseButton(MouseButton::Right, true);
    app.Step();
    Input::FeedMouseButton(MouseButton::Right, false);
    app.Step();
    app.Settle();
    return Board().sortPanelOpen;
}

void Act(AppHarness& app, std::mt19937& random, int share, SimulatedPlayer& player) {
    Piece* piece = OwnPiece(random, share, player);
    if (!piece) return;
    // Somewhere near the mat, by one of the places.
    std::uniform_real_distribution<float> nearby(-0.3f, 0.3f);
    const Piece* other = Board().Pieces()[random() % Board().Pieces().size()];
    const glm::vec3 aside =
        glm::vec3(glm::vec2(other->slot) * 1.2f, piece->Position().z) + glm::vec3(nearby(random), nearby(random), 0);
    switch (std::uniform_int_distribution(0, 9)(random)) {
        case 0:
        case 1: return player.Bring(piece, piece->slot);
        case 2:
        case 3:
        case 4: return player.Bring(piece, aside);
        case 5: return player.Click(player.OnScreen(piece));
        case 6: {
            // A box drawn with the control key held, and a drag of what it took.
            const glm::vec2 middle = player.OnScreen(piece);
            player.SetKey(Qt::Key_Control, true);
            player.Drag(middle - glm::vec2(60), middle + glm::vec2(60));
            player.SetKey(Qt::Key_Control, false);
            if (player.TopmostAt(piece) == piece) player.Drag(middle, player.PointerFor(piece, aside, middle));
            if (const auto spot = BareSpot(random)) player.Click(*spot);
            return;
        }
        case 7:
            if (OpenSortPanel(app, random)) app.Click(random() % 2 ? "sortPanel/edges" : "sortPanel/sections");
            return;
        default:
            if (!OpenSortPanel(app, random)) return;
            app.Click("sortPanel/group");
            app.Settle();
            player.Click(player.OnScreen(piece));
            app.Click("moveGroupPanel/move");
            return;
    }
}

// Once the moves of the player before have come, a turn of seeded random play. It ends with a drop, so that the next
// player can tell when all of it has come. Gives the board's count of moves.
int PlayTurn(AppHarness& app, int seed, int share, int movesBefore) {
    app.WaitUntil([&] { return Board().puzzleMoves >= movesBefore; }, "the moves of the player before");
    WaitUntilBoardRests(app);
    std::mt19937 random(seed);
    SimulatedPlayer player = PlayerOf(app);
    player.ZoomOutToSeeAll();
    for (int action = 0; action < ACTIONS_PER_TURN; ++action) {
        Act(app, random, share, player);
        WaitUntilBoardRests(app);
    }
    if (Piece* piece = OwnPiece(random, share, player)) player.Bring(piece, piece->Position() + glm::vec3(0.05, 0, 0));
    WaitUntilBoardRests(app);
    Frames(app, 4);
    return Board().puzzleMoves;
}

// Piece by piece, any that a press can reach.
void PlaceAll(AppHarness& app) {
    SimulatedPlayer player = PlayerOf(app);
    player.ZoomOutToSeeAll();
    const auto reachable = [&](Piece* piece) {
        return Board().IsLoose(piece) && player.TopmostAt(piece) == piece && !Input::IsOverUI(player.OnScreen(piece));
    };
    for (int attempt = 0; attempt < 3 * Board().PieceCount() && !Board().puzzleSolved; ++attempt) {
        const auto next = std::ranges::find_if(Board().Pieces(), reachable);
        if (next == Board().Pieces().end()) break;
        player.Bring(*next, (*next)->slot);
        WaitUntilBoardRests(app);
    }
}

// Each piece as "name placed group x y", the group named by its first member, once the moves have come. A board that
// lags behind is shown as it is after a while.
QStringList Pieces(AppHarness& app, int movesBefore) {
    QElapsedTimer waited;
    for (waited.start(); Board().puzzleMoves < movesBefore && !waited.hasExpired(5000); QThread::msleep(10)) {
        app.Step(0.01);
    }
    WaitUntilBoardRests(app);
    QStringList pieces;
    for (const Piece* piece : Board().Pieces()) {
        QString group = piece->Name();
        for (const Piece* member : piece->Members()) group = std::min(group, member->Name());
        pieces << QString("%1 %2 %3 %4 %5")
                      .arg(piece->Name())
                      .arg(Board().IsPiecePlaced(piece))
                      .arg(group)
                      .arg(piece->Position().x)
                      .arg(piece->Position().y);
    }
    return pieces;
}

struct Piecewise {
    QString name, group;
    bool placed;
    glm::vec2 position;
};

std::vector<Piecewise> Read(const QStringList& lines) {
    std::vector<Piecewise> pieces;
    for (const QString& line : lines) {
        const QStringList parts = line.split(' ');
        pieces.push_back({parts[0], parts[2], parts[1] == "1", {parts[3].toFloat(), parts[4].toFloat()}});
    }
    return pieces;
}

QStringList Listed(const NumberMap& credits) {
    QStringList listed;
    for (const auto& [id, count] : credits) listed << QString("%1:%2").arg(id).arg(count);
    listed.sort();
    return listed;
}

// The connections that this device credits to each member, as "id:count", once it shows the finish.
QStringList Credits(AppHarness& app) {
    app.WaitUntil([] { return Main::instance->finishedPanelOpen.value(); }, "the finished panel");
    return Listed(Main::instance->puzzleInstance->num_connections_made_by_member);
}

// What the service keeps of them: for each member, the most that any device has reported.
QStringList CreditsOnTheService(AppHarness& app) {
    std::optional<ApiReply> reply;
    const auto fetch = [](std::optional<ApiReply>& reply, int id) -> Task {
        reply = co_await Api::Get("load_state", {{"instance_id", id}, {"newer_than", 0}});
    };
    Main::instance->StartTask(fetch(reply, Main::instance->puzzleInstance->id));
    app.WaitUntil([&] { return reply.has_value(); }, "the stored record");
    return Listed(PuzzleInstanceInfo((*reply)["puzzle_instance_info"]).num_connections_made_by_member);
}

}  // namespace

TEST(PlayingTogether, FourBoardsEndAlikeAndCreditWhoJoinedWhat) {
    ServerProcess server;
    std::vector<std::unique_ptr<OtherApp>> players;
    for (int player = 0; player < PLAYERS; ++player) {
        players.push_back(std::make_unique<OtherApp>(AppHarness::Options{.serviceUrl = server.Url()}));
    }
    const QString code =
        players[0]->Do([](AppHarness& app) { return StartFromLibrary(app, {.piecesOption = 3, .rotate = true}); });
    for (int player = 1; player < PLAYERS; ++player) {
        players[player]->Do([](AppHarness& app, QString code) { JoinByCode(app, code); }, code);
    }
    players[0]->Do([](AppHarness& app) { WaitForMembers(app, PLAYERS); });

    AppHarness app({.serviceUrl = server.Url()});
    app.WaitUntilOnline();
    int moves = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        if (round == 2) {
            app.OpenFromMenu("Join");
            app.Type("joinPage/code", code);
            app.Click("joinPage/codeButton");
        }
        for (int player = 0; player < PLAYERS; ++player) {
            moves = players[player]->Do(
                [](AppHarness& app, int seed, int share, int moves) { return PlayTurn(app, seed, share, moves); },
                round * PLAYERS + player, player, moves);
        }
        if (round == 4) app.WaitForPage(Main::Page::Puzzle);
    }

    // How near a piece must come to its place, on a board of this size.
    const float tolerance =
        0.4f / std::max(Main::instance->puzzleInstance->width, Main::instance->puzzleInstance->height);
    const std::vector<Piecewise> expected = Read(Pieces(app, moves));
    const auto placed = std::ranges::count_if(expected, &Piecewise::placed);
    EXPECT_GT(placed, 0);
    EXPECT_LT(placed, Board().PieceCount()) << "Some must be left to finish";
    for (int player = 0; player < PLAYERS; ++player) {
        const auto seen =
            Read(players[player]->Do([](AppHarness& app, int moves) { return Pieces(app, moves); }, moves));
        ASSERT_EQ(seen.size(), expected.size());
        for (size_t index = 0; index < seen.size(); ++index) {
            const Piecewise& piece = seen[index];
            EXPECT_EQ(piece.name, expected[index].name);
            EXPECT_EQ(piece.placed, expected[index].placed) << "Player " << player << ", " << piece.name;
            EXPECT_EQ(piece.group, expected[index].group) << "Player " << player << ", " << piece.name;
            EXPECT_LT(glm::distance(piece.position, expected[index].position), tolerance)
                << "Player " << player << ", " << piece.name;
        }
    }

    players[1]->Do([](AppHarness& app) {
        PlaceAll(app);
        if (!Board().puzzleSolved) {
            throw std::runtime_error("The puzzle is not solved");
        }
    });
    Credits(app);
    QStringList credits;
    std::vector<int> ids;
    for (int player = 0; player < PLAYERS; ++player) {
        const QStringList seen = players[player]->Do([](AppHarness& app) { return Credits(app); });
        if (player > 0) EXPECT_EQ(seen, credits) << "Player " << player;
        credits = seen;
        ids.push_back(players[player]->Do([](AppHarness&) { return Main::instance->userID; }));
    }
    // Every device saves the finished board, and the last save to arrive may come a little later.
    for (int attempt = 0; attempt < 20 && CreditsOnTheService(app) != credits; ++attempt) app.Advance(0.25);
    EXPECT_EQ(CreditsOnTheService(app), credits);
    for (const int id : ids) {
        EXPECT_EQ(credits.filter(QRegularExpression(QString("^%1:[1-9]").arg(id))).size(), 1)
            << "Player " << id << " has joined pieces";
    }
    EXPECT_TRUE(credits.filter(QRegularExpression(QString("^%1:").arg(Main::instance->userID))).isEmpty())
        << "The joiner joined nothing";
}
