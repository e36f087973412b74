// The bonus puzzle's shared state: its grid of blocks and the colour chain.
#pragma once

#include <cstdint>

constexpr int PUZZLE_CELLS = 64;

extern int32_t PuzzleGrid[PUZZLE_CELLS];  // row x 8 + column: the block's slot, or 0
extern int32_t PuzzleKills;               // blocks destroyed since the host started
extern int32_t PuzzleChainColour;         // colour of the last block shot down, 0 none
extern int32_t PuzzleChainCount;          // blocks of that colour in a row, 0..2
extern int32_t PuzzleChainLevel;          // 0..8
