// The one board in the scene. It turns the board's hooks into play: sounds, the timer, what other members are told and
// who is credited. It also owns the sort request and the developer panel.
#pragma once

#include <QColor>

#include "board/jigsaw_puzzle.h"
#include "engine/widgets/widget.h"
#include "play/sort_type.h"

class Clip;

class VDKJigsaw : public QObject, public JigsawPuzzle {
    Q_OBJECT
    QML_ELEMENT

public:
    using SortType = ::SortType;

    VDKJigsaw();

    // vdk_jigsaw.cpp
    SCENE_WIDGET(Label, title_text)
    bool playAudio = true;
    Node finished_image_object{"finishedImage", &scene.puzzleWorld};
    void InitializePuzzle(const QImage& picture, glm::ivec2 boardSize, int puzzleInstanceID);
    SCENE_WIDGET(Element, finishedPanel)
    // Brings the finished picture into the part of the screen that its title and the finished panel leave free, and
    // keeps it there while the window changes its size.
    void FrameFinishedPicture();
    void DetermineIfSolved() { _solved = PiecesPlaced() == PieceCount(); }
    bool solved() const { return _solved; }
    float time() const { return _time; }
    // The player leaves the table.
    void EndPlay();
    void CleanUpPuzzle();

    // sort_request.cpp. A null list stands for every piece. With `relay`, the other members do the same.
    bool allowSort = true;
    VIEW_STATE(bool, sortPanelOpen, false)
    VIEW_STATE(bool, sortByColorPanelOpen, false)
    VIEW_STATE(bool, moveGroupPanelOpen, false)
    VIEW_STATE(QColor, colorSwatch, Qt::white)
    // Where the marker shows, or last showed, in UI units, for the panels to keep clear of it.
    VIEW_STATE(QRectF, markerArea, QRectF())
    bool IsEligibleToSort() const;
    void OpenSortRequest(glm::vec3 tablePoint);
    Q_INVOKABLE void CloseSortRequest();
    Q_INVOKABLE void OpenSortByColorRequest();
    Q_INVOKABLE void OpenMoveGroupRequest();
    Q_INVOKABLE void OnClick_SortEdges();
    Q_INVOKABLE void OnClick_SortByColor();
    Q_INVOKABLE void OnClick_SortBySection();
    Q_INVOKABLE void OnClick_MoveGroup();
    void SortEdges(const PieceList* piecesToSort, bool relay);
    void SortByColor(const PieceList* piecesToSort, glm::vec4 color, bool relay);
    void SortBySection(const PieceList* piecesToSort, bool relay);
    void MoveGroup(bool relay);

    // developer_panel.cpp
    bool allowAdminPanel = true;
    VIEW_STATE(bool, adminPanelOpen, false)
    SCENE_WIDGET(InputField, longestSideInput)
    SCENE_WIDGET(Toggle, allowRotateToggle)
    SCENE_WIDGET(Toggle, allowSortToggle)
    SCENE_WIDGET(Toggle, showFramerateToggle)
    SCENE_WIDGET(Dropdown, qualityDropdown)
    Q_INVOKABLE void OpenAdminPanel();
    Q_INVOKABLE void CloseAdminPanel() { adminPanelOpen = false; }
    Q_INVOKABLE void OnClick_Restart();
    Q_INVOKABLE void OnChange_AllowSort() { allowSort = allowSortToggle.IsOn(); }
    Q_INVOKABLE void OnChange_AllowRotate() { rotatePieces = allowRotateToggle.IsOn(); }
    Q_INVOKABLE void OnChange_ShowFramerate();
    Q_INVOKABLE void OnChange_Quality();

private:
    // vdk_jigsaw.cpp
    void OnStart() override;
    void PuzzleStartHandler() override { _solved = false; }
    void ActivatePieceHandler(Piece* piece, bool mainActivePiece) override;
    // What becomes of a piece that is let go is told by the drop, if there is one.
    void DeactivatePieceHandler(Piece* /*piece*/, bool /*mainActivePiece*/) override {}
    void DropActivePieceHandler(Piece* piece, glm::vec3 dropVelocity, bool isPiece, DropResult result) override;
    void PiecePlacedHandler(Piece* piece) override;
    // A workshop's host follows how far each room is.
    void ProgressHandler(float before, float after, int numPiecesPlaced) override;
    void SnappedOutsideHandler(Piece* piece) override;
    void DroppedHandler(Piece* piece) override;
    void ConnectedHandler(int totalConnected, int creditUserID) override;
    void PuzzleSolvedHandler(int moves, float time) override;
    void PlayAt(const Clip& clip, glm::vec3 point, float volume = 1);
    void SetupFinishedImage();
    void SetFinishedImageAlpha(float alpha);
    Task DisplaySuccess();
    Bounds FinishedPictureBounds() const;
    Screen::Area AreaLeftByPanels() const;
    Task Glide(BoardCamera::View end, double duration);
    Task KeepFinishedPictureFramed();

    // sort_request.cpp
    void PiecesSelectedHandler() override;
    void ClickAndHoldHandler(glm::vec2 screenPoint) override;
    void TapHandler() override;
    void SampleColorHandler(glm::vec4 color) override;
    bool EligibleOrExplain() const;
    void SortIfEligible(const std::function<void(const PieceList*)>& sort) const;
    void RelaySort(SortType type, glm::vec4 color) const;
    Task FollowMarker();

    // developer_panel.cpp
    void FillQualityDropdown() const;

    bool puzzle_started = false;  // The local player has touched a piece of this board.
    bool _solved = false;
    float _time = 0;
    std::shared_ptr<Material> finishedImageMaterial = std::make_shared<Material>();
    TaskHandle successDisplay;
    TaskHandle finishedFraming;
    TaskHandle markerFollowing;
    std::map<const Clip*, std::int64_t> lastPlayedInFrame;
};
