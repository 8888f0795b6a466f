// The materials and meshes of the board's scene: a wooden table, a felt mat, cardboard pieces, the box and the marker.
#pragma once

#include "engine/world/material.h"
#include "engine/world/mesh.h"

constexpr QColor DEFAULT_MAT_COLOR{0xB6, 0x07, 0x05};
constexpr glm::vec3 MARKER_ROTATION{0, -90, 45};

enum class PieceForm { Solid, Flat };

std::shared_ptr<Material> MakePieceMaterial(PieceForm form);
std::shared_ptr<Material> MakeSelectedPieceMaterial(PieceForm form);

// A level square at z = 0, in world units, laid with boards of this width.
std::shared_ptr<const Mesh> MakeTableMesh(float boardWidth);
std::shared_ptr<Material> MakeTableMaterial();

// A unit cube centred beneath its top at z = 0. Scale the texture by the mat's size in the world.
std::shared_ptr<const Mesh> MakeMatMesh();
std::shared_ptr<Material> MakeMatMaterial();

// A level unit square around the origin that shows its whole texture.
std::shared_ptr<const Mesh> MakePictureMesh();

// The box in world units, standing on the middle of its underside. Each face has a mesh and a material of its own.
enum class BoxFace { Top, Side1, Side2 };
Bounds BoxBounds();
std::shared_ptr<const Mesh> MakeBoxMesh(BoxFace face);
std::shared_ptr<Material> MakeBoxMaterial();

// A pin that points at the table two thirds of a unit beneath its origin, once turned by MARKER_ROTATION.
std::shared_ptr<const Mesh> MakeMarkerMesh();
std::shared_ptr<Material> MakeMarkerMaterial();
