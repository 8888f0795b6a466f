// Where the pieces of a new board lie. Saved games leave out the pieces that nobody has moved, so every device, now
// and in every later version, must build exactly this table.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

struct ScatterSpot {
    glm::vec3 position;
    float turn;
};

// The spots in units of the board's size, which lies between 0 and 1. Built on first use.
const std::vector<ScatterSpot>& ScatterTable();

// The spot of a cell, counted from 0, in one puzzle instance.
const ScatterSpot& ScatterSpotOf(glm::ivec2 cell, int instanceID);
