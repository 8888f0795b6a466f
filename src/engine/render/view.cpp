/*
 * Derives a frame's matrices and ground measurements from the world's camera and light.
 */
#include "engine/render/view.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/render/programs.h"

// The order matters: Projection follows the new screenSize, and GroundPoint reads rayFromClip.
// With projection[1][1] = 2, a height of 1000 pixels and ground 10 away, pixelsPerUnit is 2 * 1000
// / 2 / 10 = 100.
View::View(const World& world, glm::ivec2 size) : camera(world.camera), lighting(world.lighting), size(size) {
    camera.screenSize = size;
    const glm::mat4 projection = camera.Projection();
    clipFromWorld = projection * camera.View();
    rayFromClip = EulerRotation(camera.rotation);
    rayFromClip[0] /= projection[0][0];
    rayFromClip[1] /= projection[1][1];
    const float distance = glm::distance(camera.position, GroundPoint({0, 0}, camera.farClip));
    pixelsPerUnit = projection[1][1] * size.y / 2 / std::max(distance, camera.nearClip);
}

void View::DescribeHeights(Program& program) const {
    program.Set("groundLevel", lighting.groundLevel).Set("reliefHeight", lighting.reliefHeight);
}

// A ray that never meets the ground gives the point maxDistance along it, which need not lie on
// the ground.
glm::vec3 View::GroundPoint(glm::vec2 clipPoint, float maxDistance) const {
    const Ray ray{camera.position, glm::normalize(rayFromClip * glm::vec3(clipPoint, 1))};
    return ray.At(std::min(ray.DistanceToLevel(lighting.groundLevel).value_or(maxDistance), maxDistance));
}
