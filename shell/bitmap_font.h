// Numbers and Latin-letter texts in the game's own bitmap font: 80 cells of
// 16 x 16 for the codes 48..127, drawn 12 pixels apart.
#pragma once

#include <cstdint>

constexpr int FONT_FIRST_CODE = 48;
constexpr int FONT_LAST_CODE = 127;
constexpr int FONT_ADVANCE = 12;
constexpr int FONT_SPACE_ADVANCE = 6;
constexpr int FONT_CELL_MINUS = 15;       // the cell of '?' serves as the minus sign
constexpr int FONT_CELL_COLON = 10;

extern const int32_t WaveOffsets[16];

void DrawText(int x, int y, const char* text);
void DrawWavyText(int x, int y, const char* text);
void DrawNumber(int x, int y, int32_t value, int cells);
void DrawNumberZeroPadded(int x, int y, int32_t value, int cells);
void DrawNumberWithIcon(int x, int y, int32_t value, int cells, int icon);
void DrawDuration(int x, int y, int32_t seconds);
