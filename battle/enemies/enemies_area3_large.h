// The large enemies of area 3 and their parts: the serpent with a chained
// tail, the ring of sixteen emitters round the screen centre, the gunship
// with two bullet streams, the core with jaws and its laser and flame
// runners, the four forms that steer the sinking wreck, and the carrier of
// four healing cubes.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily Area3LargeEnemies;
