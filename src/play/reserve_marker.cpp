/*
 * Keeps name tags in two static lists, one for tags in use and one for idle tags. Activate takes
 * the tag already on the piece, or else an idle or new one, and Init sets its times. Update then
 * derives the opacity from those times and moves the tag with its piece. The private Deactivate
 * either starts the fade-out or puts the tag back among the idle ones, which Update also does when
 * the time is up.
 */
#include "play/reserve_marker.h"

#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "play/vdk_jigsaw.h"

ReserveMarker::~ReserveMarker() {
    std::erase(freeReserveMarkers, this);
    std::erase(activeReserveMarkers, this);
}

void ReserveMarker::Activate(QQmlComponent* tagTemplate, RowList canvas, const Piece* piece, const QString& name) {
    ReserveMarker* marker = Obtain(tagTemplate, canvas, piece);
    marker->Init(piece, name);
    marker->Show();
}

ReserveMarker* ReserveMarker::Obtain(QQmlComponent* tagTemplate, RowList canvas, const Piece* piece) {
    if (const auto found = std::ranges::find(activeReserveMarkers, piece, &ReserveMarker::piece);
        found != activeReserveMarkers.end()) {
        Log("Reusing active marker");
        return *found;
    }
    if (freeReserveMarkers.empty()) freeReserveMarkers.push_back(canvas.Add<ReserveMarker>(tagTemplate));
    activeReserveMarkers.push_back(freeReserveMarkers.back());
    freeReserveMarkers.pop_back();
    return activeReserveMarkers.back();
}

void ReserveMarker::Init(const Piece* heldPiece, const QString& name) {
    piece = heldPiece;
    nameText.SetText(name);
    // Clearing this calls off a fade-out when the piece is taken again while its tag still
    // lingers.
    deactivateTime = 0;
    // Zero means the tag was idle, so it starts transparent. Otherwise, at opacity 0.5 the start
    // is set 0.2 s back, and Update gets 0.2 / 0.4 = 0.5 without a jump.
    if (activateTime == 0) {
        activateTime = Clock::Real();
        setOpacity(0);
    } else {
        // The fade-in goes on from what shows now.
        activateTime = Clock::Real() - opacity() * APPEAR_DURATION;
        Log("ReserveMarker cur alpha: ", opacity(), ", activateTime: ", activateTime, ", cur time: ", Clock::Real());
    }
    MatchObjectPosition();
}

void ReserveMarker::Deactivate(const Piece* piece) {
    // Passing false leaves the list as it is; the immediate form erases from it, which would break
    // this loop.
    for (ReserveMarker* marker : activeReserveMarkers) {
        if (marker->piece == piece) marker->Deactivate(false);
    }
}

void ReserveMarker::DeactivateAll() {
    while (!activeReserveMarkers.empty()) activeReserveMarkers.back()->Deactivate(true);
}

void ReserveMarker::Deactivate(bool immediately) {
    deactivateTime = immediately ? 0 : Clock::Real();
    if (!immediately) return;
    activateTime = 0;
    setOpacity(0);
    Hide();
    std::erase(activeReserveMarkers, this);
    freeReserveMarkers.push_back(this);
}

void ReserveMarker::Update() {
    MatchObjectPosition();
    // With deactivateTime at 100, the fade begins at 100.8, stands at 0.5 at 101.2 and ends at
    // 101.6.
    const double fading = Clock::Real() - (deactivateTime + PAUSE_BEFORE_DISAPPEAR_DURATION);
    const double shown = Clock::Real() - activateTime;
    if (deactivateTime > 0 && fading >= 0) {
        fading >= DISAPPEAR_DURATION ? Deactivate(true) : setOpacity(FULL_ALPHA - fading / DISAPPEAR_DURATION);
    } else if (shown >= MAX_ALLOWED_DURATION) {
        Deactivate(true);
    } else {
        setOpacity(std::min(FULL_ALPHA, shown / APPEAR_DURATION));
    }
}

void ReserveMarker::MatchObjectPosition() {
    const glm::vec2 point = Main::instance->jigsaw->scene.world.camera.WorldToScreenPoint(piece->PivotPosition());
    // Screen points count y from the bottom and Qt from the top, hence the flip; the position is
    // relative to the parent item.
    setPosition(parentItem()->mapFromScene({point.x, Screen::height - point.y}));
}
