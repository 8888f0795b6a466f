/*
 * Keeps the camera's state as a zoom distance and a tilt, and derives its position from these and
 * a target point on the table. Zooming, tilting and pinching first read the point looked at, then
 * change the state and position the camera anew; panning merely shifts it sideways. Dragging
 * leaves behind a speed that Coast uses up, and moves that reach the limits set a flag that hands
 * control to ReturnIntoBounds. Sizes on screen come from `camera.screenSize`, so MatchScreen has
 * to follow a change of resolution.
 */
#include "board/board_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "board/constants.h"
#include "engine/core/clock.h"
#include "engine/world/screen.h"

namespace {

constexpr float INITIAL_CAMERA_ZOOM_DISTANCE_LANDSCAPE = 2.2f;
constexpr float INITIAL_CAMERA_ZOOM_DISTANCE_PORTRAIT = 4.6f;
constexpr float MIN_ZOOM_FOR_LARGEST_PIECES = 0.6f;
constexpr float MIN_ZOOM_FOR_SMALLEST_PIECES = 0.18f;
constexpr float MAX_CAMERA_ZOOM_DIST = 5;  // Enough for a landscape screen; an upright one may need more.
constexpr float WIDEST_VIEW_FILL = 0.92f;  // Of the screen's width or height, so that nothing lies on its edge.
constexpr float ZOOM_FLOOR = 0.1f;         // The height at which zooming in comes to a halt.
constexpr float ZOOM_PER_NOTCH = 0.1f;
constexpr float MIN_CAMERA_ANGLE = -35;
constexpr float MAX_CAMERA_ANGLE = 0;
constexpr float SHADOW_REACH = 3;

constexpr float VIEW_BOUNDS_MARGIN = 1.6f;
constexpr float VIEW_MAX_OUT_OF_BOUNDS = 10;
constexpr float SLOWEST_RETURN = 0.01f;
constexpr float CAMERA_MAX_PAN_SPEED = 20;
constexpr float EDGE_PAN_SPEED = 0.7f;
constexpr float LONGEST_FREE_PAN = 0.1f;
constexpr float PAN_SLOP = 0.001f;  // This and the next are shares of the zoom distance.
constexpr float FLING_SLOP = 0.01f;
constexpr double PAN_CONTINUE_PERIOD = 0.25;

float FrameTime() { return static_cast<float>(Clock::Delta()); }

glm::vec3 PointOnTable(const Ray& ray) {
    const auto distance = ray.DistanceToLevel(PLACED_LEVEL);
    return distance ? ray.At(*distance) : glm::vec3(0);
}

}  // namespace

void BoardCamera::Reset(float fineness) {
    MatchScreen();
    // Finer pieces allow a closer look: a fineness of 0.5 gives a nearest distance of 0.39.
    minCameraZoomDistance = std::lerp(MIN_ZOOM_FOR_LARGEST_PIECES, MIN_ZOOM_FOR_SMALLEST_PIECES, fineness);
    cameraAngle = 0;
    cameraZoomDistance =
        Screen::width > Screen::height ? INITIAL_CAMERA_ZOOM_DISTANCE_LANDSCAPE : INITIAL_CAMERA_ZOOM_DISTANCE_PORTRAIT;
    PositionCamera({0, 0, 0});
}

// At least one pixel each way, since the size is used as a divisor, for instance in the aspect.
void BoardCamera::MatchScreen() { camera.screenSize = {std::max(1, Screen::width), std::max(1, Screen::height)}; }

void BoardCamera::SetView(const View& view) {
    cameraAngle = view.angle;
    cameraZoomDistance = view.distance;
    // Forgets the last drag, so that Coast does not carry the new view away.
    prevPanTime.reset();
    PositionCamera(view.target);
}

// Straight down from height h, a length l at depth d covers l H / (2 d tan(fov / 2)) pixels of a screen H high, and
// screen right is world -x.
BoardCamera::View BoardCamera::Framing(const Bounds& contents, Screen::Area area) const {
    const float perDepth = camera.screenSize.y / (2 * std::tan(glm::radians(camera.fieldOfView / 2)));
    const glm::vec2 size = contents.Size();
    // The larger of the two depths, so that both sides fit. With a field of view of 60 degrees and
    // a screen 1000 high, `perDepth` is 866; contents 2 by 1 in an area of 500 by 500 then need a
    // depth of 3.46, at which a unit covers 250 pixels and the width just fills the area.
    const float depth = std::max(size.x / std::max(area.width, 1.0f), size.y / std::max(area.height, 1.0f)) * perDepth;
    const float pixelsPerUnit = perDepth / depth;
    const glm::vec2 offCentre =
        (glm::vec2(area.x, area.y) + glm::vec2(area.width, area.height) / 2.0f - camera.screenSize / 2.0f) /
        pixelsPerUnit;
    const glm::vec2 middle = contents.Center();
    // The camera has to aim away from the area to make the contents appear in it. For an area
    // right of the middle the target moves to larger x, as screen right is world -x; for one above
    // the middle it moves down. The depth counts from the top of the contents, hence the added
    // height.
    return {{middle.x + offCentre.x, middle.y - offCentre.y, 0}, contents.max.z + depth, 0};
}

