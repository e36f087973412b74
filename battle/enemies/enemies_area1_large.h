// The large enemies of area 1 and their parts: the gunship with satellites,
// the fortress with its guns and turret, the missile platform and the
// tethered pendulum (also as a challenge boss).
#pragma once

#include <cstdint>

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily Area1LargeEnemies;

// Eight satellites of `sprite` spiralling out to 64 pixels around (x, y)
// as the enemy in slot ages: the gunship's escort, also worn by the twins of
// area 2 and the large gunship there.
void DrawGunshipSatellites(int slot, int32_t x, int32_t y, int32_t sprite);
