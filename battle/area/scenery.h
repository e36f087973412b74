// Scenery objects of the backgrounds: debris, wrecks, bubbles (and the drift
// signs, which live with the popups). They run before every other object, so
// they lie behind the action.
#pragma once

#include <cstdint>

// The SceneryPool slot of the wreck the area steers (0 none; -1 after a
// spawn that found the pool full).
extern int32_t WreckSlot;

// Debris flying along (angle, speed) in 1/256 px per frame, animated over
// `frames` cells from `graphic`, scale in percent, drawn with `blendMode`.
// The slot, or -1 when the pool is full.
int SpawnDebris(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic, int32_t frames,
                int32_t scale, int32_t scaleDelta, int32_t rotation, int32_t blendMode);
// A bubble moving velY pixels per frame (rising when negative); the third
// argument is not used. The slot, or -1.
int SpawnBubble(int32_t x, int32_t y, int32_t unused, int32_t velY, int32_t graphic);

// WreckSlot while it still holds a wreck, else 0: whoever writes to the
// wreck goes through this, so a freed or reused slot is left alone.
int32_t HeldWreckSlot();
