/*
 * Defines the background's scroll positions, scroll speed (starting at 8) and timer.
 */
#include "battle/background_state.h"

int32_t ScrollPosA = 0;
int32_t ScrollPosB = 0;
int32_t ScrollSpeed = 8;
int32_t BackgroundTimer = 0;
