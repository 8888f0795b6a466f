/*
 * Derives the view, the projection and the mappings between screen and world from the camera's
 * fields on every call, keeping nothing between calls.
 */
#include "engine/world/camera.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

namespace {

// How far in front of the camera one world unit covers one pixel.
float FocalLength(const Camera& camera) {
    return camera.screenSize.y / 2 / std::tan(glm::radians(camera.fieldOfView / 2));
}

}  // namespace

glm::vec3 Camera::Forward() const { return EulerRotation(rotation)[2]; }

glm::mat4 Camera::View() const {
    const glm::mat4 mirror = glm::scale(glm::mat4(1), {1, 1, -1});
    // A rotation's transpose is its inverse. A point is first moved by -position, then turned
    // back, then mirrored in z.
    return glm::translate(mirror * glm::transpose(EulerRotation(rotation)), -position);
}

glm::mat4 Camera::Projection() const {
    return glm::perspective(glm::radians(fieldOfView), screenSize.x / screenSize.y, nearClip, farClip);
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
    const glm::vec3 ahead(screenPoint - screenSize / 2.0f, FocalLength(*this));
    return {position, glm::mat3(EulerRotation(rotation)) * glm::normalize(ahead)};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 point) const {
    const glm::vec3 seen = glm::transpose(glm::mat3(EulerRotation(rotation))) * (point - position);
    // A point behind the camera gets a negative z and an offset flipped through the screen's
    // centre.
    return {screenSize / 2.0f + glm::vec2(seen) * FocalLength(*this) / seen.z, seen.z};
}