void BoardCamera::PositionCamera(glm::vec3 target) {
    camera.rotation = {cameraAngle, -180, 0};
    camera.position = target - camera.Forward() * cameraZoomDistance;
    camera.focusDistance = cameraZoomDistance;
    // Rounded up to a whole number, so small zoom steps mostly leave it unchanged: a distance of
    // 2.2 gives 7.
    camera.shadowDistance = std::ceil(SHADOW_REACH * cameraZoomDistance);
}

void BoardCamera::SetLimitsAround(const Bounds& contents) {
    limits = {glm::max(contents.min - VIEW_BOUNDS_MARGIN, -MAX_BOUND_LIMIT),
              glm::min(contents.max + VIEW_BOUNDS_MARGIN, MAX_BOUND_LIMIT)};
}

// Looking straight down from height h, the view reaches h tan(fov / 2) up and down from its middle, and that times
// the screen's aspect to either side.
float BoardCamera::MaxZoomDistance() const {
    const float upAndDown = std::tan(glm::radians(camera.fieldOfView / 2)) * WIDEST_VIEW_FILL;
    const float aspect = camera.screenSize.x / camera.screenSize.y;
    // Measured from the table's centre and not from the extent's own middle, so the side that
    // reaches farther decides.
    const glm::vec2 reach = glm::max(glm::abs(glm::vec2(widestExtent.min)), glm::abs(glm::vec2(widestExtent.max)));
    // With a field of view of 60 degrees and an aspect of 0.5, a flat extent reaching 3 each way
    // needs 3 / (0.531 * 0.5), about 11.3, well above the usual maximum of 5.
    const float height = widestExtent.max.z + std::max(reach.x / (upAndDown * aspect), reach.y / upAndDown);
    return std::max(MAX_CAMERA_ZOOM_DIST, height);
}

glm::vec3 BoardCamera::GetWorldPoint(glm::vec2 screenPoint) const {
    return PointOnTable(camera.ScreenPointToRay(screenPoint));
}

glm::vec3 BoardCamera::GetCameraTargetWorldPoint() const { return PointOnTable({camera.position, camera.Forward()}); }

void BoardCamera::Zoom(float amount, std::optional<glm::vec2> anchor, bool withinLimits) {
    // Each notch covers a tenth of the height left above the floor: from 2.1 it moves the camera
    // by 0.2. The steps therefore shrink on the way in.
    const float wanted = cameraZoomDistance - amount * (camera.position.z - ZOOM_FLOOR) * ZOOM_PER_NOTCH;
    // Even without limits, a fast wheel must not carry the camera through the table.
    const float distance =
        withinLimits ? std::clamp(wanted, minCameraZoomDistance, MaxZoomDistance()) : std::max(wanted, ZOOM_FLOOR);
    // Has to be read before the distance changes, because LookedAtPoint depends on it.
    glm::vec3 target = LookedAtPoint();
    // Shifts the target in proportion to the change in distance. When the distance halves, the
    // target moves halfway to the anchor's point, which keeps that point in place on the screen.
    if (anchor) target += (target - GetWorldPoint(*anchor)) * (distance / cameraZoomDistance - 1);
    cameraZoomDistance = distance;
    PositionCamera(target);
}

void BoardCamera::Tilt(float degrees) {
    cameraAngle = std::clamp(cameraAngle + degrees, MIN_CAMERA_ANGLE, MAX_CAMERA_ANGLE);
    // Keeps the point looked at, so the camera swings around it.
    PositionCamera(LookedAtPoint());
}

void BoardCamera::Pinch(float spread, float tilt) {
    const glm::vec3 target = LookedAtPoint();
    // Counted from the distance stored by BeginPinch, not from the last step: a spread of 2 always
    // means half the starting distance. The tilt, in contrast, is added to the present angle.
    cameraZoomDistance = std::clamp(startCameraZoomDistance / spread, minCameraZoomDistance, MaxZoomDistance());
    PositionCamera(target);
    Tilt(tilt);
}

