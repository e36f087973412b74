// Stand-in cells of ALTERWEAPON machina13th and its drones, manabit. The boss
// is a squat steel war machine facing left (the game mirrors it when the
// player is on the right; its body sits in the left part of the cell, its
// engines behind); a drone is a small pointed pod that the game turns to its
// heading (0: to the right), in one pair of cells teal (looks 1 and 2) and in
// the other amber (looks 3 and 4). The first cell of a pair is drawn while the
// player is on the left, where the drone turns to face left: its fin is drawn
// below so that it stands up once turned half round. Labels in tools/assetgen/assetgen_looks.h: "machina13th", "manabit teal:0",
// "manabit teal:1", "manabit amber:0", "manabit amber:1".
#pragma once

#include "tools/assetgen/assetgen_large_enemies.h"

namespace assetgen {

namespace machina13th {

using enemies::Blob;
using enemies::kWhite;
using large::BarrelLeft;
using large::FlameRight;
using large::Lamp;
using large::Plate;

// The machine: an armoured hull round (x + 32, y + 48), a visor with one red
// eye, a heavy gun forward, two engine pods behind.
inline void Body(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 3.0, cy = y + h / 2.0;
  const Rgb steel{120, 130, 150}, plate{175, 185, 200}, dark{60, 64, 80};
  for (int s = -1; s <= 1; s += 2) {   // engine pods with their flames
    FlameRight(c, cx + w * 0.5, cy + s * h * 0.2, w * 0.12, h * 0.05, 1);
    Blob(c, cx + w * 0.36, cy + s * h * 0.2, w * 0.16, h * 0.08, dark);
    FillRect(c, static_cast<int>(cx + w * 0.24), static_cast<int>(cy + s * h * 0.2) - 1, static_cast<int>(w * 0.24), 2,
             Rgb{255, 120, 50});
  }
  const double hull[6] = {cx - w * 0.26, cx + w * 0.1, cx + w * 0.3, cx + w * 0.3, cx + w * 0.1, cx - w * 0.26};
  const double hullY[6] = {cy - h * 0.2, cy - h * 0.34, cy - h * 0.18, cy + h * 0.18, cy + h * 0.34, cy + h * 0.2};
  Plate(c, hull, hullY, 6, steel);
  const double top[4] = {cx - w * 0.2, cx + w * 0.08, cx + w * 0.24, cx - w * 0.1};
  const double topY[4] = {cy - h * 0.18, cy - h * 0.3, cy - h * 0.16, cy - h * 0.04};
  Plate(c, top, topY, 4, plate);
  BarrelLeft(c, cx - w * 0.16, cy + h * 0.12, w * 0.16, 7, Rgb{90, 95, 110});
  FillRect(c, static_cast<int>(cx - w * 0.24), static_cast<int>(cy - h * 0.05), static_cast<int>(w * 0.3), 8, Rgb{30, 20, 40});
  Lamp(c, cx - w * 0.14, cy - h * 0.01, 4, Rgb{255, 50, 50});   // the eye
  for (int k = 0; k < 3; ++k)
    FillRect(c, static_cast<int>(cx + w * 0.04 + k * w * 0.07), static_cast<int>(cy + h * 0.2), 3, 6, Rgb{255, 200, 60});
}

// A drone: a pointed pod nose to the right, a fin on one side, a core lamp;
// teal or amber by look, its fin below or above.
inline void Manabit(Canvas& c, int x, int y, int w, int h, bool amber, bool finDown) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = 26;   // the same size in the 64 and 96 cells
  const Rgb body = amber ? Rgb{235, 160, 40} : Rgb{40, 200, 190};
  const Rgb deep = Scale(body, 55);
  const double s = finDown ? 1 : -1;
  const double fin[3] = {cx - r * 0.5, cx + r * 0.1, cx - r * 0.9};
  const double finY[3] = {cy, cy + s * r * 0.2, cy + s * r * 0.85};
  Plate(c, fin, finY, 3, deep);
  const double pod[5] = {cx + r, cx + r * 0.2, cx - r * 0.8, cx - r * 0.8, cx + r * 0.2};
  const double podY[5] = {cy, cy - r * 0.42, cy - r * 0.3, cy + r * 0.3, cy + r * 0.42};
  Plate(c, pod, podY, 5, body);
  FillRect(c, static_cast<int>(cx - r * 0.8) - 3, static_cast<int>(cy - r * 0.2), 3, static_cast<int>(r * 0.4), Rgb{255, 120, 50});
  Lamp(c, cx, cy, 4.5, amber ? Rgb{255, 240, 160} : Rgb{180, 255, 255});
  FillCircle(c, cx + r * 0.55, cy, 2, kWhite);
}

}  // namespace machina13th

// Draws the cell of one of machina13th's looks by its label. False for a label it does not know.
inline bool DrawMachina13thCell(Canvas& c, const char* label, int x, int y, int w, int h) {
  using enemies::Is;
  const int frame = enemies::FrameOf(label);
  if (Is(label, "machina13th")) machina13th::Body(c, x, y, w, h);
  else if (Is(label, "manabit teal")) machina13th::Manabit(c, x, y, w, h, false, frame == 0);
  else if (Is(label, "manabit amber")) machina13th::Manabit(c, x, y, w, h, true, frame == 0);
  else return false;
  return true;
}

}  // namespace assetgen
