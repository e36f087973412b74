// Stand-in cells of the area-5 PRIMROSE forms (linden, amitabha, nirvana
// share them): a flower spirit in pink and gold whose petals open and close
// over its three frames, facing left (the game mirrors it to face right).
#pragma once

#include <cmath>

#include "tools/assetgen/assetgen_enemies.h"

namespace assetgen {

namespace primrose {

using enemies::Blob;
using enemies::Petal;
using enemies::kGlowWhite;
using enemies::kWhite;

// The flower spirit: a ring of petals behind, a robed body and a face with a
// gold crown, an outstretched hand pointing left. Frame 0 closed, 2 open.
inline void Body(Canvas& c, int x, int y, int w, int h, int frame) {
  const double cx = x + w * 0.55, cy = y + h * 0.42;
  const double open = 0.6 + 0.2 * frame;
  const Rgb petal{250, 120, 170}, petalLit{255, 190, 215}, gold{250, 200, 70};
  for (int k = 0; k < 8; ++k) {
    const double a = k * kPi / 4 + 0.2 * frame;
    Petal(c, cx, cy, a, h * 0.42 * open, w * 0.1, k % 2 ? petal : petalLit, 0.55, 0.08);
  }
  const double robeX[5] = {cx - w * 0.14, cx + w * 0.14, cx + w * 0.22, cx, cx - w * 0.22};
  const double robeY[5] = {cy, cy, cy + h * 0.44, cy + h * 0.5, cy + h * 0.44};
  FillPolygon(c, robeX, robeY, 5, kInk);
  const double innerX[5] = {cx - w * 0.12, cx + w * 0.12, cx + w * 0.19, cx, cx - w * 0.19};
  const double innerY[5] = {cy + 1, cy + 1, cy + h * 0.42, cy + h * 0.47, cy + h * 0.42};
  FillPolygon(c, innerX, innerY, 5, Rgb{120, 200, 140});
  Line(c, cx - w * 0.1, cy + h * 0.08, cx - w * 0.4, cy + h * 0.02, 3, Rgb{250, 220, 200});   // the hand
  FillCircle(c, cx - w * 0.42, cy + h * 0.02, 3, kGlowWhite);
  Blob(c, cx, cy - h * 0.08, w * 0.1, h * 0.1, Rgb{250, 225, 205});   // the face
  FillCircle(c, cx - w * 0.04, cy - h * 0.09, 1.5, Rgb{60, 30, 80});
  for (int k = -1; k <= 1; ++k)
    Triangle(c, cx + k * w * 0.07 - 3, cy - h * 0.17, cx + k * w * 0.07 + 3, cy - h * 0.17, cx + k * w * 0.07, cy - h * 0.27, gold);
  RadialDisc(c, cx, cy + h * 0.2, w * 0.05, kWhite, Rgb{255, 120, 200});   // the heart it is hit at
}

}  // namespace primrose

// Draws a PRIMROSE cell by its label ("primrose:F"). False for a label it does not know.
inline bool DrawPrimroseCell(Canvas& c, const char* label, int x, int y, int w, int h) {
  if (!enemies::Is(label, "primrose")) return false;
  primrose::Body(c, x, y, w, h, enemies::FrameOf(label));
  return true;
}

}  // namespace assetgen
