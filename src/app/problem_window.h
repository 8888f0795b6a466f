#pragma once

#include "engine/core/localization.h"

// Says what keeps the app from starting, in a window of its own and in the system's language: a player who started
// the app from a menu sees no terminal. Returns once the window is closed, or the app is asked to quit.
void ShowProblemWindow(const char* term, std::initializer_list<Placeholder> placeholders);
