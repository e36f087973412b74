// Stand-in cell of the area-4 boss mysty: a pale winged figure in ice blue
// facing left (the game mirrors it to face right). Its wings are the blade
// cells, drawn subtractively by the game; the fluobit is made of the power
// wheel, the orb of wendy's cells and the rolling bomb's core.
#pragma once

#include "tools/assetgen/assetgen_enemies.h"
#include "tools/assetgen/assetgen_large_enemies.h"

namespace assetgen {

namespace mysty {

using enemies::Blob;
using enemies::kGlowWhite;

// The game places the cell above and left of the boss's centre.
inline void Body(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w * 0.6, cy = y + h * 0.66;
  const Rgb dress{110, 200, 240}, frost{225, 245, 255}, hair{70, 90, 200};
  // a long flowing dress
  const double xs[5] = {cx - w * 0.1, cx + w * 0.12, cx + w * 0.32, cx, cx - w * 0.3};
  const double ys[5] = {cy - h * 0.18, cy - h * 0.18, cy + h * 0.3, cy + h * 0.22, cy + h * 0.3};
  large::Plate(c, xs, ys, 5, dress);
  Line(c, cx - w * 0.2, cy + h * 0.22, cx + w * 0.22, cy + h * 0.22, 2, frost);
  // hair streaming back (right) and the face looking left
  Blob(c, cx + w * 0.1, cy - h * 0.3, w * 0.16, h * 0.12, hair);
  Blob(c, cx - w * 0.02, cy - h * 0.3, w * 0.1, h * 0.11, Rgb{250, 235, 235});
  FillCircle(c, cx - w * 0.07, cy - h * 0.31, 2, Rgb{40, 60, 160});
  // a crown of ice
  Star(c, cx + w * 0.02, cy - h * 0.44, 2.5, 7, 5, -kPi / 2, frost);
  // arms held forward, a cold light between the hands
  Line(c, cx - w * 0.04, cy - h * 0.12, cx - w * 0.28, cy - h * 0.02, 3, dress);
  FillCircle(c, cx - w * 0.32, cy - h * 0.03, 6, kInk);
  RadialDisc(c, cx - w * 0.32, cy - h * 0.03, 5, kGlowWhite, Rgb{90, 200, 255});
}

}  // namespace mysty

// Draws a cell of mysty by its label. False for a label it does not know.
inline bool DrawBossMystyCell(Canvas& c, const char* label, int x, int y, int w, int h) {
  using enemies::Is;
  if (Is(label, "mysty")) mysty::Body(c, x, y, w, h);
  else return false;
  return true;
}

}  // namespace assetgen
