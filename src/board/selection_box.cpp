#include "board/selection_box.h"

#include <algorithm>
#include <cmath>

bool SelectionBox::Follow(glm::vec2 point, bool onDown) {
    const SelectionBox before = *this;
    for (int axis = 0; axis < 2; ++axis) {
        float& low = min[axis];
        float& high = max[axis];
        // A pointer that leaves the edge it was dragging for the other one has turned back: start again from there.
        if (std::abs(point[axis] - low) < std::abs(point[axis] - high)) {
            if (!onDown && prevPoint[axis] == high) high = low + SMALLEST_SIDE;
            low = std::min(point[axis], high - SMALLEST_SIDE);
        } else {
            if (!onDown && prevPoint[axis] == low) low = high - SMALLEST_SIDE;
            high = std::max(point[axis], low + SMALLEST_SIDE);
        }
    }
    if (min == before.min && max == before.max) return false;
    prevPoint = point;
    return true;
}
