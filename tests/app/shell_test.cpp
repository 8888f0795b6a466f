/*
 * Drives the parts of the app that surround the puzzle, such as the menu, the screen mode and the
 * frame rate, with keys, taps, scrolling and a drag, and reads the result from the window or from
 * the state it changes. Tests of the menu set it up, open it and let it settle before they look,
 * because they depend on what is then on the screen. The frame rate, the preferences and the log
 * are reached through statics. The last test checks a picture written by the app pixel by pixel.
 */
#include <gmock/gmock.h>

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "app/harness/app_harness.h"
#include "board/piece_shapes.h"
#include "engine/core/files.h"
#include "engine/core/frame.h"
#include "engine/core/preferences.h"
#include "engine/platform/device.h"
#include "support/captured_log.h"

using testing::IsEmpty;

TEST(UiScale, FitsOneTwoOrThreeEntriesAcross) {
    const struct {
        int width, height;
        float dpi;
        int across;
    } cases[] = {{1080, 2340, 400, 1}, {2340, 1080, 400, 2}, {2560, 1600, 320, 3}, {800, 600, 96, 2},
                 {1536, 2048, 264, 2}, {1280, 720, 96, 2},   {1920, 1080, 0, 3},   {540, 1170, 96, 1}};
    // The factor fits 46 units and 495 for each entry into the width: 1080 pixels with one entry
    // give 1080 / 541, about 2.0, and 800 with two give 800 / 1036, about 0.77. A dpi of 0 still
    // has to yield a choice.
    for (const auto& [width, height, dpi, across] : cases) {
        const UiScale scale = ChooseUiScale(width, height, dpi);
        EXPECT_EQ(scale.entriesAcross, across) << width << 'x' << height;
        EXPECT_FLOAT_EQ(scale.factor, width / (46.0f + 495 * across)) << width << 'x' << height;
    }
}

TEST(Shell, SlowsDownWhenLeftAloneUnlessARateWasChosen) {
    AppHarness app;
    // The rate drops between 14 and 16 seconds without input, and a tap brings it back.
    app.Advance(14);
    EXPECT_EQ(Frame::targetRate, 40);
    app.Advance(2);
    EXPECT_EQ(Frame::targetRate, 10);
    app.Tap("loadingPage");
    EXPECT_EQ(Frame::targetRate, 40);
    // Neither of the two rates seen above, so it stands for a choice, and the same sixteen seconds
    // leave it alone.
    Frame::targetRate = 60;
    app.Advance(16);
    EXPECT_EQ(Frame::targetRate, 60);
}

TEST(Shell, F11SwitchesTheScreenModeAndStoresIt) {
    AppHarness app;
    app.Screenshot("loading");
    app.Press(Qt::Key_F11);
    // Read while the window fills the display, since the window is later expected at two thirds of
    // that width, rounded down: 1920 would give 1280.
    const QSize display = app.GetWindow().size();
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Preferences::GetInt("FullScreen", -1), 1);
    app.Press(Qt::Key_F11);
    EXPECT_EQ(Preferences::GetInt("FullScreen", -1), 0);
    EXPECT_EQ(app.GetWindow().width(), display.width() * 2 / 3);
}

TEST(Shell, TheMenuShowsTheAccountAndQuits) {
    AppHarness app;
    Main::instance->username = "Ada";
    Main::instance->SetUpMenu();
    Main::instance->OpenMenu();
    app.Settle();
    app.Screenshot("menu");
    EXPECT_EQ(app.Text("menuUsername"), "Ada");
    EXPECT_FALSE(app.Shows("menuEmail"));
    app.Tap("menuExit");
    EXPECT_TRUE(Device::QuitRequested());
}

namespace {

const char* const MENU_ENTRIES[] = {"menuHome",        "menuLibrary",   "menuMyPuzzles",     "menuJoin",
                                    "menuOpenPuzzles", "menuWorkshops", "menuCustomPuzzles", "menuStats",
                                    "menuMusic",       "menuSettings",  "menuHelp"};

// Items with different parents can be compared only in common coordinates, here those of the
// scene.
QRectF SceneRect(const QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); }

// The menu's entries that the list cuts at one of its ends.
QStringList EntriesCut(AppHarness& app) {
    const QRectF view = SceneRect(app.Find("menuEntries"));
    QStringList cut;
    for (const char* name : MENU_ENTRIES) {
        const QRectF entry = SceneRect(app.Find(name));
        // An entry scrolled wholly out of view is not cut; one that overlaps the view but sticks
        // out is.
        if (view.intersects(entry) && !view.contains(entry)) cut << name;
    }
    return cut;
}

}  // namespace

