/*
 * Brings the app onto a puzzle board and plays there through the controls and keys that a user
 * has. The functions that enter a puzzle wait until the app is online, use the menu only if the
 * wanted page is not up yet, and return when the puzzle page shows. Those that work on the board
 * go through Board(), so a puzzle must be open before they are called.
 */
#include "app/harness/playing.h"

#include <QTest>

#include "engine/world/screen.h"

namespace {

// The index must lie within the dropdown's options. Nothing is pressed if that option is already
// chosen.
void ChooseOption(AppHarness& app, const QString& dropdown, int index) {
    const Dropdown control = app.Find(dropdown);
    if (control.Index() != index) app.Choose(dropdown, control.Options().at(index));
}

// A click flips the toggle whatever its state, so it is clicked only when the state differs.
void Switch(AppHarness& app, const QString& toggle, bool on) {
    if (Toggle(app.Find(toggle)).IsOn() != on) app.Click(toggle);
}

}  // namespace

QString StartFromLibrary(AppHarness& app, StartChoices choices) {
    app.WaitUntilOnline();
    if (Main::instance->page != Main::Page::Library) app.OpenFromMenu("Library");
    app.Click("libraryPage/tile#0/play");
    app.WaitForPage(Main::Page::Start);
    ChooseOption(app, "startPage/pieces", choices.piecesOption);
    ChooseOption(app, "startPage/open", choices.open);
    Switch(app, "startPage/rotate", choices.rotate);
    // Sorting is switched on for every puzzle started here; StartChoices has no say in it.
    Switch(app, "startPage/sort", true);
    Switch(app, "startPage/showBox", choices.showBox);
    app.Click("startPage/start");
    app.WaitForPage(Main::Page::Puzzle);
    return Main::instance->puzzleInstance->join_code;
}

void JoinByCode(AppHarness& app, const QString& code) {
    app.WaitUntilOnline();
    if (Main::instance->page != Main::Page::Join) app.OpenFromMenu("Join");
    app.Type("joinPage/code", code);
    app.Click("joinPage/codeButton");
    app.WaitForPage(Main::Page::Puzzle);
}

void ContinueFromMyPuzzles(AppHarness& app) {
    app.WaitUntilOnline();
    if (Main::instance->page != Main::Page::MyPuzzles) app.OpenFromMenu("MyPuzzles");
    app.Click("myPuzzlesPage/button1#0");
    app.WaitForPage(Main::Page::Puzzle);
}

void LeavePuzzle(AppHarness& app) {
    app.Click("puzzleControls/back");
    app.Settle();
}

void WaitForMembers(AppHarness& app, int count) {
    app.WaitUntil([count] { return Main::instance->MemberCount() == count; }, QString("%1 members").arg(count));
}

void WaitUntilBoardRests(AppHarness& app) {
    // At the default frame of 1/40 second this allows 250 seconds on the app's clock.
    constexpr int MAX_FRAMES = 10000;
    for (int frame = 0; frame < MAX_FRAMES && !Board().IsAtRest(); ++frame) app.Step();
    if (!Board().IsAtRest()) throw std::runtime_error("The board does not come to rest");
}

SimulatedPlayer PlayerOf(AppHarness& app) {
    // The player keeps a reference to the app, so it must not outlive it.
    return {Board(), [&app] { app.Step(); }};
}

QString UserAndPuzzles(AppHarness& app) {
    app.WaitUntilOnline();
    QStringList instances;
    for (const InstancePtr& instance : Main::instance->puzzle_instance_list)
        instances.append(QString::number(instance->id));
    return QString("%1: %2").arg(Main::instance->userID).arg(instances.join(','));
}

void PlacePieces(AppHarness& app, int count) {
    // Counts from what already lies in place: with 5 placed and a count of 3, the goal is 8, with
    // at most 30 attempts to reach it. An attempt may thus fail without failing the call.
    const int wanted = Board().PiecesPlaced() + count;
    SimulatedPlayer player = PlayerOf(app);
    player.ZoomOutToSeeAll();
    for (int attempts = 10 * count; attempts > 0 && Board().PiecesPlaced() < wanted; --attempts) player.PlaceOne();
    if (Board().PiecesPlaced() < wanted) throw std::runtime_error("The pieces do not go into their places");
    WaitUntilBoardRests(app);
}

void HoldOnBareTable(AppHarness& app) {
    SimulatedPlayer player = PlayerOf(app);
    player.ZoomOutToSeeAll();
    // The middle of the screen's width, 8% along its height: (640, 57.6) on a screen of 1280 by
    // 720. Zooming out comes first, as it changes what lies under this point.
    const glm::vec2 bare(Screen::width * 0.5f, Screen::height * 0.08f);
    if (Board().GetPieceAtPosition(bare)) throw std::runtime_error("No bare table");
    player.Press(bare);
    player.Wait(60);
    player.Release();
    app.Settle();
}

float PanWithKeyFor(AppHarness& app, double seconds) {
    // Held by value, since the camera moves on. The result is the straight distance between start
    // and end, not the length of the path.
    const glm::vec3 before = Board().scene.world.camera.position;
    QTest::keyPress(&app.GetWindow(), Qt::Key_D);
    app.Advance(seconds);
    QTest::keyRelease(&app.GetWindow(), Qt::Key_D);
    app.Step();
    return glm::distance(before, Board().scene.world.camera.position);
}
