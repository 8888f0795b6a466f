// A view onto a content that the user drags (mouse, one finger) and zooms (pinch, wheel, the up and down keys). A
// released drag glides on for a moment; a content pulled past its bounds meets a growing resistance and springs back.
//
// Input is polled once a frame, as the board does, so that a gesture may start on the content and go on anywhere.
// Positions are those of the content's top-left corner within the view, in canvas units and with y downwards, so
// both axes follow the same rules. Content points are normalized: (0, 0) is the content's top-left corner and (1, 1)
// its bottom-right one, wherever the content is and however large it shows.
#pragma once

#include <glm/vec2.hpp>

#include "engine/widgets/widget.h"

class ZoomRect : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    enum class ZoomMode {
        Resize,  // A zoom sets the content's size to the scale times the reference size.
        Scale,   // A zoom sets the content's scale; its own size is expected to be the reference size.
    };
    Q_ENUM(ZoomMode)

    enum class PanningType { NONE, MOUSE, ONE_TOUCH, TWO_TOUCH };

    static constexpr float KEYBOARD_ZOOM_SPEED = 1.5f;      // Of the scale, per second.
    static constexpr float SCROLL_WHEEL_ZOOM_SPEED = 0.1f;  // Of the scale, per notch.

    // The item that moves and zooms; the view is the ZoomRect itself.
    SCENE_REF(QQuickItem, content)
    // Where a press starts a drag or a pinch: the view unless another item is given.
    Q_PROPERTY(QQuickItem* viewportRectTransform MEMBER viewportRectTransform)
    QQuickItem* viewportRectTransform = nullptr;
    // Scroll bars, each optional, that show the position and may be dragged.
    Q_PROPERTY(QQuickItem* horizontalScrollbar MEMBER horizontalScrollbar)
    Q_PROPERTY(QQuickItem* verticalScrollbar MEMBER verticalScrollbar)
    QQuickItem* horizontalScrollbar = nullptr;
    QQuickItem* verticalScrollbar = nullptr;
    // Panels that lie over the view: while one is shown, a press on it starts nothing here.
    Q_PROPERTY(QList<QObject*> excludedAreas MEMBER excludedAreas)
    QList<QObject*> excludedAreas;

    SCENE_SETTING(ZoomMode, zoomMode, ZoomMode::Resize)
    // Factors on the scale at which the content just fits the view.
    SCENE_SETTING(float, minContentScaleMultiplier, 1)
    SCENE_SETTING(float, maxContentScaleMultiplier, 1.5f)
    SCENE_SETTING(float, defaultContentScaleMultiplier, 1)
    SCENE_SETTING(float, PAN_CONTINUE_PERIOD, 0.5f)    // The glide after a drag, in seconds.
    SCENE_SETTING(float, VIEW_MAX_OUT_OF_BOUNDS, 150)  // The overshoot at which the spring-back runs at full speed.
    SCENE_SETTING(float, CAMERA_MAX_PAN_SPEED, 1000)   // The spring-back's full speed, in units a second.

    ZoomRect();

    // The content's size at scale 1: the picture's size in pixels, for a picture.
    void SetContentRefSize(glm::vec2 size);
    // The default scale, centred.
    Q_INVOKABLE void SetToDefaultView();
    // For the owner, after a change of the screen's size.
    void ResolutionChanged();
    // For callers that move the content themselves.
    void ContentPositionChanged();

    // Zooms to a displayed size, keeping a content point, or the one at the view's centre, where it is on the screen.
    void ResizeContentAroundNormalizedPoint(glm::vec2 size, glm::vec2 anchor);
    void ResizeContentAroundRectCenter(glm::vec2 size);

    float CurrentScale() const;
    float MinContentScale() const { return minContentScale; }
    float MaxContentScale() const { return maxContentScale; }
    bool IsViewOutOfBounds() const { return viewOutOfBounds; }
    PanningType Panning() const { return panning; }

    // Points on the screen are pixels from its bottom left, as the input gives them.
    glm::vec2 GetNormalizedContentPoint(glm::vec2 screenPoint) const;
    bool IsPointDirectlyOnContent(glm::vec2 screenPoint) const;
    bool PositionIsOverUI(glm::vec2 screenPoint) const;

signals:
    // After each zoom step in Resize mode.
    void resized();

public slots:
    // The scroll bars' own handlers: each takes its bar's value from 0 to 1.
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);

private slots:
    void OnHorizontalScrollbarMoved() { SetHorizontalNormalizedPosition(ScrollbarValue(horizontalScrollbar)); }
    void OnVerticalScrollbarMoved() { SetVerticalNormalizedPosition(ScrollbarValue(verticalScrollbar)); }

protected:
    void OnStart() override;
    void OnEnable() override { DetermineMargins(); }
    void Update() override;

private:
    static float ScrollbarValue(const QQuickItem* bar);
    static void ShowOnScrollbar(QQuickItem* bar, float handleSize, float value);

    glm::vec2 Position() const;
    void SetPosition(glm::vec2 position);
    glm::vec2 DisplayedSize() const;
    glm::vec2 ViewSize() const;
    bool StartsGestureAt(glm::vec2 screenPoint) const;
    void ZoomAroundCenter(float scale);

    void TakeMouse(double now, bool& moved);
    void TakeTouches(double now, bool& moved);
    void TakeWheelAndKeys();
    void Drag(double now, float dt);
    void Glide(double now, float dt);
    void SpringBack(float dt);

    void UpdateScrollbars();
    void CheckViewAgainstBounds();
    void DetermineMargins();
    void DetermineScaleBounds();
    float RubberDelta(float overshoot) const;

    glm::vec2 panStartPoint{0};
    glm::vec2 targetPoint{0};
    glm::vec2 prevTargetPoint{0};
    glm::vec2 prevPanRate{0};  // Normalized per second.
    glm::vec2 pressPosition{0};
    double pressTime = 0;
    float startTouchDistance = 0;
    float startContentScale = 1;
    double prevPanTime = 0;  // 0: no glide pending.
    PanningType panning = PanningType::NONE;
    glm::vec2 contentRefSize{1000, 1000};
    glm::vec2 outOfBoundsAmount{0};
    glm::vec2 outOfBoundsCompensation{0};
    float minContentScale = 1;
    float maxContentScale = 1;
    float defaultContentScale = 1;
    glm::vec2 outerMargin{0};  // Half the view, on each axis.
    bool viewOutOfBounds = false;
    bool updatingScrollbars = false;
};
