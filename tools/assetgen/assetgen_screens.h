// Stand-in pictures of the screens outside a game: the menu backdrop, the
// title scene (both drawn dimmed or tinted by the screens over them) and the
// two ending pictures.
#pragma once

#include <cmath>

#include "tools/assetgen/assetgen_draw.h"
#include "tools/assetgen/assetgen_sprites.h"

namespace assetgen {

// The ending picture n is picture 4005 + n.
constexpr int ENDING_PICTURE_BASE = 4005;

// Light added over what is there, strongest at the centre.
inline void AddGlow(Canvas& c, double cx, double cy, double r, Rgb col) {
  for (int j = static_cast<int>(cy - r); j <= static_cast<int>(cy + r); j++)
    for (int i = static_cast<int>(cx - r); i <= static_cast<int>(cx + r); i++) {
      if (i < c.clipX0 || j < c.clipY0 || i >= c.clipX1 || j >= c.clipY1) continue;
      const double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
      const double d = (dx * dx + dy * dy) / (r * r);
      if (d >= 1.0) continue;
      const double k = (1.0 - d) * (1.0 - d);
      const Rgb was = Get(c, i, j);
      Plot(c, i, j,
           Rgb{was.r + static_cast<int>(col.r * k), was.g + static_cast<int>(col.g * k), was.b + static_cast<int>(col.b * k)});
    }
}

inline void Sparkles(Canvas& c, int x, int y, int w, int h, int count, uint32_t seed, Rgb col) {
  for (int k = 0; k < count; k++) {
    const uint32_t r = Hash(seed * 7919 + static_cast<uint32_t>(k));
    const int px = x + static_cast<int>(r % static_cast<uint32_t>(w));
    const int py = y + static_cast<int>((r >> 11) % static_cast<uint32_t>(h));
    const int bright = 96 + static_cast<int>((r >> 24) % 160);
    Plot(c, px, py, Scale(col, bright * 100 / 255));
    if ((r & 15) == 0) {   // a few bigger ones, with a cross of light
      Plot(c, px - 1, py, Scale(col, 50));
      Plot(c, px + 1, py, Scale(col, 50));
      Plot(c, px, py - 1, Scale(col, 50));
      Plot(c, px, py + 1, Scale(col, 50));
    }
  }
}

// A ridge of hills across the picture, filled down to its bottom.
inline void Ridge(Canvas& c, int x, int y, int w, int h, double level, double height, double wave, double phase,
                  Rgb col) {
  for (int i = 0; i < w; i++) {
    const double v = std::sin(i * wave + phase) * 0.6 + std::sin(i * wave * 2.7 + phase * 1.3) * 0.4;
    const int top = static_cast<int>(h * level + v * height);
    if (top < h) FillRect(c, x + i, y + top, 1, h - top, col);
  }
}

// The backdrop of the menus: deep violet with a faint lattice, a soft light
// from the upper left and scattered sparks. No words: texts go over it.
inline void DrawMenuBackdrop(Canvas& c, int x, int y, int w, int h) {
  SetClip(c, x, y, w, h);
  GradientRect(c, x, y, w, h, Rgb{40, 18, 74}, Rgb{8, 4, 24});
  const Rgb line{58, 30, 104};
  for (int k = -h; k < w; k += 48) {
    Line(c, x + k, y, x + k + h, y + h, 1.0, line);
    Line(c, x + k + h, y, x + k, y + h, 1.0, line);
  }
  AddGlow(c, x + w * 0.2, y + h * 0.15, h * 0.7, Rgb{46, 20, 70});
  AddGlow(c, x + w * 0.85, y + h * 0.9, h * 0.5, Rgb{20, 24, 60});
  Sparkles(c, x, y, w, h, w * h / 900, 4093, Rgb{210, 190, 255});
  for (int i = 0; i < w; i++) Plot(c, x + i, y + h - 1, Rgb{90, 60, 150});
  ResetClip(c);
}

// The title's scene: a night sky over layered hills, a large moon and
// stars; the logo and the menu are drawn over it.
inline void DrawTitleScene(Canvas& c, int x, int y, int w, int h) {
  SetClip(c, x, y, w, h);
  GradientRect(c, x, y, w, h * 2 / 3, Rgb{10, 8, 40}, Rgb{92, 40, 110});
  GradientRect(c, x, y + h * 2 / 3, w, h - h * 2 / 3, Rgb{92, 40, 110}, Rgb{20, 10, 30});
  Sparkles(c, x, y, w, h / 2, w * h / 600, 4095, Rgb{255, 250, 230});
  AddGlow(c, x + w * 0.74, y + h * 0.24, 120, Rgb{60, 50, 90});
  RadialDisc(c, x + w * 0.74, y + h * 0.24, 46, Rgb{255, 250, 226}, Rgb{214, 200, 230});
  FillCircle(c, x + w * 0.74 - 14, y + h * 0.24 - 8, 9, Rgb{226, 214, 232});
  FillCircle(c, x + w * 0.74 + 12, y + h * 0.24 + 14, 6, Rgb{222, 208, 230});
  Ridge(c, x, y, w, h, 0.62, 26, 0.012, 0.5, Rgb{58, 28, 86});
  Ridge(c, x, y, w, h, 0.72, 20, 0.019, 2.0, Rgb{36, 16, 58});
  Ridge(c, x, y, w, h, 0.84, 14, 0.027, 4.0, Rgb{16, 8, 28});
  ResetClip(c);
}

// The ending pictures: dawn over a calm sea, the heroines flying into the
// light. Picture 1: characters 1 and 2 together; picture 2: character 3.
inline void DrawEndingPicture(Canvas& c, int picture) {
  const int w = c.w, h = c.h, horizon = h * 60 / 100;
  GradientRect(c, 0, 0, w, horizon, Rgb{40, 34, 110}, Rgb{255, 176, 110});
  GradientRect(c, 0, horizon, w, h - horizon, Rgb{120, 80, 120}, Rgb{16, 18, 48});
  Sparkles(c, 0, 0, w, horizon / 3, 90, 4000 + static_cast<uint32_t>(picture), Rgb{255, 244, 230});
  const double sunX = w * 0.5, sunY = horizon;
  AddGlow(c, sunX, sunY, 260, Rgb{120, 70, 20});
  SetClip(c, 0, 0, w, horizon);
  RadialDisc(c, sunX, sunY, 70, Rgb{255, 252, 220}, Rgb{255, 200, 110});
  ResetClip(c);
  // The sun's path on the water and a few long swells.
  for (int j = horizon + 2; j < h; j += 6) {
    const double spread = 30 + (j - horizon) * 0.9;
    const int len = static_cast<int>(spread * (0.6 + 0.4 * std::sin(j * 0.37)));
    FillRect(c, static_cast<int>(sunX - len / 2), j, len, 2, Rgb{255, 214, 150});
    FillRect(c, 0, j + 3, w, 1, Rgb{90, 64, 110});
  }
  // Clouds lit from below.
  for (int k = 0; k < 5; k++) {
    const double cx = w * (0.1 + 0.2 * k), cy = h * (0.16 + 0.05 * (k % 3));
    FillEllipse(c, cx, cy, 70, 10, Rgb{120, 84, 140});
    FillEllipse(c, cx + 6, cy + 4, 60, 6, Rgb{255, 170, 140});
  }
  if (picture == 1) {
    players::Portrait(c, 150, 150, 150, 120, 1, 0);
    players::Portrait(c, 260, 215, 120, 96, 2, 1);
  } else {
    players::Portrait(c, 190, 160, 170, 136, 3, 0);
  }
}

}  // namespace assetgen
