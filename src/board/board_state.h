// The board's state, by role.
#pragma once

#include <QHash>
#include <QImage>
#include <deque>
#include <unordered_set>

#include "board/ordered_set.h"
#include "board/piece.h"
#include "board/selection_box.h"

// What the application chooses.
struct BoardOptions {
    QString topLeftPiece = "11";
    bool scatterPieces = true;
    bool rotatePieces = true;
    bool outsideSnapping = true;  // Loose pieces may join away from the mat.
    bool showImage = false;

    // While one of these is set, a press samples or selects instead of picking up.
    bool samplingColor = false;
    bool selectingPieces = false;
};

// The puzzle on the table.
struct BoardSession {
    QImage image;
    glm::ivec2 size{5, 5};  // Columns and rows.
    glm::vec3 scale{1, 1, 0.05f};
    int instanceID = 0;
    double sessionStartTime = 0;  // Real time.
    int puzzleMoves = 0;
    bool puzzleSolved = false;
    bool puzzle_initialized = false;
};

// Pieces are never destroyed, so a pointer to one stays valid after its board is gone. A later board takes up again
// those whose names it shares.
struct PiecePool {
    std::deque<Piece> all;
    QHash<QString, Piece*> byName;
};

// What the local player has in hand.
struct Hold {
    Piece* activePiece = nullptr;  // The one under the pointer.
    bool activeIsPiece = false;
    OrderedSet<Piece*> carried;
    glm::vec3 activePoint{0};
    std::deque<glm::vec3> prevDragVelocities;
    glm::vec2 prevDragScreenPosition{0};
    double activateTime = 0;
    std::int64_t activateFrame = 0;
};

enum class SelectionMode { NONE, SELECTING, DESELECTING };

struct BoxSelection {
    SelectionBox box;
    std::unordered_set<Piece*> boxedPieces;
};

// A group on its way into its place: first up and upright, then down.
struct Placement {
    Piece* piece;
    bool announceAll;  // Whether each member raises PiecePlacedHandler, or only `piece`.
    glm::vec3 start;
    float turn;
    double startTime;
    bool settling = false;
};
