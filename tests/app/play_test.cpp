// Playing alone, against the real server.
#include <gmock/gmock.h>

#include "app/harness/playing.h"
#include "board/box_faces.h"
#include "engine/core/component.h"
#include "engine/core/localization.h"
#include "net/network.h"
#include "support/server_process.h"
#include "ui/requestor.h"

using testing::HasSubstr;

namespace {

// Runs a player's whole session through the interface of one app, with a server process of its own
// for each test. The tests act through the harness with clicks, keys and elapsed seconds, then
// read the outcome from the interface and from the shared Main::instance and Board(). Most begin
// with StartFromLibrary, since Board() and puzzleInstance are read only once a puzzle is open.
// Settle, Advance or WaitUntil stands between an action and a check that depends on its later
// effects.
class Playing : public testing::Test {
protected:
    // Members are built in the order they are declared, and the app's options call server.Url(),
    // so the server must stay first. Destruction runs in reverse, so the app goes before its
    // server.
    ServerProcess server;
    AppHarness app{{.serviceUrl = server.Url()}};
};

}  // namespace

TEST_F(Playing, APuzzleIsStartedLeftResumedFinishedAndFoundUnderCompleted) {
    StartFromLibrary(app);
    PlacePieces(app, 3);
    app.Screenshot("board");
    LeavePuzzle(app);
    EXPECT_EQ(Main::instance->page, Main::Page::MyPuzzles);

    ContinueFromMyPuzzles(app);
    EXPECT_EQ(Board().PiecesPlaced(), 3);
    // The count is read after resuming, so only the pieces still scattered are placed, not the
    // three kept from before.
    PlacePieces(app, Board().PiecesScattered());
    app.Advance(4);
    app.Screenshot("finished");
    EXPECT_EQ(app.Text("puzzleControls/title"),
              Main::instance->GetPuzzleInfo(Main::instance->puzzleInstance->puzzle_id)->title.toUpper());

    app.Type("finishedPanel/comment", "Lovely colours");
    app.Click("finishedPanel/send");
    // The comment arrives some time after the click, and first() needs a list that isn't empty.
    app.WaitUntil([&] { return !server.Feedback().isEmpty(); }, "the comment");
    EXPECT_THAT(server.Feedback().first().toStdString(), HasSubstr("Lovely colours"));

    app.Settle();
    EXPECT_EQ(app.Text("submitPanel/return"), "Back to the library");
    app.Click("submitPanel/return");
    app.WaitForPage(Main::Page::Library);
    app.OpenFromMenu("MyPuzzles");
    // Comparing the whole list also shows that exactly one puzzle is listed.
    EXPECT_EQ(app.Texts("myPuzzlesPage/button1"), QStringList{"View"});
}

// The finished picture lies between its title and the finished panel, at each size of the window, however the view
// was left. An open chat hides neither the picture nor its title, and the picture follows as the chat opens and closes.
TEST_F(Playing, TheFinishedPictureIsFramedAboveTheFinishedPanelAtEverySize) {
    StartFromLibrary(app);
    PlayerOf(app).ZoomOutToSeeAll();
    PlacePieces(app, Board().PiecesScattered());
    const auto area = [&](const char* path) {
        const QQuickItem* item = app.Find(path);
        return item->mapRectToScene(item->boundingRect());
    };
    // In the scene's coordinates, from the top left.
    const auto picture = [&] {
        const Node& image = Board().finished_image_object;
        const Bounds bounds = image.GetVisual().mesh->bounds.Transformed(image.LocalToWorld());
        const Camera& camera = Board().scene.world.camera;
        const glm::vec3 one = camera.WorldToScreenPoint(bounds.min);
        const glm::vec3 other = camera.WorldToScreenPoint(bounds.max);
        const double height = Screen::height;
        // Screen points count y from the bottom, the scene from the top. At height 720, corners at
        // y 200 and 600 become 520 and 120, a rectangle of height -400; normalized() turns it into
        // top 120, height 400.
        return QRectF(QPointF(one.x, height - one.y), QPointF(other.x, height - other.y)).normalized();
    };
    const QSize sizes[] = {{1280, 720}, {1920, 1080}, {540, 1170}};
    for (const QSize size : sizes) {
        for (const bool chatOpen : {false, true}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << (chatOpen ? " chat" : ""));
            // The click toggles the chat, so it is made only when the state differs from the one
            // wanted.
            if (chatOpen != Main::instance->chatActive) Main::instance->OnClick_Chat();
            app.Resize(size);
            app.Advance(6);
            app.Screenshot(
                QString("finished_%1x%2%3").arg(size.width()).arg(size.height()).arg(chatOpen ? "_chat" : ""));

            const QRectF seen = picture();
            const QRectF title = area("puzzleControls/title");
            const QRectF free(0, title.bottom(), size.width(), area("finishedPanel").top() - title.bottom());
            EXPECT_TRUE(free.contains(seen)) << seen.top() << " to " << seen.bottom();
            if (chatOpen) {
                const QRectF chat = area("chatPanel");
                EXPECT_FALSE(chat.intersects(seen));
                EXPECT_FALSE(chat.intersects(title));
                EXPECT_TRUE(QRectF(0, 0, size.width(), size.height()).contains(title));
            } else {
                // The picture keeps its shape, so it need only nearly fill one direction. In a
                // band of 1280 by 500, a picture of 450 by 450 gives 0.35 and 0.9, and the larger
                // passes.
                EXPECT_GT(std::max(seen.width() / free.width(), seen.height() / free.height()), 0.85);
            }
        }
        // The inner loop ends with the chat open; this closes it for the next size.
        Main::instance->OnClick_Chat();
    }
}

