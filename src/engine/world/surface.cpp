/*
 * Finds the nearest point where a ray meets the meshes of a node and its active descendants, and
 * the place in the material's texture that lies there. Parts without a mesh or a material are
 * passed over, and the result is empty when no triangle is hit.
 */
#include "engine/world/surface.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/intersect.hpp>
#include <limits>

std::optional<SurfacePoint> RaycastSurface(const Node& node, const Ray& ray) {
    std::optional<SurfacePoint> nearest;
    float nearestDistance = std::numeric_limits<float>::max();
    node.ForEachActive([&](const Node& part) {
        const Visual& visual = part.GetVisual();
        if (!visual.mesh || !visual.material) return;
        const Mesh& mesh = *visual.mesh;
        const Ray local = ray.Transformed(part.WorldToLocal());
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const Vertex& a = mesh.vertices[mesh.indices[i]];
            const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
            const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
            glm::vec2 weights;
            float distance;
            const bool hit = glm::intersectRayTriangle(local.origin, local.direction, a.position, b.position,
                                                       c.position, weights, distance);
            if (!hit || distance < 0 || distance >= nearestDistance) continue;
            // The weights belong to b and c, and a gets what is left: 0.25 and 0.5 leave it 0.25.
            const glm::vec2 uv = a.uv + weights.x * (b.uv - a.uv) + weights.y * (c.uv - a.uv);
            nearest = {visual.material.get(), visual.pictureRect.Map(uv)};
            nearestDistance = distance;
        }
    });
    return nearest;
}
