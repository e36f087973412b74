// The bonus puzzle: a field of coloured blocks (type 587) in 5 rows by 8
// columns, fed from both side edges by an invisible host (type 586) at the
// screen centre. Three blocks of one colour shot down in a row raise the
// chain; a full column of 5 or row of 8 of one colour at rest clears as a
// line, pays the line bonus to player 1, cancels bullets and holds the area
// clock back while its blocks burst. Every block destroyed drains the host.
// The block and host deaths are engine death effects (battle/enemies/enemy_deaths.cpp).
#pragma once

#include <cstdint>

#include "battle/enemies/enemy_kinds.h"

constexpr int PUZZLE_CELLS = 64;          // row x 8 + column; 40..63 stay 0
constexpr int PUZZLE_ROWS = 5;
constexpr int PUZZLE_COLUMNS = 8;

extern int32_t PuzzleGrid[PUZZLE_CELLS];  // row x 8 + column: the block's slot, or 0
extern int32_t PuzzleKills;               // blocks destroyed since the host started
extern int32_t PuzzleChainColour;         // colour of the last block shot down, 0 none
extern int32_t PuzzleChainCount;          // blocks of that colour in a row, 0..2
extern int32_t PuzzleChainLevel;          // 0..8

// The centre of a cell: x = 80 column + 48, y = 80 row + 80.
constexpr int32_t PuzzleCellX(int32_t column) { return 80 * column + 48; }
constexpr int32_t PuzzleCellY(int32_t row) { return 80 * row + 80; }

// An empty grid, no kills and no chain: at every game start, and when a host
// starts.
void ResetPuzzleState();

// What a line pays player 1: lineCombo^2 x PhaseLevel x 1000.
int64_t PuzzleLineBonus(int32_t lineCombo, int32_t phaseLevel);

extern const EnemyFamily BonusPuzzle;
