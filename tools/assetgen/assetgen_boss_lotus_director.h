// Stand-in cells of the lotus bits: a pale lotus bud pointing right (the
// game turns it to its heading), and the dark bud of the spiral that the
// last form releases.
#pragma once

#include <cmath>

#include "tools/assetgen/assetgen_enemies.h"

namespace assetgen {

namespace lotus_bit {

using enemies::kWhite;

inline void Bud(Canvas& c, int x, int y, int w, int h, Rgb petal, Rgb core) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) * 0.3;
  // three petals closing toward the tip on the right
  for (int k = -1; k <= 1; ++k) {
    const double a = k * 0.55;
    const double tx = cx + std::cos(a) * r * 1.45, ty = cy + std::sin(a) * r * 1.45;
    const double nx = -std::sin(a) * r * 0.45, ny = std::cos(a) * r * 0.45;
    Triangle(c, cx - r * 0.5 + nx, cy + ny, cx - r * 0.5 - nx, cy - ny, tx, ty, kInk);
    Triangle(c, cx - r * 0.4 + nx * 0.8, cy + ny * 0.8, cx - r * 0.4 - nx * 0.8, cy - ny * 0.8, tx - 2, ty, petal);
  }
  FillCircle(c, cx - r * 0.2, cy, r * 0.55 + 1.5, kInk);
  RadialDisc(c, cx - r * 0.2, cy, r * 0.55, Mix(core, kWhite, 200), core);
}

}  // namespace lotus_bit

// Draws a lotus bit cell by its label ("lotus bit", "lotus bit spiral").
// False for a label it does not know.
inline bool DrawLotusBitCell(Canvas& c, const char* label, int x, int y, int w, int h) {
  if (enemies::Is(label, "lotus bit")) lotus_bit::Bud(c, x, y, w, h, Rgb{235, 225, 255}, Rgb{120, 200, 255});
  else if (enemies::Is(label, "lotus bit spiral")) lotus_bit::Bud(c, x, y, w, h, Rgb{120, 60, 150}, Rgb{255, 80, 120});
  else return false;
  return true;
}

}  // namespace assetgen
