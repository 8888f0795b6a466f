#pragma once

#include "engine/widgets/widget.h"

struct PointerEvent {
    QPointF position;  // In the window.
    Qt::MouseButton button;
};

class ClickResponderListener {
public:
    virtual ~ClickResponderListener() = default;
    virtual void ClickHandler(const PointerEvent& event) = 0;
    virtual void DoubleClickHandler(const PointerEvent& event) = 0;
};

// Tells clicks from double clicks, and both from drags and long presses, on the area that it covers.
class ClickResponder : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    SCENE_SETTING(double, maxClickDuration, 0.4)
    SCENE_SETTING(double, maxDoubleClickInterval, 0.6)

    ClickResponder() { setAcceptedMouseButtons(Qt::AllButtons); }

    void SetListener(ClickResponderListener* newListener) { listener = newListener; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ClickResponderListener* listener = nullptr;
    double pointerDownTime = 0;
    QPointF pointerDownPosition;
    std::optional<double> prevClickTime;
};
