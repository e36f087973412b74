// The selectable boss eclipse of area 4 (type 596): it stays where the
// director put it, in the screen centre, fades in out of a flash (shots reach
// it once its program opens it after 90 frames) and cycles through four
// patterns: spirals and double rings, darkness with a turning cross and
// DANCING EDGEs on a circle, sweeping fans, and spirals in the dark.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily BossEclipse;
