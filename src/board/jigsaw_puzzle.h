// The jigsaw itself. It knows nothing of the network: it reports through BoardHooks, and other players' actions come in
// through the replay operations. Those take what peers send, so they ignore a piece that is not in play (placed,
// retired, or the hidden box) and any number that is not finite.
//
// Each group of methods below is defined in the file named above it.
#pragma once

#include <functional>

#include "board/board_camera.h"
#include "board/board_hooks.h"
#include "board/board_host.h"
#include "board/board_input.h"
#include "board/board_quality.h"
#include "board/board_state.h"
#include "board/scatter_table.h"
#include "board/scene.h"
#include "board/sort_marker.h"
#include "engine/world/physics.h"

class Json;

class JigsawPuzzle : public Component,
                     public BoardHooks,
                     public BoardOptions,
                     public BoardQuality,
                     public BoardSession {
public:
    explicit JigsawPuzzle(BoardHost& host);

    BoardScene scene;
    BoardCamera view{scene.world.camera};
    float deltaTime = 1.0f / 40;  // The smoothed frame time.

    // jigsaw_puzzle.cpp
    const PieceList& Pieces() const { return pieces; }  // Row by row from the top.
    Piece* PieceAt(glm::ivec2 cell) const;
    // A piece of this board or the box; none for any other name.
    Piece* GetObjectByName(const QString& name);
    bool IsPiecePlaced(const Piece* piece) const { return piece->Parent() == &scene.puzzleContainer; }
    bool IsLoose(const Piece* piece) const { return piece->Parent() == &scene.piecesContainer; }
    int PieceCount() const { return size.x * size.y; }
    int PiecesPlaced() const { return static_cast<int>(scene.puzzleContainer.Children().size()); }
    int PiecesScattered() const { return static_cast<int>(scene.piecesContainer.Children().size()); }
    float PuzzleProgress() const { return static_cast<float>(PiecesPlaced()) / PieceCount() * 100; }
    // True when nothing falls, slides, flies or is being placed.
    bool IsAtRest() const;
    double GetPrevPressTime() const { return input.PressStartTime(); }
    glm::vec3 GetWorldPoint(glm::vec2 screenPoint) const { return view.GetWorldPoint(screenPoint); }
    void UpdateBounds();

    // set_up.cpp
    void Initialize();
    // `scale` is the picture's aspect with the longer side 1, and the board's thickness.
    void InitializePuzzle(const QImage& image, glm::ivec2 size, glm::vec3 scale, int instanceID);
    // Puts the box at its starting place, or takes it away.
    void ShowBox(bool shown);
    void CleanUpPuzzle();
    glm::vec3 PiecePosition(glm::ivec2 cell) const;
    // For a cell counted from 0.
    ScatterSpot DetermineScatterPosition(glm::ivec2 cell) const;

    // piece_look.cpp
    bool UseSimplePieces() const { return useSimplePieces; }
    void SetUseSimplePieces(bool flat);

    // quality.cpp
    // Stores the choices, and applies them if a puzzle is open.
    void SetGraphicsQuality(GraphicsQualityMode mode, int maxFramerate, bool depthOfField, bool motionBlur,
                            bool antialiasing, bool softShadows, bool hardShadows, bool vignette, bool solidPieces,
                            bool vSync);
    void MaximumQuality();
    void MinimumQuality();
    void TurnOffGraphicsEffects();
    // Logs it, and returns true, if the effect was on.
    bool TurnOffEffect(bool GraphicsSettings::* effect);
    float GetFrameRate() const { return 1 / deltaTime; }

    // holding.cpp
    Piece* ActivePiece() const { return hold.activePiece; }
    bool ActiveIsPiece() const { return hold.activeIsPiece; }
    // Whether the local player holds it, or carries it along.
    bool IsActive(Piece* piece) const { return hold.carried.contains(piece); }
    using Component::IsActive;
    // The topmost loose piece, or the box, that nobody else holds.
    Piece* GetPieceAtPosition(glm::vec2 screenPoint);
    bool AttemptActivatePiece(glm::vec2 screenPoint);
    void DragActivePiece(glm::vec2 screenPoint, bool recordDragVector);
    void DropActivePiece();
    // Lets go without a drop.
    void DeactivateActivePiece();
    void RotatePiece(Piece* piece, float degrees, bool withGroup);

    // placing.cpp
    void PlacePieceAndConnected(Piece* piece, bool animate, bool checkForSolved);
    void CompletePuzzle();
    void PlaceEachPieceInPosition();

    // connecting.cpp
    int CountConnections() const;
    Connections GetNeighborConnections(const Piece* piece) const;
    // Makes the connections that another device reports and this board lacks.
    void EnforceAdjacentConnections(Piece* piece, Connections wanted, int creditUserID);

    // selecting.cpp
    const OrderedSet<Piece*>& SelectedPieces() const { return selectedPieces; }
    PieceList GetSelectedPiecesList() const;  // By name.
    void SelectPieceAndConnected(Piece* piece, bool deselect);
    void DeselectPiece(Piece* piece);
    void DeselectAllPieces();

    // sorting.cpp. A null list stands for every piece.
    void DisplayMarker(glm::vec3 tablePoint);
    void HideMarker();
    const Node* GetMarkerObject() const { return marker ? &marker->Anchor() : nullptr; }
    void SortEdgesToMarker(const PieceList* piecesToSort);
    void SortColorToMarker(const PieceList* piecesToSort, glm::vec4 color);
    void SortSectionsToMarker(const PieceList* piecesToSort);

    // replay.cpp
    void ReservePiece(Piece* piece, const QString& holderName, bool withGroup);
    void UnreservePiece(Piece* piece, bool withGroup);
    bool IsReserved(Piece* piece) const { return reservedPieces.contains(piece); }
    void IncrementPuzzleMoves() { ++puzzleMoves; }
    // Takes what DropActivePieceHandler reported on the sender's device, with the piece's position and turn then.
    void DuplicateMove(Piece* piece, glm::vec3 position, float angle, glm::vec3 dropVelocity, bool isPiece,
                       DropResult result, int creditUserID);
    void DuplicateMoveSelected(const PieceList& selection, Piece* heldPiece, glm::vec3 position,
                               glm::vec3 dropVelocity);
    void MoveGroupByDelta(glm::vec3 offset, const PieceList& piecesToMove);

    // flights.cpp
    void SendPiece(Piece* piece, Flight flight);
    // Ends every flight now, as it would have ended.
    void LandAllFlights();

    // saved_state.cpp
    // The board as it will be once what is in the air has landed.
    struct Landed {
        QString state;
        int piecesPlaced = 0;
    };
    Landed LandedState() const;
    QString StateToJSON() const { return LandedState().state; }
    // Meant for a board that has just been set up. On failure, what was read before the fault stays applied.
    bool JSONToState(const QString& json);

protected:
    void OnStart() override;
    void OnEnable() override;
    void Update() override;

private:
    friend class BoardInput;

    // jigsaw_puzzle.cpp
    Piece* FindPiece(const QString& name) const;
    bool IsInPlay(const Piece* piece) const;
    float LongerSide() const { return static_cast<float>(std::max(size.x, size.y)); }
    float LiftDistance() const;
    Piece* Raycast(const Ray& ray, const std::function<bool(Piece*)>& accepts);
    std::vector<Body*> FreeBodiesOf(const Piece* piece) const;
    void LetGo(Piece* piece);
    void LetGoFromTheBottomUp(const PieceList& list);

    // set_up.cpp
    void EndAllPlay();
    void SetPieces();
    glm::vec3 PieceScale() const;
    void InitPiece(Piece& piece, glm::ivec2 cell);
    void MoveToDefaultPlace(Piece* piece);
    Bounds ScatteredExtent() const;
    void ResetPhysics();

    // piece_look.cpp
    void UpdateLook(Piece* piece);

    // quality.cpp
    void LoadGraphicsQuality();
    void ResetQuality();
    Task StartAutomaticQuality();
    void ManualQuality();
    void UpdateQuality();
    void DecreaseQuality();
    float OnBeforeFocusEvent();
    float FocusTarget();

    // holding.cpp
    void ActivatePiece(Piece* piece);
    void DeactivatePiece(Piece* piece);
    void PanWhileDragging(glm::vec2 screenPoint);
    glm::vec3 DropVelocity() const;

    // hygiene.cpp
    Task PeriodicUpdate();
    void RecoverIfLost(Piece* piece);
    void ReturnIfOutOfBound(Piece* piece);

    // placing.cpp
    DropResult DropPiece(Piece* piece, glm::vec3 velocity, bool isPiece, bool attemptToConnect, int creditUserID);
    bool AttemptToSnap(Piece* piece);
    bool CloseEnough(glm::vec3 a, glm::vec3 b) const;
    bool PieceInPlace(const Piece* piece) const;
    void PlacePiece(Piece* piece);
    void RestInSlot(Piece* piece);
    void StartPlacement(Piece* piece, bool announceAll);
    bool AnimatePlacement(Placement& placement);
    void CheckIfPuzzleSolved();

    // connecting.cpp
    bool PositionedToConnect(const Piece* piece, const Piece* neighbor) const;
    bool AttemptToConnectToNeighbors(Piece* piece);
    void UniteAfterJoin(Piece* piece);
    bool RepairConnection(Piece* piece, Piece* neighbor, const char* direction);
    static void PositionPieceRelativeToPiece(const Piece* staticPiece, Piece* pieceToMove);
    static void PositionConnectedPiecesRelativeToPiece(const Piece* piece);

    // selecting.cpp
    void SelectPiece(Piece* piece);
    bool AttemptSelectPiece(glm::vec2 screenPoint);
    void UpdateSelectionBox(glm::vec2 screenPoint, bool onDown);
    void SelectWithinBox();
    bool HideSelectionBox();  // Returns whether it was shown.

    // colors.cpp
    void AttemptSampleColor(glm::vec2 screenPoint);
    glm::vec2 DetermineImageCoords(const Piece* piece, glm::vec2 posOnPiece) const;
    bool ShowsColor(const Piece* piece, glm::vec4 color) const;

    // sorting.cpp
    PieceList PiecesToSort(const PieceList* list, const std::function<bool(const Piece*)>& belongs) const;
    float SortPiecesToPosition(PieceList list, glm::vec2 centre);

    // replay.cpp
    void EndReservation(Piece* piece);
    void ExpireReservation();
    void FinishReplayedDrop(Piece* piece, DropResult result, int creditUserID);
    PieceList GroupsToFly(const PieceList& list) const;

    // flights.cpp
    void AdvanceFlight(Piece* piece);
    void TakeOff(Piece* piece, RunningFlight& flight);
    void Land(Piece* piece);
    void LandFlightOf(Piece* piece);
    void CallOffFlight(Piece* piece);

    // saved_state.cpp
    QString WriteState() const;
    void FollowPlay(const JigsawPuzzle& original);
    bool LiesAtDefaultPlace(const Piece* piece) const;
    bool RestoreListedPieces(const Json& entries, PieceList& listed);
    void RestoreUnlistedPieces(const PieceList& listed, bool defaultPlaced);
    void RestoreAsPlaced(Piece* piece);
    void PlaceHalfPlacedGroups();

    BoardHost& host;
    BoardInput input{*this, host};

    PiecePool pool;
    PieceList pieces;
    bool useSimplePieces = false;
    TaskHandle qualityTask;

    Physics physics{TABLE_LEVEL};
    Node matCollider;
    Body matBody{matCollider};
    bool boundsAreStale = false;
    TaskHandle hygiene;

    Hold hold;
    std::vector<Placement> placements;

    OrderedSet<Piece*> selectedPieces;
    SelectionMode selectionMode = SelectionMode::NONE;
    std::optional<BoxSelection> boxSelection;

    std::unique_ptr<SortMarker> marker;
    std::vector<std::unique_ptr<SortMarker>> fadingMarkers;

    OrderedSet<Piece*> reservedPieces;
    OrderedSet<Piece*> flyingPieces;
};
