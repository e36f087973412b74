// The first boss fight of area 5: the invisible director BOSS CTRL5 (type
// 624) sends three PRIMROSE forms one after the other, linden (616), which
// flings fluobits and rings, amitabha (617), which dashes to a side, builds
// two walls, sweeps the screen with fluobits and lays rolling bombs, and
// nirvana (618), which grows a cell automaton of bullets on a grid around the
// centre of the screen. After the third form the director turns into the
// area-end watcher (type 611) and restarts the area clock.
#pragma once

#include <cstdint>

#include "battle/enemies/enemy_kinds.h"

// The grid of nirvana's automaton: 21 columns by 16 rows of 32-pixel cells
// (entry column + 21 x row; cell (c, r) lies at (32c, 32r)); an entry is 0 or
// the BulletPool slot of the bullet sitting in that cell. Only the cells of
// the first 16 rows are used; nirvana clears all of it on its first update.
constexpr int BOSS_CELL_COLUMNS = 21;
constexpr int BOSS_CELL_ROWS = 16;
constexpr int BOSS_CELL_GRID_SIZE = 1200;
extern int32_t BossCellGrid[BOSS_CELL_GRID_SIZE];
// Every entry 0: nirvana's first update, and every game start (a game
// inherits nothing of the last one's grid).
void ClearBossCellGrid();

extern const EnemyFamily PrimroseBosses;
