#pragma once

#include "engine/world/geometry.h"

// A perspective camera. Screen points are pixels from the bottom left.
struct Camera {
    glm::vec3 position{0};
    glm::vec3 rotation{0};   // Euler angles; unturned, the camera looks along +z with +x to its right.
    float fieldOfView = 60;  // Vertical.
    float nearClip = 0.02f;
    float farClip = 60;
    glm::vec2 screenSize{1280, 720};
    float focusDistance = 1;
    float shadowDistance = 1;  // Shadows are drawn up to this far from the camera.

    glm::vec3 Forward() const;

    // Into OpenGL's right-handed eye space. This is the one place that mirrors, so it reverses every winding.
    glm::mat4 View() const;
    glm::mat4 Projection() const;

    Ray ScreenPointToRay(glm::vec2 screenPoint) const;
    // The screen point, with the distance in front of the camera as z.
    glm::vec3 WorldToScreenPoint(glm::vec3 point) const;

    bool operator==(const Camera&) const = default;
};
