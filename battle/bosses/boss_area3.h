// The area-3 boss MICHAEL (589), carried by the watcher of area 3 (type
// 588), and the cubes it calls in (590). It lies dormant and unseen until
// the phase is nearly clear, descends in a long entrance, and in the fight
// can be hit only while slow motion runs, holding the area clock back early
// on; low on hit points or late in the fight it adds fans to its rings.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily Area3Boss;
