/*
 * Moves and zooms one content item inside a fixed view. Each frame, Update lets the mouse and
 * touch handlers record a target point and report a move, then hands over to Drag, or to Glide
 * once the gesture has stopped, and to SpringBack when the content is out of bounds and no gesture
 * runs. CheckViewAgainstBounds stores the overshoot that steers the following frames. The scale
 * limits derive from the reference size and the view's size, so they have to be determined again
 * when either changes.
 */
#include "ui/zoom_rect.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

#include "engine/core/clock.h"
#include "engine/platform/window.h"
#include "engine/world/input.h"
#include "engine/world/screen.h"

namespace {

constexpr float MIN_TARGET_MOVE = 0.001f;  // Normalized; less is a pointer held still.
constexpr float NEWEST_PULL_SHARE = 0.2f;  // Of the newest overshoot in the smoothed rubber-band pull.
constexpr float RUBBER_STIFFNESS = 50;
constexpr float SPRING_CREEP = 0.1f;  // Units a frame on top, so that a small overshoot still ends.

// On one axis the content is within its bounds above this position and up to the margin: with margins of half the
// view, until one of its edges crosses the view's centre line.
float LowestPosition(float view, float margin, float content) { return view - margin - content; }

// With a view of 800, a margin of 400 and a content of 1000, positions above -600 and up to 400
// are inside.
bool IsOutside(float position, float view, float margin, float content) {
    return position <= LowestPosition(view, margin, content) || position > margin;
}

// Negative when the content is too far up or left.
float Overshoot(float position, float view, float margin, float content) {
    const float lowest = LowestPosition(view, margin, content);
    if (position <= lowest) return position - lowest;
    if (position > margin) return position - margin;
    return 0;
}

bool IsDown(const Touch& touch) { return touch.phase != Touch::Phase::Ended && touch.phase != Touch::Phase::Canceled; }

// Leaves out Began, so a finger that has just landed sets a gesture's starting point and moves
// nothing until a later frame.
bool IsHeldOrMoving(const Touch& touch) {
    return touch.phase == Touch::Phase::Moved || touch.phase == Touch::Phase::Stationary;
}

// Input counts y upwards from the bottom, the scene downwards from the top: on a screen 1080 high,
// y = 1000 becomes 80.
QPointF ToScene(glm::vec2 screenPoint) { return {screenPoint.x, Screen::height - screenPoint.y}; }

bool Contains(const QQuickItem* item, glm::vec2 screenPoint) {
    return item->contains(item->mapFromScene(ToScene(screenPoint)));
}

}  // namespace

