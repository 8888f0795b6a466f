/*
 * Time moves first, so components and tasks see the new clocks.
 */
#include "engine/core/frame.h"

#include "engine/core/clock.h"
#include "engine/core/component.h"

void Frame::Run(double seconds) {
    Clock::Advance(seconds);
    Component::UpdateAll();
    ResumeTasks();
}
