#include "engine/world/body.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace {

glm::vec2 Across(glm::vec2 axis) { return {-axis.y, axis.x}; }

float ReachAlong(const Footprint& footprint, glm::vec2 direction) {
    return footprint.halfSize.x * std::abs(glm::dot(footprint.axis, direction)) +
           footprint.halfSize.y * std::abs(glm::dot(Across(footprint.axis), direction));
}

}  // namespace

glm::vec2 Footprint::Reach() const { return {ReachAlong(*this, {1, 0}), ReachAlong(*this, {0, 1})}; }

bool Footprint::Overlaps(const Footprint& other) const {
    const glm::vec2 between = other.centre - centre;
    for (const glm::vec2 direction : {axis, Across(axis), other.axis, Across(other.axis)}) {
        const float reach = ReachAlong(*this, direction) + ReachAlong(other, direction);
        if (std::abs(glm::dot(between, direction)) >= reach) return false;
    }
    return true;
}

// Most rays pass far from most bodies, and a ball around the body tells so without the node's matrices, which would
// otherwise be made again for every body that moved since the last ray.
std::optional<float> Body::Raycast(const Ray& ray) const {
    constexpr float ROUNDING_MARGIN = 1.01f;
    const glm::mat3 outer = node.Parent() ? glm::mat3(node.Parent()->LocalToWorld()) : glm::mat3(1);
    const glm::vec3 scale = glm::abs(node.LocalScale());
    // No point of the box lies farther from the node's origin than this.
    const float stretch =
        std::sqrt(glm::dot(outer[0], outer[0]) + glm::dot(outer[1], outer[1]) + glm::dot(outer[2], outer[2])) *
        std::max({scale.x, scale.y, scale.z});
    const float reach = glm::length(glm::max(glm::abs(bounds.min), glm::abs(bounds.max))) * stretch * ROUNDING_MARGIN;
    const glm::vec3 toOrigin = node.Position() - ray.origin;
    const glm::vec3 across =
        toOrigin - ray.direction * (glm::dot(toOrigin, ray.direction) / glm::dot(ray.direction, ray.direction));
    // Written so that anything that is not a number takes the full test.
    if (glm::dot(across, across) > reach * reach) return std::nullopt;
    return ray.Transformed(node.WorldToLocal()).DistanceTo(bounds);
}

Footprint Body::MeasureFootprint() const {
    const glm::mat4& transform = node.LocalToWorld();
    const glm::vec2 xAxis(transform[0]);
    const glm::vec2 scale(glm::length(xAxis), glm::length(glm::vec2(transform[1])));
    return {.centre = glm::vec2(transform * glm::vec4(bounds.Center(), 1)),
            .axis = xAxis / scale.x,
            .halfSize = glm::vec2(bounds.Size()) * scale * 0.5f,
            .bottom = transform[3].z,
            .height = bounds.max.z * transform[2].z};
}
