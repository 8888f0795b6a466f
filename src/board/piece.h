#pragma once

#include <optional>
#include <span>

#include "board/constants.h"
#include "board/piece_outlines.h"
#include "engine/world/body.h"

class Piece;
using PieceList = std::vector<Piece*>;

// Which neighbours are in a piece's group.
struct Connections {
    bool up = false;
    bool right = false;
    bool down = false;
    bool left = false;

    bool operator==(const Connections&) const = default;
};

struct DropResult {
    bool connected = false;  // Placed, or joined to a neighbour.
    bool inPlace = false;
    Connections connections;

    bool operator==(const DropResult&) const = default;
};

// A piece's way through the air, and the drop that ends it.
struct Flight {
    glm::vec3 offset{0};
    float endAngle = 0;
    float speed = SEND_SPEED;
    double delay = 0;
    glm::vec3 dropVelocity{0};
    bool isPiece = true;
    bool attemptToConnect = false;
    int creditUserID = NO_USER;
    // For another player's drop: what it came to on the sender's device, which the landing makes up for.
    std::optional<DropResult> reported;
};

struct RunningFlight {
    Flight plan;
    double startTime = 0;
    bool airborne = false;  // False while it waits out its delay.
    glm::vec3 start{0};
    glm::vec3 end{0};
    float startAngle = 0;
};

// Something that players move: a piece of the puzzle, or the box, which has no cell and joins no group.
class Piece : public Node {
public:
    using Node::Node;

    // The angle about z, in [0, 360).
    float Turn() const { return LocalRotation().z; }
    // Turns about the origin, which is a corner.
    void SetTurn(float degrees) { SetLocalRotation({0, 0, NormalizedAngle(degrees)}); }
    void TurnAboutPivot(float degrees);

    glm::vec3 PivotOffset() const { return pivot * LocalScale(); }  // From the origin, while upright.
    glm::vec3 PivotPosition() const { return LocalToWorld() * glm::vec4(pivot, 1); }

    // The members of its group in the order in which they joined; without a group, the piece alone.
    std::span<Piece* const> Members() const { return group ? std::span<Piece* const>(*group) : std::span(&self, 1); }
    bool IsJoinedTo(const Piece* other) const { return other && group && group == other->group; }
    // The member that its group flies with, or waits to; none while it has no flight.
    Piece* FlightLeader() const;
    bool IsAirborne() const;
    // Appends the other piece's group to this one's. Nothing moves.
    void Absorb(Piece& other);

    Body body{*this};
    glm::vec3 pivot{0};  // In its own space.
    PieceShapeID shape;
    glm::ivec2 cell{0};  // From (1, 1) at the top left.
    glm::vec3 slot{0};   // Its position in the finished picture.
    std::shared_ptr<PieceList> group;
    std::optional<RunningFlight> flight;  // On the member that leads its group through the air.
    double reserveTime = 0;

private:
    Piece* const self = this;
};

// The first listed piece of each group, so that what is done to a whole group is done once.
PieceList OnePerGroup(std::span<Piece* const> pieces);
