#pragma once

#include <QPointer>
#include <QQuickItem>
#include <memory>
#include <optional>

#include "engine/core/component.h"

class QOpenGLContext;
class Renderer;
class World;

// Shows a world beneath all the QML of its window, filling it, while this item is visible.
//
// The world is drawn only when it has changed; a frame that Qt makes for the QML's sake reuses the last one. Where the
// window does not use OpenGL, the item does nothing. It needs Qt Quick's basic render loop, which runs on the main
// thread.
class WorldView : public QQuickItem, public Component {
    Q_OBJECT

public:
    explicit WorldView(QQuickItem* parent = nullptr);
    ~WorldView() override;

    // The world must outlive this item, or be replaced first.
    void SetWorld(const World* value);

    // How often the world has been drawn.
    int DrawCount() const { return drawCount; }

private:
    void Update() override;
    void RequestFrameIfChanged();
    void Attach(QQuickWindow* newWindow);
    void Draw();
    void Present();
    void DestroyRenderer();
    bool IsShowing() const;

    const World* world = nullptr;
    std::unique_ptr<Renderer> renderer;
    QPointer<QQuickWindow> attachedWindow;
    QOpenGLContext* context = nullptr;  // The renderer's.
    std::optional<bool> verticalSync;
    int drawCount = 0;
};
