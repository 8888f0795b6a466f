/*
 * Sorts a press and its release into a click, a double click or nothing, by distance moved and
 * time held.
 */
#include "ui/click_responder.h"

#include "engine/core/clock.h"
#include "engine/world/screen.h"

void ClickResponder::mousePressEvent(QMouseEvent* event) {
    pointerDownTime = Clock::Real();
    pointerDownPosition = event->scenePosition();
}

void ClickResponder::mouseReleaseEvent(QMouseEvent* event) {
    const double now = Clock::Real();
    const bool stayed = QLineF(pointerDownPosition, event->scenePosition()).length() < Screen::width / 100.0;
    if (!stayed || now - pointerDownTime > maxClickDuration) return;

    // The time is renewed after a double click too, so three quick clicks 0.3 apart report one
    // click and two double clicks.
    const bool isDouble = prevClickTime && now - *prevClickTime <= maxDoubleClickInterval;
    prevClickTime = now;
    if (!listener) return;
    const PointerEvent click{event->scenePosition(), event->button()};
    isDouble ? listener->DoubleClickHandler(click) : listener->ClickHandler(click);
}
