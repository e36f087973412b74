// The area backgrounds: layers, scrolling, shake and the phase-intro events.
// The scroll state itself is in battle/area/background_state.h.
#pragma once

#include <cstdint>

extern int32_t ScreenShake;   // frames left of the background's shake
extern int32_t Gravity;       // the phase's gravity: 1 down, -1 up, 0 none

// Advances the scroll and the area's events (while the world runs), then
// clears the screen and draws the layers of area 1..5, 7 or 8 (area 6 and
// any other draw nothing over the fill).
void DrawBackground(int area);
