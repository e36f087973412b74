// Popups and particles: rising texts, numbers and sprites, sparks, spinning
// sprites and shell casings. Each spawn returns its slot, or -1 when the pool
// is full (nothing is spawned).
#pragma once

#include <cstdint>

int SpawnTextPopup(int32_t x, int32_t y, int32_t textRow);
int SpawnNumberPopup(int32_t x, int32_t y, int32_t value, int32_t places, int32_t highlight);
int SpawnSpritePopup(int32_t x, int32_t y, int32_t sprite, int32_t delay);
int SpawnSpark(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t sprite, int32_t scale);
int SpawnSpinSprite(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t sprite, int32_t scale,
                    int32_t scaleStep, int32_t turnStep);
// Draws one random number (the upward speed).
int SpawnShellCasing(int32_t x, int32_t y, int32_t side, int32_t extra, int32_t sprite, int32_t scale);