TEST(Shell, TheMenuShowsEveryEntryOnALaptopAndRestsOnWholeEntriesWhereItScrolls) {
    for (const QSize size : {QSize(1280, 720), QSize(1366, 768)}) {
        AppHarness app({.size = size});
        Main::instance->username = "Ada";
        Main::instance->SetUpMenu();
        Main::instance->OpenMenu();
        app.Settle();
        app.Relayout();
        const QRectF window(QPointF(), size);
        const QRectF view = SceneRect(app.Find("menuEntries"));
        EXPECT_TRUE(window.contains(view)) << size.width();
        for (const char* name : {"menuExit", "menuUsername"}) EXPECT_TRUE(window.contains(SceneRect(app.Find(name))));
        for (const char* name : MENU_ENTRIES) EXPECT_TRUE(view.contains(SceneRect(app.Find(name)))) << name;
        if (size.width() == 1280) app.Screenshot("menu_laptop");
    }

    // At 400 pixels high the entries do not all fit, so the list has to scroll.
    AppHarness app({.size = {1280, 400}});
    Main::instance->SetUpMenu();
    Main::instance->OpenMenu();
    app.Settle();
    QQuickItem* list = app.Find("menuEntries");
    EXPECT_THAT(EntriesCut(app), IsEmpty());
    app.Scroll("menuEntries", 1);
    EXPECT_GT(list->property("contentY").toDouble(), 0);
    EXPECT_THAT(EntriesCut(app), IsEmpty());
    // A drag that stops between two entries.
    const QPoint start = app.PointOn("menuEntries");
    QTest::mousePress(&app.GetWindow(), Qt::LeftButton, {}, start);
    // Five moves of 13 pixels make 65, with a step of the app after each so that the list can
    // follow. After the release it must come to rest on whole entries by itself.
    for (int step = 1; step <= 5; ++step) {
        QTest::mouseMove(&app.GetWindow(), start - QPoint(0, 13 * step));
        app.Step();
    }
    QTest::mouseRelease(&app.GetWindow(), Qt::LeftButton, {}, start - QPoint(0, 65));
    app.Settle();
    app.Screenshot("menu_short_window");
    EXPECT_THAT(EntriesCut(app), IsEmpty());
    // Enough to reach the end, where the last entry must be whole too.
    app.Scroll("menuEntries", 10);
    EXPECT_THAT(EntriesCut(app), IsEmpty());
    EXPECT_TRUE(SceneRect(list).contains(SceneRect(app.Find("menuHelp"))));
}

TEST(Shell, TheLogInMemoryDropsItsOldestFifth) {
    const CustomLogHandler handler;
    // Cleared because the exact size is compared and the static log may hold earlier text: 800,001
    // characters are logged below and 600,001 are left.
    CustomLogHandler::logString.clear();
    Log(QString(800'000, 'a'));
    Log("b");
    EXPECT_EQ(CustomLogHandler::logString.size(), 600'001);
}

TEST(Shell, CtrlF2AndCtrlF3RunTheAssetToolsForAnAdministratorAlone) {
    AppHarness app;
    const QString atlasPath = DataPath("piece_alpha.png");
    const CapturedLog log;
    // First Ctrl without the right, then the right without Ctrl: neither alone may run a tool.
    app.Press(Qt::Key_F2, Qt::ControlModifier);
    app.Press(Qt::Key_F3, Qt::ControlModifier);
    Main::instance->admin = true;
    app.Press(Qt::Key_F2);
    app.Press(Qt::Key_F3);
    EXPECT_FALSE(QFile::exists(atlasPath));
    EXPECT_FALSE(log.Contains("Piece bounds"));

    app.Press(Qt::Key_F2, Qt::ControlModifier);
    const QImage atlas(atlasPath);
    ASSERT_EQ(atlas.size(), QSize(2048, 2048));
    EXPECT_FALSE(atlas.hasAlphaChannel());
    // Base (row, column) and edge type t lie in 15 x 15 cells of 136 pixels, counted from the bottom left.
    constexpr int CELL = 136;
    for (int row = 1; row <= 5; ++row) {
        for (int column = 1; column <= 5; ++column) {
            for (int type = 0; type < 9; ++type) {
                // For row 2, column 3 and type 5 the cell starts 8 cells from the left, at 1088,
                // and its upper edge is 11 cells above the bottom, at 2048 - 1496 = 552.
                const int left = (3 * (column - 1) + type % 3) * CELL;
                const int top = atlas.height() - (15 - 3 * (row - 1) - type / 3) * CELL;
                const auto brightness = [&](int x, int y) { return qGray(atlas.pixel(left + x, top + y)); };
                // The middle lies in the shape and is bright, while two opposite corners are
                // black. Brightness is never negative, so a sum of 0 means that both are.
                EXPECT_GT(brightness(CELL / 2, CELL / 2), 200) << row << column << type;
                EXPECT_EQ(brightness(2, 2) + brightness(CELL - 3, CELL - 3), 0) << row << column << type;
            }
        }
    }
    const auto lit = [&](QRect area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) count += qGray(atlas.pixel(x, y)) > 0;
        }
        return count;
    };
    // 15 * 136 is 2040, so 8 pixels are left over at the right and at the top, and both strips
    // must be black.
    const int cellsEnd = 15 * CELL;
    EXPECT_EQ(lit({cellsEnd, 0, atlas.width() - cellsEnd, atlas.height()}), 0);
    EXPECT_EQ(lit({0, 0, atlas.width(), atlas.height() - cellsEnd}), 0);

    app.Press(Qt::Key_F3, Qt::ControlModifier);
    const QStringList bounds = log.lines.filter("Piece bounds: mins: ");
    ASSERT_EQ(bounds.size(), 1);
    const QRegularExpressionMatch numbers =
        QRegularExpression(R"(mins: (\S+),(\S+) maxs:(\S+),(\S+)$)").match(bounds.first());
    ASSERT_TRUE(numbers.hasMatch()) << bounds.first().toStdString();
    // The tabs reach beyond the cell, which spans [-c, 0] on both axes.
    EXPECT_LT(numbers.captured(1).toFloat(), -CELL_SIZE);
    EXPECT_LT(numbers.captured(2).toFloat(), -CELL_SIZE);
    EXPECT_GT(numbers.captured(3).toFloat(), 0);
    EXPECT_GT(numbers.captured(4).toFloat(), 0);
}
