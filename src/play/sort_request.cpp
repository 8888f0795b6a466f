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

// A marker under a panel is brought this far above it, in UI units, which leaves room for the marker itself.
constexpr float MARKER_CLEARANCE = 72;
constexpr double MARKER_CLEARING_DURATION = 0.4;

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
    markerClearing = StartTask(KeepMarkerClearOfPanel());
}

// In pixels from the screen's bottom, of the panels that are open or opening.
std::optional<float> VDKJigsaw::OpenSortPanelTop() const {
    std::optional<float> top;
    for (const QQuickItem* panel : sortPanels->childItems()) {
        if (!panel->isVisible() || !panel->isEnabled()) continue;
        const auto y = static_cast<float>(Screen::height - panel->mapRectToScene(panel->boundingRect()).top());
        top = std::max(top.value_or(y), y);
    }
    return top;
}

// A panel must not hide the marker that it is about, so the view glides until the marker shows above it.
Task VDKJigsaw::KeepMarkerClearOfPanel() {
    // A panel rises as it fades in, so its place is known once it has.
    const auto settling = [this] {
        return std::ranges::any_of(sortPanels->childItems(), [](const QQuickItem* panel) {
            return panel->isVisible() && panel->isEnabled() && panel->opacity() < 1;
        });
    };
    do co_await NextFrame();
    while (settling());
    const std::optional<float> top = OpenSortPanelTop();
    const Node* anchor = GetMarkerObject();
    if (!anchor || !top) co_return;
    const glm::vec2 foot(scene.world.camera.WorldToScreenPoint(anchor->Position()));
    const float wanted = *top + MARKER_CLEARANCE * static_cast<float>(Main::instance->UIScale());
    if (foot.y >= wanted) co_return;
    BoardCamera::View end = view.CurrentView();
    end.target += view.GetWorldPoint(foot) - view.GetWorldPoint({foot.x, wanted});
    co_await Glide(end, MARKER_CLEARING_DURATION);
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
    markerClearing = StartTask(KeepMarkerClearOfPanel());
}

void VDKJigsaw::OpenMoveGroupRequest() {
    sortPanelOpen = false;
    moveGroupPanelOpen = selectingPieces = true;
    markerClearing = StartTask(KeepMarkerClearOfPanel());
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
