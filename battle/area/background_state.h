// The scroll state of the area backgrounds.
#pragma once

#include <cstdint>

extern int32_t ScrollPosA;       // horizontal scroll
extern int32_t ScrollPosB;       // vertical drift
extern int32_t ScrollSpeed;      // pixels per frame added to ScrollPosA
extern int32_t BackgroundTimer;  // frames of the area

// The scroll state of an area start.
void ResetAreaScroll(int32_t area);
