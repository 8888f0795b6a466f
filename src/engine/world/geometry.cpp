/*
 * Does the arithmetic of boxes, rays and angles, with no state shared between calls. Distances
 * along a ray count lengths of its direction vector, which need not be 1. A ray that misses gives
 * an empty optional.
 */
#include "engine/world/geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <limits>

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(min, other.max)) && glm::all(glm::lessThanEqual(other.min, max));
}

Bounds Bounds::Transformed(const glm::mat4& transform) const {
    const glm::vec3 centre(transform * glm::vec4(Center(), 1));
    glm::vec3 reach(0);
    // Each turned axis adds its absolute share: a box 2 by 4 turned 45 degrees about z reaches
    // 0.71 * 1 + 0.71 * 2 = 2.12 along x.
    for (int axis = 0; axis < 3; ++axis) reach += glm::abs(glm::vec3(transform[axis])) * Size()[axis] * 0.5f;
    return {centre - reach, centre + reach};
}

Ray Ray::Transformed(const glm::mat4& transform) const {
    return {glm::vec3(transform * glm::vec4(origin, 1)), glm::vec3(transform * glm::vec4(direction, 0))};
}

std::optional<float> Ray::DistanceTo(const Bounds& bounds) const {
    // Starting at 0 makes an origin inside the box hit at 0 and rules out a box behind the origin.
    float enter = 0;
    float leave = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // Dividing by zero could give 0 / 0 for an origin on a face, so here the origin only has
        // to lie between the two faces.
        if (direction[axis] == 0) {
            if (origin[axis] < bounds.min[axis] || origin[axis] > bounds.max[axis]) return std::nullopt;
            continue;
        }
        const float toMin = (bounds.min[axis] - origin[axis]) / direction[axis];
        const float toMax = (bounds.max[axis] - origin[axis]) / direction[axis];
        enter = std::max(enter, std::min(toMin, toMax));
        leave = std::min(leave, std::max(toMin, toMax));
    }
    return enter <= leave ? std::optional(enter) : std::nullopt;
}

std::optional<float> Ray::DistanceToLevel(float z) const {
    if (direction.z == 0) return std::nullopt;
    const float distance = (z - origin.z) / direction.z;
    return distance >= 0 ? std::optional(distance) : std::nullopt;
}

TurnAboutZ::TurnAboutZ(float degrees)
    : sine(std::sin(glm::radians(degrees))), cosine(std::cos(glm::radians(degrees))) {}

glm::mat4 EulerRotation(glm::vec3 degrees) {
    glm::mat4 rotation(1);
    // Each turn is multiplied on the right, so the last one, z, acts on a vector first.
    for (const int axis : {1, 0, 2}) {
        if (degrees[axis] == 0) continue;
        glm::vec3 about(0);
        about[axis] = 1;
        rotation = glm::rotate(rotation, glm::radians(degrees[axis]), about);
    }
    return rotation;
}

float NormalizedAngle(float degrees) {
    const float remainder = std::fmod(degrees, 360.0f);
    // fmod keeps the sign: -90 stays -90 and becomes 270 here.
    const float angle = remainder < 0 ? remainder + 360 : remainder;
    // A tiny negative remainder rounds up to a whole turn, and a negative zero would be written with its sign.
    return angle > 0 && angle < 360 ? angle : 0;
}

float SignedAngle(float degrees) {
    const float angle = NormalizedAngle(degrees);
    return angle > 180 ? angle - 360 : angle;
}

float SmoothStep(float t) { return glm::smoothstep(0.0f, 1.0f, t); }

glm::vec3 ClampedLength(glm::vec3 v, float maxLength) {
    const float length = glm::length(v);
    return length > maxLength ? v * (maxLength / length) : v;
}

bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
