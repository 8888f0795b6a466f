#pragma once

#include <glm/vec2.hpp>

// The rectangle that is dragged in select mode, in UI units. Each new point takes the nearer edges along, so that one
// pointer or two fingers can shape it.
struct SelectionBox {
    explicit SelectionBox(glm::vec2 start) : min(start), max(start + SMALLEST_SIDE), prevPoint(start) {}

    // Returns whether the rectangle changed.
    bool Follow(glm::vec2 point, bool onDown);
    bool Contains(glm::vec2 point) const {
        return point.x > min.x && point.x < max.x && point.y > min.y && point.y < max.y;
    }

    static constexpr float SMALLEST_SIDE = 1;
    glm::vec2 min;
    glm::vec2 max;
    glm::vec2 prevPoint;
};