void BoardCamera::Pan(glm::vec2 step) {
    Move(step * camera.position.z);
    MarkIfOutOfBounds();
}

void BoardCamera::PanTowardsEdge(glm::vec2 screenPoint, glm::ivec2 side, float strength, float seconds) {
    if (side == glm::ivec2(0)) return;
    const glm::vec2 middle = camera.screenSize / 2.0f;
    const glm::vec2 along = glm::clamp((screenPoint - middle) / middle, -1.0f, 1.0f);
    // Full speed towards the edge, and along it in proportion to the pointer's offset from the
    // middle. At the top edge, three quarters of the way across, this is (0.5, 1), so the view
    // moves up and somewhat to the right.
    const glm::vec2 onScreen = side.y != 0 ? glm::vec2(along.x, side.y) : glm::vec2(side.x, along.y);
    // x is negated because screen right is world -x.
    Pan(glm::vec2(-onScreen.x, onScreen.y) * EDGE_PAN_SPEED * strength * seconds);
}

void BoardCamera::Grab(glm::vec3 worldPoint, bool withMouse) {
    worldStartPoint = worldPoint;
    if (withMouse) prevTargetPoint = worldPoint;
}

void BoardCamera::DragPan(glm::vec3 worldPoint) {
    const glm::vec2 away = glm::abs(glm::vec2(worldPoint) - prevTargetPoint);
    const float moved = std::max(away.x, away.y) / cameraZoomDistance;
    // Ignores the jitter of a still pointer. A frame time of zero would also break the division
    // below.
    if (moved <= PAN_SLOP || FrameTime() == 0) return;

    glm::vec2 step = glm::vec2(worldPoint) - worldStartPoint;
    const float length = glm::length(step);
    // Long steps are held to the top speed: at 60 frames a second a step of 1 is cut to 0.33. The
    // rest is left for later calls, as the step is measured from the grabbed point each time.
    if (length > LONGEST_FREE_PAN) step *= std::min(1.0f, CAMERA_MAX_PAN_SPEED * FrameTime() / length);
    MarkIfOutOfBounds();
    // The camera moves against the step, which makes the table follow the pointer.
    Move(-step);

    prevPanRate = step / FrameTime();
    // Only a drag that has gone far enough leaves a time for Coast to start from; a short one
    // clears it, so that letting go stops the view.
    prevPanTime = moved > FLING_SLOP ? std::optional(Clock::Real()) : std::nullopt;
}

void BoardCamera::Coast() {
    if (viewOutOfBounds || !prevPanTime) return;
    const float timeLeft = static_cast<float>(*prevPanTime + PAN_CONTINUE_PERIOD - Clock::Real());
    if (timeLeft <= 0) {
        prevPanTime.reset();
        return;
    }
    // The time left is also the factor on the speed, which falls steadily from a quarter of the
    // drag's rate to zero. A drag at 4 units a second glides on at 1 and covers about 0.125 units.
    Move(-timeLeft * prevPanRate * FrameTime());
    MarkIfOutOfBounds();
}

void BoardCamera::ReturnIntoBounds() {
    if (!viewOutOfBounds) return;
    const glm::vec3 target = GetCameraTargetWorldPoint();
    const glm::vec2 wayBack = glm::clamp(target, limits.min, limits.max) - target;
    // The pull grows with the distance outside: 1 unit out gives 0.11, or 2.2 units a second. The
    // small constant part keeps the return from slowing down endlessly near the limit.
    const glm::vec2 pull =
        glm::clamp(wayBack / VIEW_MAX_OUT_OF_BOUNDS, -1.0f, 1.0f) + glm::sign(wayBack) * SLOWEST_RETURN;
    // Zero once the target lies within the limits, which ends the return and lets Coast work
    // again.
    viewOutOfBounds = wayBack != glm::vec2(0);
    Move(pull * CAMERA_MAX_PAN_SPEED * FrameTime());
}

void BoardCamera::MarkIfOutOfBounds() {
    const glm::vec3 target = GetCameraTargetWorldPoint();
    // Only ever sets the flag; ReturnIntoBounds clears it. A target exactly on a limit counts as
    // outside.
    viewOutOfBounds |=
        target.x <= limits.min.x || target.x >= limits.max.x || target.y <= limits.min.y || target.y >= limits.max.y;
}
