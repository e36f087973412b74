// Where every sprite cell lies on the image sheets: the four cut tables, the
// regular grids and the fixed cells. The game cuts its handles from these and
// the stand-in asset generator lays its sheets out from the same tables.
#pragma once

#include <cstdint>

struct SpriteRect {
  int32_t x;
  int32_t y;
  int32_t w;
  int32_t h;
};

// Rows of the cut tables; each table has one more row, its end marker (x -1).
constexpr int SPRITE_RECTS_A_ROWS = 154;
constexpr int SPRITE_RECTS_B_ROWS = 122;
constexpr int SPRITE_RECTS_C_ROWS = 224;
constexpr int SPRITE_RECTS_D_ROWS = 21;
// A table ends at its first row with x <= -1, and after this many rows at most.
constexpr int SPRITE_RECTS_MAX_ROWS = 1024;

// First sprite id of each table.
constexpr int SPRITE_RECTS_A_FIRST = 80;
constexpr int SPRITE_RECTS_B_FIRST = 1024;
constexpr int SPRITE_RECTS_C_FIRST = 2048;
constexpr int SPRITE_RECTS_D_FIRST = 3072;

// Table C spans two sheets stacked: sheet = y / 1024, cell y = y % 1024.
constexpr int SHEET_SIZE = 1024;

extern const SpriteRect SpriteRectsA[SPRITE_RECTS_A_ROWS + 1];  // sheet 0
extern const SpriteRect SpriteRectsB[SPRITE_RECTS_B_ROWS + 1];  // sheet 0
extern const SpriteRect SpriteRectsC[SPRITE_RECTS_C_ROWS + 1];  // sheets 1 and 2
extern const SpriteRect SpriteRectsD[SPRITE_RECTS_D_ROWS + 1];  // sheet 3

// Regular grids of sheet 0.
constexpr int FONT_CELLS = 80;            // ids 0..79, 16 x 16, 16 a row from (0, 944)
constexpr int FONT_CELL_SIZE = 16;
constexpr int FONT_TOP = 944;
constexpr int GRID_FIRST = 768;           // ids 768..1023, 32 x 32, 16 a row from (512, 512)
constexpr int GRID_CELLS = 256;
constexpr int GRID_CELL_SIZE = 32;
constexpr int GRID_LEFT = 512;
constexpr int GRID_TOP = 512;

// Strip sets of the background sheets.
constexpr int STRIPS_SKY = 3584;          // sheet 5: 64 x 512 at (64k, 512)
constexpr int STRIPS_WRECK = 3600;        // sheet 6: 64 x 512 at (64k, 0)
constexpr int BANDS_DEEP = 3616;          // sheet 7: 384 x 64 at (0, 64k)
constexpr int STRIPS_FLOOR = 3632;        // sheet 6: 64 x 512 at (64k, 512)
constexpr int STRIPS_SIX = 4060;          // sheet 7: 64 x 512 at (64k, 0), six of them
constexpr int STRIP_COUNT = 16;
constexpr int STRIPS_SIX_COUNT = 6;

// Whole pictures: sheet 8 + k is picture 4000 + k.
constexpr int PICTURE_FIRST = 4000;
constexpr int PICTURE_COUNT = 9;
constexpr int PICTURE_WIDTH = 640;
constexpr int PICTURE_HEIGHT = 480;

// Single cells at fixed places.
struct FixedCell {
  int32_t id;
  int32_t x;
  int32_t y;
  int32_t w;
  int32_t h;
  int32_t sheet;
};
constexpr int FIXED_CELL_COUNT = 23;
extern const FixedCell FixedCells[FIXED_CELL_COUNT];

constexpr int SPRITE_LOADING_PICTURE = 4082;
