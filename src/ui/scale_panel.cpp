/*
 * Decides once whether the screen is small and, if so, fits the first visible child to the panel
 * at each update.
 */
#include "ui/scale_panel.h"

#include <cmath>

#include "engine/world/screen.h"

namespace {

constexpr double SMALL_SCREEN_INCHES = 6.5;
constexpr double FILLED_SHARE = 0.88;

}  // namespace

void ScalePanel::OnEnable() {
    if (!smallScreenDevice) {
        // An unknown dpi of 0 counts as not small.
        smallScreenDevice =
            Screen::dpi > 0 && std::hypot(Screen::width, Screen::height) / Screen::dpi <= SMALL_SCREEN_INCHES;
    }
    UpdateScale();
}

void ScalePanel::UpdateScale() {
    if (!smallScreenDevice.value_or(false)) return;
    const QList<QQuickItem*> children = childItems();
    const auto found = std::ranges::find_if(children, &QQuickItem::isVisible);
    if (found == children.end()) return;

    QQuickItem* child = *found;
    Element(this).Relayout();
    // An empty child would make the division below one by zero.
    const bool keepsSize = child->findChild<NoScalePanel*>() || child->size().isEmpty();
    // A 400 x 400 child in a 1000 x 800 panel gets 0.88 * min(2.5, 2) = 1.76.
    child->setScale(keepsSize ? 1 : FILLED_SHARE * std::min(width() / child->width(), height() / child->height()));
}
