#pragma once

#include "engine/world/camera.h"
#include "engine/world/screen.h"

// Steers the camera over the table: where it looks, how far it may zoom and tilt, and how it glides and drifts back.
class BoardCamera {
public:
    explicit BoardCamera(Camera& camera) : camera(camera) {}

    // The first view of a board. `fineness` runs from 0 for the largest pieces to 1 for the smallest.
    void Reset(float fineness);
    void MatchScreen();

    // Where the camera looks from: the point looked at on the table, the distance to it and the tilt.
    struct View {
        glm::vec3 target{0};
        float distance = 0;
        float angle = 0;
    };
    View CurrentView() const { return {LookedAtPoint(), cameraZoomDistance, cameraAngle}; }
    void SetView(const View& view);
    // The view straight down in which `contents` fills as much of `area`, in pixels from the screen's bottom left, as
    // it can, in the area's middle.
    View Framing(const Bounds& contents, Screen::Area area) const;

    void PositionCamera(glm::vec3 target);
    // These two take effect when the camera is next positioned.
    void SetCameraAngle(float degrees) { cameraAngle = degrees; }
    void SetCameraZoomDistance(float distance) { cameraZoomDistance = distance; }
    float ZoomDistance() const { return cameraZoomDistance; }

    // The view may wander a little beyond `contents`.
    void SetLimitsAround(const Bounds& contents);
    const Bounds& Limits() const { return limits; }
    // Zoomed out as far as it goes over the table's centre, the view holds all of `extent`, whatever the screen's
    // shape.
    void SetWidestExtent(const Bounds& extent) { widestExtent = extent; }
    float MaxZoomDistance() const;

    // Points on the table; the origin where the view misses it.
    glm::vec3 GetWorldPoint(glm::vec2 screenPoint) const;
    glm::vec3 GetCameraTargetWorldPoint() const;

    // A positive amount zooms in. The table stays where it is under `anchor`, a screen point.
    void Zoom(float amount, std::optional<glm::vec2> anchor, bool withinLimits);
    void Tilt(float degrees);
    void BeginPinch() { startCameraZoomDistance = cameraZoomDistance; }
    // `spread` is the fingers' distance over their distance when the pinch began.
    void Pinch(float spread, float tilt);

    // Moves by `step` times the camera's height.
    void Pan(glm::vec2 step);
    // Pans towards the edge at which `screenPoint` lies; `side` is -1, 0 or 1 for each of the screen's axes.
    void PanTowardsEdge(glm::vec2 screenPoint, glm::ivec2 side, float strength, float seconds);

    void Grab(glm::vec3 worldPoint, bool withMouse);
    // Brings the grabbed point of the table to where `worldPoint` is now.
    void DragPan(glm::vec3 worldPoint);
    void Coast();
    void ReturnIntoBounds();

private:
    glm::vec3 LookedAtPoint() const { return camera.position + camera.Forward() * cameraZoomDistance; }
    void Move(glm::vec2 step) { camera.position += glm::vec3(step, 0); }
    void MarkIfOutOfBounds();

    Camera& camera;
    float cameraAngle = 0;
    float cameraZoomDistance = 2.2f;
    float minCameraZoomDistance = 0.4f;
    float startCameraZoomDistance = 0;

    Bounds limits;
    Bounds widestExtent;
    bool viewOutOfBounds = false;

    glm::vec2 worldStartPoint{0};
    glm::vec2 prevTargetPoint{-1};
    glm::vec2 prevPanRate{0};
    std::optional<double> prevPanTime;
};
