// Several apps worked at random, as by people who press whatever they see, while the server is killed and started
// again, links are cut and the service's replies come late. In the end every app must be back online with nothing
// left open, and every saved puzzle state must still load.
//
// A longer run, for the sanitizers:
//     INTERLOCK_CHAOS_SECONDS=600 INTERLOCK_CHAOS_APPS=4 INTERLOCK_CHAOS_SEED=5 build-sanitize/tests/app-tests
//         --gtest_filter='Chaos.*'
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <random>
#include <stdexcept>

#include "app/harness/delaying_proxy.h"
#include "app/harness/other_app.h"
#include "app/harness/playing.h"
#include "engine/core/files.h"
#include "net/network.h"
#include "play/state_file.h"
#include "support/server_process.h"
#include "support/test_board.h"
#include "ui/side_menu.h"
#include "wire/json.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define INTERLOCK_LEAK_CHECKED
#endif
#endif

namespace {

constexpr int ACTIONS_PER_TURN = 6;
// A turn that takes longer than this is a hang.
constexpr qint64 TURN_DEADLINE_MS = 45'000;
constexpr int SETTLE_PATIENCE_MS = 90'000;
// More than any puzzle of the library has.
constexpr int MAX_PIECES = 10'000;

int Setting(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Controls whose press would end the app, or send it away from the loopback: the radio plays streams from anywhere.
bool IsOffLimits(const QQuickItem* item) {
    static const QStringList NAMES = {"menuExit", "homeMusic", "menuMusic", "music", "radioPage"};
    for (; item; item = item->parentItem()) {
        if (NAMES.contains(item->objectName())) return true;
    }
    return false;
}

QPoint Middle(const QQuickItem* item) { return item->mapToScene(item->boundingRect().center()).toPoint(); }

bool IsShown(const QQuickItem* item, QSize window) {
    if (!item->isVisible() || !item->isEnabled() || item->width() < 1 || item->height() < 1) return false;
    return QRect(QPoint(), window).contains(Middle(item));
}

// The named items that a press at their middle would reach, and the text fields.
void Collect(QQuickItem* within, const Window& window, std::vector<QQuickItem*>& controls,
             std::vector<QQuickItem*>& fields) {
    for (QQuickItem* child : within->childItems()) {
        if (!child->isVisible() || !child->isEnabled() || IsOffLimits(child)) continue;
        if (IsShown(child, window.size())) {
            const bool isField = child->inherits("QQuickTextInput") || child->inherits("QQuickTextEdit");
            if (isField && !child->property("readOnly").toBool()) fields.push_back(child);
            const QQuickItem* top = window.ControlAt(Middle(child));
            if (!child->objectName().isEmpty() && top && (top == child || child->isAncestorOf(top))) {
                controls.push_back(child);
            }
        }
        Collect(child, window, controls, fields);
    }
}

QString RandomText(std::mt19937& random) {
    static const QString LETTERS = "abcXYZ019 _-'\"\\<>&%/.@éß漢字🧩\u202e";
    QString text;
    for (int length = static_cast<int>(random() % 13); length > 0; --length) {
        text.append(LETTERS.at(random() % LETTERS.size()));
    }
    return text;
}

// A few random things done to one app. Gives what was done, for the log of a failure.
QString Act(AppHarness& app, quint32 seed, int actions) {
    std::mt19937 random(seed);
    Window& window = app.GetWindow();
    QStringList done;
    for (int action = 0; action < actions; ++action) {
        std::vector<QQuickItem*> controls;
        std::vector<QQuickItem*> fields;
        Collect(window.contentItem(), window, controls, fields);
        const bool onBoard = Main::instance->page == Main::Page::Puzzle && !Board().Pieces().empty();
        const int roll = static_cast<int>(random() % 100);
        if (roll < 45 && !controls.empty()) {
            QQuickItem* control = controls[random() % controls.size()];
            done.append("press " + control->objectName());
            const QPoint point = Middle(control);
            QTest::mousePress(&window, Qt::LeftButton, {}, point);
            app.Step();
            QTest::mouseRelease(&window, Qt::LeftButton, {}, point);
            app.Step();
        } else if (roll < 60 && !fields.empty()) {
            QQuickItem* field = fields[random() % fields.size()];
            const QString text = RandomText(random);
            done.append("type '" + text + "' into " + field->parentItem()->objectName());
            QTest::mouseClick(&window, Qt::LeftButton, {}, Middle(field));
            app.Step();
            if (!window.TextHasFocus()) continue;
            QInputMethodEvent typed;
            typed.setCommitString(text);
            QCoreApplication::sendEvent(window.focusObject(), &typed);
            app.Step();
            if (random() % 3 == 0) app.Press(Qt::Key_Return);
        } else if (roll < 80 && onBoard) {
            SimulatedPlayer player = PlayerOf(app);
            const Piece* piece = Board().Pieces()[random() % Board().Pieces().size()];
            const glm::vec2 to(random() % window.width(), random() % window.height());
            done.append("drag " + piece->Name());
            player.Drag(player.OnScreen(piece), to);
            if (random() % 4 == 0) player.Click(to);
        } else if (roll < 85) {
            done.append("wheel");
            const QPointF point(random() % window.width(), random() % window.height());
            QWheelEvent wheel(point, window.mapToGlobal(point), {}, QPoint(0, random() % 2 ? 120 : -120), {}, {},
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&window, &wheel);
            app.Step();
        } else if (roll < 89) {
            done.append("escape");
            app.Press(Qt::Key_Escape);
        } else if (roll < 92) {
            done.append("cut the link");
            Network::instance->CloseSocket();
            app.Step();
        } else {
            const double seconds = (random() % 30) / 10.0;
            done.append(QString("wait %1 s").arg(seconds));
            app.Advance(seconds);
        }
    }
    return done.join(", ");
}

// Back online, with no dialog, overlay or busy page left once the answers are in. Gives what is still wrong.
QString SettleDown(AppHarness& app) {
    QElapsedTimer waited;
    waited.start();
    const auto done = [&] {
        while (app.Shows("dialogLeft") && app.Find("dialogLeft")->isEnabled()) app.AnswerDialog();
        return Network::instance->socketReady && !Network::instance->ExpectingResponse() &&
               Main::instance->page != Main::Page::Loading && !app.Shows("progressOverlay") && !app.Shows("dialog");
    };
    while (!done()) {
        if (waited.hasExpired(SETTLE_PATIENCE_MS)) {
            return QString("page %1, link %2, overlay %3, dialog %4")
                .arg(static_cast<int>(Main::instance->page))
                .arg(Network::instance->socketReady)
                .arg(app.Shows("progressOverlay"))
                .arg(app.Shows("dialog") ? app.Text("dialogText") : "none");
        }
        app.Step(0.05);
        QThread::msleep(10);
    }
    return {};
}

// Each saved state of the app's data directory, given to a fresh board of its size. Gives those that do not load.
QStringList UnloadableStates(AppHarness&) {
    QStringList unloadable;
    const QDir states(DataPath(Main::instance->puzzle_state_dir));
    for (const QString& name : states.entryList({"*.json"}, QDir::Files)) {
        const StateFile file = StateFile::Read(states.filePath(name));
        const Json state = Json::Parse(file.state.toUtf8());
        const glm::ivec2 cells(state["width"].Int(), state["height"].Int());
        TestBoard board;
        const bool sized = cells.x > 0 && cells.y > 0 && cells.x * cells.y <= MAX_PIECES;
        if (sized) board.SetUp(cells);
        if (!sized || !board.JSONToState(file.state)) unloadable.append(name + ": " + file.state);
    }
    return unloadable;
}

}  // namespace

TEST(Chaos, AppsLiveThroughAFailingServerAndKeepTheirSaves) {
    // Random presses can take a text field away while it is pressed, and Qt 6.4's fields then lose the copy of the
    // press that they keep for press-and-hold (once, 338 bytes with what it holds). What this run allocates is left out
    // of the leak check; every other test keeps it for the same code.
#ifdef INTERLOCK_LEAK_CHECKED
    const __lsan::ScopedDisabler pressesThatQtLoses;
#endif
    const unsigned seed = Setting("INTERLOCK_CHAOS_SEED", 20261229);
    const int seconds = Setting("INTERLOCK_CHAOS_SECONDS", 15);
    const int numApps = std::max(2, Setting("INTERLOCK_CHAOS_APPS", 3));
    std::mt19937 random(seed);
    std::cerr << "Chaos: seed " << seed << ", " << seconds << " s, " << numApps << " apps\n";

    ServerProcess server;
    // The service's replies come late, and by pieces.
    DelayingProxy proxy(server.HttpPort(), {.maxDelayMs = 400, .seed = seed});
    const QString url = QString("http://127.0.0.1:%1/").arg(proxy.Port());
    AppHarness app({.serviceUrl = url});
    std::vector<std::unique_ptr<OtherApp>> others;
    for (int other = 1; other < numApps; ++other)
        others.push_back(std::make_unique<OtherApp>(AppHarness::Options{.serviceUrl = url}));

    // All on one board to begin with, so that moves travel.
    const QString code = StartFromLibrary(app, {.open = true});
    for (auto& other : others) other->Do([](AppHarness& app, QString code) { JoinByCode(app, code); }, code);

    // The server is up for some seconds, then down for a moment.
    const auto upTime = [&] { return 2000 + static_cast<qint64>(random() % 6000); };
    const auto downTime = [&] { return 300 + static_cast<qint64>(random() % 2700); };
    int turns = 0;
    int restarts = 0;
    bool serverUp = true;
    QElapsedTimer running;
    running.start();
    for (qint64 nextChange = upTime(); running.elapsed() < seconds * 1000; ++turns) {
        if (running.elapsed() >= nextChange) {
            if (serverUp) {
                server.Kill();
            } else {
                server.Start();
                ++restarts;
            }
            serverUp = !serverUp;
            nextChange = running.elapsed() + (serverUp ? upTime() : downTime());
        }
        const size_t who = random() % numApps;
        const quint32 turnSeed = random();
        QElapsedTimer turn;
        turn.start();
        const QString done = who == 0 ? Act(app, turnSeed, ACTIONS_PER_TURN)
                                      : others[who - 1]->Do([](AppHarness& app, quint32 seed,
                                                               int actions) { return Act(app, seed, actions); },
                                                            turnSeed, ACTIONS_PER_TURN);
        ASSERT_LT(turn.elapsed(), TURN_DEADLINE_MS) << "app " << who << " hung on: " << done.toStdString();
    }
    if (!serverUp) {
        server.Start();
        ++restarts;
    }
    std::cerr << "Chaos: " << turns << " turns, " << restarts << " server restarts\n";

    EXPECT_EQ(SettleDown(app), "") << "this app";
    EXPECT_EQ(UnloadableStates(app), QStringList()) << "this app";
    EXPECT_FALSE(QDir(DataPath(Main::instance->puzzle_state_dir)).isEmpty()) << "the puzzle begun here was not saved";
    for (size_t other = 0; other < others.size(); ++other) {
        EXPECT_EQ(others[other]->Do([](AppHarness& app) { return SettleDown(app); }), "") << "app " << other + 1;
        EXPECT_EQ(others[other]->Do([](AppHarness& app) { return UnloadableStates(app); }), QStringList())
            << "app " << other + 1;
    }
    // A puzzle in progress still opens here, from wherever the app was left. Questions that come up meanwhile, such
    // as a request for a rating or for feedback, are answered.
    const auto answerDialogs = [&] {
        for (int dialogs = 0; dialogs < 10 && app.Shows("dialogLeft"); ++dialogs) app.AnswerDialog();
        if (app.Shows("feedbackForm/cancel")) app.Click("feedbackForm/cancel");
        app.Settle();
    };
    Main::instance->menu->Close();
    Main::instance->ExitPuzzle();
    app.Settle();
    // A late reply can still move the app to another page or cover this one, such as a picture that a press in the
    // Library asked for, after which the start page opens. So the app is taken back until the entry can be pressed.
    QElapsedTimer waited;
    for (waited.start();; SettleDown(app)) {
        // The random presses may have removed every puzzle from the list.
        const Main& main = *Main::instance;
        if (std::ranges::all_of(main.puzzle_instance_list,
                                [&](const InstancePtr& own) { return main.IsInstanceRemoved(own->id); })) {
            return;
        }
        if (main.page != Main::Page::MyPuzzles) Main::instance->NavigateToPage(Main::Page::MyPuzzles, false);
        app.Settle();
        answerDialogs();
        try {
            app.PointOn("myPuzzlesPage/button1#0");
            break;
        } catch (const std::runtime_error& problem) {
            ASSERT_FALSE(waited.hasExpired(SETTLE_PATIENCE_MS)) << problem.what();
        }
    }
    app.Click("myPuzzlesPage/button1#0");
    app.WaitForPage(Main::Page::Puzzle);
}
