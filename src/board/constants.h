// The board's numbers that more than one of its files needs. Lengths are in world units.
#pragma once

constexpr float PUZZLE_WORLD_SCALE = 2;
constexpr float TABLE_LEVEL = 0.046f;
constexpr float PLACED_LEVEL = 0.048f;    // The mat's top, which is also the level at which the pointer drags.
constexpr float RECOVERY_LEVEL = 0.045f;  // Where something lost is put; it then rises onto whatever lies there.
constexpr float MAX_BOUND_LIMIT = 8;

// Heights are multiples of this, divided by the number of pieces along the board's longer side.
constexpr float PIECE_THICKNESS = 6;
constexpr float PIECE_PLACEMENT_ANGLE_SLOP = 25;
constexpr float MAX_DROPPED_PIECE_VELOCITY = 6;
constexpr float SEND_SPEED = 5;

constexpr int NO_USER = -1;
