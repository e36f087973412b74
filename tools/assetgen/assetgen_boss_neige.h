// Stand-in cells of the neigebit, the gun of the area-4 boss neige (which is
// never drawn itself): a snow-white pod with a cannon pointing left, a crystal
// fin above and below and a cold thruster at its back, each in a cell of its
// own as the game lays them out (the game mirrors all four on the left half).
#pragma once

#include "tools/assetgen/assetgen_enemies.h"
#include "tools/assetgen/assetgen_large_enemies.h"

namespace assetgen {

namespace neige {

using enemies::Blob;
using enemies::kGlowWhite;
using enemies::kWhite;

constexpr Rgb kSnow{235, 245, 255};
constexpr Rgb kIce{120, 190, 255};
constexpr Rgb kSteel{150, 160, 190};

// The pod: its centre, the neigebit's own, a quarter of the cell's height
// below its top and halfway across.
inline void Pod(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w * 0.5, cy = y + h * 0.375;
  large::BarrelLeft(c, cx - w * 0.12, cy, w * 0.34, 7, kSteel);
  Blob(c, cx, cy, w * 0.26, h * 0.18, kSnow);
  FillEllipse(c, cx + w * 0.04, cy + h * 0.06, w * 0.18, h * 0.06, Mix(kSnow, kIce, 120));
  FillCircle(c, cx - w * 0.08, cy - h * 0.03, 5, kInk);
  RadialDisc(c, cx - w * 0.08, cy - h * 0.03, 4, kWhite, Rgb{40, 140, 255});
}

// A crystal fin: up from the bottom of its cell, or down from the top.
inline void Fin(Canvas& c, int x, int y, int w, int h, bool up) {
  const double cx = x + w * 0.52;
  // The base meets the pod's rim: the game draws the fins 28 pixels above
  // and below the pod's cell.
  const double base = up ? y + h * 0.62 : y + h * 0.14, tip = up ? y + h * 0.12 : y + h * 0.64;
  const double xs[4] = {cx - w * 0.16, cx + w * 0.14, cx + w * 0.3, cx - w * 0.02};
  const double ys[4] = {base, base, tip, tip};
  large::Plate(c, xs, ys, 4, kIce);
  Line(c, cx - w * 0.06, base, cx + w * 0.12, tip, 2, kSnow);
}

// The thruster: a cold glow pointing right, level with the pod.
inline void Thruster(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w * 0.38, cy = y + h * 0.375;
  Blob(c, cx, cy, w * 0.1, h * 0.1, kSteel);
  Triangle(c, cx + w * 0.08, cy - h * 0.08, cx + w * 0.08, cy + h * 0.08, cx + w * 0.5, cy, Rgb{90, 170, 255});
  Triangle(c, cx + w * 0.08, cy - h * 0.04, cx + w * 0.08, cy + h * 0.04, cx + w * 0.32, cy, kGlowWhite);
}

}  // namespace neige

// Draws a cell of the neigebit by its label. False for a label it does not know.
inline bool DrawBossNeigeCell(Canvas& c, const char* label, int x, int y, int w, int h) {
  using enemies::Is;
  if (Is(label, "neigebit pod")) neige::Pod(c, x, y, w, h);
  else if (Is(label, "neigebit fin up")) neige::Fin(c, x, y, w, h, true);
  else if (Is(label, "neigebit fin down")) neige::Fin(c, x, y, w, h, false);
  else if (Is(label, "neigebit thruster")) neige::Thruster(c, x, y, w, h);
  else return false;
  return true;
}

}  // namespace assetgen
