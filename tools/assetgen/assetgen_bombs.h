// The stand-in pictures of the bombs: each matrix order's machine in the
// colour of its gem (ruby, diamond, sapphire, emerald, jet, pearl) with what
// it does drawn on (a cannon, orbiting diamonds, a clock, a star fountain,
// jet wings, a pearl with blades), the time-stop dial, the satellite, the
// blades, the beam, the flash of the beam rush and character 2's sweep.
// Bodies face left; the game mirrors them to face right.
#pragma once

#include <cmath>
#include <cstdint>

#include "tools/assetgen/assetgen_draw.h"

namespace assetgen {

namespace bombs {

constexpr Rgb kSteel{150, 160, 185};
constexpr Rgb kWhiteHot{255, 255, 255};

struct Gem {
  Rgb light, dark;
};
// By bomb kind 0..5.
constexpr Gem kGems[6] = {
    {{255, 90, 110}, {150, 10, 40}},    // ruby
    {{235, 250, 255}, {120, 170, 210}}, // diamond
    {{90, 150, 255}, {20, 40, 160}},    // sapphire
    {{90, 240, 150}, {10, 120, 60}},    // emerald
    {{170, 110, 255}, {40, 24, 70}},    // jet
    {{255, 240, 248}, {220, 150, 190}}, // pearl
};

// A faceted gem of radius r, its light facet turned by `turn`.
inline void FacetedGem(Canvas& c, double cx, double cy, double r, const Gem& g, double turn) {
  double xs[6], ys[6];
  for (int k = 0; k < 6; k++) {
    xs[k] = cx + std::cos(k * kPi / 3 + kPi / 6) * r;
    ys[k] = cy + std::sin(k * kPi / 3 + kPi / 6) * r * 1.2;
  }
  FillPolygon(c, xs, ys, 6, kInk);
  for (int k = 0; k < 6; k++) {
    xs[k] = cx + std::cos(k * kPi / 3 + kPi / 6) * (r - 2);
    ys[k] = cy + std::sin(k * kPi / 3 + kPi / 6) * (r - 2) * 1.2;
  }
  FillPolygon(c, xs, ys, 6, g.dark);
  const double a = turn - kPi / 2;
  Triangle(c, cx, cy, cx + std::cos(a - 0.5) * (r - 2), cy + std::sin(a - 0.5) * (r - 2) * 1.2,
           cx + std::cos(a + 0.5) * (r - 2), cy + std::sin(a + 0.5) * (r - 2) * 1.2, g.light);
  FillCircle(c, cx - r * 0.25, cy - r * 0.35, r * 0.14, kWhiteHot);
}

// The common frame of a bomb: a steel collar around the gem and a thruster
// at the back (the right), its flame as long as `flame`.
inline void Machine(Canvas& c, double cx, double cy, double r, const Gem& g, double turn, double flame) {
  Triangle(c, cx + r * 0.6, cy - r * 0.4, cx + r * 0.6 + flame, cy, cx + r * 0.6, cy + r * 0.4, Rgb{255, 200, 90});
  Triangle(c, cx + r * 0.6, cy - r * 0.2, cx + r * 0.6 + flame * 0.6, cy, cx + r * 0.6, cy + r * 0.2, kWhiteHot);
  FillRect(c, static_cast<int>(cx + r * 0.3), static_cast<int>(cy - r * 0.45), static_cast<int>(r * 0.4) + 1,
           static_cast<int>(r * 0.9) + 1, kInk);
  FillRect(c, static_cast<int>(cx + r * 0.32), static_cast<int>(cy - r * 0.4), static_cast<int>(r * 0.34) + 1,
           static_cast<int>(r * 0.8) + 1, kSteel);
  Ring(c, cx, cy, r * 1.05, r * 1.25, kInk);
  Ring(c, cx, cy, r * 1.08, r * 1.2, kSteel);
  FacetedGem(c, cx, cy, r, g, turn);
}

// Bodies and the pieces the bombs draw, by sprite id; false for any other id.
inline bool DrawBombCell(Canvas& c, int id, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, m = std::fmin(w, h);
  switch (id) {
    // Forward cannon: idle (2049, 2050, 2053), charging (2051), firing (2054).
    case 2049:
    case 2050:
    case 2051:
    case 2053:
    case 2054: {
      const Gem& g = kGems[0];
      const double r = m * 0.26, gx = cx + m * 0.12;
      FillRect(c, x + 4, static_cast<int>(cy - r * 0.55), static_cast<int>(gx - x - 4), static_cast<int>(r * 1.1),
               kInk);
      FillRect(c, x + 6, static_cast<int>(cy - r * 0.4), static_cast<int>(gx - x - 8), static_cast<int>(r * 0.8),
               Rgb{120, 40, 60});
      FillRect(c, x + 6, static_cast<int>(cy - r * 0.4), static_cast<int>(gx - x - 8), 3, Rgb{200, 120, 130});
      Machine(c, gx, cy, r, g, id * 0.7, id == 2054 ? m * 0.2 : m * 0.1);
      if (id == 2051) Ring(c, x + 8, cy, r * 0.5, r * 0.8, g.light);   // charging at the muzzle
      if (id == 2054) Star(c, x + 8, cy, r * 0.3, r * 1.1, 6, 0.2, Rgb{255, 240, 160});
      return true;
    }
    // Homing strikes: diamonds circling the gem (2071..2074), dimmed at the end (2078).
    case 2071:
    case 2072:
    case 2073:
    case 2074:
    case 2078: {
      const Gem& g = kGems[1];
      const int frame = id == 2078 ? 0 : id - 2071;
      const double r = m * 0.28;
      Machine(c, cx, cy, r, g, frame * kPi / 2, id == 2078 ? m * 0.04 : m * 0.12);
      if (id != 2078) {
        for (int k = 0; k < 4; k++) {
          const double a = k * kPi / 2 + frame * kPi / 8;
          const double px = cx + std::cos(a) * m * 0.42, py = cy + std::sin(a) * m * 0.42;
          double xs[4] = {px, px + 5, px, px - 5}, ys[4] = {py - 7, py, py + 7, py};
          FillPolygon(c, xs, ys, 4, g.light);
        }
      }
      return true;
    }
    // Time stop: a slim machine with a clock on its gem (2057..2059).
    case 2057:
    case 2058:
    case 2059: {
      const Gem& g = kGems[2];
      const int frame = id - 2057;
      const double r = m * 0.4;
      Machine(c, cx, cy, r, g, 0, m * 0.1 + frame * 2);
      Ring(c, cx, cy, r * 0.55, r * 0.65, kWhiteHot);
      const double hand = frame * 2 * kPi / 3 - kPi / 2;
      Line(c, cx, cy, cx + std::cos(hand) * r * 0.5, cy + std::sin(hand) * r * 0.5, 2, kWhiteHot);
      Line(c, cx, cy, cx, cy - r * 0.35, 2, kWhiteHot);
      return true;
    }
    // Star fountain: stars springing from the gem (2065..2068).
    case 2065:
    case 2066:
    case 2067:
    case 2068: {
      const Gem& g = kGems[3];
      const int frame = id - 2065;
      const double r = m * 0.28, gy = cy + h * 0.12;
      Machine(c, cx, gy, r, g, frame * 0.6, m * 0.12);
      for (int k = 0; k < 5; k++) {
        const double a = -kPi / 2 + (k - 2) * 0.45;
        const double d = m * (0.3 + 0.08 * ((k + frame) % 3));
        Star(c, cx + std::cos(a) * d, gy + std::sin(a) * d * 1.3, 2, 6, 5, -kPi / 2, Rgb{200, 255, 160});
      }
      return true;
    }
    // Beam rush: a dark gem on swept jet wings (2079..2081).
    case 2079:
    case 2080:
    case 2081: {
      const Gem& g = kGems[4];
      const int frame = id - 2079;
      const double r = m * 0.3;
      Triangle(c, cx - r, cy - r * 0.2, cx + m * 0.48, cy - h * 0.42, cx + m * 0.3, cy, kInk);
      Triangle(c, cx - r, cy + r * 0.2, cx + m * 0.48, cy + h * 0.42, cx + m * 0.3, cy, kInk);
      Triangle(c, cx - r + 3, cy - r * 0.2, cx + m * 0.44, cy - h * 0.38, cx + m * 0.28, cy - 2, g.light);
      Triangle(c, cx - r + 3, cy + r * 0.2, cx + m * 0.44, cy + h * 0.38, cx + m * 0.28, cy + 2, g.light);
      Machine(c, cx, cy, r, g, frame * 1.1, m * (0.15 + 0.05 * frame));
      return true;
    }
    // Satellites: a pearl that opens its halo (2084..2086); the counter
    // bomb's slashing pearl and its flicker (2089, 2090).
    case 2084:
    case 2085:
    case 2086:
    case 2089:
    case 2090: {
      const Gem& g = kGems[5];
      const bool slash = id >= 2089;
      const int frame = slash ? id - 2089 : id - 2084;
      const double r = m * (slash ? 0.3 : 0.28);
      if (slash) {
        const Rgb edge = frame ? kWhiteHot : Rgb{255, 150, 200};
        for (int k = 0; k < 3; k++) Ring(c, cx - m * 0.05 * k, cy, r * 1.4 + k * 6, r * 1.4 + k * 6 + 2, edge);
      } else {
        Ring(c, cx, cy, r * (1.3 + 0.15 * frame), r * (1.38 + 0.15 * frame), g.dark);
      }
      Machine(c, cx, cy, r, g, 0, m * 0.1);
      RadialDisc(c, cx, cy, r * 0.85, kWhiteHot, g.dark);
      return true;
    }
    // The time-stop dial, spread over the stopped field.
    case 2061: {
      Ring(c, cx, cy, m * 0.42, m * 0.48, Rgb{120, 170, 255});
      Ring(c, cx, cy, m * 0.3, m * 0.32, Rgb{80, 120, 255});
      for (int k = 0; k < 12; k++) {
        const double a = k * kPi / 6;
        Line(c, cx + std::cos(a) * m * 0.34, cy + std::sin(a) * m * 0.34, cx + std::cos(a) * m * 0.41,
             cy + std::sin(a) * m * 0.41, k % 3 ? 2 : 4, Rgb{200, 220, 255});
      }
      Line(c, cx, cy, cx, cy - m * 0.28, 3, kWhiteHot);
      Line(c, cx, cy, cx + m * 0.2, cy, 3, kWhiteHot);
      return true;
    }
    // A satellite: a small pearl in a ring.
    case 2083: {
      Ring(c, cx, cy, m * 0.38, m * 0.48, kInk);
      Ring(c, cx, cy, m * 0.4, m * 0.46, Rgb{255, 170, 210});
      RadialDisc(c, cx, cy, m * 0.3, kWhiteHot, kGems[5].dark);
      return true;
    }
    // The blades: tip to the left (2087) or to the right (2088).
    case 2087:
    case 2088: {
      const double s = id == 2087 ? 1 : -1;
      const double tip = id == 2087 ? x + 2.0 : x + w - 2.0, hilt = id == 2087 ? x + w - 18.0 : x + 18.0;
      Triangle(c, tip, cy, hilt, cy - h * 0.4, hilt, cy + h * 0.4, kInk);
      Triangle(c, tip + 3 * s, cy, hilt, cy - h * 0.32, hilt, cy + h * 0.1, Rgb{230, 240, 255});
      Triangle(c, tip + 3 * s, cy, hilt, cy + h * 0.1, hilt, cy + h * 0.32, Rgb{150, 160, 200});
      FillRect(c, static_cast<int>(std::fmin(hilt, hilt + 14 * s)), static_cast<int>(cy) - 3, 14, 6,
               Rgb{255, 170, 210});
      return true;
    }
    default:
      return false;
  }
}

// The flash of the beam rush: a wall of light whose front is the left edge,
// thinning to the right with streaks (drawn four times, faintly).
inline void DrawRushFlash(Canvas& c, int x, int y, int w, int h) {
  for (int i = 0; i < w; i++) {
    const int t = 255 - i * 255 / w;
    const Rgb col = Mix(Rgb{16, 8, 40}, Mix(Rgb{150, 90, 255}, kWhiteHot, t), t);
    FillRect(c, x + i, y, 1, h, col);
  }
  for (int k = 0; k < 24; k++) {
    const int sy = y + static_cast<int>(Hash(static_cast<uint32_t>(k + 4083)) % static_cast<uint32_t>(h));
    const int len = w / 3 + static_cast<int>(Hash(static_cast<uint32_t>(k * 7 + 1)) % static_cast<uint32_t>(w / 2));
    FillRect(c, x, sy, len, 2, Rgb{230, 210, 255});
  }
}

// A bomb beam flying left: a bright head on the left, the core band and a
// tail fading to the right.
inline void DrawBombBeam(Canvas& c, int x, int y, int w, int h) {
  const double cy = y + h / 2.0;
  for (int i = 0; i < w; i++) {
    const double fade = 1.0 - static_cast<double>(i) / w;
    const double half = h * (0.05 + 0.1 * fade);
    for (int j = static_cast<int>(cy - half); j <= static_cast<int>(cy + half); j++) {
      const double d = std::fabs(j + 0.5 - cy) / half;
      const int t = static_cast<int>((1.0 - d * d) * 255 * fade);
      Plot(c, x + i, j, Mix(Rgb{40, 20, 90}, Mix(Rgb{160, 110, 255}, kWhiteHot, t), t < 0 ? 0 : t));
    }
  }
  RadialDisc(c, x + h * 0.18, cy, h * 0.16, kWhiteHot, Rgb{150, 90, 255});
  Star(c, x + h * 0.18, cy, h * 0.04, h * 0.3, 4, 0, kWhiteHot);
}

// Character 2's sweep: a crescent of cyan light rising to the upper right.
inline void DrawSweep(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0 - 2;
  for (int j = y; j < y + h; j++)
    for (int i = x; i < x + w; i++) {
      const double dx = i + 0.5 - cx, dy = j + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
      // The crescent: inside the disc, outside a disc shifted down and left.
      const double ex = dx + r * 0.35, ey = dy - r * 0.35, e = std::sqrt(ex * ex + ey * ey);
      if (d > r || e < r * 0.92) continue;
      const int t = static_cast<int>(255 * (1.0 - d / r) * 1.6);
      Plot(c, i, j, Mix(Rgb{20, 90, 140}, Mix(Rgb{64, 208, 255}, kWhiteHot, t > 255 ? 255 : t), 200));
    }
  for (int k = 0; k < 14; k++) {
    const double a = -kPi / 4 + (static_cast<int>(Hash(static_cast<uint32_t>(k + 4092)) % 100) - 50) * 0.018;
    const double d = r * (0.55 + 0.03 * (k % 12));
    Star(c, cx + std::cos(a) * d, cy + std::sin(a) * d, 2, 7, 4, 0.3 * k, kWhiteHot);
  }
}

}  // namespace bombs

}  // namespace assetgen
