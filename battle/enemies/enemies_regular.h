// The regular enemy types of areas 1 to 3: pumpkins, gunners, rammers, the
// missile carrier and its shell, pods, cores, crossing gunners, laser
// gunners, the smoking engine, the spinning rammer and the power wheels.
// Most live by their programs (battle/data/enemies_regular.txt); this family
// adds their steps and drawings, and the drawing devices other types share.
#pragma once

#include <cstdint>

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily RegularEnemies;

// After a sprite: sprite 928 at (x, y), blended in as slow motion and time
// stop deepen (alpha 24 x SlowMotion + 4 x TimeStop; nothing at 0).
void DrawSlowMotionGlow(int32_t x, int32_t y);
// The flash of an enemy warping in, for its first 25 frames: sprite 3077
// shrinking and turning, drawn additively.
void DrawWarpInFlash(int32_t x, int32_t y, int32_t age);
