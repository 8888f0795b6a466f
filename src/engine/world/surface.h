#pragma once

#include "engine/world/node.h"

struct SurfacePoint {
    const Material* material;
    glm::vec2 uv;  // In the material's texture.
};

// Where the ray first meets what the node and its descendants show. This tests every triangle, so it suits small
// meshes.
std::optional<SurfacePoint> RaycastSurface(const Node& node, const Ray& ray);
