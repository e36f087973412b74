// The selectable boss neige of area 4 (type 597): unseen and out of reach of
// shots itself, it brings four neigebits (type 600) in from the sides and
// takes their summed hit points and the last one's place every frame. The
// neigebits come to rest near the far side and change their attack as their
// number falls; each one's death clears the enemy bullets (a death effect of
// the engine), and neige dies once none is left.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily BossNeige;

constexpr int32_t NEIGEBIT = 600;