// The view takes presses without using them, so that the window can tell whether anything lies over it.
ZoomRect::ZoomRect() {
    setClip(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

// ---- The view ----

void ZoomRect::SetContentRefSize(glm::vec2 size) {
    // Stored first, because the scale bounds are computed from it. A content whose scale falls
    // outside the new bounds is resized at once.
    contentRefSize = size;
    DetermineScaleBounds();
    DetermineMargins();
}

void ZoomRect::SetToDefaultView() {
    ResizeContentAroundRectCenter(defaultContentScale * contentRefSize);
    // Replaces the position that the resize chose, so the bars and the bounds have to be refreshed
    // once more. A content 600 wide in a view of 800 starts at x = 100.
    SetPosition(ViewSize() / 2.0f - DisplayedSize() / 2.0f);
    ContentPositionChanged();
}

void ZoomRect::ResolutionChanged() {
    DetermineScaleBounds();
    DetermineMargins();
}

void ZoomRect::ContentPositionChanged() {
    UpdateScrollbars();
    CheckViewAgainstBounds();
}

void ZoomRect::ResizeContentAroundNormalizedPoint(glm::vec2 size, glm::vec2 anchor) {
    // Position and size are both read before the zoom changes them. The anchor lies at position +
    // before * anchor in the view, and the new position keeps that sum: from position 100, growing
    // from 400 to 600 around 0.25 gives 50, and the anchor stays at 200.
    const glm::vec2 position = Position();
    const glm::vec2 before = DisplayedSize();
    if (zoomMode == ZoomMode::Scale) {
        // One factor serves both axes, so only the width of the requested size counts in this
        // mode.
        content->setScale(size.x / contentRefSize.x);
    } else {
        content->setSize({size.x, size.y});
        emit resized();
    }
    SetPosition(position + (before - size) * anchor);
    ContentPositionChanged();
}

void ZoomRect::ResizeContentAroundRectCenter(glm::vec2 size) {
    const glm::vec2 shown = DisplayedSize();
    // The content point now under the view's centre, which may be below 0 or above 1 when the
    // content lies off centre. A content without a size would divide by zero, so its middle is
    // taken instead.
    const glm::vec2 anchor = shown.x > 0 && shown.y > 0 ? (ViewSize() / 2.0f - Position()) / shown : glm::vec2(0.5f);
    ResizeContentAroundNormalizedPoint(size, anchor);
}

float ZoomRect::CurrentScale() const {
    return zoomMode == ZoomMode::Scale ? static_cast<float>(content->scale())
                                       : static_cast<float>(content->width()) / contentRefSize.x;
}

void ZoomRect::ZoomAroundCenter(float scale) { ResizeContentAroundRectCenter(scale * contentRefSize); }

glm::vec2 ZoomRect::Position() const { return {content->x(), content->y()}; }

// Moves the content and nothing else. The bars and the overshoot stay as they were until
// ContentPositionChanged or its two steps run.
void ZoomRect::SetPosition(glm::vec2 position) { content->setPosition({position.x, position.y}); }

glm::vec2 ZoomRect::DisplayedSize() const {
    // Holds for both zoom modes, as one changes only the item's size and the other only its scale.
    return glm::vec2(content->width(), content->height()) * static_cast<float>(content->scale());
}

glm::vec2 ZoomRect::ViewSize() const { return {width(), height()}; }

// ---- Points ----

glm::vec2 ZoomRect::GetNormalizedContentPoint(glm::vec2 screenPoint) const {
    // The mapping already undoes the content's position and scale, so the result is divided by the
    // item's own size and not by the displayed one.
    const QPointF local = content->mapFromScene(ToScene(screenPoint));
    const glm::vec2 size(content->width(), content->height());
    if (size.x <= 0 || size.y <= 0) return glm::vec2(0);
    return glm::vec2(local.x(), local.y()) / size;
}

bool ZoomRect::IsPointDirectlyOnContent(glm::vec2 screenPoint) const {
    return Contains(viewportRectTransform ? viewportRectTransform : this, screenPoint);
}

// The scroll bars lie over the view too, and are dragged for themselves.
bool ZoomRect::PositionIsOverUI(glm::vec2 screenPoint) const {
    const auto isOver = [&](const QObject* object) {
        // The cast gives null for a scroll bar that is not set and for an object that is no item;
        // neither covers the view.
        const auto* area = qobject_cast<const QQuickItem*>(object);
        return area && area->isVisible() && Contains(area, screenPoint);
    };
    return std::ranges::any_of(excludedAreas, isOver) || isOver(horizontalScrollbar) || isOver(verticalScrollbar);
}

// Dialogs, menus and name tags over the view keep their presses and the wheel to themselves.
bool ZoomRect::StartsGestureAt(glm::vec2 screenPoint) const {
    if (!IsPointDirectlyOnContent(screenPoint) || PositionIsOverUI(screenPoint)) return false;
    const QQuickItem* control = Window::instance ? Window::instance->ControlAt(ToScene(screenPoint)) : nullptr;
    // The view itself may be the control found, since it accepts the left button. Items inside it,
    // such as the content, do not block a gesture either.
    return !control || control == this || isAncestorOf(control);
}

// ---- Input, once a frame ----

void ZoomRect::Update() {
    const double now = Clock::Real();
    const auto dt = static_cast<float>(Clock::Delta());
    bool moved = false;
    // Normalized points and zoom anchors need a content with a size, so input waits until there is
    // one.
    if (content->width() > 0 && content->height() > 0) {
        TakeMouse(now, moved);
        TakeTouches(now, moved);
        TakeWheelAndKeys();
    }
    const bool touched = std::ranges::any_of(Input::Touches(), IsDown);
    // Cleared before the spring-back is considered, so a content let go out of bounds starts to
    // return in the same frame.
    if (panning != PanningType::NONE && !touched && !Input::Held(MouseButton::Left)) panning = PanningType::NONE;

    // A pointer that is held still also counts as moved, which keeps Glide from running under it.
    // Out of bounds there is no glide either; the spring-back takes over.
    if (moved) {
        Drag(now, dt);
    } else if (!viewOutOfBounds && prevPanTime != 0) {
        Glide(now, dt);
    }
    if (viewOutOfBounds && panning == PanningType::NONE) SpringBack(dt);
}

void ZoomRect::TakeMouse(double now, bool& moved) {
    const glm::vec2 mouse = Input::MousePosition();
    if (Input::Pressed(MouseButton::Left) && StartsGestureAt(mouse)) {
        panStartPoint = prevTargetPoint = GetNormalizedContentPoint(mouse);
        pressPosition = mouse;
        pressTime = now;
        panning = PanningType::MOUSE;
    }
    // Where the pointer is no longer matters, so a drag may leave the view. Checking panning keeps
    // out a press that began elsewhere.
    if (Input::Held(MouseButton::Left) && panning == PanningType::MOUSE) {
        targetPoint = GetNormalizedContentPoint(mouse);
        moved = true;
    }
}

void ZoomRect::TakeTouches(double now, bool& moved) {
    std::vector<Touch> down;
    std::ranges::copy_if(Input::Touches(), std::back_inserter(down), IsDown);
    const auto began = [&](const Touch& touch) {
        return touch.phase == Touch::Phase::Began && StartsGestureAt(touch.position);
    };

    // Lifted fingers are filtered out above. With three or more down neither branch applies, and
    // the gesture pauses without losing its kind.
    if (down.size() == 1) {
        const Touch& touch = down[0];
        if (panning == PanningType::TWO_TOUCH || began(touch)) {
            // The remaining finger of a pinch takes the drag over where it is.
            panStartPoint = prevTargetPoint = GetNormalizedContentPoint(touch.position);
            pressTime = now;
            pressPosition = touch.position;
            panning = PanningType::ONE_TOUCH;
        } else if (IsHeldOrMoving(touch) && panning == PanningType::ONE_TOUCH) {
            targetPoint = GetNormalizedContentPoint(touch.position);
            moved = true;
        }
    } else if (down.size() == 2) {
        const Touch& a = down[0];
        const Touch& b = down[1];
        const glm::vec2 midpoint =
            (GetNormalizedContentPoint(a.position) + GetNormalizedContentPoint(b.position)) / 2.0f;
        const float distance = glm::distance(a.position, b.position);
        // During a drag the second finger may land anywhere and still turns it into a pinch;
        // without one, a finger has to begin where gestures are allowed.
        if (panning == PanningType::ONE_TOUCH || began(a) || began(b)) {
            panStartPoint = midpoint;
            startContentScale = CurrentScale();
            startTouchDistance = distance;
            panning = PanningType::TWO_TOUCH;
        } else if ((IsHeldOrMoving(a) || IsHeldOrMoving(b)) && panning == PanningType::TWO_TOUCH &&
                   startTouchDistance > 0) {
            targetPoint = midpoint;
            // Measured against the pinch's start and not the previous frame, so clamping leaves no
            // error behind. Fingers going from 200 to 300 apart turn a scale of 0.6 into 0.9, if
            // the bounds allow it.
            const float scale =
                std::clamp(distance / startTouchDistance * startContentScale, minContentScale, maxContentScale);
            ResizeContentAroundNormalizedPoint(scale * contentRefSize, panStartPoint);
            moved = true;
        }
    }
}

void ZoomRect::TakeWheelAndKeys() {
    // The wheel zooms what the mouse is over, so that it still scrolls the panels around the view.
    float change = StartsGestureAt(Input::MousePosition()) ? Input::Wheel().y * SCROLL_WHEEL_ZOOM_SPEED : 0;
    if (!Input::TextHasFocus()) {
        const auto dt = static_cast<float>(Clock::Delta());
        // A held key replaces the wheel's change instead of adding to it, and Down wins when both
        // are held.
        if (Input::Held(Qt::Key_Up)) change = dt * KEYBOARD_ZOOM_SPEED;
        if (Input::Held(Qt::Key_Down)) change = -dt * KEYBOARD_ZOOM_SPEED;
    }
    if (change == 0) return;
    const float scale = CurrentScale();
    // The change is a share of the present scale, so steps feel alike at any zoom: two notches of
    // 0.1 lead from 1 to 1.1 and then to 1.21.
    ZoomAroundCenter(std::clamp(scale + change * scale, minContentScale, maxContentScale));
}

void ZoomRect::Drag(double now, float dt) {
    if (!glm::any(glm::greaterThan(glm::abs(targetPoint - prevTargetPoint), glm::vec2(MIN_TARGET_MOVE)))) return;
    // The content follows the pointer, which brings the grabbed point back under it, so the
    // difference is just what the pointer has moved since. Taking off the compensation lets the
    // content lag behind the pointer while it is out of bounds.
    const glm::vec2 change = targetPoint - panStartPoint - outOfBoundsCompensation;
    SetPosition(Position() + change * DisplayedSize());
    ContentPositionChanged();
    prevPanRate = dt > 0 ? change / dt : glm::vec2(0);
    // Set only by a real move. Holding still for longer than the glide period before letting go
    // therefore leaves no glide.
    prevPanTime = now;
}

// The speed falls evenly from the period times the last drag's to nothing, over the period.
void ZoomRect::Glide(double now, float dt) {
    const auto left = static_cast<float>(std::max(0.0, PAN_CONTINUE_PERIOD - (now - prevPanTime)));
    if (left <= 0) {
        prevPanTime = 0;
        return;
    }
    // With 0.4 s left, a rate of 2, a frame of 0.02 s and a content 1000 wide, this moves it by
    // 0.4 * 2 * 0.02 * 1000 = 16 units.
    SetPosition(Position() + left * prevPanRate * dt * DisplayedSize());
    ContentPositionChanged();
}

void ZoomRect::SpringBack(float dt) {
    // The minus sign points back towards the bounds, and the clamp caps the speed for overshoots
    // beyond the maximum. With the default settings, an overshoot of 75 gives -0.5, and a frame of
    // 0.016 s then moves the content by -8, plus the creep -8.1.
    const glm::vec2 pull = glm::clamp(-outOfBoundsAmount / VIEW_MAX_OUT_OF_BOUNDS, glm::vec2(-1), glm::vec2(1));
    if (pull != glm::vec2(0)) {
        glm::vec2 step = pull * CAMERA_MAX_PAN_SPEED * dt;
        for (int axis : {0, 1}) {
            if (step[axis] != 0) step[axis] += std::copysign(SPRING_CREEP, step[axis]);
        }
        SetPosition(Position() + step);
        UpdateScrollbars();
    }
    CheckViewAgainstBounds();
}

// ---- Bounds ----

void ZoomRect::CheckViewAgainstBounds() {
    const glm::vec2 position = Position();
    const glm::vec2 shown = DisplayedSize();
    const glm::vec2 view = ViewSize();
    bool outside = false;
    for (int axis : {0, 1}) outside |= IsOutside(position[axis], view[axis], outerMargin[axis], shown[axis]);
    viewOutOfBounds = outside;
    if (!outside) {
        // Both are dropped at once, so that no old pull acts on the next drag inside the bounds.
        outOfBoundsAmount = outOfBoundsCompensation = glm::vec2(0);
        return;
    }
    for (int axis : {0, 1}) {
        outOfBoundsAmount[axis] = Overshoot(position[axis], view[axis], outerMargin[axis], shown[axis]);
        // Divided by the displayed size to be in the normalized units of the target points from
        // which Drag subtracts it.
        const float pull = shown[axis] > 0 ? RubberDelta(outOfBoundsAmount[axis]) / shown[axis] : 0;
        // Approaches the new pull over several frames: from 0, a steady pull of 0.05 gives 0.01,
        // then 0.018. This softens the jerk at the edge.
        outOfBoundsCompensation[axis] =
            pull * NEWEST_PULL_SHARE + outOfBoundsCompensation[axis] * (1 - NEWEST_PULL_SHARE);
    }
}

// Small overshoots are barely resisted and large ones almost fully. The view's width serves both axes.
float ZoomRect::RubberDelta(float overshoot) const {
    const auto viewWidth = static_cast<float>(width());
    if (viewWidth <= 0) return 0;
    // In a view 1000 wide, an overshoot of 2 gives about 0.18, one of 20 gives 10 and one of 380
    // gives 361. The sign is kept.
    return overshoot - overshoot / (std::abs(overshoot) * RUBBER_STIFFNESS / viewWidth + 1);
}

void ZoomRect::DetermineMargins() {
    outerMargin = ViewSize() * 0.5f;
    UpdateScrollbars();
}

// The base scale fits the whole content into the view.
void ZoomRect::DetermineScaleBounds() {
    // The lower limit of 1 prevents a division by zero for tiny reference sizes. A view of 800 x
    // 600 and a reference of 1601 x 1001 give 0.5 and 0.6, and the smaller one becomes the base.
    const glm::vec2 fits = ViewSize() / glm::max(contentRefSize - 1.0f, glm::vec2(1));
    const float base = std::min(fits.x, fits.y);
    minContentScale = base * minContentScaleMultiplier;
    maxContentScale = base * maxContentScaleMultiplier;
    defaultContentScale = base * defaultContentScaleMultiplier;
    const float scale = CurrentScale();
    if (scale < minContentScale) {
        ZoomAroundCenter(minContentScale);
    } else if (scale > maxContentScale) {
        ZoomAroundCenter(maxContentScale);
    }
}

// ---- Scroll bars ----

// A bar tells of every change of its position, also of those that UpdateScrollbars makes.
void ZoomRect::OnStart() {
    // The position stands for the displayed top-left corner, which would no longer hold in Scale
    // mode with Qt's default origin, the centre.
    content->setTransformOrigin(QQuickItem::TopLeft);
    // Connected by name, because QQuickItem itself declares no such signal.
    if (horizontalScrollbar)
        connect(horizontalScrollbar, SIGNAL(positionChanged()), this, SLOT(OnHorizontalScrollbarMoved()));
    if (verticalScrollbar)
        connect(verticalScrollbar, SIGNAL(positionChanged()), this, SLOT(OnVerticalScrollbarMoved()));
}

// A bar's value runs from 0 at the content's top or left end to 1 at the other, as the content's scrolling range.
void ZoomRect::UpdateScrollbars() {
    const glm::vec2 position = Position();
    const glm::vec2 shown = DisplayedSize();
    const glm::vec2 view = ViewSize();
    // Without this flag, the bars' signals would move the content to the clamped value set here
    // and so cut off every overshoot.
    updatingScrollbars = true;
    for (int axis : {0, 1}) {
        QQuickItem* bar = axis == 0 ? horizontalScrollbar : verticalScrollbar;
        const float margin = outerMargin[axis];
        const float whole = 2 * margin + shown[axis];
        const float range = whole - view[axis];
        // Where there is nothing to scroll, the bar keeps its state and the division by the range
        // is avoided.
        if (!bar || range <= 0) continue;
        const float lowest = LowestPosition(view[axis], margin, shown[axis]);
        const float overflow = position[axis] < lowest   ? lowest - position[axis]
                               : position[axis] > margin ? position[axis] - margin
                                                         : 0;
        // Past a bound the handle shrinks: with a view of 800, margins of 400 and a content of
        // 1000, it is 800 / 1800 inside and 700 / 1800 at an overshoot of 100.
        const float handle = std::max(1.0f, view[axis] - overflow) / whole;
        ShowOnScrollbar(bar, handle, std::clamp((margin - position[axis]) / range, 0.0f, 1.0f));
    }
    updatingScrollbars = false;
}

void ZoomRect::SetHorizontalNormalizedPosition(float value) {
    if (updatingScrollbars) return;
    // Inverts the value computed in UpdateScrollbars: with a margin of 400 and a range of 1000,
    // 0.5 leads to -100.
    const float range = 2 * outerMargin.x + DisplayedSize().x - ViewSize().x;
    SetPosition({outerMargin.x - range * value, Position().y});
}

void ZoomRect::SetVerticalNormalizedPosition(float value) {
    if (updatingScrollbars) return;
    const float range = 2 * outerMargin.y + DisplayedSize().y - ViewSize().y;
    SetPosition({Position().x, outerMargin.y - range * value});
}

// Qt's bars place the handle's start between 0 and 1 - size.
float ZoomRect::ScrollbarValue(const QQuickItem* bar) {
    const double free = 1 - bar->property("size").toDouble();
    // A handle of 0.4 at position 0.3 gives 0.3 / 0.6 = 0.5. One that fills the bar has no room to
    // move and gives 0.
    return free > 0 ? static_cast<float>(bar->property("position").toDouble() / free) : 0;
}

void ZoomRect::ShowOnScrollbar(QQuickItem* bar, float handleSize, float value) {
    // A handle longer than the bar would make the position below negative.
    const float size = std::min(handleSize, 1.0f);
    bar->setProperty("size", size);
    bar->setProperty("position", value * (1 - size));
}
