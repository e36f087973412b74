// Stand-in cells of the large enemies and bosses of areas 1 to 3 and their
// parts: each kind in its own colours and shape, facing the way the game
// turns it (angle 0 is to the right; most face the players on the left). The
// labels in tools/assetgen/assetgen_looks.h name the part and its frame, "gunship:2".
#pragma once

#include <cmath>

#include "tools/assetgen/assetgen_enemies.h"

namespace assetgen {

namespace large {

using enemies::Blob;
using enemies::kGlowWhite;
using enemies::kWhite;

// A glowing eye or lamp.
inline void Lamp(Canvas& c, double cx, double cy, double r, Rgb col) {
  FillCircle(c, cx, cy, r + 1.5, kInk);
  RadialDisc(c, cx, cy, r, Mix(col, kWhite, 170), col);
}

// An outlined polygon.
inline void Plate(Canvas& c, const double* xs, const double* ys, int n, Rgb fill) {
  double ox[16], oy[16];
  double mx = 0, my = 0;
  for (int i = 0; i < n; ++i) mx += xs[i] / n, my += ys[i] / n;
  for (int i = 0; i < n; ++i) {
    const double dx = xs[i] - mx, dy = ys[i] - my, d = std::sqrt(dx * dx + dy * dy) + 1e-9;
    ox[i] = xs[i] + dx / d * 1.8;
    oy[i] = ys[i] + dy / d * 1.8;
  }
  FillPolygon(c, ox, oy, n, kInk);
  FillPolygon(c, xs, ys, n, fill);
}

// A barrel from (x0, y) pointing left over `len` pixels.
inline void BarrelLeft(Canvas& c, double x0, double y, double len, double thick, Rgb metal) {
  FillRect(c, static_cast<int>(x0 - len) - 1, static_cast<int>(y - thick / 2) - 1, static_cast<int>(len) + 2,
           static_cast<int>(thick) + 2, kInk);
  FillRect(c, static_cast<int>(x0 - len), static_cast<int>(y - thick / 2), static_cast<int>(len), static_cast<int>(thick),
           metal);
  FillRect(c, static_cast<int>(x0 - len), static_cast<int>(y - thick / 2), static_cast<int>(len), 2, Mix(metal, kWhite, 140));
  FillRect(c, static_cast<int>(x0 - len), static_cast<int>(y - thick / 2) - 1, 3, static_cast<int>(thick) + 2,
           Rgb{255, 110, 50});
}

// An engine flame pointing right from (x, y), longer on odd frames.
inline void FlameRight(Canvas& c, double x, double y, double len, double half, int frame) {
  const double l = len * (frame % 2 ? 1.25 : 1.0);
  Triangle(c, x, y - half, x, y + half, x + l, y, Rgb{255, 140, 40});
  Triangle(c, x, y - half * 0.5, x, y + half * 0.5, x + l * 0.6, y, kGlowWhite);
}

// --- area 1 ---------------------------------------------------------------------------

// The gunship: a teal hull with a dome and twin guns facing left; `body`
// tints it (the twins of area 2 wear other colours).
inline void Gunship(Canvas& c, int x, int y, int w, int h, int frame, Rgb body) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  FlameRight(c, x + w * 0.78, cy, w * 0.18, h * 0.1, frame);
  for (int k = -1; k <= 1; k += 2) {
    const double fx[3] = {cx + w * 0.05, cx + w * 0.36, cx + w * 0.2};
    const double fy[3] = {cy + k * h * 0.1, cy + k * h * 0.44, cy + k * h * 0.12};
    Plate(c, fx, fy, 3, Scale(body, 70));
    BarrelLeft(c, cx - w * 0.05, cy + k * h * 0.2, w * 0.36, 5, Rgb{180, 185, 200});
  }
  Blob(c, cx, cy, w * 0.34, h * 0.22, body);
  FillEllipse(c, cx + w * 0.04, cy + h * 0.08, w * 0.28, h * 0.07, Scale(body, 65));
  Blob(c, cx - w * 0.1, cy - h * 0.06, w * 0.12, h * 0.1, Rgb{150, 220, 255});
  FillEllipse(c, cx - w * 0.13, cy - h * 0.09, w * 0.04, h * 0.03, kWhite);
  Lamp(c, cx + w * 0.16, cy, 2.5 + frame, Rgb{255, 80, 60});
}

// A small satellite pod with a ring round it.
inline void Satellite(Canvas& c, int x, int y, int w, int h, Rgb col) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0 - 2;
  Ring(c, cx, cy, r * 0.78, r, kInk);
  Ring(c, cx, cy, r * 0.82, r - 1.2, col);
  Blob(c, cx, cy, r * 0.48, r * 0.48, Scale(col, 70));
  FillCircle(c, cx - r * 0.15, cy - r * 0.15, r * 0.18, kWhite);
}

