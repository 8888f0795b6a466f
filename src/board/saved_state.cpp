// The board as JSON. Pieces whose place can be worked out are left out: those that nobody has moved, or, once half the
// puzzle is done, those that are placed. Positions are written in units of the picture's longer side.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <stdexcept>
#include <unordered_map>

#include "board/jigsaw_puzzle.h"
#include "engine/core/log.h"
#include "wire/json.h"
#include "wire/json_writer.h"
#include "wire/numbers.h"

namespace {

constexpr float DEFAULT_PLACE_SLOP = 0.01f;
constexpr float DEFAULT_TURN_SLOP = 5;
constexpr Bounds RESTORED_AREA{{-MAX_BOUND_LIMIT, -MAX_BOUND_LIMIT, 0}, glm::vec3(MAX_BOUND_LIMIT)};

JsonObject WritePose(const Piece& piece) {
    const glm::vec3 position = piece.LocalPosition() / PUZZLE_WORLD_SCALE;
    return {{"x", FormatGeneral(position.x)},
            {"y", FormatGeneral(position.y)},
            {"z", FormatGeneral(position.z)},
            {"rot", FormatGeneral(piece.Turn())}};
}

glm::dvec3 ReadPosition(const Json& entry) {
    return glm::dvec3(entry["x"].Decimal(), entry["y"].Decimal(), entry["z"].Decimal()) * double{PUZZLE_WORLD_SCALE};
}

// A position out of bounds can be mended, but a turn that is no number cannot.
bool HasTurn(const Json& entry) { return std::isfinite(entry["rot"].Decimal()); }

// Returns whether the position could be taken as it stands.
bool ReadPose(const Json& entry, Piece& piece) {
    const glm::dvec3 written = ReadPosition(entry);
    const glm::dvec3 known = glm::mix(written, glm::dvec3(0, 0, RECOVERY_LEVEL), glm::isnan(written));
    const glm::dvec3 position = glm::clamp(known, glm::dvec3(RESTORED_AREA.min), glm::dvec3(RESTORED_AREA.max));
    piece.SetLocalPosition(position);
    piece.SetTurn(static_cast<float>(std::fmod(entry["rot"].Decimal(), 360)));
    return position == written;
}

// Missing is as good as empty, but anything else of the wrong kind means a damaged text.
bool IsListOrNothing(const Json& value) { return !value.Exists() || value.IsNull() || value.IsArray(); }

bool Refuse(const std::string& fault) {
    LogException(std::invalid_argument(fault));
    return false;
}

// For a board that nobody sees or plays on.
struct NoHost : BoardHost {
    bool IsPuzzlePageShown() const override { return false; }
    int LocalUserID() const override { return NO_USER; }
    int MemberCount() const override { return 1; }
    float UIScale() const override { return 1; }
    bool IsSelectModeOn() const override { return false; }
    void SetSelectMode(bool) override {}
    void ShowSelectionBox(Screen::Area) override {}
    void HideSelectionBox() override {}
    void ShowNameTag(Piece*, const QString&) override {}
    void FadeNameTag(Piece*) override {}
};

JsonArray WriteOtherMembers(const Piece& first) {
    JsonArray names;
    for (const Piece* member : first.Members()) {
        if (member != &first) names.Add(member->Name());
    }
    return names;
}

}  // namespace

// What is in the air is written where it comes down, and as what its landing makes of it: placed, joined or thrown.
// The landings are those that every device makes when the next move reaches it. They are worked out on a board of
// their own, so that nothing here stops short on screen.
JigsawPuzzle::Landed JigsawPuzzle::LandedState() const {
    if (flyingPieces.empty()) return {WriteState(), PiecesPlaced()};
    NoHost nobody;
    JigsawPuzzle landed(nobody);
    landed.FollowPlay(*this);
    landed.LandAllFlights();
    return {landed.WriteState(), landed.PiecesPlaced()};
}

// The same pieces where they lie, in the same groups and on the same flights; what a landing does not depend on, such
// as who holds or has reserved what, is left out.
void JigsawPuzzle::FollowPlay(const JigsawPuzzle& original) {
    static_cast<BoardOptions&>(*this) = original;
    static_cast<BoardSession&>(*this) = original;
    SetPieces();
    std::unordered_map<const Piece*, Piece*> counterparts{{&original.scene.boxObject, &scene.boxObject}};
    for (size_t index = 0; index < pieces.size(); ++index) counterparts[original.pieces[index]] = pieces[index];

    scene.boxObject.SetActive(original.scene.boxObject.IsActive());
    for (const auto& [theirs, ours] : counterparts) {
        if (original.IsPiecePlaced(theirs)) ours->SetParent(&scene.puzzleContainer);
        ours->SetLocalPosition(theirs->LocalPosition());
        ours->SetLocalRotation(theirs->LocalRotation());
        ours->flight = theirs->flight;
        if (theirs->group && theirs->group->front() == theirs) {
            for (const Piece* member : theirs->Members()) ours->Absorb(*counterparts.at(member));
        }
    }
    for (const Piece* piece : original.flyingPieces) flyingPieces.insert(counterparts.at(piece));
    ResetPhysics();
}

