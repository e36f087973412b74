// The area-1 boss that the watcher of area 1 (type 534) carries: CHATNOIR
// (535), which fights alone, draws back while the second assembly fights
// (536 to 540) and then holds the final duel on a fresh area clock.
#pragma once

#include <cstdint>

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily Area1Boss;

// The glow behind a final form in its duel: sprite 3077 growing with the
// area clock over 100 frames and turning.
void DrawDuelGlow(int32_t x, int32_t y, int32_t age);
