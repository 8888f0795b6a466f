// The small geometry that the world is made of. Space is left-handed with z up; angles are in degrees.
#pragma once

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

// A box along the axes.
struct Bounds {
    glm::vec3 min{0};
    glm::vec3 max{0};

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    void Include(glm::vec3 point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    bool Intersects(const Bounds& other) const;
    // The smallest box along the axes that holds this one after `transform`.
    Bounds Transformed(const glm::mat4& transform) const;
};

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, -1};

    glm::vec3 At(float distance) const { return origin + direction * distance; }
    // The direction is not normalised again, so a distance along the ray means the same point in both spaces.
    Ray Transformed(const glm::mat4& transform) const;

    std::optional<float> DistanceTo(const Bounds& bounds) const;
    std::optional<float> DistanceToLevel(float z) const;
};

// A turn about z, for turning many vectors by one angle.
class TurnAboutZ {
public:
    explicit TurnAboutZ(float degrees);
    glm::vec3 operator()(glm::vec3 v) const { return {cosine * v.x - sine * v.y, sine * v.x + cosine * v.y, v.z}; }

private:
    float sine;
    float cosine;
};

// Turns about z, then x, then y.
glm::mat4 EulerRotation(glm::vec3 degrees);

// The same direction in [0, 360).
float NormalizedAngle(float degrees);
// The same direction in (-180, 180].
float SignedAngle(float degrees);

// Eases `t`, clamped to [0, 1], in and out.
float SmoothStep(float t);

glm::vec3 ClampedLength(glm::vec3 v, float maxLength);
bool IsFinite(glm::vec3 v);