// The flying fortress: a long armoured hull with decks, bridge and lit ports,
// its bow to the left.
inline void Fortress(Canvas& c, int x, int y, int w, int h) {
  const Rgb armour{96, 110, 100}, dark{58, 66, 62}, trim{200, 170, 80};
  const double cy = y + h * 0.56;
  // the keel and hull
  const double hx[8] = {x + 6.0, x + w * 0.12, x + w * 0.86, x + w - 6.0, x + w - 10.0, x + w * 0.8, x + w * 0.2, x + w * 0.08};
  const double hy[8] = {cy, cy - h * 0.22, cy - h * 0.22, cy - h * 0.12, cy + h * 0.16, cy + h * 0.34, cy + h * 0.34, cy + h * 0.12};
  Plate(c, hx, hy, 8, armour);
  FillRect(c, static_cast<int>(x + w * 0.1), static_cast<int>(cy - h * 0.02), static_cast<int>(w * 0.8), 5, dark);
  FillRect(c, static_cast<int>(x + w * 0.14), static_cast<int>(cy + h * 0.2), static_cast<int>(w * 0.7), 4, trim);
  for (int k = 0; k < 16; ++k)
    Lamp(c, x + w * (0.16 + 0.042 * k), cy + h * 0.09, 3, k % 5 == 2 ? Rgb{255, 90, 60} : Rgb{255, 220, 120});
  // the upper decks and the bridge tower
  const double dx[6] = {x + w * 0.22, x + w * 0.3, x + w * 0.72, x + w * 0.78, x + w * 0.78, x + w * 0.22};
  const double dy[6] = {cy - h * 0.22, cy - h * 0.36, cy - h * 0.36, cy - h * 0.28, cy - h * 0.22, cy - h * 0.22};
  Plate(c, dx, dy, 6, Mix(armour, kWhite, 40));
  const double tx[5] = {x + w * 0.56, x + w * 0.6, x + w * 0.7, x + w * 0.72, x + w * 0.56};
  const double ty[5] = {cy - h * 0.36, cy - h * 0.52, cy - h * 0.52, cy - h * 0.36, cy - h * 0.36};
  Plate(c, tx, ty, 5, dark);
  FillRect(c, static_cast<int>(x + w * 0.6), static_cast<int>(cy - h * 0.48), static_cast<int>(w * 0.09), 6, Rgb{120, 230, 255});
  Line(c, x + w * 0.65, cy - h * 0.52, x + w * 0.65, y + 4.0, 3, kInk);
  Lamp(c, x + w * 0.65, y + 6.0, 3, Rgb{255, 60, 60});
  // propeller pods under the hull and a ram at the bow
  for (int k = 0; k < 3; ++k) {
    const double px = x + w * (0.3 + 0.22 * k), py = cy + h * 0.38;
    Blob(c, px, py, w * 0.05, h * 0.06, dark);
    FillEllipse(c, px + w * 0.055, py, 2, h * 0.09, Rgb{200, 200, 210});
  }
  Triangle(c, x + 2.0, cy + 2, x + w * 0.1, cy - h * 0.12, x + w * 0.1, cy + h * 0.14, trim);
  FlameRight(c, x + w - 8.0, cy, 6, h * 0.05, 1);
}

// A twin-barrelled deck gun facing left.
inline void FortressGun(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w * 0.58, cy = y + h / 2.0;
  BarrelLeft(c, cx, cy - 7, w * 0.5, 6, Rgb{170, 175, 190});
  BarrelLeft(c, cx, cy + 7, w * 0.5, 6, Rgb{170, 175, 190});
  Blob(c, cx, cy, w * 0.26, h * 0.34, Rgb{110, 124, 110});
  FillRect(c, static_cast<int>(cx - w * 0.2), static_cast<int>(cy + h * 0.22), static_cast<int>(w * 0.4), 5, Rgb{200, 170, 80});
  Lamp(c, cx + 4, cy - 4, 4, Rgb{255, 200, 60});
}

// The fortress's turret: a dome with a great eye and a crown of vents.
inline void FortressTurret(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h * 0.56;
  Star(c, cx, cy, w * 0.3, w * 0.44, 10, 0, kInk);
  Star(c, cx, cy, w * 0.28, w * 0.42, 10, 0, Rgb{150, 120, 70});
  Blob(c, cx, cy, w * 0.32, h * 0.36, Rgb{96, 110, 100});
  Ring(c, cx, cy, w * 0.2, w * 0.23, Rgb{200, 170, 80});
  Lamp(c, cx, cy, w * 0.16, Rgb{255, 60, 40});
  FillCircle(c, cx - 3, cy - 3, w * 0.05, kWhite);
}

// The missile platform: a hexagonal launcher with its lamps running round.
inline void Platform(Canvas& c, int x, int y, int w, int h, int frame) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0 - 3;
  double xs[6], ys[6];
  for (int k = 0; k < 6; ++k) xs[k] = cx + r * std::cos(k * kPi / 3), ys[k] = cy + r * std::sin(k * kPi / 3);
  Plate(c, xs, ys, 6, Rgb{200, 90, 50});
  for (int k = 0; k < 6; ++k) {
    const double a = k * kPi / 3 + kPi / 6;
    FillRect(c, static_cast<int>(cx + r * 0.62 * std::cos(a)) - 4, static_cast<int>(cy + r * 0.62 * std::sin(a)) - 4, 8, 8, kInk);
    Lamp(c, cx + r * 0.62 * std::cos(a), cy + r * 0.62 * std::sin(a), 2.5,
         k % 4 == frame ? Rgb{255, 250, 120} : Rgb{140, 40, 30});
  }
  Blob(c, cx, cy, r * 0.34, r * 0.34, Rgb{90, 50, 40});
  Lamp(c, cx, cy, r * 0.18, Rgb{255, 160, 40});
}

