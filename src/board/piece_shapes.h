// The pieces' meshes, and where a piece finds its part of the picture and of the outline atlas.
//
// A mesh's origin is its cell's top-left corner on screen, on the underside: the cell spans -CELL_SIZE to 0 in x and y.
// Texture coordinates run over the piece's face, the cell widened by FACE_MARGIN on every side; cardboard has (0, 0).
// Two rectangles for each piece take the face to the picture and to the atlas, so all pieces of a shape share a mesh.
#pragma once

#include "board/piece_outlines.h"
#include "engine/world/mesh.h"

constexpr float CELL_SIZE = 0.0176437f;
constexpr float PIECE_MESH_HEIGHT = 0.0016f;
constexpr float FACE_MARGIN = 0.518f;  // In cells.
constexpr float FACE_SIZE = 1 + 2 * FACE_MARGIN;

constexpr int ATLAS_PIXELS = 2048;
constexpr int ATLAS_CELL_PIXELS = 136;

enum class PieceDetail { Full, Medium, Low, Distant };

// Made on first use and kept. Each mesh leads on to the next level through `Mesh::lowDetail`, and the low one to a
// quad that the relief cuts to shape.
std::shared_ptr<const Mesh> PieceMesh(PieceShapeID shape, PieceDetail detail = PieceDetail::Full);

// One quad at z = 0 in the same space as the solid meshes; its outline comes from the atlas. From afar, shapes with
// their tabs on the same sides share a quad.
std::shared_ptr<const Mesh> FlatPieceMesh(PieceShapeID shape);

// From cell coordinates to the face's.
glm::vec2 FacePoint(glm::vec2 cellPoint);

// Cells count from (1, 1) at the top left.
TextureRect PictureRect(glm::ivec2 cell, glm::ivec2 boardSize);

// Column and row, the row counted from the bottom.
glm::ivec2 AtlasCell(PieceShapeID shape);
TextureRect AtlasRect(PieceShapeID shape);
