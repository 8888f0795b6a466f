// What the camera over the table shows.
#include "board_fixture.h"

namespace {

class BoardView : public BoardTest {
protected:
    ~BoardView() override {
        Screen::width = 1280;
        Screen::height = 720;
    }

    // Where the camera shows the bounds, in pixels from the screen's bottom left; nothing if any of it lies behind it.
    std::optional<std::pair<glm::vec2, glm::vec2>> Seen(const Bounds& bounds) const {
        glm::vec2 low(INFINITY);
        glm::vec2 high(-INFINITY);
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 point(corner & 1 ? bounds.max.x : bounds.min.x, corner & 2 ? bounds.max.y : bounds.min.y,
                                  corner & 4 ? bounds.max.z : bounds.min.z);
            const glm::vec3 seen = board.scene.world.camera.WorldToScreenPoint(point);
            if (seen.z <= 0) return std::nullopt;
            low = glm::min(low, glm::vec2(seen));
            high = glm::max(high, glm::vec2(seen));
        }
        return std::pair(low, high);
    }

    // How far the bounds reach from the screen's middle towards its edges, as a share of the way: above 1 off the
    // screen.
    float Reach(const Bounds& bounds) const {
        const glm::vec2 middle = board.scene.world.camera.screenSize / 2.0f;
        const auto seen = Seen(bounds);
        if (!seen) return INFINITY;
        const glm::vec2 away = glm::max(glm::abs(seen->first - middle), glm::abs(seen->second - middle)) / middle;
        return std::max(away.x, away.y);
    }

    void ZoomOutAllTheWay() {
        player.MoveTo(glm::vec2(Screen::width, Screen::height) / 2.0f);
        for (int notch = 0; notch < 60; ++notch) {
            Input::FeedWheel({0, -1});
            RunFrame();
        }
    }
};

TEST_F(BoardView, AtItsWidestShowsEveryScatteredPieceAndTheBoxOnAnyScreen) {
    struct Case {
        glm::ivec2 screen;
        glm::ivec2 cells;
    };
    const Case cases[] = {{{540, 1170}, {4, 2}},   {{540, 1170}, {50, 40}}, {{1280, 720}, {4, 2}},
                          {{1280, 720}, {50, 40}}, {{1920, 1080}, {3, 4}},  {{720, 1600}, {12, 16}}};
    for (const auto& [screen, cells] : cases) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << ", " << cells.x << "x" << cells.y);
        Screen::width = screen.x;
        Screen::height = screen.y;
        Start(cells);
        board.ShowBox(true);
        ASSERT_TRUE(board.Settle());
        ZoomOutAllTheWay();
        const float widest = board.view.ZoomDistance();
        ZoomOutAllTheWay();
        EXPECT_EQ(board.view.ZoomDistance(), widest) << "the zoom has a limit";

        float farthest = Reach(board.scene.boxObject.body.WorldBounds());
        int offScreen = farthest > 1;
        for (const Piece* piece : board.Pieces()) {
            const float reach = Reach(piece->body.WorldBounds());
            offScreen += reach > 1;
            farthest = std::max(farthest, reach);
        }
        EXPECT_EQ(offScreen, 0) << "of " << board.PieceCount() << " pieces and the box";
        // Beyond the usual limit, the view goes no farther than it needs to.
        if (widest > 5) EXPECT_GT(farthest, 0.85f);
    }
}

// The finished picture, wide or tall, lies in the part of the screen that the panels leave free, and fills it.
TEST_F(BoardView, FramesWhatItIsGivenInAPartOfTheScreen) {
    const glm::ivec2 screens[] = {{1280, 720}, {1920, 1080}, {540, 1170}};
    const Bounds pictures[] = {{{-1.15f, -0.58f, 0.05f}, {1.15f, 0.58f, 0.09f}},
                               {{-0.5f, -1.15f, 0.05f}, {0.7f, 1.15f, 0.09f}}};
    for (const glm::ivec2 screen : screens) {
        Screen::width = screen.x;
        Screen::height = screen.y;
        board.view.MatchScreen();
        // Beneath a title at the top, above a panel that takes the lower part, and clear of buttons on the left.
        const Screen::Area area{0.2f * screen.x, 0.35f * screen.y, 0.7f * screen.x, 0.5f * screen.y};
        for (const Bounds& picture : pictures) {
            SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << ", " << picture.Size().x << " wide");
            board.view.SetView(board.view.Framing(picture, area));
            const auto seen = Seen(picture);
            ASSERT_TRUE(seen);
            const auto [low, high] = *seen;
            EXPECT_GE(low.x, area.x - 0.5f);
            EXPECT_GE(low.y, area.y - 0.5f);
            EXPECT_LE(high.x, area.x + area.width + 0.5f);
            EXPECT_LE(high.y, area.y + area.height + 0.5f);
            const glm::vec2 filled = (high - low) / glm::vec2(area.width, area.height);
            EXPECT_GT(std::max(filled.x, filled.y), 0.98f);
        }
    }
}

}  // namespace
