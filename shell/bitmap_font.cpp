#include "shell/bitmap_font.h"

#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"

const int32_t WaveOffsets[16] = {0, -1, -2, -3, -3, -2, -1, 0, 0, 1, 2, 3, 3, 2, 1, 0};

namespace {

void DrawSprite(int x, int y, int id) {
  if (id < 0 || id >= SPRITE_IDS) return;
  DrawGraph(x, y, GraphHandles[id], 1);
}

// Draws the glyphs of text with a per-glyph lift; lift(i) for glyph index i.
template <typename Lift>
void DrawGlyphs(int x, int y, const char* text, Lift lift) {
  if (text == nullptr) return;
  for (int i = 0; text[i] != 0; i++) {
    const int code = static_cast<unsigned char>(text[i]);
    if (code == ' ') {
      x += FONT_SPACE_ADVANCE;
      continue;
    }
    // Codes without a cell ('/' included) leave a blank the width of a glyph.
    if (code >= FONT_FIRST_CODE && code <= FONT_LAST_CODE) DrawSprite(x, y + lift(i), code - FONT_FIRST_CODE);
    x += FONT_ADVANCE;
  }
}

// The digits right to left from the rightmost place; shared by the number
// operations. alwaysFirst: the units place shows even when the value is 0;
// padded: every place shows.
int DrawDigits(int pen, int y, uint32_t magnitude, int cells, bool alwaysFirst, bool padded) {
  for (int i = 0; i < cells; i++) {
    const uint32_t before = magnitude;
    const int digit = static_cast<int>(magnitude % 10);
    magnitude /= 10;
    if (padded || (i == 0 && alwaysFirst) || before >= 1) {
      DrawSprite(pen, y, digit);
      pen -= FONT_ADVANCE;
    }
  }
  return pen;
}

// -2147483648 has no positive counterpart in 32 bits: its magnitude is taken
// in unsigned arithmetic, so it shows as 2147483648 with the minus sign.
uint32_t Magnitude(int32_t value) {
  return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

void DrawNumberCommon(int x, int y, int32_t value, int cells, bool padded) {
  int pen = x + FONT_ADVANCE * cells - 8;
  pen = DrawDigits(pen, y, Magnitude(value), cells, true, padded);
  if (value < 0) DrawSprite(pen, y, FONT_CELL_MINUS);
}

}  // namespace

void DrawText(int x, int y, const char* text) {
  DrawGlyphs(x, y, text, [](int) { return 0; });
}

void DrawWavyText(int x, int y, const char* text) {
  // The wave moves one step every 4 frames; neighbouring glyphs are one step apart.
  const int64_t phase = FrameCounter / 4;
  DrawGlyphs(x, y, text, [phase](int i) { return WaveOffsets[((phase + i) % 16 + 16) % 16]; });
}

void DrawNumber(int x, int y, int32_t value, int cells) { DrawNumberCommon(x, y, value, cells, false); }

void DrawNumberZeroPadded(int x, int y, int32_t value, int cells) { DrawNumberCommon(x, y, value, cells, true); }

void DrawNumberWithIcon(int x, int y, int32_t value, int cells, int icon) {
  int pen = x + FONT_ADVANCE * cells - 8;
  DrawSprite(pen, y, icon);
  pen -= FONT_ADVANCE;
  pen = DrawDigits(pen, y, Magnitude(value), cells, false, false);
  if (value < 0) DrawSprite(pen, y, FONT_CELL_MINUS);
}

void DrawDuration(int x, int y, int32_t seconds) {
  if (seconds < 0) return;
  static constexpr int32_t kDivisors[3] = {60, 60, 24};
  int32_t count = seconds;
  int pen = x + 96;
  for (int32_t divisor : kDivisors) {
    const int32_t r = count % divisor;
    count /= divisor;
    DrawNumber(pen, y, r, 2);
    DrawSprite(pen - 6, y, FONT_CELL_COLON);
    if (r < 10) DrawSprite(pen + 4, y, 0);
    pen -= 32;
  }
  pen -= 24;
  DrawNumber(pen, y, count > 9999 ? 9999 : count, 4);
}
