// Holding a press on the bare table sets a marker there, and offers to sort pieces or move a selection to it.
#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/localization.h"
#include "play/vdk_jigsaw.h"

namespace {

// A stranger in an open puzzle earns the right to rearrange it, by staying or by taking part.
constexpr double SECONDS_BEFORE_ELIGIBLE = 600;
constexpr int CONNECTIONS_BEFORE_ELIGIBLE = 10;
constexpr int INELIGIBLE_SELECTION_LIMIT = 5;

constexpr float GROUP_MOVE_LEVEL = 0.056f;
constexpr glm::vec4 NO_COLOR{0};

constexpr QSizeF MARKER_SIZE(48, 64);  // In UI units, above the point that it marks on the table.

}  // namespace

bool VDKJigsaw::IsEligibleToSort() const {
    const Main& main = *Main::instance;
    const InstancePtr& instance = main.puzzleInstance;
    if (!instance || !instance->open || instance->host == main.userID || main.MemberCount() < 2) return true;
    return Clock::Real() - sessionStartTime >= SECONDS_BEFORE_ELIGIBLE ||
           instance->ConnectionsMadeBy(main.userID) >= CONNECTIONS_BEFORE_ELIGIBLE;
}

bool VDKJigsaw::EligibleOrExplain() const {
    if (IsEligibleToSort()) return true;
    Requestor::ShowMessage(Tr("Messages/ineligible_to_sort"));
    return false;
}

void VDKJigsaw::PiecesSelectedHandler() {
    if (SelectedPieces().size() > INELIGIBLE_SELECTION_LIMIT && !IsEligibleToSort()) {
        while (SelectedPieces().size() > INELIGIBLE_SELECTION_LIMIT) DeselectPiece(SelectedPieces().front());
        Main::instance->ShowNotification(Tr("Messages/selected_pieces_limit", {{"limit", INELIGIBLE_SELECTION_LIMIT}}));
    }
    Main::instance->TransmitSelectedPieces(NO_USER);
}

void VDKJigsaw::ClickAndHoldHandler(glm::vec2 screenPoint) {
    if (!allowSort || GetPieceAtPosition(screenPoint) || PiecesPlaced() == PieceCount()) return;
    OpenSortRequest(GetWorldPoint(Input::Touches().empty() ? Input::MousePosition() : Input::Touches()[0].position));
}

void VDKJigsaw::TapHandler() {
    if (sortPanelOpen && !samplingColor && !selectingPieces) CloseSortRequest();
}

void VDKJigsaw::SampleColorHandler(glm::vec4 color) { colorSwatch = QColor::fromRgbF(color.r, color.g, color.b); }

void VDKJigsaw::OpenSortRequest(glm::vec3 tablePoint) {
    DisplayMarker(tablePoint);
    // While one of the other two panels is open, only the marker moves.
    sortPanelOpen = !sortByColorPanelOpen && !moveGroupPanelOpen;
    markerFollowing = StartTask(FollowMarker());
}

// The panels that a marker opens rise above it where they would hide it, so it is followed as the view moves. Its last
// place stays when it goes, so that the panels fade out where they were.
Task VDKJigsaw::FollowMarker() {
    for (const Node* anchor = GetMarkerObject(); anchor && anchor == GetMarkerObject(); co_await NextFrame()) {
        const glm::vec3 foot = scene.world.camera.WorldToScreenPoint(anchor->Position());
        const double scale = Main::instance->scaleFactor;
        markerArea =
            QRectF(foot.x / scale - MARKER_SIZE.width() / 2, (Screen::height - foot.y) / scale - MARKER_SIZE.height(),
                   MARKER_SIZE.width(), MARKER_SIZE.height());
    }
}

void VDKJigsaw::CloseSortRequest() {
    HideMarker();
    samplingColor = selectingPieces = false;
    DeselectAllPieces();
    sortPanelOpen = false;
    sortByColorPanelOpen = false;
    moveGroupPanelOpen = false;
}

void VDKJigsaw::OpenSortByColorRequest() {
    sortPanelOpen = false;
    sortByColorPanelOpen = samplingColor = true;
}

void VDKJigsaw::OpenMoveGroupRequest() {
    sortPanelOpen = false;
    moveGroupPanelOpen = selectingPieces = true;
}

void VDKJigsaw::SortIfEligible(const std::function<void(const PieceList*)>& sort) const {
    if (!EligibleOrExplain()) return;
    const PieceList selection = GetSelectedPiecesList();
    sort(selection.empty() ? nullptr : &selection);
}

void VDKJigsaw::OnClick_SortEdges() {
    SortIfEligible([this](const PieceList* list) { SortEdges(list, true); });
}

void VDKJigsaw::OnClick_SortByColor() {
    const QColor color = colorSwatch;
    SortIfEligible([&](const PieceList* list) {
        SortByColor(list, {color.redF(), color.greenF(), color.blueF(), color.alphaF()}, true);
    });
}

void VDKJigsaw::OnClick_SortBySection() {
    SortIfEligible([this](const PieceList* list) { SortBySection(list, true); });
}

void VDKJigsaw::OnClick_MoveGroup() {
    if (EligibleOrExplain()) MoveGroup(true);
}

void VDKJigsaw::RelaySort(SortType type, glm::vec4 color) const {
    if (const Node* anchor = GetMarkerObject()) Main::instance->SortHandler(anchor->Position(), type, color);
}

// Every board works a sort out from where the pieces lie, and the others land what is on its way before they do.
void VDKJigsaw::SortEdges(const PieceList* piecesToSort, bool relay) {
    LandAllFlights();
    if (relay) RelaySort(SortType::EDGES, NO_COLOR);
    SortEdgesToMarker(piecesToSort);
    CloseSortRequest();
}

void VDKJigsaw::SortByColor(const PieceList* piecesToSort, glm::vec4 color, bool relay) {
    LandAllFlights();
    if (relay) RelaySort(SortType::COLOR, color);
    SortColorToMarker(piecesToSort, color);
    CloseSortRequest();
}

void VDKJigsaw::SortBySection(const PieceList* piecesToSort, bool relay) {
    LandAllFlights();
    if (relay) RelaySort(SortType::SECTION, NO_COLOR);
    SortSectionsToMarker(piecesToSort);
    CloseSortRequest();
}

void VDKJigsaw::MoveGroup(bool relay) {
    const PieceList group = SelectedPieces().ToVector();
    if (group.empty() || !GetMarkerObject()) return;

    glm::vec2 sum(0);
    float lowest = std::numeric_limits<float>::max();
    for (Piece* piece : group) {
        sum += glm::vec2(piece->PivotPosition());
        lowest = std::min(lowest, piece->PivotPosition().z);
        if (!rotatePieces) piece->SetTurn(0);
    }
    const glm::vec2 centre = sum / static_cast<float>(group.size());
    const glm::vec3 offset(glm::vec2(GetMarkerObject()->Position()) - centre, GROUP_MOVE_LEVEL - lowest);

    if (relay) Main::instance->MoveGroupHandler(offset, group);
    DeselectAllPieces();
    MoveGroupByDelta(offset, group);
    CloseSortRequest();
}
