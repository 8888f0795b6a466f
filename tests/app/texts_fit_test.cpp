// Every text that a page shows is shown whole, at the window sizes of a laptop, a large screen and a phone held
// upright, in German (the longest texts) and Japanese (the tallest lines). A label that runs out of room is elided,
// so an elided label is a text that a user cannot read.
#include <gmock/gmock.h>

#include <QFile>

#include "app/harness/playing.h"
#include "engine/core/localization.h"
#include "engine/world/screen.h"
#include "support/server_process.h"
#include "ui/line_breaks.h"

using testing::IsEmpty;

namespace {

const QSize SIZES[] = {{1280, 720}, {1920, 1080}, {540, 1170}};

// A wrapped text is broken badly where its last line holds a lone character and its mark, or a line starts with a
// closing mark. The lines are found as the text item breaks them, which its count of lines confirms.
QString BadlyBroken(const QQuickItem* text) {
    const int lineCount = text->property("lineCount").toInt();
    constexpr int NO_WRAP = 0;
    if (text->property("wrapMode").toInt() == NO_WRAP || lineCount < 2) return {};
    const qreal width =
        text->width() - text->property("leftPadding").toReal() - text->property("rightPadding").toReal();
    const QStringList lines =
        LineBreaks::Lines(text->property("text").toString(), text->property("font").value<QFont>(), width);
    if (lines.size() != lineCount) return "laid out otherwise than measured: " + lines.join('|');
    const bool closingAtStart = std::ranges::any_of(
        lines.mid(1), [](const QString& line) { return QStringLiteral("。、！？」）").contains(line[0]); });
    return closingAtStart || lines.back().trimmed().size() <= 2 ? lines.join('|') : QString();
}

void CollectCutShort(const QQuickItem* item, const QRectF& window, QStringList& found) {
    for (const QQuickItem* child : item->childItems()) {
        if (!child->isVisible() || child->opacity() == 0) continue;
        const bool onScreen = child->mapRectToScene(child->boundingRect()).intersects(window);
        if (onScreen && child->property("truncated").toBool()) found << child->property("text").toString();
        if (onScreen && child->inherits("QQuickText")) {
            if (const QString broken = BadlyBroken(child); !broken.isEmpty()) found << "broken badly: " + broken;
        }
        CollectCutShort(child, window, found);
    }
}

QStringList CutShort(AppHarness& app) {
    const QQuickItem* root = app.GetWindow().contentItem();
    QStringList found;
    CollectCutShort(root, QRectF(0, 0, root->width(), root->height()), found);
    return found;
}

// Backs out of the pages opened on top of one another until the menu button shows again.
void OpenFromMenu(AppHarness& app, const QString& entry) {
    for (int depth = 0; depth < 4 && !app.Shows("menu"); ++depth) {
        const QQuickItem* back = app.FindAll("back").constLast();
        QString path = "back";
        for (const QQuickItem* item = back->parentItem(); item; item = item->parentItem()) {
            if (!item->objectName().isEmpty()) path.prepend(item->objectName() + '/');
        }
        app.Click(path);
        app.Settle();
    }
    app.OpenFromMenu(entry);
    app.Advance(1);
}

// Goes through the pages, and gives each text that one of them cut short, with the page's name.
QStringList TextsCutShort(AppHarness& app) {
    QStringList cut;
    const auto look = [&](const QString& where) {
        for (const QString& text : CutShort(app)) cut << where + ": " + text;
    };
    StartFromLibrary(app);
    app.Settle();
    look("board");
    for (const char* panel : {"info", "friends"}) {
        app.Click(QString("puzzleControls/") + panel);
        app.Settle();
        look(panel);
        app.Click(QString(panel) + "Page/back");
        app.Settle();
    }
    // Held on the bare table, the board offers its ways of sorting.
    SimulatedPlayer player = PlayerOf(app);
    player.ZoomOutToSeeAll();
    player.Press({Screen::width * 0.5f, Screen::height * 0.08f});
    player.Wait(60);
    player.Release();
    app.Settle();
    if (!Board().sortPanelOpen) cut << "the sorting panel did not open";
    look("sorting");
    LeavePuzzle(app);
    for (const char* entry :
         {"Home", "Library", "MyPuzzles", "Join", "OpenPuzzles", "CustomPuzzles", "Stats", "Help"}) {
        OpenFromMenu(app, entry);
        look(entry);
    }
    OpenFromMenu(app, "Music");
    app.Click("moreFilters");
    app.Settle();
    look("more filters");
    OpenFromMenu(app, "Settings");
    app.Choose("quality", Tr("Settings Page/manual"));
    app.Scroll("settingsPage/vSync", 10);
    look("Settings");
    app.Click("settingsPage/createPassword");
    app.Settle();
    look("create a password");
    OpenFromMenu(app, "Workshops");
    look("workshops");
    app.Click("workshopsPage/create");
    app.AnswerDialog();
    app.WaitForPage(Main::Page::Workshop);
    app.Advance(1);
    app.Scroll("workshopPage/candidate", 10);
    look("workshop lobby");
    return cut;
}

void ExpectTextsFit(const char* language) {
    ServerProcess server;
    for (const QSize& size : SIZES) {
        const QTemporaryDir data;
        QFile preferences(data.filePath("preferences.json"));
        ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
        preferences.write(QString(R"({"language": "%1"})").arg(language).toUtf8());
        preferences.close();
        AppHarness app({.serviceUrl = server.Url(), .dataDirectory = data.path(), .size = size});
        app.WaitUntilOnline();
        EXPECT_THAT(TextsCutShort(app), IsEmpty()) << size.width() << "x" << size.height();
    }
}

}  // namespace

TEST(TextsFit, OnEveryPageAtEachSizeInGerman) { ExpectTextsFit("German"); }

TEST(TextsFit, OnEveryPageAtEachSizeInJapanese) { ExpectTextsFit("Japanese"); }
