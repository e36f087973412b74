/*
 * Holds the background scroll state and resets it at each area start.
 */
#include "battle/area/background_state.h"

int32_t ScrollPosA = 0;
int32_t ScrollPosB = 0;
int32_t ScrollSpeed = 8;
int32_t BackgroundTimer = 0;

void ResetAreaScroll(int32_t area) {
  ScrollPosA = 0;
  // Area 2 starts at -560, so its sky's y, -(-560/2 + 280), begins at 0.
  ScrollPosB = area == 2 ? -560 : 0;
  ScrollSpeed = 8;
  BackgroundTimer = 0;
}
