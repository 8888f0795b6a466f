/*
 * Ties a Renderer to the frames of a Qt Quick window. Update queues a check that asks the window
 * for a frame if the world's picture is out of date; the window's signals then call Draw before
 * the render pass and Present within it. The renderer is made on the first Draw that shows a
 * world, and is destroyed with its own OpenGL context current.
 */
#include "engine/render/world_view.h"

#include <QOffscreenSurface>
#include <QQuickWindow>

#include "engine/render/opengl_support.h"
#include "engine/render/renderer.h"

namespace {

// At least one pixel each way, even for an empty window; 800 x 600 at a ratio of 1.5 gives 1200 x
// 900.
glm::ivec2 PixelSize(const QQuickWindow& window) {
    const QSize size = window.size() * window.effectiveDevicePixelRatio();
    return glm::max(glm::ivec2(size.width(), size.height()), 1);
}

}  // namespace

WorldView::WorldView(QQuickItem* parent) : QQuickItem(parent) {
    connect(this, &QQuickItem::windowChanged, this, &WorldView::Attach);
    Attach(window());
}

WorldView::~WorldView() {
    // Leaving the window announces itself from the base class's destructor, when this class is already gone.
    disconnect(this, &QQuickItem::windowChanged, this, &WorldView::Attach);
    DestroyRenderer();
}

// The renderer remembers items and revisions of the old world, which mean nothing for another one.
void WorldView::SetWorld(const World* value) {
    DestroyRenderer();
    world = value;
}

void WorldView::Update() {
    // Queued, because later components and the tasks may still change the world in this frame.
    QMetaObject::invokeMethod(this, &WorldView::RequestFrameIfChanged, Qt::QueuedConnection);
}

void WorldView::RequestFrameIfChanged() {
    if (IsShowing() && !(renderer && renderer->IsUpToDate(*world, PixelSize(*window())))) window()->update();
}

void WorldView::Attach(QQuickWindow* newWindow) {
    DestroyRenderer();
    if (attachedWindow) attachedWindow->disconnect(this);
    attachedWindow = newWindow;
    if (!newWindow) return;
    // Direct connections, because the slots need the context that is current while the signal is
    // emitted.
    connect(newWindow, &QQuickWindow::beforeRendering, this, &WorldView::Draw, Qt::DirectConnection);
    connect(newWindow, &QQuickWindow::beforeRenderPassRecording, this, &WorldView::Present, Qt::DirectConnection);
    connect(newWindow, &QQuickWindow::sceneGraphInvalidated, this, &WorldView::DestroyRenderer, Qt::DirectConnection);
}

bool WorldView::IsShowing() const {
    return world && isVisible() && window() &&
           window()->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
}

void WorldView::Draw() {
    if (!renderer && !IsShowing()) return;
    window()->beginExternalCommands();
    if (!IsShowing()) {
        // While hidden, the renderer stays but gives up its memory, so its programs need not be
        // built again.
        renderer->ReleaseMemory();
    } else {
        if (!renderer) {
            context = QOpenGLContext::currentContext();
            renderer = std::make_unique<Renderer>();
        }
        // An unchanged world is still drawn when the last frame went straight into the window, as
        // nothing is left to present.
        if (const glm::ivec2 size = PixelSize(*window());
            !renderer->IsUpToDate(*world, size) || !renderer->KeepsFrame()) {
            renderer->Draw(*world, size);
            ++drawCount;
        }
        // Empty at first, so the first frame sets the mode whichever is wanted; later frames do so
        // only on a change.
        if (const bool wanted = world->graphics.verticalSync; std::exchange(verticalSync, wanted) != wanted) {
            SetVerticalSync(wanted);
        }
    }
    window()->endExternalCommands();
}

void WorldView::Present() {
    if (!renderer || !IsShowing()) return;
    window()->beginExternalCommands();
    renderer->Present();
    window()->endExternalCommands();
}

void WorldView::DestroyRenderer() {
    if (!renderer) return;
    if (QOpenGLContext::currentContext() == context) {
        renderer.reset();
        return;
    }
    // The renderer's destructor frees OpenGL objects, so its context is made current on a surface
    // made for the purpose.
    QOffscreenSurface surface;
    surface.setFormat(context->format());
    surface.create();
    context->makeCurrent(&surface);
    renderer.reset();
    context->doneCurrent();
}
