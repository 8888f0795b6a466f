/*
 * Counts the live Showings, so that overlapping tasks share one overlay and only the end of the
 * last one hides it.
 */
#include "ui/progress_overlay.h"

ProgressOverlay::Showing::Showing(ProgressOverlay* overlay) : overlay(overlay) {
    ++overlay->numShowings;
    overlay->spinner->autoSpin = true;
    overlay->Show();
}

ProgressOverlay::Showing::~Showing() {
    // The pointer is null here if the overlay was destroyed first.
    if (overlay && --overlay->numShowings == 0) overlay->Hide();
}

void ProgressOverlay::Showing::DisplayProgress(double progress) const {
    overlay->spinner->autoSpin = false;
    overlay->spinner->DisplayProgress(progress);
}