// The pendulum's head: a spiked ball with a grim face.
inline void PendulumHead(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0 - 1;
  Star(c, cx, cy, r * 0.6, r, 8, 0.2, kInk);
  Star(c, cx, cy, r * 0.56, r - 2, 8, 0.2, Rgb{190, 190, 205});
  Blob(c, cx, cy, r * 0.62, r * 0.62, Rgb{120, 60, 140});
  Lamp(c, cx - r * 0.25, cy - r * 0.1, r * 0.12, Rgb{255, 220, 60});
  Lamp(c, cx + r * 0.25, cy - r * 0.1, r * 0.12, Rgb{255, 220, 60});
  FillRect(c, static_cast<int>(cx - r * 0.3), static_cast<int>(cy + r * 0.22), static_cast<int>(r * 0.6), 3, kInk);
}

// The tether: a chain of links down the cell.
inline void Tether(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0;
  for (int k = 0; k * 16 < h; ++k) {
    const double ly = y + 8 + k * 16.0;
    if (k % 2 == 0) {
      Ring(c, cx, ly, w * 0.18, w * 0.3, kInk);
      Ring(c, cx, ly, w * 0.2, w * 0.27, Rgb{170, 170, 190});
    } else {
      FillRect(c, static_cast<int>(cx) - 3, static_cast<int>(ly) - 9, 6, 18, kInk);
      FillRect(c, static_cast<int>(cx) - 2, static_cast<int>(ly) - 8, 4, 16, Rgb{130, 130, 150});
    }
  }
}

// The black cat core of the assembly: a dark armoured head with ears and two
// slit eyes (also the ring's centre in area 3 and the boss's cubes there).
inline void CatCore(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0 + 6, r = std::fmin(w, h) * 0.36;
  const Rgb fur{40, 36, 56}, rim{120, 90, 200};
  for (int k = -1; k <= 1; k += 2) {
    Triangle(c, cx + k * r * 0.95, cy - r * 1.25, cx + k * r * 0.2, cy - r * 0.6, cx + k * r * 1.0, cy - r * 0.1, kInk);
    Triangle(c, cx + k * r * 0.88, cy - r * 1.08, cx + k * r * 0.32, cy - r * 0.62, cx + k * r * 0.9, cy - r * 0.2, rim);
  }
  Ring(c, cx, cy, r * 1.02, r * 1.14, rim);
  Blob(c, cx, cy, r, r * 0.92, fur);
  for (int k = -1; k <= 1; k += 2) {
    FillEllipse(c, cx + k * r * 0.4, cy - r * 0.1, r * 0.22, r * 0.16, Rgb{255, 220, 60});
    FillEllipse(c, cx + k * r * 0.4, cy - r * 0.1, r * 0.05, r * 0.14, kInk);
    Line(c, cx + k * r * 0.3, cy + r * 0.35, cx + k * r * 1.1, cy + r * 0.25, 2, Rgb{200, 200, 220});
    Line(c, cx + k * r * 0.3, cy + r * 0.45, cx + k * r * 1.1, cy + r * 0.55, 2, Rgb{200, 200, 220});
  }
  Triangle(c, cx - 5, cy + r * 0.22, cx + 5, cy + r * 0.22, cx, cy + r * 0.34, Rgb{255, 120, 160});
}

// The cat's paw arm: a gauntlet with claws that open over the frames.
inline void CatPaw(Canvas& c, int x, int y, int w, int h, int frame) {
  const double cx = x + w * 0.62, cy = y + h / 2.0;
  const double open = 0.3 + 0.22 * frame;
  for (int k = -1; k <= 1; ++k) {
    const double a = kPi + k * open;
    const double tx = cx + std::cos(a) * w * 0.58, ty = cy + std::sin(a) * h * 0.58;
    Line(c, cx, cy, tx, ty, 9, kInk);
    Line(c, cx, cy, tx, ty, 6, Rgb{84, 70, 120});
    Triangle(c, tx - 4, ty - 4, tx + 4, ty + 4, tx - 9 + 3 * k, ty + 3 * k, Rgb{245, 245, 255});
  }
  Blob(c, cx, cy, w * 0.3, h * 0.3, Rgb{60, 52, 84});
  for (int k = -1; k <= 1; ++k) FillCircle(c, cx - w * 0.12, cy + k * h * 0.12, w * 0.06, Rgb{255, 150, 190});
  Ring(c, cx + w * 0.08, cy, w * 0.12, w * 0.16, Rgb{230, 180, 70});
}

