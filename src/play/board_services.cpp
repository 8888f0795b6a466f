// What Main does for the board: its place in the scene, the select mode, the selection box and the name tags.
#include "app/main.h"
#include "board/dressing.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/render/world_view.h"
#include "play/reserve_marker.h"
#include "play/vdk_jigsaw.h"

void Main::SetUpBoard() {
    jigsaw->Initialize();
    jigsaw->TurnOffGraphicsEffects();
    worldView->SetWorld(&jigsaw->scene.world);
}

void Main::SetSelectMode(bool on) {
    Log("SetSelectMode(", on ? "true" : "false", ")");
    selectModeOn = on;
}

void Main::OnClick_Select() {
    Log("OnClick_Select()");
    // With Control held the mode is switched on, or stays on. Otherwise each click reverses it.
    SetSelectMode(Input::Held(Qt::Key_Control) || !selectModeOn);
}

void Main::ShowSelectionBox(Screen::Area area) {
    // The area's y counts from the bottom and the item's from the top. With a height of 1000 at
    // scale 2, an area at y 100 and 50 high is placed at 500 - 150 = 350.
    selectionBox->setPosition({area.x, Screen::height / scaleFactor - (area.y + area.height)});
    selectionBox->setSize({area.width, area.height});
    selectionBox.Show();
}

void Main::ShowNameTag(Piece* piece, const QString& name) {
    ReserveMarker::Activate(reserveMarkerTemplate, reserveMarkerCanvas, piece, name);
}

void Main::FadeNameTag(Piece* piece) { ReserveMarker::Deactivate(piece); }

namespace {

constexpr const char* MAT_COLOR_KEY = "matColor";

}  // namespace

QColor Main::GetMatColor() {
    const QColor stored = QColor::fromString(u'#' + Preferences::GetString(MAT_COLOR_KEY));
    // Text that does not read as a colour gives the default.
    return stored.isValid() ? stored : DEFAULT_MAT_COLOR;
}

void Main::SetMatColor(const QColor& color, bool store) {
    jigsaw->scene.SetMatColor(color);
    if (!store) return;
    // Stored as six capital hex digits without the "#", which GetMatColor puts back. Transparency
    // is not kept.
    Preferences::SetString(MAT_COLOR_KEY, color.name(QColor::HexRgb).mid(1).toUpper());
    Preferences::Save();
}
