#pragma once

#include <memory>

struct PuzzleInstanceInfo;

// The puzzle that is open or being joined.
struct OpenPuzzle {
    std::shared_ptr<PuzzleInstanceInfo> puzzleInstance;

    // Real times. A join of a workshop shares the first two.
    double attemptToJoinStartTime = 0;
    double membersReceivedTime = 0;
};
