// A developer's tool: stretches a low-detail set of shapes until each fills the bounds of its full counterpart.
#pragma once

#include <QString>

#include "board/piece_shapes.h"
#include "engine/world/material.h"

// A set holds bases ("11"), and a base holds shapes ("11TL").
struct ShapeObject {
    QString name;
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
    std::vector<ShapeObject> children;
    glm::vec3 position{0};
    glm::vec3 rotation{0};
    glm::vec3 scale{1};
};

ShapeObject MakeShapeSet(PieceDetail detail);

// Cuts each name at its first ".", which modelling programs use to number copies.
void ModifyJigsawLOD_Rename(ShapeObject& object);

// Returns the bounds of the full meshes that found a counterpart.
Bounds ModifyJigsawLOD_Vertices(const ShapeObject& full, ShapeObject& lowDetail,
                                const std::shared_ptr<const Material>& material);
