#pragma once

#include <cstdint>
#include <memory>

#include "engine/world/node.h"

// The room that a flat body takes up: a turned rectangle, and the heights of its underside and top.
struct Footprint {
    glm::vec2 centre{0};
    glm::vec2 axis{1, 0};  // The unit direction of the first side.
    glm::vec2 halfSize{0};
    float bottom = 0;
    float height = 0;

    float Top() const { return bottom + height; }
    // Half the size of the upright rectangle around this one.
    glm::vec2 Reach() const;
    // Whether the two rectangles overlap when seen from above.
    bool Overlaps(const Footprint& other) const;
};

// A node's collider. The node is turned about z only, and its origin lies on the collider's underside.
class Body {
public:
    explicit Body(Node& node) : node(node) {}

    Node& node;
    Bounds bounds;  // In the node's own space.

    Bounds WorldBounds() const { return bounds.Transformed(node.LocalToWorld()); }
    std::optional<float> Raycast(const Ray& ray) const;

private:
    friend class Physics;

    Footprint MeasureFootprint() const;

    static constexpr std::uint32_t OUTSIDE = ~std::uint32_t{0};

    std::uint32_t island = OUTSIDE;  // The number of the simulation's island; none while the body is out of it.
};
