/*
 * Drives the puzzle library and the start page through a whole app, by clicks, choices and texts.
 * The fixture boots the app with puzzles titled by their ids, so the order of a view can be read
 * as one string of digits. From a tile a test moves on to the start page, makes choices there and
 * reads them back as options. One test runs against a real server process in place of the scripted
 * service, to cover a lost connection.
 */
#include "app/harness/scripted_app.h"
#include "engine/widgets/picture.h"
#include "pages/library_page.h"
#include "pages/piece_counts.h"
#include "pages/start_page.h"
#include "support/server_process.h"

using testing::ElementsAre;

namespace {

class Library : public ScriptedApp {
protected:
    // Ids count from 1 in the order given, so the third entry becomes puzzle 3 with the title 3.
    // Each puzzle is copied before the title is added, because the elements of an initializer list
    // are const.
    void BootWith(std::initializer_list<JsonObject> puzzles, JsonObject keys = {}) {
        JsonArray library;
        int id = 0;
        for (const JsonObject& puzzle : puzzles) {
            ++id;
            library.Add(ScriptedService::Puzzle(id, JsonObject(puzzle).Add("title", id)));
        }
        Boot(keys.Add("all_puzzles", library));
    }

    // Joins the titles without a separator, so this only stays readable for ids of one digit. A
    // view without tiles gives an empty string.
    QString Order() { return app.Texts("tile/title").join(""); }

    // Tiles count from 0 in the order shown, while ids count from 1.
    void Open(int tile) {
        app.Click(QString("tile#%1/play").arg(tile));
        app.WaitForPage(Main::Page::Start);
    }

    void GoBack() {
        app.Click("startPage/back");
        app.WaitForPage(Main::Page::Library);
    }
};

}  // namespace

TEST(PieceCounts, FollowThePicturesShape) {
    QStringList labels;
    for (const QSize board : PieceCountOptions(4.0f / 3)) labels.append(PieceCountLabel(board));
    EXPECT_EQ(labels.join(' '), "12 20 40 56 80 100 200 300 500 750 1000 1500 2000");

    // The option is an index into the list for that shape. Width and height are floats, so 3 / 4
    // is 0.75 and not 0. The last case is an extreme: a 1:90 picture still gets 25 x 80 = 2000
    // pieces, a far wider board than its shape.
    const struct {
        float width, height;
        int option;
        QSize board;
    } cases[] = {{1, 1, 7, {16, 19}}, {3, 4, 0, {3, 4}},  {2, 1, 0, {5, 2}},    {5, 4, 5, {12, 9}},
                 {7, 4, 4, {13, 6}},  {4, 7, 4, {7, 12}}, {1, 90, 12, {25, 80}}};
    for (const auto& [width, height, option, board] : cases) {
        EXPECT_EQ(PieceCountOptions(width / height).at(option), board) << width << ':' << height;
    }
}

TEST(Browsing, ShowsTheRealServersPicturesAndSurvivesItsRestart) {
    // Declared before the app, so that it is destroyed after it.
    ServerProcess server;
    AppHarness app({.serviceUrl = server.Url()});
    const auto waitForPicture = [&](const QString& path) {
        app.WaitUntil([&] { return app.Find(path)->property("hasImage").toBool(); }, path);
    };
    app.WaitUntilOnline();
    waitForPicture("tile#2/thumbnail");

    server.Kill();
    // The restart waits until the app has noticed the loss; otherwise the next wait for being
    // online could be met by the old connection.
    app.WaitUntil([] { return !Network::instance->socketReady; });
    server.Start();
    app.Advance(Network::PAUSE_BEFORE_RETRY);
    app.WaitUntilOnline();

    app.Choose("views", "Art");
    app.Click("tile/play");
    app.WaitForPage(Main::Page::Start);
    waitForPicture("startPage/image");
    EXPECT_EQ(app.Text("startPage/pageTitle"), "Picture 2");
    EXPECT_EQ(Dropdown(app.Find("pieces")).Options().size(), 13);
}

TEST_F(Library, ListsEachViewInItsOrder) {
    const auto tag = [](int id, const char* name) { return JsonObject{{"id", id}, {"name", name}}; };
    // In the first view 3 and 4 lead with a popularity of 3. Puzzle 1, with 1 now and 2 before,
    // comes ahead of puzzle 2 with 2 now, so the former figure counts too. The retired fifth
    // puzzle appears in no view.
    BootWith(
        {{{"activation_time", 10}, {"cur_popularity", 1}, {"prev_popularity", 2}, {"artist", "Zoe"}, {"tags", "8"}},
         {{"activation_time", 30}, {"cur_popularity", 2}, {"artist", "Zoe"}, {"owner_id", 4}, {"tags", "8,3"}},
         {{"activation_time", 20}, {"cur_popularity", 3}, {"artist", "Al"}},
         {{"activation_time", 20}, {"cur_popularity", 3}},
         {{"retired", true}, {"tags", "8"}}},
        {{"tags", JsonArray().Add(tag(8, "still_life")).Add(tag(3, "<i>boats")).Add(tag(1, "art"))}});
    app.Resize({1920, 1080});
    EXPECT_EQ(Order(), "3412");
    EXPECT_FALSE(app.Shows("tile/delete"));

    // New goes by activation time, latest first: 30, 20, 20, 10 gives 2341, with the tie in order
    // of id. The tag with markup must show as plain text.
    for (const auto& [view, order] :
         {std::pair{"New", "2341"}, {"By artist", "3"}, {"Still life", "12"}, {"<i>boats", "2"}, {"Art", ""}}) {
        app.Choose("views", view);
        EXPECT_EQ(Order(), order) << view;
    }
    // Art came last in the loop, so the page still shows a view without puzzles.
    EXPECT_TRUE(app.Shows("libraryPage/empty"));

    app.Choose("views", "New");
    // The first tile under New is puzzle 2 by Zoe, so this leads to her puzzles, 1 and 2.
    app.Click("tile#0/artist");
    app.Step();
    EXPECT_EQ(Order(), "12");
    EXPECT_FALSE(app.Shows("tile/artist"));
    app.Choose("artists", "Al");
    EXPECT_EQ(Order(), "3");
}

