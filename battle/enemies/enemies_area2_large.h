// The large enemies of area 2 and their parts: the carrier with its four
// orbiting emitters, the unseen core of the twins, the gunship that calls in
// laser gunners, the carrier of stream emitters, the engine with its growing
// train, and the giant pumpkin with its cannons.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily Area2LargeEnemies;