// The second assembly's pieces, all in the cat's violet steel with gold trim.
inline void AssemblyPiece(Canvas& c, int x, int y, int w, int h, int kind) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  const Rgb steel{84, 70, 120}, gold{230, 180, 70}, lit{255, 90, 110};
  switch (kind) {
    case 0: {   // the keel: a broad chassis with a red core
      const double xs[6] = {x + 6.0, x + w * 0.25, x + w * 0.75, x + w - 6.0, x + w * 0.8, x + w * 0.2};
      const double ys[6] = {cy, cy - h * 0.3, cy - h * 0.3, cy, cy + h * 0.34, cy + h * 0.34};
      Plate(c, xs, ys, 6, steel);
      FillRect(c, x + 14, static_cast<int>(cy + h * 0.14), w - 28, 5, gold);
      for (int k = 0; k < 4; ++k) Lamp(c, x + w * (0.2 + 0.2 * k), cy - h * 0.16, 4, Rgb{255, 220, 120});
      Lamp(c, cx, cy + 2, h * 0.14, lit);
      break;
    }
    case 1: {   // the nose: a battery of missile tubes with a long prow
      Triangle(c, x + 2.0, cy, x + w * 0.4, cy - h * 0.24, x + w * 0.4, cy + h * 0.24, gold);
      const double xs[4] = {x + w * 0.36, x + w - 8.0, x + w - 8.0, x + w * 0.36};
      const double ys[4] = {cy - h * 0.3, cy - h * 0.36, cy + h * 0.36, cy + h * 0.3};
      Plate(c, xs, ys, 4, steel);
      for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 2; ++j) Lamp(c, x + w * (0.5 + 0.14 * k), cy + (j ? 1 : -1) * h * 0.15, 6, Rgb{255, 150, 60});
      break;
    }
    case 2: {   // the fang: a jaw of white teeth
      Blob(c, cx, cy, w * 0.42, h * 0.26, steel);
      for (int k = 0; k < 5; ++k) {
        const double tx = x + w * (0.18 + 0.16 * k);
        Triangle(c, tx - 7, cy - 2, tx + 7, cy - 2, tx, cy + h * 0.28, kInk);
        Triangle(c, tx - 5, cy, tx + 5, cy, tx, cy + h * 0.24, Rgb{245, 240, 230});
      }
      Lamp(c, x + w * 0.24, cy - h * 0.12, 5, lit);
      break;
    }
    case 3:     // the bone and the wing: struts with lamps at the joints
    case 4: {
      const double s = kind == 3 ? 1 : -1;
      Line(c, cx - s * w * 0.36, cy - h * 0.3, cx + s * w * 0.36, cy + h * 0.3, 15, kInk);
      Line(c, cx - s * w * 0.36, cy - h * 0.3, cx + s * w * 0.36, cy + h * 0.3, 11, steel);
      if (kind == 4)
        for (int k = 0; k < 4; ++k) {
          const double fx = cx - w * 0.3 + k * w * 0.18, fy = cy + h * 0.2 - k * h * 0.12;
          Triangle(c, fx, fy, fx + w * 0.16, fy - h * 0.06, fx + w * 0.04, fy + h * 0.3, gold);
        }
      Lamp(c, cx - s * w * 0.36, cy - h * 0.3, 9, Rgb{200, 170, 255});
      Lamp(c, cx + s * w * 0.36, cy + h * 0.3, 9, Rgb{200, 170, 255});
      Lamp(c, cx, cy, 7, lit);
      break;
    }
  }
}

// --- area 2 ---------------------------------------------------------------------------

// The carrier: a magenta saucer with an orange canopy, its rim lights chasing.
inline void Carrier(Canvas& c, int x, int y, int w, int h, int frame) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  Blob(c, cx, cy + h * 0.06, w * 0.46, h * 0.2, Rgb{200, 60, 150});
  Blob(c, cx, cy - h * 0.06, w * 0.2, h * 0.18, Rgb{255, 170, 70});
  FillEllipse(c, cx - w * 0.06, cy - h * 0.12, w * 0.06, h * 0.05, kWhite);
  for (int k = 0; k < 6; ++k) FillCircle(c, x + w * (0.14 + 0.145 * k), cy + h * 0.1, 2.5, k % 3 == frame ? kWhite : Rgb{120, 20, 80});
}

// The larger gunship: an orange dart with a long cannon under its chin.
inline void HeavyGunship(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  FlameRight(c, x + w * 0.86, cy, w * 0.12, h * 0.1, 1);
  const double xs[6] = {x + 6.0, x + w * 0.4, x + w * 0.88, x + w * 0.92, x + w * 0.88, x + w * 0.4};
  const double ys[6] = {cy, cy - h * 0.3, cy - h * 0.2, cy, cy + h * 0.2, cy + h * 0.3};
  Plate(c, xs, ys, 6, Rgb{235, 130, 40});
  BarrelLeft(c, cx, cy + h * 0.22, w * 0.42, 8, Rgb{160, 160, 180});
  FillRect(c, static_cast<int>(x + w * 0.3), static_cast<int>(cy - 2), static_cast<int>(w * 0.5), 4, Rgb{140, 60, 20});
  Blob(c, cx - w * 0.06, cy - h * 0.1, w * 0.1, h * 0.1, Rgb{150, 220, 255});
}

// The beetle that carries the stream emitters: a blue shell whose legs step.
inline void Beetle(Canvas& c, int x, int y, int w, int h, int frame) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  for (int k = 0; k < 3; ++k)
    for (int s = -1; s <= 1; s += 2) {
      const double lx = cx - w * 0.2 + k * w * 0.2, step = ((k + frame) % 2 ? 4 : -4);
      Line(c, lx, cy, lx + step, cy + s * h * 0.44, 3, kInk);
    }
  Blob(c, cx, cy, w * 0.36, h * 0.3, Rgb{50, 90, 200});
  Line(c, cx + w * 0.02, cy - h * 0.28, cx + w * 0.02, cy + h * 0.28, 2, kInk);
  Blob(c, cx - w * 0.34, cy, w * 0.1, h * 0.12, Rgb{30, 50, 120});
  FillCircle(c, cx - w * 0.1, cy - h * 0.1, 3, Rgb{180, 220, 255});
}

