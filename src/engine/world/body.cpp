#include "engine/world/body.h"

#include <cmath>
#include <glm/geometric.hpp>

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
