#pragma once

// Makes windows use OpenGL 3.3, or else OpenGL ES 3.0, and returns false where neither is to be had. Call it once the
// application object exists and before the first window does.
bool ChooseOpenGL();

// For the window of the current context. Does nothing where the window system has no such switch.
void SetVerticalSync(bool on);