// The scarab: a golden emitter with its muzzle to the right (the game turns it).
inline void Scarab(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  for (int s = -1; s <= 1; s += 2) {
    const double fx[3] = {cx - w * 0.1, cx - w * 0.42, cx + w * 0.1};
    const double fy[3] = {cy + s * h * 0.08, cy + s * h * 0.4, cy + s * h * 0.26};
    Plate(c, fx, fy, 3, Rgb{60, 170, 140});
  }
  Blob(c, cx - w * 0.04, cy, w * 0.26, h * 0.22, Rgb{230, 190, 60});
  Line(c, cx - w * 0.28, cy, cx + w * 0.18, cy, 2, Rgb{140, 100, 20});
  FillRect(c, static_cast<int>(cx + w * 0.18), static_cast<int>(cy) - 4, static_cast<int>(w * 0.26), 8, kInk);
  FillRect(c, static_cast<int>(cx + w * 0.18), static_cast<int>(cy) - 3, static_cast<int>(w * 0.25), 6, Rgb{200, 200, 215});
  Lamp(c, cx + w * 0.44, cy, 3, Rgb{255, 90, 60});
}

// A small golden spoked wheel (the game draws it at twice the size under the train).
inline void SpokedWheel(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0 - 0.5;
  FillCircle(c, cx, cy, r, kInk);
  Ring(c, cx, cy, r * 0.62, r - 1, Rgb{240, 200, 80});
  for (int k = 0; k < 4; ++k) {
    const double a = k * kPi / 4;
    Line(c, cx - std::cos(a) * r * 0.7, cy - std::sin(a) * r * 0.7, cx + std::cos(a) * r * 0.7, cy + std::sin(a) * r * 0.7, 1.2,
         Rgb{200, 160, 60});
  }
  FillCircle(c, cx, cy, r * 0.22, Rgb{255, 240, 160});
}

// A freight car of the engine's train, seen from the side, its wheels on the
// lower edge.
inline void FreightCar(Canvas& c, int x, int y, int w, int h, Rgb body, bool gold) {
  const double top = y + h * 0.28, bottom = y + h * 0.78;
  FillRect(c, x + 6, static_cast<int>(top), w - 12, static_cast<int>(bottom - top), kInk);
  GradientRect(c, x + 8, static_cast<int>(top) + 2, w - 16, static_cast<int>(bottom - top) - 4, Mix(body, kWhite, 60), Scale(body, 60));
  for (int k = 0; k < 4; ++k) FillRect(c, x + 14 + k * (w - 28) / 4, static_cast<int>(top) + 6, (w - 28) / 4 - 6, 3, Scale(body, 45));
  if (gold) {
    Star(c, x + w / 2.0, (top + bottom) / 2, 6, 14, 5, -kPi / 2, Rgb{255, 240, 150});
    FillRect(c, x + 8, static_cast<int>(bottom) - 6, w - 16, 3, Rgb{255, 240, 150});
  }
  FillRect(c, x, static_cast<int>(bottom) - 4, 8, 4, Rgb{90, 90, 100});
  FillRect(c, x + w - 8, static_cast<int>(bottom) - 4, 8, 4, Rgb{90, 90, 100});
  for (int k = 0; k < 2; ++k) {
    const double wx = x + w * (0.25 + 0.5 * k), wy = bottom + 2;
    FillCircle(c, wx, wy, h * 0.13 + 1.5, kInk);
    FillCircle(c, wx, wy, h * 0.13, Rgb{70, 70, 80});
    FillCircle(c, wx, wy, 3, Rgb{200, 200, 210});
  }
}

// The giant pumpkin: a crowned jack-o'-lantern with vines.
inline void GiantPumpkin(Canvas& c, int x, int y, int w, int h) {
  enemies::Pumpkin(c, x + 4, y + 12, w - 8, h - 14, 3);
  const double cx = x + w / 2.0;
  for (int k = 0; k < 5; ++k) {
    const double px = cx - w * 0.2 + k * w * 0.1;
    Triangle(c, px - 6, y + 22.0, px + 6, y + 22.0, px, y + 4.0, Rgb{255, 210, 60});
  }
  FillRect(c, static_cast<int>(cx - w * 0.22), y + 20, static_cast<int>(w * 0.44), 6, Rgb{230, 170, 40});
  Line(c, x + 10.0, y + h * 0.7, x + 2.0, y + h * 0.95, 4, Rgb{70, 140, 50});
  Line(c, x + w - 10.0, y + h * 0.7, x + w - 2.0, y + h * 0.95, 4, Rgb{70, 140, 50});
}

// A spiked hot-rod rushing left, its wheels turning over the frames.
inline void HotRod(Canvas& c, int x, int y, int w, int h, int frame) {
  const double cy = y + h * 0.5;
  const double xs[6] = {x + 4.0, x + w * 0.3, x + w * 0.5, x + w - 4.0, x + w - 4.0, x + 4.0};
  const double ys[6] = {cy, cy - h * 0.12, cy - h * 0.28, cy - h * 0.22, cy + h * 0.12, cy + h * 0.12};
  Plate(c, xs, ys, 6, Rgb{200, 40, 40});
  for (int k = 0; k < 3; ++k) Triangle(c, x + 4.0, cy - 4 + 4 * k, x + 4.0, cy + 4 * k, x - 4.0, cy - 2 + 4 * k, Rgb{220, 220, 230});
  FillRect(c, static_cast<int>(x + w * 0.48), static_cast<int>(cy - h * 0.22), static_cast<int>(w * 0.2), 6, Rgb{150, 220, 255});
  FlameRight(c, x + w - 4.0, cy - h * 0.05, 8, 4, frame);
  for (int k = 0; k < 2; ++k) {
    const double wx = x + w * (0.24 + 0.52 * k), wy = cy + h * 0.18;
    FillCircle(c, wx, wy, h * 0.16 + 1.5, kInk);
    FillCircle(c, wx, wy, h * 0.16, Rgb{60, 60, 70});
    const double a = frame * kPi / 4;
    Line(c, wx - std::cos(a) * h * 0.14, wy - std::sin(a) * h * 0.14, wx + std::cos(a) * h * 0.14, wy + std::sin(a) * h * 0.14, 2,
         Rgb{200, 200, 210});
  }
}

