// Player shots and the list of shield shots that block enemy lasers
// (ShieldShots itself: battle/player.h).
#pragma once

#include <cstdint>

int SpawnPlayerShot(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t kind, int32_t damage,
                    int32_t owner);
void AddShieldShot(int32_t slot);
void RemoveShieldShot(int32_t slot);
