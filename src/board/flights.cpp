// Pieces that move by themselves. A group has at most one flight, which one member leads.
#include <cmath>
#include <glm/geometric.hpp>

#include "board/jigsaw_puzzle.h"
#include "engine/core/clock.h"

namespace {

// Well beyond anywhere that a player can drag to, but near enough for a stray to be thrown back.
constexpr float FARTHEST_FLIGHT = 20;
constexpr Bounds FLIGHT_AREA{{-FARTHEST_FLIGHT, -FARTHEST_FLIGHT, TABLE_LEVEL}, glm::vec3(FARTHEST_FLIGHT)};

}  // namespace

void JigsawPuzzle::SendPiece(Piece* piece, Flight flight) {
    if (!IsInPlay(piece) || !IsFinite(flight.offset) || !IsFinite(flight.dropVelocity) ||
        !std::isfinite(flight.endAngle)) {
        return;
    }
    LandFlightOf(piece);
    if (!IsInPlay(piece) || IsActive(piece)) return;

    const double startTime = Clock::Real() + flight.delay;
    piece->flight = {std::move(flight), startTime};
    flyingPieces.insert(piece);
    AdvanceFlight(piece);
}

void JigsawPuzzle::LandAllFlights() {
    while (!flyingPieces.empty()) Land(flyingPieces.front());
}

void JigsawPuzzle::AdvanceFlight(Piece* piece) {
    if (!piece->flight || Clock::Real() < piece->flight->startTime) return;
    RunningFlight& flight = *piece->flight;
    if (!flight.airborne) TakeOff(piece, flight);

    const double elapsed = Clock::Real() - flight.startTime;
    const double duration = glm::distance(flight.start, flight.end) / flight.plan.speed;
    if (elapsed >= duration) return Land(piece);

    const float progress = SmoothStep(elapsed / duration);
    piece->SetPosition(glm::mix(flight.start, flight.end, progress));
    piece->SetTurn(std::lerp(flight.startAngle, flight.plan.endAngle, progress));
    PositionConnectedPiecesRelativeToPiece(piece);
}

void JigsawPuzzle::TakeOff(Piece* piece, RunningFlight& flight) {
    physics.Lift(piece->body);
    flight.airborne = true;
    flight.startTime = Clock::Real();
    flight.start = piece->Position();
    flight.end = glm::clamp(flight.start + flight.plan.offset, FLIGHT_AREA.min, FLIGHT_AREA.max);
    flight.startAngle = piece->Turn();
}

void JigsawPuzzle::Land(Piece* piece) {
    if (!piece->flight->airborne) TakeOff(piece, *piece->flight);
    const Flight plan = std::move(piece->flight->plan);
    piece->SetPosition(piece->flight->end);
    piece->SetTurn(plan.endAngle);
    PositionConnectedPiecesRelativeToPiece(piece);
    CallOffFlight(piece);

    LetGo(piece);
    DropPiece(piece, plan.dropVelocity, plan.isPiece, plan.attemptToConnect, plan.creditUserID);
    if (plan.reported) FinishReplayedDrop(piece, *plan.reported, plan.creditUserID);
}

// Completes the group's flight at once, even one that has not begun, so that what comes next starts from the same
// place on every device. Whatever takes a piece over, a flight, a reservation or a hold, lands it first: devices that
// learn of it at different times still agree, since each of them lands the flight where it would have ended.
void JigsawPuzzle::LandFlightOf(Piece* piece) {
    if (Piece* leader = piece->FlightLeader()) Land(leader);
}

void JigsawPuzzle::CallOffFlight(Piece* piece) {
    piece->flight.reset();
    flyingPieces.erase(piece);
}
