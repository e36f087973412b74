// Stand-in cells of the area-4 boss wendy: its body, a hooded sorceress in
// violet facing left (the game mirrors it to face right); its orbs are
// katharine's (tools/assetgen/assetgen_boss_katharine.h).
#pragma once

#include "tools/assetgen/assetgen_enemies.h"
#include "tools/assetgen/assetgen_large_enemies.h"

namespace assetgen {

namespace wendy {

using enemies::Blob;
using enemies::kGlowWhite;

// The body sits low and right in its cell: the game places the cell above
// and left of the boss's centre.
inline void Body(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w * 0.6, cy = y + h * 0.6;
  const Rgb cloak{120, 50, 170}, lining{200, 120, 255}, skin{250, 225, 210};
  const double xs[6] = {cx - w * 0.12, cx + w * 0.14, cx + w * 0.34, cx + w * 0.3, cx - w * 0.3, cx - w * 0.22};
  const double ys[6] = {cy - h * 0.2, cy - h * 0.2, cy + h * 0.18, cy + h * 0.38, cy + h * 0.38, cy + h * 0.1};
  large::Plate(c, xs, ys, 6, cloak);
  Triangle(c, cx - w * 0.02, cy - h * 0.16, cx + w * 0.22, cy + h * 0.34, cx - w * 0.18, cy + h * 0.34, lining);
  Blob(c, cx - w * 0.02, cy - h * 0.27, w * 0.12, h * 0.12, skin);
  // the hood and its peak, swept back
  Triangle(c, cx - w * 0.18, cy - h * 0.3, cx + w * 0.16, cy - h * 0.36, cx + w * 0.4, cy - h * 0.56, kInk);
  Triangle(c, cx - w * 0.15, cy - h * 0.31, cx + w * 0.14, cy - h * 0.35, cx + w * 0.36, cy - h * 0.52, cloak);
  FillCircle(c, cx - w * 0.08, cy - h * 0.27, 2.2, Rgb{90, 255, 160});   // the eye, looking left
  // a staff held forward with the green orb on its head
  Line(c, cx - w * 0.3, cy - h * 0.3, cx - w * 0.18, cy + h * 0.36, 3, Rgb{110, 80, 50});
  FillCircle(c, cx - w * 0.31, cy - h * 0.33, 5.5, kInk);
  RadialDisc(c, cx - w * 0.31, cy - h * 0.33, 4.5, kGlowWhite, Rgb{60, 230, 140});
  FillCircle(c, cx + w * 0.02, cy - h * 0.02, 3.5, Rgb{60, 230, 140});   // the clasp
}

}  // namespace wendy

// Draws a cell of wendy by its label. False for a label it does not know.
inline bool DrawBossWendyCell(Canvas& c, const char* label, int x, int y, int w, int h) {
  using enemies::Is;
  if (Is(label, "wendy")) wendy::Body(c, x, y, w, h);
  else return false;
  return true;
}

}  // namespace assetgen
