/*
 * Changes settings by clicking and typing on the settings page, then checks that they hold in the
 * running app and in one started later. The values are gathered into a single line of text, so
 * that both apps are compared with the same expectation, and the two share a data directory,
 * through which the values have to pass. A second test measures the open language list at two
 * window sizes.
 */
#include <gmock/gmock.h>

#include "app/harness/other_app.h"
#include "engine/core/localization.h"
#include "play/vdk_jigsaw.h"
#include "support/server_process.h"

namespace {

// The settings page must be open, since its title stands for the language. Booleans come out as 0
// or 1.
QString SettingsInEffect(AppHarness& app) {
    const Main& main = *Main::instance;
    return QString("sound %1, timer %2, mat %3, manual %4, cap %5, vignette %6, %7")
        .arg(main.jigsaw->playAudio)
        .arg(main.showPuzzleTimer)
        .arg(Main::GetMatColor().name())
        .arg(main.jigsaw->graphicsQualityMode == JigsawPuzzle::GraphicsQualityMode::MANUAL)
        .arg(main.jigsaw->graphicsMaxFramerate)
        .arg(main.jigsaw->graphicsVignette)
        .arg(app.Text("settingsPage/pageTitle"));
}

}  // namespace

TEST(Settings, TakeEffectAtOnceAndSurviveARestart) {
    ServerProcess server;
    const QTemporaryDir data;
    const AppHarness::Options options{.serviceUrl = server.Url(), .dataDirectory = data.path()};
    const QString expected = "sound 0, timer 1, mat #1f6b3a, manual 1, cap -1, vignette 0, Einstellungen";
    {
        // This app ends with the block, before another opens the same directory.
        AppHarness app(options);
        app.WaitUntilOnline();
        app.OpenFromMenu("Settings");
        app.Screenshot("settings");
        app.Click("sound");
        app.Tap("timer");
        app.Click("swatch#2");
        EXPECT_FALSE(app.Shows("vignette"));
        app.Choose("quality", "Manual");
        // Clicked only when on, so that it ends off whatever it started as.
        if (Toggle(app.Find("vignette")).IsOn()) app.Click("vignette");
        // A rate of 0 becomes -1 once Return is pressed, hence "cap -1" in the expected line.
        app.Type("maxFramerate", "0");
        app.Press(Qt::Key_Return);
        EXPECT_EQ(app.Text("maxFramerate"), "-1");
        app.Screenshot("settings_graphics");
        app.Choose("language", "Deutsch");
        EXPECT_EQ(SettingsInEffect(app), expected);
        // Tr runs after the change of language, so the entry already chosen must have been
        // translated too.
        EXPECT_EQ(app.Find("quality")->property("displayText"), Tr("Settings Page/manual"));
    }
    EXPECT_EQ(OtherApp(options).Do([](AppHarness& app) {
        app.WaitUntilOnline();
        app.OpenFromMenu("Settings");
        return SettingsInEffect(app);
    }),
              expected);
}

// The list opens with the chosen language in view, and where the window has room for every language, with all of them.
TEST(Settings, TheLanguageListShowsTheLanguagesAboveTheChosenOne) {
    ServerProcess server;
    for (const QSize size : {QSize(1280, 720), QSize(540, 1170)}) {
        AppHarness app({.serviceUrl = server.Url(), .size = size});
        app.WaitUntilOnline();
        app.OpenFromMenu("Settings");
        app.Click("language");
        app.Settle();
        const QQuickItem* list = app.Find("options");
        const QRectF view = list->mapRectToScene(list->boundingRect());
        QStringList inView;
        for (const QQuickItem* option : app.FindAll("options/option")) {
            // An option cut by the edge of the list does not count.
            if (view.contains(option->mapRectToScene(option->boundingRect())))
                inView << option->property("text").toString();
        }
        EXPECT_THAT(inView, testing::IsSupersetOf({"Deutsch", "English"})) << size.width();
        if (size.width() == 540) EXPECT_EQ(inView.size(), 10);
        app.Press(Qt::Key_Escape);
        EXPECT_FALSE(app.Shows("options"));
    }
}
