/*
 * Fits the interface to the screen: picks a scale, reacts to a new resolution, switches full
 * screen and shifts panels below a cut-out. A change of resolution starts in
 * Main::ResolutionChanged, which stores the scale and the cut-out flag on Main before telling the
 * page, the listeners and the panels. AdaptTopPanelToCutout works apart from that, comparing the
 * safe area with the last one it saw at each update.
 */
#include "app/screen_layout.h"

#include <cmath>

#include "app/main.h"
#include "app/settings.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/platform/window.h"
#include "pages/start_page.h"
#include "social/chat_panel.h"
#include "ui/scale_panel.h"

namespace {

constexpr float ENTRY_WIDTH = 495;
constexpr float PAGE_MARGINS = 46;
constexpr float PREFERRED_SCALE = 1.5f;
constexpr float MIN_SCALE = 1.2f;
constexpr float MAX_SCALE = 1.65f;
constexpr float NARROW_ASPECT = 0.6f;
constexpr int MAX_ENTRIES_ACROSS = 3;
constexpr float MIN_ENTRY_INCHES = 2;

// The safe area is measured from the bottom of the screen, so what remains above its upper edge is
// the inset.
float TopInset(const Screen::Area& area) { return Screen::height - (area.y + area.height); }

}  // namespace

UiScale ChooseUiScale(int pixelWidth, int pixelHeight, float dpi) {
    const auto width = static_cast<float>(pixelWidth);
    const auto height = static_cast<float>(pixelHeight);
    // At 1920 by 1080 and 96 dpi this starts with (1920 - 69) / 742.5, so 2. The factor would be
    // 1920 / 1036 = 1.85, too large, so a third entry is added and the result is 1920 / 1531 =
    // 1.25.
    int across =
        std::max(1, static_cast<int>((width - PAGE_MARGINS * PREFERRED_SCALE) / (ENTRY_WIDTH * PREFERRED_SCALE)));
    // Holds `across` by reference, so each call gives the factor for the current count.
    const auto factor = [&] { return width / (PAGE_MARGINS + ENTRY_WIDTH * across); };

    while (factor() > MAX_SCALE) ++across;
    while (factor() < MIN_SCALE && across > 1) --across;
    // The shape of the screen outranks the scale range: a landscape screen gets two entries even
    // if that takes the factor below MIN_SCALE, and a narrow one gets a single entry however large
    // the factor becomes.
    if (across == 1 && width > height) across = 2;
    if (width / height <= NARROW_ASPECT) across = 1;
    // On very wide screens this cap lifts the factor above MAX_SCALE: 3840 pixels with three
    // entries give 2.51.
    across = std::min(across, MAX_ENTRIES_ACROSS);
    while (across > 1 && width / across < MIN_ENTRY_INCHES * dpi) --across;
    return {factor(), across};
}

void Main::SetScale() {
    const UiScale chosen = ChooseUiScale(Screen::width, Screen::height, Screen::dpi);
    scaleFactor = chosen.factor;
    Log("scaleFactor set to ", chosen.factor, " for screen size ", Screen::width, ",", Screen::height,
        " dpi: ", Screen::dpi, ", entriesAcross: ", chosen.entriesAcross);
}

void Main::ResolutionChanged() {
    SetScale();
    // Must be set before AdjustForCutouts, which reads it.
    topCutout = TopInset(Screen::SafeArea()) > 0;
    AdjustForCutouts();
    startPage->Layout();
    for (ResolutionChangedListener* listener : resolutionChangedListeners) listener->ResolutionChanged();
    chatPanel->ResolutionChanged();
    Requestor::instance->scalePanel->UpdateScale();
    adminInfoText = QString("%1x%2, %3 dpi\n%4 MB")
                        .arg(Screen::width)
                        .arg(Screen::height)
                        .arg(Screen::dpi)
                        .arg(Screen::systemMemoryMegabytes);
}

void Main::AddResolutionChangedListener(ResolutionChangedListener* listener) {
    resolutionChangedListeners.push_back(listener);
}

// The pages themselves follow `topCutout` in the scene.
void Main::AdjustForCutouts() { cutoutCover.Show(topCutout && page != Page::Puzzle && page != Page::Loading); }

void Main::ApplyStoredScreenMode() {
    // The windowed setting overrides the stored mode without changing it. With nothing stored yet,
    // the app goes full screen.
    if (!Settings::Current().windowed) Window::instance->SetFullScreen(Preferences::GetInt("FullScreen", 1) != 0);
}

void Main::ToggleFullscreen() {
    // Asks the window for its present mode, not the preferences, as the two differ when the
    // windowed setting is on.
    const bool fullScreen = !Window::instance->IsFullScreen();
    Window::instance->SetFullScreen(fullScreen);
    Preferences::SetInt("FullScreen", fullScreen);
    Preferences::Save();
}

void AdaptTopPanelToCutout::Refresh() {
    if (Screen::SafeArea() != LastSafeArea) ApplySafeArea(Screen::SafeArea());
}

void AdaptTopPanelToCutout::ApplySafeArea(Screen::Area area) {
    LastSafeArea = area;
    const auto scale = static_cast<float>(Main::instance->scaleFactor);
    Log("r: ", area.x, ",", area.y, ", w: ", area.width, ", h: ", area.height, ", topCutout: ", TopInset(area) / scale,
        ", bottomCutout: ", area.y / scale, ", leftCutout: ", area.x / scale,
        ", rightCutout: ", (Screen::width - (area.width + area.x)) / scale);

    // The addition is a fixed amount: any inset at the top brings all of it, whatever the inset's
    // height. The scale above serves the log line only.
    const auto adapted = [&](double base, double addition) { return TopInset(area) != 0 ? base + addition : base; };
    QQuickItem* panel = parentItem();
    if (modifyHeight) panel->setHeight(adapted(heightBase, heightAdd));
    if (modifyPrefHeight) panel->setImplicitHeight(adapted(prefHeightBase, prefHeightAdd));
    if (modifyY) panel->setY(adapted(yBase, yAdd));
    // Cuts the padding to a whole number, so 12.8 becomes 12.
    if (modifyTopPadding) panel->setProperty("topPadding", std::trunc(adapted(topPaddingBase, topPaddingAdd)));
}