// The final form riding the train: its rail, its engine block, the golden
// rider whose visor pulses over the frames, and its pennant.
inline void RiderRail(Canvas& c, int x, int y, int w, int h) {
  FillRect(c, x + 2, y + h / 2 - 5, w - 4, 10, kInk);
  GradientRect(c, x + 3, y + h / 2 - 4, w - 6, 8, Rgb{255, 230, 140}, Rgb{180, 120, 40});
  for (int k = 0; k < 6; ++k) FillCircle(c, x + 12 + k * (w - 24) / 5.0, y + h / 2.0, 2, kInk);
}
inline void RiderEngine(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  Blob(c, cx, cy, w * 0.4, h * 0.3, Rgb{200, 150, 50});
  for (int k = 0; k < 3; ++k) FillRect(c, static_cast<int>(cx - w * 0.3 + k * w * 0.2), static_cast<int>(cy - h * 0.2), 6, static_cast<int>(h * 0.4), Rgb{120, 80, 20});
  Lamp(c, cx + w * 0.22, cy, 5, Rgb{120, 230, 255});
}
inline void Rider(Canvas& c, int x, int y, int w, int h, int frame) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  const Rgb gold{240, 190, 60};
  for (int s = -1; s <= 1; s += 2) Triangle(c, cx, cy, cx + s * w * 0.46, cy - h * 0.32, cx + s * w * 0.3, cy + h * 0.1, Rgb{255, 240, 190});
  const double xs[5] = {cx - w * 0.2, cx + w * 0.2, cx + w * 0.14, cx, cx - w * 0.14};
  const double ys[5] = {cy - h * 0.1, cy - h * 0.1, cy + h * 0.4, cy + h * 0.46, cy + h * 0.4};
  Plate(c, xs, ys, 5, gold);
  Blob(c, cx, cy - h * 0.22, w * 0.16, h * 0.16, gold);
  FillRect(c, static_cast<int>(cx - w * 0.12), static_cast<int>(cy - h * 0.24), static_cast<int>(w * 0.24), 4,
           Mix(Rgb{60, 200, 255}, kWhite, 60 * frame));
  Star(c, cx, cy - h * 0.42, 2, 7, 4, 0, kWhite);
}
inline void Pennant(Canvas& c, int x, int y, int w, int h) {
  Line(c, x + 6.0, y + 2.0, x + 6.0, y + h - 2.0, 2, kInk);
  Triangle(c, x + 7.0, y + 3.0, x + w - 3.0, y + h * 0.3, x + 7.0, y + h * 0.55, Rgb{230, 40, 60});
}

// --- area 3 ---------------------------------------------------------------------------

// The white serpent's head facing `dir`, its jaw opening over the frames.
inline void SerpentHead(Canvas& c, int x, int y, int w, int h, int frame, int dir) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  const Rgb scale{235, 240, 255}, fin{120, 200, 255};
  const double open = 4 + 5 * frame;
  for (int k = 0; k < 3; ++k)
    Triangle(c, cx + dir * (w * 0.1 - k * 8), cy - h * 0.16, cx + dir * (w * 0.0 - k * 8), cy - h * 0.16,
             cx - dir * (w * 0.1 + k * 10), cy - h * 0.42, fin);
  Triangle(c, cx + dir * w * 0.44, cy + open, cx, cy + 2, cx, cy + h * 0.2, kInk);
  Triangle(c, cx + dir * w * 0.42, cy + open, cx + dir * 2, cy + 3, cx + dir * 2, cy + h * 0.17, Rgb{200, 210, 235});
  Blob(c, cx, cy - 2, w * 0.34, h * 0.2, scale);
  Triangle(c, cx + dir * w * 0.46, cy - 4, cx + dir * w * 0.2, cy - h * 0.14, cx + dir * w * 0.2, cy + 4, scale);
  Lamp(c, cx + dir * w * 0.14, cy - h * 0.06, 3.5, Rgb{255, 60, 90});
  FillRect(c, static_cast<int>(cx - w * 0.3), static_cast<int>(cy + h * 0.06), static_cast<int>(w * 0.6), 2, Rgb{160, 170, 210});
}

// A scale of a chained tail.
inline void TailScale(Canvas& c, int x, int y, int w, int h, Rgb col) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0 - 2;
  const double xs[4] = {cx - r, cx, cx + r, cx}, ys[4] = {cy, cy - r * 0.8, cy, cy + r * 0.8};
  Plate(c, xs, ys, 4, col);
  FillCircle(c, cx, cy, r * 0.3, Mix(col, kWhite, 160));
}

// An emitter crystal of the ring.
inline void RingCrystal(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0 - 1;
  const double xs[4] = {cx - r * 0.45, cx, cx + r * 0.45, cx}, ys[4] = {cy, cy - r, cy, cy + r};
  Plate(c, xs, ys, 4, Rgb{255, 120, 200});
  Triangle(c, cx, cy - r + 2, cx + r * 0.4, cy, cx, cy, Rgb{255, 210, 240});
}

