// Plain mesh data. Meshes are immutable once shared, so the renderer uploads each one once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/world/geometry.h"

struct Vertex {
    glm::vec3 position{};
    glm::vec3 normal{};
    glm::vec2 uv{};  // v grows upwards.
};

// Takes a mesh's texture coordinates to a part of a texture, so that objects can share a mesh.
struct TextureRect {
    glm::vec2 offset{0};
    glm::vec2 scale{1};

    glm::vec2 Map(glm::vec2 uv) const { return offset + uv * scale; }
    bool operator==(const TextureRect&) const = default;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;  // Triangles, counter-clockwise on screen when seen from outside.
    Bounds bounds;

    // Drawn instead of this mesh while one unit of it covers fewer than `minPixelsPerUnit` pixels.
    std::shared_ptr<const Mesh> lowDetail;
    float minPixelsPerUnit = 0;
    // Whether the surface ends at the relief's outline whatever its material says, as where a quad stands in for a
    // shape that is too small to be worth its triangles.
    bool cutOut = false;

    void RecalculateBounds() {
        bounds = vertices.empty() ? Bounds{} : Bounds{vertices[0].position, vertices[0].position};
        for (const Vertex& vertex : vertices) bounds.Include(vertex.position);
    }

    // The corners go round counter-clockwise.
    void AddQuad(int a, int b, int c, int d) {
        for (int index : {a, b, c, a, c, d}) indices.push_back(static_cast<std::uint16_t>(index));
    }
};
