// The cut of the jigsaw. The 25 bases tile as a 5 x 5 torus, so 50 edge curves serve every board.
//
// Outlines are in cell coordinates: the cell is the unit square as seen on screen, x to the right and y up.
#pragma once

#include <array>
#include <compare>
#include <glm/vec2.hpp>
#include <vector>

constexpr int BASES_PER_SIDE = 5;
constexpr int EDGE_TYPE_COUNT = 9;
constexpr std::array<const char*, EDGE_TYPE_COUNT> EDGE_TYPE_NAMES = {"TL", "T", "TR", "L", "C", "R", "BL", "B", "BR"};
constexpr float MAX_TAB_REACH = 0.29f;  // Beyond the cell, in cells.

struct PieceShapeID {
    int row = 1;     // The base's row digit, 1 to 5.
    int column = 1;  // The base's column digit, 1 to 5.
    int type = 0;    // The edge type, as an index into EDGE_TYPE_NAMES.

    auto operator<=>(const PieceShapeID&) const = default;
};

// All 225 shapes, by row, then column, then type.
std::vector<PieceShapeID> AllPieceShapes();

// How many straight steps draw each stretch of a knob's flank: shoulder, neck, cheek and crown.
using OutlineSteps = std::array<int, 4>;
constexpr OutlineSteps FINE_OUTLINE = {4, 5, 3, 6};

// A closed counter-clockwise polygon that starts at the bottom-left corner.
using Outline = std::vector<glm::vec2>;
Outline PieceOutline(PieceShapeID shape, const OutlineSteps& steps = FINE_OUTLINE);