// Holding the table near its foot sets a marker where the sort panel rises, and the panel rises above it instead.
TEST_F(Playing, TheSortPanelLeavesItsMarkerInView) {
    StartFromLibrary(app);
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080), QSize(540, 1170)}) {
        app.Resize(size);
        HoldOnBareTable(app);
        app.Advance(1);
        app.Screenshot(QString("sort_marker_%1").arg(size.width()));
        const Node* marker = Board().GetMarkerObject();
        ASSERT_TRUE(marker);
        const glm::vec3 foot = Board().scene.world.camera.WorldToScreenPoint(marker->Position());
        const double scale = Main::instance->scaleFactor;
        // The marker's box is centred on its foot and rises from it. At scale 1 and height 720, a
        // foot at (600, 200) gives x 576 to 624 and y 456 to 520.
        const QRectF shown(foot.x - 24 * scale, Screen::height - foot.y - 64 * scale, 48 * scale, 64 * scale);
        const QQuickItem* panel = app.Find("sortPanel");
        const QRectF panelRect = panel->mapRectToScene(panel->boundingRect());
        EXPECT_FALSE(panelRect.intersects(shown)) << size.width();
        EXPECT_GE(panelRect.top(), 0) << size.width();
        app.Click("sortPanel/close");
        app.Settle();
        EXPECT_FALSE(Board().GetMarkerObject());
    }
}

TEST_F(Playing, TheBoxWearsThePictureTitleCountAndSizeUntilThePuzzleIsLeft) {
    StartFromLibrary(app, {.showBox = true});
    app.Settle();
    const BoardScene& scene = Board().scene;
    const PuzzleInstanceInfo& played = *Main::instance->puzzleInstance;
    const BoxLabel label{scene.pieceMaterial->texture, Main::instance->GetPuzzleInfo(played.puzzle_id)->title,
                         played.width * played.height};
    EXPECT_TRUE(scene.boxObject.IsActive());
    // The expected faces are painted anew from the same label, so painting must give equal results
    // for equal input.
    EXPECT_EQ(scene.boxTopMaterial->texture, PaintBoxTop(label));
    EXPECT_EQ(scene.boxSide1Material->texture, PaintBoxSide1());
    EXPECT_EQ(scene.boxSide2Material->texture, PaintBoxSide2(label));

    LeavePuzzle(app);
    app.Settle();
    for (const auto& face : {scene.boxTopMaterial, scene.boxSide1Material, scene.boxSide2Material}) {
        EXPECT_TRUE(face->texture.isNull());
    }
}

TEST_F(Playing, AnIdlePlayerIsAskedWhetherTheyAreThereAndLeftOutOfThePuzzleWhenTheyDoNotAnswer) {
    StartFromLibrary(app);
    for (int question = 0; question < 2; ++question) {
        // 590 seconds fall short of ten minutes and 15 more make 605, so the question must appear
        // in between.
        app.Advance(590);
        EXPECT_FALSE(app.Shows("dialogText")) << question;
        app.Advance(15);
        ASSERT_TRUE(app.Shows("dialogText")) << question;
        EXPECT_EQ(app.Text("dialogText"), Tr("Messages/still_there"));
        app.Screenshot("still_there");
        // The first answer makes the next ten minutes count afresh.
        if (question == 0) app.AnswerDialog();
    }
    // The unanswered question came up within the last 15 seconds. It has now stood for about 45 to
    // 60 seconds, and after the next 40 for about 85 to 100, by which time the puzzle must be
    // closed.
    app.Advance(45);
    EXPECT_TRUE(Main::instance->IsPuzzleOpen());
    app.Advance(40);
    EXPECT_FALSE(Main::instance->IsPuzzleOpen());
    EXPECT_FALSE(app.Shows("dialogText"));
    EXPECT_EQ(Main::instance->page, Main::Page::MyPuzzles);
}

// The board beneath a question takes none of the keys meant for it, and has them again once it is answered.
TEST_F(Playing, TheBoardTakesNoKeysWhileAQuestionIsOpen) {
    StartFromLibrary(app);
    Requestor::ShowMessage(Tr("Messages/still_there"));
    app.Settle();
    EXPECT_EQ(PanWithKeyFor(app, 0.5), 0);
    app.Press(Qt::Key_Escape);
    app.Settle();
    EXPECT_FALSE(Requestor::IsActive());
    // The same key now moves the view, which shows that the zero above came from the open
    // question.
    EXPECT_GT(PanWithKeyFor(app, 0.5), 0);
}

TEST_F(Playing, AReturnFromTheBackgroundAfterHalfAMinuteOrWithoutTheLinkLeavesThePuzzle) {
    // The case that stops the server must come last, as nothing in the loop starts it again. Its 5
    // seconds are well under the limit, so only the lost link can end the puzzle.
    const struct {
        double away;
        bool serverStops;
        bool stays;
    } cases[] = {{29, false, true}, {31, false, false}, {5, true, false}};
    for (const auto& [away, serverStops, stays] : cases) {
        StartFromLibrary(app);
        Component::PauseAll(true);
        if (serverStops) {
            server.Kill();
            // The app must have noticed the loss before it returns, or it would come back with the
            // link seemingly up.
            app.WaitUntil([] { return !Network::instance->socketReady; }, "the link to fall");
        }
        app.Advance(away);
        Component::PauseAll(false);
        app.Settle();
        EXPECT_EQ(Main::instance->IsPuzzleOpen(), stays) << away;
        // In the other cases the puzzle is already closed, so each round starts outside one.
        if (stays) LeavePuzzle(app);
    }
}
