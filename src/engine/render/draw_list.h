// What a world shows, flattened for drawing: no OpenGL here.
#pragma once

#include <vector>

#include "engine/world/material.h"
#include "engine/world/mesh.h"
#include "engine/world/world.h"

// One node's data, laid out as the vertex shader reads it.
struct Instance {
    glm::mat3x4 modelRows;
    TextureRect pictureRect;
    TextureRect atlasRect;
    float alpha;

    bool operator==(const Instance&) const = default;
};

struct DrawItem {
    const Visual* visual;  // Only good while the world stays as it is.
    Instance instance;
    Bounds bounds;  // In the world.
};

std::vector<DrawItem> CollectDrawItems(const World& world);

// Instances that share a mesh and a material: one draw call.
struct Batch {
    std::shared_ptr<const Mesh> mesh;
    const Material* material = nullptr;
    bool cutOut = false;  // Whether the surface ends at the relief's outline.
    bool translucent = false;
    float top = 0;
    std::vector<Instance> instances;
};

// Batches the items that `clipFromWorld` can see, at the detail for `pixelsPerUnit` pixels to a world unit. One
// scale for the whole view keeps neighbours at the same detail, so that they still meet.
//
// Opaque batches come highest first, which spares shading the ground beneath them; translucent ones come last.
std::vector<Batch> MakeBatches(const std::vector<DrawItem>& items, const glm::mat4& clipFromWorld, float pixelsPerUnit);
