// The stand-in backgrounds of the five areas, the challenge and eternal
// babel: each cell drawn as the layer the background code makes of it
// (tiles that repeat across the screen wrap at their edges, strip sets form
// one panorama), in colours that the game's tints turn into the area's mood.
#pragma once

#include <cmath>

#include "tools/assetgen/assetgen_draw.h"

namespace assetgen {

// A repeatable value 0..1 of (x, y, seed).
inline double Noise(int x, int y, uint32_t seed) {
  uint32_t v = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ seed * 83492791u;
  v ^= v >> 13;
  v *= 0x5bd1e995u;
  v ^= v >> 15;
  return (v & 0xFFFF) / 65535.0;
}

// A wave that repeats every `period` pixels.
inline double Wave(double x, double period, double harmonic, double phase) {
  return std::sin(2 * kPi * harmonic * x / period + phase);
}

// --- area 1: night flight over mountains ----------------------------------------

// The moon (198 x 198): craters turn with it.
inline void DrawMoon(Canvas& c, int x, int y, int w, int h) {
  SetClip(c, x, y, w, h);
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0 - 2;
  RadialDisc(c, cx, cy, r, Rgb{255, 250, 225}, Rgb{200, 180, 150});
  const double craters[7][3] = {{-30, -20, 18}, {25, 30, 22}, {40, -35, 10}, {-45, 35, 12},
                                {5, -55, 9},    {-10, 10, 7}, {60, 5, 8}};
  for (const auto& k : craters) {
    FillCircle(c, cx + k[0], cy + k[1], k[2], Rgb{190, 172, 150});
    FillCircle(c, cx + k[0] + k[2] * 0.2, cy + k[1] + k[2] * 0.2, k[2] * 0.75, Rgb{170, 150, 130});
  }
  Ring(c, cx, cy, r - 2, r, Rgb{255, 255, 240});
  ResetClip(c);
}

// Far row (128 x 512): stars over a snow-capped range and its foothills.
inline void DrawFarHills(Canvas& c, int x, int y, int w, int h) {
  SetClip(c, x, y, w, h);
  for (int k = 0; k < 18; k++) {
    const uint32_t v = Hash(static_cast<uint32_t>(k) + 311);
    const int sx = x + static_cast<int>(v % w), sy = y + static_cast<int>((v >> 8) % 190);
    const Rgb star = (v >> 20) % 3 ? Rgb{255, 255, 230} : Rgb{180, 220, 255};
    Plot(c, sx, sy, star);
    if ((v >> 24) % 4 == 0) {   // a few brighter ones with a cross
      Plot(c, sx - 1, sy, Scale(star, 60));
      Plot(c, sx + 1, sy, Scale(star, 60));
      Plot(c, sx, sy - 1, Scale(star, 60));
      Plot(c, sx, sy + 1, Scale(star, 60));
    }
  }
  for (int i = 0; i < w; i++) {
    const int peak = static_cast<int>(255 + 22 * Wave(i, w, 1, 0.3) + 26 * Wave(i, w, 2, 1.7) +
                                      12 * Wave(i, w, 3, 0.4) + 7 * std::fabs(Wave(i, w, 7, 2)));
    const int hill = static_cast<int>(340 + 14 * Wave(i, w, 2, 2.0) + 9 * Wave(i, w, 5, 0.5));
    for (int j = peak; j < h; j++) {
      // lit from the left: the slopes that rise to the right are brighter
      const double slope = Wave(i + 1, w, 2, 1.7) - Wave(i, w, 2, 1.7);
      Rgb col = Mix(Rgb{170, 180, 240}, Rgb{50, 50, 100}, std::min(255, (j - peak) * 2));
      if (slope > 0) col = Mix(col, Rgb{210, 210, 255}, 50);
      if (j - peak < 6 - static_cast<int>(3 * Wave(i, w, 9, 0))) col = Rgb{250, 250, 255};   // snow
      if (j >= hill) col = Mix(Rgb{70, 80, 120}, Rgb{24, 24, 56}, std::min(255, (j - hill) * 3));
      Plot(c, x + i, y + j, col);
    }
  }
  ResetClip(c);
}

// Near row (128 x 512): a line of firs, then fields and a lit farmhouse.
inline void DrawNearGround(Canvas& c, int x, int y, int w, int h) {
  SetClip(c, x, y, w, h);
  GradientRect(c, x, y + 40, w, h - 40, Rgb{110, 150, 90}, Rgb{20, 30, 24});
  for (int j = 52; j < h; j += 18 + j / 12)   // furrows widening toward the viewer
    FillRect(c, x, y + j, w, 1 + j / 80, Rgb{80, 110, 70});
  for (int k = 0; k < 11; k++) {
    const double tx = x + 6 + 11.6 * k;
    const uint32_t v = Hash(static_cast<uint32_t>(k) + 17);
    const double top = y + 2 + (v % 22);
    const double half = 7 + (v >> 8) % 5;
    for (double dx : {-static_cast<double>(w), 0.0, static_cast<double>(w)}) {
      Triangle(c, tx + dx, top, tx + dx - half, y + 48.0, tx + dx + half, y + 48.0, Rgb{36, 70, 56});
      Triangle(c, tx + dx, top + 3, tx + dx - half * 0.6, y + 30.0, tx + dx + half * 0.6, y + 30.0, Rgb{70, 130, 90});
    }
  }
  FillRect(c, x + 70, y + 96, 30, 18, Rgb{150, 110, 80});            // farmhouse
  Triangle(c, x + 66.0, y + 97.0, x + 85.0, y + 82.0, x + 104.0, y + 97.0, Rgb{170, 60, 50});
  FillRect(c, x + 76, y + 101, 6, 6, Rgb{255, 230, 140});
  FillRect(c, x + 88, y + 101, 6, 6, Rgb{255, 230, 140});
  ResetClip(c);
}

// Cloud bank (128 x 512) for the climb: puffs with gaps of open sky.
inline void DrawClouds(Canvas& c, int x, int y, int w, int h) {
  SetClip(c, x, y, w, h);
  for (int k = 0; k < 26; k++) {
    const uint32_t v = Hash(static_cast<uint32_t>(k) * 7 + 3);
    const double cx = x + static_cast<double>(v % w), cy = y + 20 + static_cast<double>((v >> 8) % (h - 40));
    const double r = 14 + (v >> 20) % 22;
    for (double dx : {-static_cast<double>(w), 0.0, static_cast<double>(w)}) {
      FillEllipse(c, cx + dx, cy + 4, r * 1.5, r * 0.8, Rgb{150, 150, 200});
      FillEllipse(c, cx + dx, cy, r * 1.4, r * 0.7, Rgb{235, 235, 255});
      FillEllipse(c, cx + dx - r * 0.4, cy - r * 0.3, r * 0.7, r * 0.5, Rgb{255, 255, 255});
    }
  }
  ResetClip(c);
}

// --- area 2: the burning city ---------------------------------------------------

// The sky panorama (1024 x 512, sixteen strips): dusk over smoke.
inline void DrawDuskSky(Canvas& c, int x, int y, int w, int h) {
  SetClip(c, x, y, w, h);
  for (int j = 0; j < h; j++) {
    const int t = j * 256 / h;
    const Rgb col = t < 128 ? Mix(Rgb{30, 20, 70}, Rgb{170, 50, 80}, t * 2) : Mix(Rgb{170, 50, 80}, Rgb{255, 150, 60}, (t - 128) * 2);
    for (int i = 0; i < w; i++) Plot(c, x + i, y + j, col);
  }
  RadialDisc(c, x + 700, y + 380, 70, Rgb{255, 240, 180}, Rgb{255, 120, 60});
  for (int band = 0; band < 7; band++) {
    const int by = 60 + band * 55;
    for (int i = 0; i < w; i++) {
      const double thick = 6 + 5 * Wave(i, w, 2 + band, band) + 4 * Wave(i, w, 5, band * 2.0);
      for (int j = 0; j < thick; j++)
        Plot(c, x + i, y + by + j, Mix(Get(c, x + i, y + by + j), Rgb{60, 20, 50}, 140));
    }
  }
  for (int k = 0; k < 6; k++) {   // smoke columns
    const double sx = x + 80 + 170 * k;
    for (int j = 0; j < 260; j++)
      FillCircle(c, sx + 12 * std::sin(j * 0.05 + k), y + h - j, 10 + j * 0.1, Mix(Rgb{50, 30, 40}, Rgb{120, 80, 90}, j));
  }
  ResetClip(c);
}

// A ruined block (256 x 256), stretched into squares row after row.
inline void DrawRuins(Canvas& c, int x, int y, int w, int h) {
  SetClip(c, x, y, w, h);
  struct Tower { int left, width, top; };
  const Tower towers[4] = {{0, 70, 60}, {62, 90, 120}, {150, 60, 30}, {205, 51, 150}};
  for (const Tower& t : towers) {
    for (int i = 0; i < t.width; i++) {
      const int broken = t.top + static_cast<int>(12 * std::fabs(std::sin(i * 0.37 + t.left)) + (i % 9 == 0 ? 10 : 0));
      for (int j = broken; j < h; j++) {
        const Rgb col = Mix(Rgb{200, 190, 190}, Rgb{90, 80, 90}, std::min(255, (j - broken)));
        Plot(c, x + t.left + i, y + j, (i == 0 || i == t.width - 1) ? Rgb{60, 50, 60} : col);
      }
    }
    for (int j = t.top + 24; j < h - 8; j += 18)
      for (int i = 6; i + 8 < t.width; i += 14) {
        const bool fire = Hash(static_cast<uint32_t>(t.left * 977 + i * 31 + j)) % 5 == 0;
        FillRect(c, x + t.left + i, y + j, 8, 10, fire ? Rgb{255, 170, 60} : Rgb{30, 24, 40});
      }
  }
  for (int i = 0; i < w; i++)   // rubble along the foot
    for (int j = h - 14 + static_cast<int>(5 * Wave(i, w, 6, 1)); j < h; j++) Plot(c, x + i, y + j, Rgb{70, 60, 60});
  ResetClip(c);
}

// --- area 3: the data tunnel and the wreck --------------------------------------

// The tunnel grid (128 x 512), tiled both ways and blended over the last
// frame: bright traces leave trails as it races past.
inline void DrawCircuitPanel(Canvas& c, int x, int y, int w, int h) {
  SetClip(c, x, y, w, h);
  GradientRect(c, x, y, w, h, Rgb{70, 90, 140}, Rgb{50, 60, 110});
  for (int j = 0; j < h; j += 64) {
    FillRect(c, x, y + j, w, 3, Rgb{170, 230, 255});
    FillRect(c, x + w / 2 - 1, y + j, 3, 64, Rgb{130, 200, 255});
  }
  FillRect(c, x, y, 3, h, Rgb{170, 230, 255});
  for (int k = 0; k < 14; k++) {
    const uint32_t v = Hash(static_cast<uint32_t>(k) + 900);
    const int tx = 8 + static_cast<int>(v % (w - 40)), ty = 8 + static_cast<int>((v >> 8) % (h - 48));
    const int len = 12 + static_cast<int>((v >> 16) % 24);
    FillRect(c, x + tx, y + ty, len, 3, Rgb{255, 255, 255});
    FillRect(c, x + tx + len - 3, y + ty, 3, len, Rgb{255, 255, 255});
    RadialDisc(c, x + tx + len - 1.5, y + ty + len, 5, Rgb{255, 255, 255}, Rgb{120, 220, 255});
  }
  for (int j = 16; j < h; j += 64) {   // chips
    FillRect(c, x + 12, y + j, 24, 16, Rgb{30, 30, 50});
    for (int i = 0; i < 24; i += 4) FillRect(c, x + 13 + i, y + j - 3, 2, 3, Rgb{200, 200, 220});
  }
  ResetClip(c);
}

// The wreck (sixteen strips, 1024 x 512): a derelict battleship, bow on the right.
inline void DrawWreckHull(Canvas& c, int x, int y, int w, int h) {
  SetClip(c, x, y, w, h);
  (void)h;
  for (int i = 0; i < w; i++) {
    const double bow = i > w - 140 ? (i - (w - 140)) / 140.0 : 0.0;
    const int top = static_cast<int>(200 + 60 * bow * bow);
    const int bottom = static_cast<int>(380 - 110 * bow);
    for (int j = top; j < bottom; j++) {
      Rgb col = Mix(Rgb{150, 150, 165}, Rgb{60, 55, 70}, (j - top) * 256 / std::max(1, bottom - top));
      if ((i / 48) % 2 == 0 && (j - top) % 40 < 2) col = Rgb{40, 40, 50};   // plating
      if (Noise(i / 4, j / 6, 7) > 0.93) col = Mix(col, Rgb{150, 70, 40}, 160);   // rust
      Plot(c, x + i, y + j, col);
    }
  }
  for (int i = 30; i < w - 160; i += 26) FillCircle(c, x + i, y + 250, 5, Rgb{255, 220, 120});   // portholes
  FillRect(c, x + 560, y + 110, 150, 92, Rgb{110, 110, 125});   // the bridge
  FillRect(c, x + 600, y + 60, 60, 52, Rgb{130, 130, 145});
  for (int i = 570; i < 700; i += 20) FillRect(c, x + i, y + 130, 12, 8, Rgb{120, 220, 255});
  FillRect(c, x + 620, y + 20, 6, 42, Rgb{90, 90, 100});   // mast
  FillRect(c, x + 200, y + 160, 120, 42, Rgb{100, 100, 115});   // turret
  FillRect(c, x + 240, y + 140, 170, 12, Rgb{80, 80, 95});
  for (int k = 0; k < 3; k++) RadialDisc(c, x + 14, y + 250 + 40 * k, 16, Rgb{255, 255, 200}, Rgb{255, 100, 30});
  ResetClip(c);
}

// --- the tower: top of area 4 and the challenge's wall, then the shaft ----------

// 384 x 1024: rows 0..511 are the fortress front (also cut as six 64-pixel
// strips that repeat across the challenge), rows 512..1023 the shaft down.
inline void DrawTower(Canvas& c, int x, int y, int w, int h) {
  SetClip(c, x, y, w, h);
  for (int j = 0; j < h; j++) {
    const int depth = j * 256 / h;
    const Rgb wall = Mix(Rgb{120, 110, 150}, Rgb{30, 70, 90}, depth);
    for (int i = 0; i < w; i++) {
      Rgb col = wall;
      const int local = i % 64;
      if (local < 10) col = Mix(wall, Rgb{220, 220, 240}, 120 - local * 10);   // pillar
      if (j % 96 < 6) col = Mix(wall, Rgb{20, 20, 30}, 140);                   // ledge
      if (j >= h / 2 && (i < 24 || i >= w - 24)) col = Mix(wall, Rgb{10, 30, 40}, 120);   // shaft walls
      Plot(c, x + i, y + j, col);
    }
  }
  for (int j = 20; j < h / 2; j += 96)   // lit windows of the front
    for (int i = 18; i < w; i += 64) {
      FillRect(c, x + i, y + j + 16, 30, 40, Rgb{30, 20, 50});
      FillRect(c, x + i + 3, y + j + 19, 24, 34, Hash(static_cast<uint32_t>(i * 7 + j)) % 3 ? Rgb{255, 210, 120} : Rgb{120, 200, 255});
    }
  for (int j = h / 2; j < h; j += 40) {   // pipes and lamps down the shaft
    FillRect(c, x + 30, y + j, w - 60, 4, Rgb{90, 110, 120});
    FillCircle(c, x + 40 + (j * 7) % (w - 80), y + j + 14, 4, Rgb{160, 255, 220});
  }
  for (int k = 0; k < 60; k++) {   // rising bubbles near the bottom
    const uint32_t v = Hash(static_cast<uint32_t>(k) + 4000);
    Ring(c, x + 30 + static_cast<double>(v % (w - 60)), y + h - 1 - static_cast<double>((v >> 10) % 300), 2, 3.5,
         Rgb{180, 255, 255});
  }
  ResetClip(c);
}

// The gate between fortress fronts (512 x 64, drawn turned upright).
inline void DrawGateBeam(Canvas& c, int x, int y, int w, int h) {
  SetClip(c, x, y, w, h);
  GradientRect(c, x, y, w, h, Rgb{200, 200, 220}, Rgb{70, 70, 90});
  for (int i = 0; i < w; i += 32) {
    Triangle(c, x + i, y + 12.0, x + i + 16.0, y + h / 2.0, x + i, y + h - 12.0, Rgb{255, 200, 40});
    FillCircle(c, x + i + 24.0, y + h / 2.0, 4, Rgb{255, 80, 80});
  }
  FillRect(c, x, y, w, 4, Rgb{255, 255, 255});
  FillRect(c, x, y + h - 4, w, 4, Rgb{40, 40, 50});
  ResetClip(c);
}

// The deep (sixteen strips, 1024 x 512): area 4's floor and area 5's sea,
// wrapping round at its ends.
inline void DrawDeep(Canvas& c, int x, int y, int w, int h) {
  SetClip(c, x, y, w, h);
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) {
      const double ripple = 0.5 + 0.5 * Wave(i + 20 * std::sin(j * 0.03), w, 6, j * 0.02);
      Rgb col = Mix(Rgb{20, 80, 110}, Rgb{10, 20, 50}, j * 256 / h);
      col = Mix(col, Rgb{40, 140, 160}, static_cast<int>(60 * ripple));
      Plot(c, x + i, y + j, col);
    }
  for (int i = 0; i < w; i++) {   // stalactites above, coral below
    const int drop = static_cast<int>(40 + 30 * Wave(i, w, 9, 0.4) + 20 * Wave(i, w, 23, 1.3));
    for (int j = 0; j < drop; j++) Plot(c, x + i, y + j, Rgb{30, 20, 50});
    const int rise = static_cast<int>(60 + 40 * Wave(i, w, 7, 2.2) + 25 * Wave(i, w, 19, 0.1));
    for (int j = h - rise; j < h; j++) Plot(c, x + i, y + j, Mix(Rgb{120, 40, 120}, Rgb{40, 10, 50}, (j - (h - rise)) * 3));
  }
  for (int k = 0; k < 40; k++) {   // glowing polyps
    const uint32_t v = Hash(static_cast<uint32_t>(k) + 7000);
    const double gx = x + static_cast<double>(v % w), gy = y + h - 30 - static_cast<double>((v >> 10) % 90);
    RadialDisc(c, gx, gy, 5 + (v >> 20) % 6, Rgb{255, 255, 200}, Rgb{255, 80, 200});
  }
  ResetClip(c);
}

// The pillar slab (448 x 64): the wall of eternal babel, and the slabs
// that pass the view on the way down in area 4.
inline void DrawPillarSlab(Canvas& c, int x, int y, int w, int h) {
  SetClip(c, x, y, w, h);
  GradientRect(c, x, y, w, h, Rgb{170, 160, 190}, Rgb{110, 100, 130});
  GradientRect(c, x, y, 72, h, Rgb{230, 230, 245}, Rgb{150, 150, 175});
  FillRect(c, x + 72, y, 4, h, Rgb{50, 40, 60});
  for (int i = 96; i < w; i += 88) {
    FrameRect(c, x + i, y + 8, 72, h - 16, Rgb{80, 70, 100});
    FillRect(c, x + i + 8, y + h / 2 - 2, 56, 4, Rgb{255, 200, 255});
    for (int dy : {12, h - 14}) FillCircle(c, x + i + 6.0, y + dy, 2, Rgb{240, 240, 255});
  }
  FillRect(c, x, y, w, 2, Rgb{220, 210, 240});
  ResetClip(c);
}

}  // namespace assetgen