// The stream gunship facing `dir`: a crimson mantis of blades and a cockpit;
// its wing lamps pulse over the frames.
inline void Mantis(Canvas& c, int x, int y, int w, int h, int frame, int dir) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  const Rgb shell{190, 30, 60}, blade{240, 220, 230};
  for (int s = -1; s <= 1; s += 2) {
    const double fx[4] = {cx - dir * w * 0.1, cx - dir * w * 0.44, cx - dir * w * 0.34, cx + dir * w * 0.06};
    const double fy[4] = {cy, cy + s * h * 0.3, cy + s * h * 0.44, cy + s * h * 0.12};
    Plate(c, fx, fy, 4, blade);
    Lamp(c, cx - dir * w * 0.3, cy + s * h * 0.34, 2.5 + frame * 0.6, Rgb{255, 80, 120});
  }
  const double bx[5] = {cx + dir * w * 0.46, cx + dir * w * 0.1, cx - dir * w * 0.3, cx - dir * w * 0.3, cx + dir * w * 0.1};
  const double by[5] = {cy, cy - h * 0.16, cy - h * 0.08, cy + h * 0.08, cy + h * 0.16};
  Plate(c, bx, by, 5, shell);
  Blob(c, cx + dir * w * 0.12, cy - h * 0.03, w * 0.08, h * 0.06, Rgb{255, 230, 120});
}

// The root core: a gnarled green heart with an eye, and its bone jaws.
inline void RootCore(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0 - 3;
  for (int k = 0; k < 7; ++k) {
    const double a = k * 2 * kPi / 7;
    Line(c, cx, cy, cx + std::cos(a) * r, cy + std::sin(a) * r, 9, kInk);
    Line(c, cx, cy, cx + std::cos(a) * r, cy + std::sin(a) * r, 6, Rgb{110, 80, 50});
  }
  Blob(c, cx, cy, r * 0.6, r * 0.6, Rgb{60, 140, 60});
  Lamp(c, cx, cy, r * 0.3, Rgb{255, 240, 90});
  FillEllipse(c, cx, cy, r * 0.07, r * 0.24, kInk);
}
inline void Jaw(Canvas& c, int x, int y, int w, int h, bool upper) {
  const double base = upper ? y + h * 0.35 : y + h * 0.65, s = upper ? 1 : -1;
  const double xs[4] = {x + 4.0, x + w - 6.0, x + w - 10.0, x + 10.0};
  const double ys[4] = {base, base - s * h * 0.22, base + s * h * 0.02, base + s * h * 0.14};
  Plate(c, xs, ys, 4, Rgb{230, 220, 190});
  for (int k = 0; k < 6; ++k) {
    const double tx = x + 16 + k * (w - 32) / 5.0;
    Triangle(c, tx - 5, base + s * 2, tx + 5, base + s * 2, tx, base + s * h * 0.3, Rgb{250, 250, 240});
  }
}

// The cube carrier: a robed figure of teal and white with a crest, its robe
// rippling over the frames.
inline void Carrier3(Canvas& c, int x, int y, int w, int h, int frame) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  const Rgb robe{40, 150, 160}, trim{240, 240, 250};
  const double ripple = 4.0 * (frame - 1);
  const double xs[5] = {cx - w * 0.12, cx + w * 0.12, cx + w * 0.32 + ripple, cx, cx - w * 0.32 - ripple};
  const double ys[5] = {cy - h * 0.18, cy - h * 0.18, cy + h * 0.4, cy + h * 0.34, cy + h * 0.4};
  Plate(c, xs, ys, 5, robe);
  for (int k = 0; k < 3; ++k) Line(c, cx - w * 0.2 + k * w * 0.2, cy + h * 0.36, cx - w * 0.06 + k * w * 0.06, cy - h * 0.1, 2, trim);
  Blob(c, cx, cy - h * 0.28, w * 0.12, h * 0.12, Rgb{240, 220, 210});
  Star(c, cx, cy - h * 0.44, 4, 12, 3, -kPi / 2, Rgb{255, 220, 90});
  Lamp(c, cx, cy - h * 0.04, 6, Rgb{120, 255, 230});
}

// The area-3 boss: a white and gold armoured seraph with a halo and a heart
// of light that swells over the frames.
inline void Seraph(Canvas& c, int x, int y, int w, int h, int frame) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  const Rgb armour{240, 240, 250}, gold{240, 200, 80};
  Ring(c, cx, cy - h * 0.34, w * 0.16, w * 0.2, gold);
  const double xs[6] = {cx - w * 0.16, cx + w * 0.16, cx + w * 0.24, cx + w * 0.1, cx - w * 0.1, cx - w * 0.24};
  const double ys[6] = {cy - h * 0.16, cy - h * 0.16, cy + h * 0.1, cy + h * 0.44, cy + h * 0.44, cy + h * 0.1};
  Plate(c, xs, ys, 6, armour);
  for (int s = -1; s <= 1; s += 2) {
    Blob(c, cx + s * w * 0.22, cy - h * 0.12, w * 0.09, h * 0.07, gold);
    Line(c, cx + s * w * 0.08, cy + h * 0.12, cx + s * w * 0.06, cy + h * 0.42, 2, gold);
  }
  Blob(c, cx, cy - h * 0.26, w * 0.1, h * 0.1, armour);
  FillRect(c, static_cast<int>(cx - w * 0.07), static_cast<int>(cy - h * 0.27), static_cast<int>(w * 0.14), 3, Rgb{90, 200, 255});
  RadialDisc(c, cx, cy, w * (0.08 + 0.025 * frame), kWhite, Rgb{120, 220, 255});
}

