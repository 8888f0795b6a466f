// A board in a real OpenGL window, for tests and benchmarks. It needs a display.
#pragma once

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include "engine/render/opengl_support.h"
#include "engine/render/world_view.h"
#include "support/test_board.h"

class GraphicsApplication {
public:
    GraphicsApplication() {
        qputenv("QSG_RENDER_LOOP", "basic");
        if (!ChooseOpenGL()) throw std::runtime_error("OpenGL 3.3 or OpenGL ES 3.0 is needed");
    }

private:
    int argc = 1;
    char name[10] = "interlock";
    char* argv[1] = {name};
    QGuiApplication application{argc, argv};
};

struct Stage : GraphicsApplication {
    Stage() {
        window.resize(Screen::width, Screen::height);
        view.SetWorld(&board.scene.world);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window, 60'000)) throw std::runtime_error("The window does not open");
        RunFrame();
        // Nothing but the caller changes the quality from here on.
        board.graphicsQualityMode = JigsawPuzzle::GraphicsQualityMode::BEST;
    }

    // One frame of logic, and the frame of the window if the view then asks for one.
    void Step() {
        RunFrame();
        QCoreApplication::sendPostedEvents();
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&window, &request);
    }

    void Look(glm::vec2 target, float distance, float tilt = 0) {
        board.view.SetCameraZoomDistance(distance);
        board.view.SetCameraAngle(tilt);
        board.view.PositionCamera({target, 0});
    }

    TestBoard board;
    GraphicsSettings& graphics = board.scene.world.graphics;
    QQuickWindow window;
    WorldView view{window.contentItem()};
};
