// The players' score and hit combo.
#pragma once

#include <cstdint>

// Frames a weapon adds to the combo timer for a kill.
constexpr int32_t COMBO_KILL_FRAMES = 60;
// The combo timer never holds more than this.
constexpr int32_t COMBO_TIMER_MAX = 120;

// One more hit in the combo of the player in ActorPool slot playerSlot:
// the combo and the best combos of the area and of the game rise, and the
// timer gains `frames` (at most COMBO_TIMER_MAX). A slot that does not hold
// a player numbered 0 or 1 is left alone. Returns playerSlot.
int32_t AddHitCombo(int32_t playerSlot, int32_t frames);

// Adds points to the score of the player in ActorPool slot playerSlot,
// wrapping in 32 bits. A slot that does not hold a player (one its player
// left by a continue, perhaps taken by an enemy since) is left alone.
void AddScore(int32_t playerSlot, int64_t points);