QString JigsawPuzzle::WriteState() const {
    const bool defaultPlaced = 2 * PiecesPlaced() >= PieceCount();
    JsonObject state{{"width", size.x}, {"height", size.y}, {"scatterType", 0}, {"defaultPlaced", defaultPlaced}};
    if (scene.boxObject.IsActive()) state.Add("box", WritePose(scene.boxObject));

    std::optional<JsonArray> entries;
    std::unordered_set<const PieceList*> writtenGroups;
    for (const Piece* piece : pieces) {
        if (defaultPlaced ? IsPiecePlaced(piece) : LiesAtDefaultPlace(piece)) continue;
        JsonObject entry{{"name", piece->Name()}};
        entry.Append(WritePose(*piece));
        if (IsPiecePlaced(piece)) entry.Add("p", true);
        // A group is written once, on the first of its members.
        if (piece->group && writtenGroups.insert(piece->group.get()).second) {
            entry.Add("connected", WriteOtherMembers(*piece));
        }
        (entries ? *entries : entries.emplace()).Add(entry);
    }
    if (entries) state.Add("pieces", *entries);
    return QString::fromStdString(state.Text());
}

bool JigsawPuzzle::LiesAtDefaultPlace(const Piece* piece) const {
    if (!IsLoose(piece) || piece->group) return false;
    const ScatterSpot spot = DetermineScatterPosition(piece->cell - 1);
    if (rotatePieces && std::abs(SignedAngle(piece->Turn() - spot.turn)) >= DEFAULT_TURN_SLOP) return false;
    const glm::vec2 fromDefault = piece->PivotPosition() - (spot.position + piece->PivotOffset());
    return glm::length(fromDefault) < DEFAULT_PLACE_SLOP;
}

bool JigsawPuzzle::JSONToState(const QString& json) {
    Log("JSONToState() given string ", json);
    const Json state = Json::Parse(json);
    if (state["width"].Int() != size.x || state["height"].Int() != size.y) return false;

    if (!IsListOrNothing(state["pieces"])) return Refuse("The pieces are not a list");

    PieceList listed;
    if (state["box"].Exists() && scene.boxObject.IsActive()) {
        if (!HasTurn(state["box"])) return Refuse("The box has no turn");
        ReadPose(state["box"], scene.boxObject);
        listed.push_back(&scene.boxObject);
    }
    const bool complete = RestoreListedPieces(state["pieces"], listed);
    if (complete) RestoreUnlistedPieces(listed, state["defaultPlaced"].Flag());
    PlaceHalfPlacedGroups();
    // What was moved lies on top of what was not.
    LetGoFromTheBottomUp(listed);
    physics.Renumber();
    if (!complete) return false;

    puzzleSolved = PiecesPlaced() == PieceCount();
    UpdateBounds();
    return true;
}

bool JigsawPuzzle::RestoreListedPieces(const Json& entries, PieceList& listed) {
    for (const Json& entry : entries.Elements()) {
        Piece* piece = FindPiece(entry["name"].Text());
        if (!piece) return false;
        listed.push_back(piece);

        if (entry["p"].Flag() || entry["placed"].Flag()) {
            RestoreAsPlaced(piece);
        } else if (IsLoose(piece)) {
            if (!HasTurn(entry)) return Refuse("The piece " + piece->Name().toStdString() + " has no turn");
            if (!ReadPose(entry, *piece)) {
                const glm::dvec3 written = ReadPosition(entry);
                Log("JSONToState() Moving piece with position ", FormatGeneral(written.x), ',',
                    FormatGeneral(written.y), ',', FormatGeneral(written.z), " into bounds.");
            }
        }
        if (!IsListOrNothing(entry["connected"]))
            return Refuse("The group of " + piece->Name().toStdString() + " is not a list");
        for (const Json& name : entry["connected"].Elements()) {
            Piece* member = FindPiece(name.Text());
            if (!member) return Refuse("The board has no piece " + name.Utf8());
            piece->Absorb(*member);
        }
    }
    return true;
}

void JigsawPuzzle::RestoreUnlistedPieces(const PieceList& listed, bool defaultPlaced) {
    const std::unordered_set<Piece*> isListed(listed.begin(), listed.end());
    PieceList unlisted = pieces;
    std::erase_if(unlisted, [&](Piece* piece) { return isListed.contains(piece); });
    for (Piece* piece : unlisted) defaultPlaced ? RestoreAsPlaced(piece) : MoveToDefaultPlace(piece);
    LetGoFromTheBottomUp(unlisted);
}

void JigsawPuzzle::RestoreAsPlaced(Piece* piece) {
    if (!IsLoose(piece)) return;
    PlacePiece(piece);
    RestInSlot(piece);
    PiecePlacedHandler(piece);
}

// Only a damaged text describes such a group, but nobody could finish the puzzle with one.
void JigsawPuzzle::PlaceHalfPlacedGroups() {
    for (const Piece* lead : OnePerGroup(pieces)) {
        if (std::ranges::none_of(lead->Members(), [this](const Piece* member) { return IsPiecePlaced(member); }))
            continue;
        for (Piece* member : lead->Members()) RestoreAsPlaced(member);
    }
}
