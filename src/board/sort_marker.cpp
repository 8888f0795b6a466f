/*
 * Hangs a bobbing model from an anchor that stays put; fading out also sets the time from which
 * IsGone reports true.
 */
#include "board/sort_marker.h"

#include <cmath>
#include <numbers>

#include "board/dressing.h"
#include "engine/core/clock.h"

namespace {

constexpr float MARKER_HEIGHT = 0.04f;
constexpr float MARKER_SIZE = 0.06f;
constexpr double BOB_HEIGHT = 0.03;
constexpr double FADE_DURATION = 0.5;
constexpr double REMOVAL_DELAY = 1;

}  // namespace

void MarkerMotion::Update() {
    // The absolute sine stays between 0 and 1 and peaks once per second of the clock, so the model
    // rises by up to 0.03 and never dips below its start.
    const double bob = std::abs(std::sin(std::numbers::pi * Clock::Real())) * BOB_HEIGHT;
    node.SetLocalPosition(startPos + glm::vec3(0, bob, bob));
}

SortMarker::SortMarker(Node& parent, glm::vec3 tablePoint, const Visual& look) : anchor("marker", &parent) {
    anchor.SetPosition(tablePoint + glm::vec3(0, 0, MARKER_HEIGHT));
    // `motion` took the model's local position as its start before this body ran, so only rotation
    // and scale are set here.
    model.SetLocalRotation(MARKER_ROTATION);
    model.SetLocalScale(glm::vec3(MARKER_SIZE));
    model.SetVisual(look);
    fade.Fade(0, 1, FADE_DURATION);
}

void SortMarker::FadeOut() {
    fade.Fade(0, FADE_DURATION);
    // Twice as long as the fade, which can thus finish before the marker counts as gone.
    goneTime = Clock::Real() + REMOVAL_DELAY;
}

bool SortMarker::IsGone() const { return goneTime && Clock::Real() >= *goneTime; }
