#include <gtest/gtest.h>

#include <QTest>

#include "app/harness/app_harness.h"
#include "engine/core/files.h"
#include "engine/core/frame.h"
#include "engine/core/preferences.h"
#include "engine/platform/device.h"
#include "support/captured_log.h"

TEST(UiScale, FitsOneTwoOrThreeEntriesAcross) {
    const struct {
        int width, height;
        float dpi;
        int across;
    } cases[] = {{1080, 2340, 400, 1}, {2340, 1080, 400, 2}, {2560, 1600, 320, 3}, {800, 600, 96, 2},
                 {1536, 2048, 264, 2}, {1280, 720, 96, 2},   {1920, 1080, 0, 3},   {540, 1170, 96, 1}};
    for (const auto& [width, height, dpi, across] : cases) {
        const UiScale scale = ChooseUiScale(width, height, dpi);
        EXPECT_EQ(scale.entriesAcross, across) << width << 'x' << height;
        EXPECT_FLOAT_EQ(scale.factor, width / (46.0f + 495 * across)) << width << 'x' << height;
    }
}

TEST(Shell, SlowsDownWhenLeftAloneUnlessARateWasChosen) {
    AppHarness app;
    app.Advance(14);
    EXPECT_EQ(Frame::targetRate, 40);
    app.Advance(2);
    EXPECT_EQ(Frame::targetRate, 10);
    app.Tap("loadingPage");
    EXPECT_EQ(Frame::targetRate, 40);
    Frame::targetRate = 60;
    app.Advance(16);
    EXPECT_EQ(Frame::targetRate, 60);
}

TEST(Shell, F11SwitchesTheScreenModeAndStoresIt) {
    AppHarness app;
    app.Screenshot("loading");
    app.Press(Qt::Key_F11);
    const QSize display = app.GetWindow().size();
    EXPECT_EQ(Preferences::GetInt("FullScreen", -1), 1);
    app.Press(Qt::Key_F11);
    EXPECT_EQ(Preferences::GetInt("FullScreen", -1), 0);
    EXPECT_EQ(app.GetWindow().width(), display.width() * 2 / 3);
}

TEST(Shell, AnAdministratorsControlF2WritesTheOutlineAtlasAndF3LogsTheShapesBounds) {
    AppHarness app;
    const QString atlasPath = DataPath("piece_alpha.png");
    const struct {
        bool admin;
        Qt::KeyboardModifiers modifiers;
        bool acts;
    } cases[] = {{false, Qt::ControlModifier, false}, {true, {}, false}, {true, Qt::ControlModifier, true}};
    for (const auto& [admin, modifiers, acts] : cases) {
        Main::instance->admin = admin;
        const CapturedLog log;
        app.Press(Qt::Key_F2, modifiers);
        app.Press(Qt::Key_F3, modifiers);
        EXPECT_EQ(QFile::exists(atlasPath), acts) << admin << ' ' << modifiers;
        EXPECT_EQ(log.Contains("Piece bounds: mins: -"), acts) << admin << ' ' << modifiers;
    }
    const QImage atlas(atlasPath);
    EXPECT_EQ(atlas.size(), QSize(2048, 2048));
    EXPECT_FALSE(atlas.hasAlphaChannel());
    EXPECT_EQ(atlas.pixelColor(0, 0), Qt::black);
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

TEST(Shell, TheLogInMemoryDropsItsOldestFifth) {
    const CustomLogHandler handler;
    CustomLogHandler::logString.clear();
    Log(QString(800'000, 'a'));
    Log("b");
    EXPECT_EQ(CustomLogHandler::logString.size(), 600'001);
}