TEST_F(Library, AddsTilesWhileScrollingAndHoldsOnlyThePicturesInView) {
    constexpr int NUM_PUZZLES = 41;
    JsonArray puzzles;
    for (int id = 1; id <= NUM_PUZZLES; ++id) {
        puzzles.Add(ScriptedService::Puzzle(id));
        service.Answer("thumbnails/" + QByteArray::number(id) + ".jpg", {ScriptedService::Png(Qt::red)});
    }
    Boot({{"all_puzzles", puzzles}});
    EXPECT_EQ(app.FindAll("tile").size(), 16);
    EXPECT_TRUE(LibraryPage::instance->ShowingPopularPuzzles());
    // A QPointer turns null when its object is destroyed, which is how the test sees that a
    // picture out of view is given up.
    QPointer first = qobject_cast<Picture*>(app.Find("tile#0/thumbnail"));
    app.WaitUntil([&] { return first->HasImage(); });

    // The bound ends the loop even if the last puzzle never shows.
    for (int i = 0; i < NUM_PUZZLES && !app.Shows("=Puzzle 41"); ++i) app.Scroll("libraryPage/list", 10);
    EXPECT_EQ(app.FindAll("tile").size(), NUM_PUZZLES);
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(LibraryPage::instance->ShowingPopularPuzzles());
    app.Scroll("libraryPage/list", -1000);
    first = qobject_cast<Picture*>(app.Find("tile#0/thumbnail"));
    app.WaitUntil([&] { return first->HasImage(); });

    app.Choose("views", "New");
    EXPECT_EQ(app.FindAll("tile").size(), 16);
    EXPECT_TRUE(first.isNull());
}

TEST_F(Library, TheStartPageKeepsItsChoicesInBothLayouts) {
    BootWith({{{"description", "<b>Plain"}}}, {{"pref_show_box", true}});
    Open(0);
    EXPECT_EQ(app.Text("description"), "<b>Plain");
    EXPECT_FALSE(app.Shows("link"));
    EXPECT_NEAR(app.Find("image")->width(), 0.85 * 1036 - 500, 1);
    app.Choose("pieces", "2000");
    app.Choose("open", "Anyone");

    // Pieces and open were chosen in the wide layout and rotate is chosen in the upright one; the
    // options below must hold all three.
    app.Resize({540, 1170});
    app.Click("rotate");
    EXPECT_NEAR(app.Find("image")->width(), 0.85 * 541, 1);
    EXPECT_GT(app.Find("pieces")->mapToItem(app.Find("image"), {}).y(), app.Find("image")->height());
    const NewPuzzleOptions chosen = StartPage::instance->ChosenOptions().value();
    EXPECT_EQ(chosen.size, QSize(50, 40));
    EXPECT_TRUE(chosen.open && chosen.rotatePieces && !chosen.allowAutoSort && chosen.showBox &&
                chosen.chosenFromPopular);
}

TEST_F(Library, AnotherOpenPuzzleMustWait) {
    BootWith({{}});
    // 119 seconds are just under two minutes, and the message must say 2, not 1.
    Main::instance->next_open_puzzle_allowed_time = Main::instance->GetCurrentServerTime() + 119;
    Open(0);
    app.Choose("open", "Anyone");
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/another_open_puzzle_minutes", {{"minutes", 2}}));
    EXPECT_FALSE(StartPage::instance->ChosenOptions()->open);
}

TEST_F(Library, ASlowPictureNeverShowsForALaterPuzzle) {
    // This answer stays held until Release, so the first picture arrives when the second is
    // already on the page.
    service.Answer("images/1.jpg", {.body = ScriptedService::Png(Qt::red), .held = true});
    service.Answer("images/2.jpg", {ScriptedService::Png(Qt::blue)});
    BootWith({{}, {{"width", 0}, {"height", 0}}});
    Open(0);
    app.WaitUntil([&] { return !service.RequestsFor("images/1.jpg").empty(); });
    GoBack();
    Open(1);
    const Picture* picture = StartPage::instance->image;
    app.WaitUntil([&] { return picture->HasImage(); });
    service.Release();
    // Without this wait the checks below could pass merely because the late picture had not come
    // yet.
    app.WaitUntil([] { return Logged("File images/1.dat successfully"); });
    app.Advance(5);

    EXPECT_EQ(picture->Image().pixelColor(0, 0), Qt::blue);
    EXPECT_NEAR(picture->width(), picture->height(), 1);
    EXPECT_EQ(StartPage::instance->ChosenOptions()->size, QSize(3, 3));
    GoBack();
    EXPECT_FALSE(picture->HasImage());
}