// A stretch of a pillar of light, drawn additively: four stacked make a beam
// down the screen, white at its core fading to nothing at its sides.
inline void LightPillar(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0;
  for (int i = 0; i < w; ++i) {
    const double d = std::fabs(x + i + 0.5 - cx) / (w / 2.0);
    const double k = d < 1 ? (1 - d) * (1 - d) : 0;
    const Rgb col = Mix(Rgb{0, 0, 0}, Mix(Rgb{90, 170, 255}, kWhite, static_cast<int>(255 * k)), static_cast<int>(255 * k));
    FillRect(c, x + i, y, 1, h, col);
  }
  for (int k = 0; k < 6; ++k) FillCircle(c, cx + ((k * 37) % 11 - 5) * 2.0, y + 10 + k * (h - 20) / 5.0, 2, kWhite);
}

}  // namespace large

// Draws the cell of a large-enemy look by its label. False for a label it does not know.
inline bool DrawLargeEnemyCell(Canvas& c, const char* label, int x, int y, int w, int h) {
  using namespace large;
  using enemies::Is;
  const int frame = enemies::FrameOf(label);
  if (Is(label, "gunship")) Gunship(c, x, y, w, h, frame, Rgb{40, 170, 170});
  else if (Is(label, "gunship red")) Gunship(c, x, y, w, h, 1, Rgb{210, 60, 70});
  else if (Is(label, "satellite")) Satellite(c, x, y, w, h, Rgb{90, 230, 220});
  else if (Is(label, "fortress")) Fortress(c, x, y, w, h);
  else if (Is(label, "fortress gun")) FortressGun(c, x, y, w, h);
  else if (Is(label, "fortress turret")) FortressTurret(c, x, y, w, h);
  else if (Is(label, "platform")) Platform(c, x, y, w, h, frame);
  else if (Is(label, "pendulum head")) PendulumHead(c, x, y, w, h);
  else if (Is(label, "tether")) Tether(c, x, y, w, h);
  else if (Is(label, "cat core")) CatCore(c, x, y, w, h);
  else if (Is(label, "cat paw")) CatPaw(c, x, y, w, h, frame);
  else if (Is(label, "assembly keel")) AssemblyPiece(c, x, y, w, h, 0);
  else if (Is(label, "assembly nose")) AssemblyPiece(c, x, y, w, h, 1);
  else if (Is(label, "assembly fang")) AssemblyPiece(c, x, y, w, h, 2);
  else if (Is(label, "assembly bone")) AssemblyPiece(c, x, y, w, h, 3);
  else if (Is(label, "assembly wing")) AssemblyPiece(c, x, y, w, h, 4);
  else if (Is(label, "carrier")) Carrier(c, x, y, w, h, frame);
  else if (Is(label, "heavy gunship")) HeavyGunship(c, x, y, w, h);
  else if (Is(label, "beetle")) Beetle(c, x, y, w, h, frame);
  else if (Is(label, "scarab")) Scarab(c, x, y, w, h);
  else if (Is(label, "freight car")) FreightCar(c, x, y, w, h, Rgb{110, 90, 80}, false);
  else if (Is(label, "spoked wheel")) SpokedWheel(c, x, y, w, h);
  else if (Is(label, "gold car")) FreightCar(c, x, y, w, h, Rgb{220, 170, 50}, true);
  else if (Is(label, "giant pumpkin")) GiantPumpkin(c, x, y, w, h);
  else if (Is(label, "hot rod")) HotRod(c, x, y, w, h, frame);
  else if (Is(label, "rider rail")) RiderRail(c, x, y, w, h);
  else if (Is(label, "rider engine")) RiderEngine(c, x, y, w, h);
  else if (Is(label, "rider")) Rider(c, x, y, w, h, frame);
  else if (Is(label, "pennant")) Pennant(c, x, y, w, h);
  else if (Is(label, "serpent left")) SerpentHead(c, x, y, w, h, frame, -1);
  else if (Is(label, "serpent right")) SerpentHead(c, x, y, w, h, frame, 1);
  else if (Is(label, "serpent scale")) TailScale(c, x, y, w, h, Rgb{220, 230, 255});
  else if (Is(label, "ring crystal")) RingCrystal(c, x, y, w, h);
  else if (Is(label, "mantis left")) Mantis(c, x, y, w, h, frame, -1);
  else if (Is(label, "mantis right")) Mantis(c, x, y, w, h, frame, 1);
  else if (Is(label, "root core")) RootCore(c, x, y, w, h);
  else if (Is(label, "jaw upper")) Jaw(c, x, y, w, h, true);
  else if (Is(label, "jaw lower")) Jaw(c, x, y, w, h, false);
  else if (Is(label, "robed carrier")) Carrier3(c, x, y, w, h, frame);
  else if (Is(label, "robe orb")) enemies::Orb(c, x, y, w, h, Rgb{120, 255, 230});
  else if (Is(label, "robe link")) TailScale(c, x, y, w, h, Rgb{40, 150, 160});
  else if (Is(label, "seraph")) Seraph(c, x, y, w, h, frame);
  else if (Is(label, "light pillar")) LightPillar(c, x, y, w, h);
  else return false;
  return true;
}

}  // namespace assetgen
