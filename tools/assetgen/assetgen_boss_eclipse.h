// Stand-in cell of the area-4 boss eclipse: a black sun in a ring of corona
// with one bright bead on its rim (the diamond ring, which shows its rocking).
// The flash it fades in from is the moon of the backgrounds.
#pragma once

#include <cmath>

#include "tools/assetgen/assetgen_enemies.h"

namespace assetgen {

namespace eclipse {

using enemies::kGlowWhite;
using enemies::kWhite;

inline void Body(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0;
  const Rgb corona{255, 190, 90}, flare{255, 120, 40};
  Star(c, cx, cy, r * 0.6, r * 0.98, 12, 0.13, flare);
  Star(c, cx, cy, r * 0.6, r * 0.86, 12, 0.39, corona);
  RadialDisc(c, cx, cy, r * 0.66, kGlowWhite, corona);
  FillCircle(c, cx, cy, r * 0.56, Rgb{14, 6, 24});
  Ring(c, cx, cy, r * 0.3, r * 0.34, Rgb{70, 30, 90});   // the dark disc's own ring
  FillCircle(c, cx + r * 0.58, cy - r * 0.08, r * 0.1, kWhite);
}

}  // namespace eclipse

// Draws a cell of eclipse by its label. False for a label it does not know.
inline bool DrawBossEclipseCell(Canvas& c, const char* label, int x, int y, int w, int h) {
  using enemies::Is;
  if (Is(label, "eclipse")) eclipse::Body(c, x, y, w, h);
  else return false;
  return true;
}

}  // namespace assetgen
