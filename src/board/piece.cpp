/*
 * Turns a piece about its pivot, finds the flight that carries its group, and merges groups. A
 * group is one shared list that its members all point to, so merging means repointing the
 * newcomers.
 */
#include "board/piece.h"

#include <algorithm>
#include <unordered_set>

void Piece::TurnAboutPivot(float degrees) {
    // Saved before the turn, because SetTurn swings the piece about its corner and carries the
    // pivot away.
    const glm::vec3 centre = PivotPosition();
    SetTurn(Turn() + degrees);
    SetPosition(centre - TurnAboutZ(Turn())(PivotOffset()));
}

Piece* Piece::FlightLeader() const {
    const auto leader = std::ranges::find_if(Members(), [](const Piece* member) { return member->flight.has_value(); });
    return leader == Members().end() ? nullptr : *leader;
}

bool Piece::IsAirborne() const {
    const Piece* leader = FlightLeader();
    return leader && leader->flight->airborne;
}

void Piece::Absorb(Piece& other) {
    if (&other == this || IsJoinedTo(&other)) return;
    if (!group) group = std::make_shared<PieceList>(1, this);
    // A copy, because repointing the members can free the list that Members() looks into.
    const PieceList newcomers(other.Members().begin(), other.Members().end());
    for (Piece* member : newcomers) {
        group->push_back(member);
        member->group = group;
    }
}

PieceList OnePerGroup(std::span<Piece* const> pieces) {
    PieceList leads;
    std::unordered_set<const Piece*> seen;
    for (Piece* piece : pieces) {
        // Joined pieces share one list, so its front stands for the group.
        if (seen.insert(piece->Members().front()).second) leads.push_back(piece);
    }
    return leads;
}
