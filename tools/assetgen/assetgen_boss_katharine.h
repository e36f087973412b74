// Stand-in cells of ALTERWEAPON katharine: the body, a violet and silver
// armoured figure with a long lance and a pair of fin wings, facing left (the
// game mirrors it when the player is on the right); and the glowing orb that
// circles her, drawn in trails (the other bosses of her family use the same
// orb cell). Labels in tools/assetgen/assetgen_looks.h: "katharine", "alter orb".
#pragma once

#include <cmath>

#include "tools/assetgen/assetgen_large_enemies.h"

namespace assetgen {

namespace katharine {

using enemies::Blob;
using enemies::kWhite;
using large::Lamp;
using large::Plate;

// The figure: a crested head above a violet cuirass, a flared silver skirt,
// two fin wings swept back (to the right), and a lance held forward to the
// left with a glowing tip.
inline void Body(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  const Rgb violet{150, 70, 200}, silver{215, 215, 235}, dark{70, 30, 110};
  for (int s = -1; s <= 1; s += 2) {   // fin wings, swept back
    const double xs[4] = {cx + w * 0.08, cx + w * 0.46, cx + w * 0.4, cx + w * 0.12};
    const double ys[4] = {cy - h * 0.1, cy + s * h * 0.36 - h * 0.06, cy + s * h * 0.2 - h * 0.04, cy + h * 0.02};
    Plate(c, xs, ys, 4, Mix(violet, dark, 120));
    Line(c, cx + w * 0.12, cy - h * 0.04, cx + w * 0.42, cy + s * h * 0.3 - h * 0.05, 2, Rgb{255, 140, 255});
  }
  const double skirt[5] = {cx - w * 0.12, cx + w * 0.12, cx + w * 0.26, cx, cx - w * 0.26};
  const double skirtY[5] = {cy + h * 0.04, cy + h * 0.04, cy + h * 0.4, cy + h * 0.34, cy + h * 0.4};
  Plate(c, skirt, skirtY, 5, silver);
  const double torso[6] = {cx - w * 0.14, cx + w * 0.14, cx + w * 0.16, cx + w * 0.1, cx - w * 0.1, cx - w * 0.16};
  const double torsoY[6] = {cy - h * 0.2, cy - h * 0.2, cy - h * 0.06, cy + h * 0.08, cy + h * 0.08, cy - h * 0.06};
  Plate(c, torso, torsoY, 6, violet);
  Lamp(c, cx, cy - h * 0.08, 5, Rgb{255, 90, 200});   // the heart
  Blob(c, cx - w * 0.02, cy - h * 0.29, w * 0.1, h * 0.075, Rgb{240, 215, 205});
  Triangle(c, cx - w * 0.02, cy - h * 0.46, cx + w * 0.16, cy - h * 0.3, cx + w * 0.02, cy - h * 0.33, silver);   // crest
  FillRect(c, static_cast<int>(cx - w * 0.1), static_cast<int>(cy - h * 0.3), static_cast<int>(w * 0.08), 3, Rgb{255, 90, 200});
  // The lance, held across the body, its tip forward.
  Line(c, cx + w * 0.2, cy + h * 0.12, cx - w * 0.46, cy - h * 0.06, 5, kInk);
  Line(c, cx + w * 0.2, cy + h * 0.12, cx - w * 0.46, cy - h * 0.06, 3, silver);
  Triangle(c, cx - w * 0.36, cy - h * 0.09, cx - w * 0.36, cy - h * 0.0, cx - w * 0.5, cy - h * 0.07, Rgb{255, 200, 255});
  Blob(c, cx - w * 0.05, cy + h * 0.02, w * 0.05, h * 0.03, Rgb{240, 215, 205});   // the hand
}

// The orb: a magenta-white core in a ring, bright enough to read through its
// fading trail.
inline void AlterOrb(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0 - 2;
  Ring(c, cx, cy, r * 0.78, r, kInk);
  Ring(c, cx, cy, r * 0.82, r * 0.95, Rgb{255, 120, 230});
  RadialDisc(c, cx, cy, r * 0.6, kWhite, Rgb{230, 80, 220});
  for (int k = 0; k < 4; ++k)
    FillCircle(c, cx + std::cos(k * kPi / 2) * r * 0.88, cy + std::sin(k * kPi / 2) * r * 0.88, 1.5, kWhite);
}

}  // namespace katharine

// Draws the cell of one of katharine's looks by its label. False for a label it does not know.
inline bool DrawKatharineCell(Canvas& c, const char* label, int x, int y, int w, int h) {
  using enemies::Is;
  if (Is(label, "katharine")) katharine::Body(c, x, y, w, h);
  else if (Is(label, "alter orb")) katharine::AlterOrb(c, x, y, w, h);
  else return false;
  return true;
}

}  // namespace assetgen
