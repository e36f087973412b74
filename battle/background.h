// The area backgrounds: layers, scrolling, shake and the phase-intro events.
#pragma once

#include <cstdint>

extern int32_t ScreenShake;

void DrawBackground(int area);
