#include <malloc.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQmlComponent>
#include <QQmlEngine>

#include "render_fixture.h"
#include "support/fresh_process.h"

namespace {

using WorldViewTest = RenderTest;

// Names are handed out from 1, so asking for each finds whatever is alive.
int LiveTexturesAndBuffers() {
    QOpenGLFunctions& gl = *QOpenGLContext::currentContext()->functions();
    int count = 0;
    for (GLuint name = 1; name < 20'000; ++name) {
        count += gl.glIsTexture(name) + gl.glIsBuffer(name) + gl.glIsRenderbuffer(name) + gl.glIsFramebuffer(name);
    }
    return count;
}

TEST_F(WorldViewTest, DrawsOnlyAVisibleWorldThatHasChanged) {
    Start({4, 3});
    const auto drawsIn = [&](int frames) {
        const int before = view.DrawCount();
        while (frames-- > 0) Step();
        return view.DrawCount() - before;
    };
    RunFrames(80);
    drawsIn(2);
    EXPECT_EQ(drawsIn(20), 0);

    const QImage frame = Capture();
    window.update();
    EXPECT_EQ(drawsIn(1), 0);
    EXPECT_EQ(Capture(), frame);

    board.scene.SetMatColor(Qt::green);
    EXPECT_EQ(drawsIn(20), 1);

    view.setVisible(false);
    board.scene.SetMatColor(Qt::blue);
    EXPECT_EQ(drawsIn(20), 0);
    EXPECT_EQ(Capture().pixelColor(640, 360), window.color());

    view.setVisible(true);
    window.resize(700, 900);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Capture().size() == QSize(700, 900); }, 60'000));
    EXPECT_EQ(Capture().pixelColor(350, 450).hue(), QColor(Qt::blue).hue());
}

TEST_F(WorldViewTest, ShowsTheItemsOfTheWindowOverTheWorldWhetherItChangesOrNot) {
    Start({4, 3});
    board.MinimumQuality();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nRectangle { x: 600; y: 320; width: 80; height: 80; color: \"#00ff00\" }", {});
    const std::unique_ptr<QQuickItem> square(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(square) << component.errorString().toStdString();
    square->setParentItem(window.contentItem());
    // Drawn anew, drawn again to be kept, and shown from what was kept.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const QImage shown = Capture();
        EXPECT_EQ(shown.pixel(640, 360), qRgb(0, 255, 0));
        EXPECT_NE(shown.pixel(500, 360), qRgb(0, 255, 0));
        EXPECT_EQ(shown.pixel(500, 360), Capture().pixel(500, 360));
    }
}

TEST_F(WorldViewTest, TenBoardsInARowLeaveNothingBehind) {
    const auto playTwoBoards = [&] {
        for (glm::ivec2 cells : {glm::ivec2(4, 3), glm::ivec2(9, 6)}) {
            board.CleanUpPuzzle();
            Start(cells);
            Step();
            Step();
        }
        return std::pair(LiveTexturesAndBuffers(), mallinfo2().uordblks + mallinfo2().hblkhd);
    };
    playTwoBoards();
    const auto [objects, bytes] = playTwoBoards();
    for (int pair = 0; pair < 4; ++pair) playTwoBoards();
    const auto [objectsAfter, bytesAfter] = playTwoBoards();
    EXPECT_EQ(objectsAfter, objects);
    EXPECT_LT(bytesAfter, bytes + 2 * Patchwork().sizeInBytes());

    view.setVisible(false);
    window.update();
    Step();
    EXPECT_LT(LiveTexturesAndBuffers(), 5);
}

// A large board fills many of the software rasteriser's scenes, which would keep its textures and frames.
TEST_F(WorldViewTest, AHiddenBoardLeavesNoneOfItsMemoryWithTheDriver) {
    const auto heap = [] { return mallinfo2().uordblks + mallinfo2().hblkhd; };
    view.setVisible(false);
    Start({40, 27}, Patchwork().scaled(2520, 1680));
    Step();
    Step();
    const size_t before = heap();
    view.setVisible(true);
    for (QColor mat : {Qt::red, Qt::green, Qt::blue}) {
        board.scene.SetMatColor(mat);
        Step();
    }
    const size_t shown = heap();
    if (shown == before) GTEST_SKIP() << "The heap cannot be read under the sanitizers";
    view.setVisible(false);
    window.update();
    Step();
    Step();
    // What may stay is the compiled shaders and the few scenes that the driver made to be emptied.
    EXPECT_LE(heap(), before + (shown - before) / 5);
}

// Has the driver offer no desktop OpenGL that would do, and no more OpenGL ES than this.
class OnlyES {
public:
    explicit OnlyES(const char* version = "3.0") {
        qputenv("MESA_GL_VERSION_OVERRIDE", "2.1");
        qputenv("MESA_GLES_VERSION_OVERRIDE", version);
    }
    ~OnlyES() {
        qunsetenv("MESA_GL_VERSION_OVERRIDE");
        qunsetenv("MESA_GLES_VERSION_OVERRIDE");
    }
};

class OpenGLES : private OnlyES, public RenderTest {};

TEST_F(OpenGLES, DrawsTheBoardAtEveryQuality) {
    if (!InAFreshProcess()) return;
    Start({4, 3});
    board.CompletePuzzle();
    board.Settle();
    for (auto choose : {&JigsawPuzzle::MinimumQuality, &JigsawPuzzle::MaximumQuality}) {
        (board.*choose)();
        Step();
        Look({0, 0}, 2);
        Step();
        EXPECT_GT(MatchingShare(Capture(), Patchwork(), {{-1, -2.0f / 3, 0.075f}, {1, 2.0f / 3, 0.075f}}), 0.6);
    }
    EXPECT_TRUE(QOpenGLContext::currentContext()->isOpenGLES());
}

TEST(OpenGL, IsRefusedWhenTooOld) {
    if (!InAFreshProcess()) return;
    const VirtualDisplay display;
    const OnlyES driver("2.0");
    // The driver is unloaded with the refused application, and what it kept would look like a leak.
    const IgnoreLeaks whileTheDriverIsLoaded;
    EXPECT_THROW(GraphicsApplication(), std::runtime_error);
}

}  // namespace
