// The time spent on a puzzle, over all visits. It runs from the player's first touch of a piece until the finish.
#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/frame.h"
#include "pages/formats.h"
#include "play/vdk_jigsaw.h"

void Main::PuzzleStarted() {
    timer_running = true;
    timer_start_time = Clock::Game() - puzzleInstance->time_elapsed;
}

void Main::UpdateTimer() {
    if (!timer_running) return;
    elapsed_time = Clock::Game() - timer_start_time;
    if (showPuzzleTimer) DisplayElapsedTime();
}

void Main::DisplayElapsedTime() { timer_text.SetText(FormatElapsed(elapsed_time)); }

void Main::DisplayFrameRate() {
    debug_text.SetText(QString("%1, sc: %2, sz: %3,%4 tfps: %5")
                           .arg(qRound(jigsaw->GetFrameRate()))
                           .arg(scaleFactor)
                           .arg(Screen::width)
                           .arg(Screen::height)
                           .arg(Frame::targetRate));
}
