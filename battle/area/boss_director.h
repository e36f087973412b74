// The boss director of area 4 (type 591): an invisible enemy that cannot be
// hit. On its first update it brings the phase's boss, chosen by the players'
// weapons and the phase (in the DEMONIC CHALLENGE by the mission), gives the
// fight its own break quota and, for machina13th, the four drones; then it
// sits on the boss while the boss lives and, once the boss and all it brought
// are gone, ends the phase as the area-end watchers do.
#pragma once

#include <cstdint>

#include "battle/enemies/enemy_kinds.h"

// The boss of each weapon choice and phase 1..3: row a single player's weapon
// (0..9), row 10 two players; entry row * 3 + phase - 1.
constexpr int32_t BOSS_SELECT_ROWS = 11;
constexpr int32_t BOSS_SELECT_TWO_PLAYERS = 10;
extern const int32_t BossSelectTable[BOSS_SELECT_ROWS * 3];

// The boss a director brings now: from BossSelectTable in normal games
// (GameMode 0), MissionNumber + 567 in the missions.
int32_t SelectBossType();

extern const EnemyFamily BossDirector;
