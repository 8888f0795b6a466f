/*
 * Draws one member's tag: the name in full or abbreviated, the mute and ignore icons, and a
 * background that follows the voice. A tap shows the full name for a while and opens the context
 * menu, and the whole list is laid out again because the tag's width affects its neighbours.
 */
#include "social/player_name.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "social/ctxt_menu.h"
#include "social/player_list.h"
#include "ui/colors.h"

namespace {

constexpr double MIN_SHOWN_VOLUME = 0.1;

}  // namespace

int PlayerName::ColorStep(double volume) {
    // Written as a negation so that NaN also gives step 0. A volume of 0.1 gives 1.9, rounded to
    // step 2, and 1 or more gives 19, the last index.
    if (!(volume >= MIN_SHOWN_VOLUME)) return 0;
    return static_cast<int>(std::nearbyint(std::min(volume, 1.0) * (NUM_COLOR_STEPS - 1)));
}

void PlayerName::Init(int id, const QString& name) {
    // The colours must exist before DisplayVolume below indexes them.
    while (colorSteps.size() < NUM_COLOR_STEPS) {
        colorSteps.push_back(Blend(lowVolumeColor, highVolumeColor, colorSteps.size() / (NUM_COLOR_STEPS - 1.0)));
    }
    userId = id;
    SetUsername(name);
    DisplayVolume(0);
    UpdateUserState();
    ResetMuteState();
    Log("init mute inage active: ", muteImage.IsShown());
}

void PlayerName::UpdateUserState() {
    muteImage.Show(People::UserIsMuted(userId));
    localMuteImage.Show(People::UserIsLocalMuted(userId));
    ignoreImage.Show(People::UserIsIgnored(userId));
}

void PlayerName::Layout(bool abbreviate) {
    shorten = abbreviate;
    const bool justTapped = startTempFullLength && Clock::Real() < *startTempFullLength + TEMP_FULL_LENGTH_DURATION;
    nameText.SetText(shorten && !justTapped ? People::GetAbbreviation(username) : username);
    Element(this).Relayout();
}

void PlayerName::SetUsername(const QString& name) {
    username = name;
    Layout(shorten);
}

void PlayerName::OnClick() {
    StartTask(TempShowFullLength());
    const QRectF onScreen = mapRectToScene(boundingRect());
    CtxtMenu::Activate(userId, onScreen.center().x(), onScreen.top());
}

Task PlayerName::TempShowFullLength() {
    // The cast is unchecked, so a tag must be a direct child of a PlayerList.
    auto* list = static_cast<PlayerList*>(parentItem());
    startTempFullLength = Clock::Real();
    list->Layout();
    co_await RealSeconds(TEMP_FULL_LENGTH_DURATION);
    // After taps at 0 and 3 seconds, this layout at 5 keeps the full name, as 5 < 3 + 5; the
    // second tap's task shortens it at 8.
    list->Layout();
}
