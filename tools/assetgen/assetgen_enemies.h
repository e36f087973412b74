// Stand-in cells of the small enemies of areas 1 to 3 and the enemy missile:
// one look per kind, each in its own colours, drawn facing the way the game
// turns it (the cut table's rows give the cells; their labels in
// tools/assetgen/assetgen_looks.h name the part and its frame, "pumpkin:3").
#pragma once

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "tools/assetgen/assetgen_draw.h"

namespace assetgen {

namespace enemies {

constexpr Rgb kGlowWhite{255, 250, 220};
constexpr Rgb kWhite{255, 255, 255};
constexpr double kTurn = kPi / 512;   // radians of a game angle unit

// The frame number after the colon of a label ("pumpkin:3" -> 3), 0 without one.
inline int FrameOf(const char* label) {
  const char* colon = std::strchr(label, ':');
  return colon ? std::atoi(colon + 1) : 0;
}
inline bool Is(const char* label, const char* kind) {
  const size_t n = std::strlen(kind);
  return std::strncmp(label, kind, n) == 0 && (label[n] == 0 || label[n] == ':');
}

// An outlined ellipse.
inline void Blob(Canvas& c, double cx, double cy, double rx, double ry, Rgb fill) {
  FillEllipse(c, cx, cy, rx + 1.5, ry + 1.5, kInk);
  FillEllipse(c, cx, cy, rx, ry, fill);
}

// An outlined petal from (cx, cy) out to radius r at angle a (radians), half
// width hw, widest at the fraction mid of its length; its outline reaches
// the fraction rim beyond it.
inline void Petal(Canvas& c, double cx, double cy, double a, double r, double hw, Rgb fill, double mid, double rim) {
  const double tx = cx + std::cos(a) * r, ty = cy + std::sin(a) * r;
  const double nx = -std::sin(a) * hw, ny = std::cos(a) * hw;
  const double mx = cx + std::cos(a) * r * mid, my = cy + std::sin(a) * r * mid;
  const double xs[4] = {cx, mx + nx, tx, mx - nx};
  const double ys[4] = {cy, my + ny, ty, my - ny};
  double ox[4], oy[4];
  for (int i = 0; i < 4; ++i) {
    ox[i] = xs[i] + (xs[i] - cx) * rim;
    oy[i] = ys[i] + (ys[i] - cy) * rim;
  }
  FillPolygon(c, ox, oy, 4, kInk);
  FillPolygon(c, xs, ys, 4, fill);
}

// A pumpkin seen from the front: ribbed, with a carved face whose candle
// flickers over the eight frames.
inline void Pumpkin(Canvas& c, int x, int y, int w, int h, int frame) {
  const double cx = x + w / 2.0, cy = y + h / 2.0 + 2;
  const Rgb skin{255, 140, 24}, rib{214, 96, 10};
  Blob(c, cx, cy, w * 0.44, h * 0.38, skin);
  for (int k = -1; k <= 1; k += 2) FillEllipse(c, cx + k * w * 0.17, cy, w * 0.05, h * 0.34, rib);
  FillEllipse(c, cx, cy, w * 0.04, h * 0.36, rib);
  FillEllipse(c, cx - w * 0.2, cy - h * 0.17, w * 0.08, h * 0.06, Mix(skin, kWhite, 120));
  const int flicker = (frame * 37) % 8;
  const Rgb flame = Mix(Rgb{255, 200, 40}, Rgb{255, 255, 180}, flicker * 28);
  // eyes and a jagged grin
  Triangle(c, cx - w * 0.24, cy - h * 0.02, cx - w * 0.08, cy - h * 0.02, cx - w * 0.16, cy - h * 0.16, kInk);
  Triangle(c, cx + w * 0.08, cy - h * 0.02, cx + w * 0.24, cy - h * 0.02, cx + w * 0.16, cy - h * 0.16, kInk);
  Triangle(c, cx - w * 0.21, cy - h * 0.04, cx - w * 0.11, cy - h * 0.04, cx - w * 0.16, cy - h * 0.12, flame);
  Triangle(c, cx + w * 0.11, cy - h * 0.04, cx + w * 0.21, cy - h * 0.04, cx + w * 0.16, cy - h * 0.12, flame);
  const double mouthY = cy + h * 0.12 + (frame % 4 == 2 ? 1 : 0);
  FillEllipse(c, cx, mouthY, w * 0.26, h * 0.08, kInk);
  FillEllipse(c, cx, mouthY, w * 0.22, h * 0.05, flame);
  for (int k = -1; k <= 1; k++) FillRect(c, static_cast<int>(cx + k * w * 0.11) - 2, static_cast<int>(mouthY - h * 0.08), 4, 4, kInk);
}

// The pumpkin's cut-off top with its stem, sitting on the lower edge of the cell.
inline void PumpkinLid(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0;
  // a dome cut flat by the bottom of the cell
  FillEllipse(c, cx, y + h, w * 0.38 + 1.5, h * 0.5 + 1.5, kInk);
  FillEllipse(c, cx, y + h, w * 0.38, h * 0.5, Rgb{240, 120, 16});
  FillEllipse(c, cx - w * 0.12, y + h * 0.72, w * 0.08, h * 0.08, Rgb{255, 180, 90});
  FillRect(c, static_cast<int>(cx) - 4, y + 1, 8, h / 2 + 2, kInk);
  FillRect(c, static_cast<int>(cx) - 3, y + 2, 6, h / 2, Rgb{70, 120, 40});
  Triangle(c, cx + 3, y + 8.0, cx + 18, y + 2.0, cx + 12, y + 12.0, Rgb{90, 170, 60});
}

// A mechanical rabbit gunner facing `dir` (-1 left, +1 right); the ears bob with the frame.
inline void RabbitGunner(Canvas& c, int x, int y, int w, int h, int frame, int dir, Rgb body) {
  const double cx = x + w / 2.0, cy = y + h / 2.0 + 6;
  const double earLift = frame * 2.0;
  for (int k = 0; k < 2; k++) {
    const double ex = cx - dir * (4 + 8 * k);
    Blob(c, ex, y + 14 - earLift + 3 * k, 4, 12, body);
    FillEllipse(c, ex, y + 14 - earLift + 3 * k, 2, 8, Rgb{255, 150, 190});
  }
  Blob(c, cx, cy, w * 0.30, h * 0.26, body);
  Blob(c, cx + dir * w * 0.16, cy - h * 0.10, w * 0.14, h * 0.13, Mix(body, kWhite, 90));
  FillCircle(c, cx + dir * w * 0.22, cy - h * 0.12, 3, Rgb{255, 40, 70});
  FillRect(c, static_cast<int>(cx - w * 0.2), static_cast<int>(cy + h * 0.22), static_cast<int>(w * 0.4), 4, Scale(body, 50));
  // a jet under it
  Triangle(c, cx - 6, cy + h * 0.26, cx + 6, cy + h * 0.26, cx, cy + h * 0.26 + 6 + 2 * (frame % 2), Rgb{255, 180, 60});
}

// A gun barrel along the cell, its muzzle toward `dir` (-1 left, +1 right).
inline void Barrel(Canvas& c, int x, int y, int w, int h, int dir, Rgb metal) {
  const double cy = y + h / 2.0;
  const int len = w - 12;
  const int left = dir > 0 ? x + 4 : x + w - 4 - len;
  FillRect(c, left - 1, static_cast<int>(cy) - 5, len + 2, 10, kInk);
  FillRect(c, left, static_cast<int>(cy) - 4, len, 8, metal);
  FillRect(c, left, static_cast<int>(cy) - 4, len, 2, Mix(metal, kWhite, 140));
  const int breech = dir > 0 ? left : left + len - 14;
  FillRect(c, breech, static_cast<int>(cy) - 7, 14, 14, Scale(metal, 60));
  const int mouth = dir > 0 ? left + len - 3 : left;
  FillRect(c, mouth, static_cast<int>(cy) - 6, 3, 12, Rgb{255, 90, 40});
}

// A spiked boulder.
inline void Boulder(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0;
  Star(c, cx, cy, r * 0.62, r * 0.98, 7, 0.2, kInk);
  Star(c, cx, cy, r * 0.56, r * 0.9, 7, 0.2, Rgb{150, 110, 80});
  Blob(c, cx, cy, r * 0.6, r * 0.6, Rgb{120, 90, 70});
  FillCircle(c, cx - r * 0.2, cy - r * 0.2, r * 0.18, Rgb{170, 140, 110});
  FillCircle(c, cx + r * 0.22, cy + r * 0.15, r * 0.12, Rgb{90, 60, 50});
}

// The carrier: a long maroon hull facing left with a launch tube at each corner.
inline void Carrier(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  const Rgb hull{150, 40, 60}, steel{150, 150, 170};
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sy = -1; sy <= 1; sy += 2) {
      const double tx = cx + sx * w * 0.3, ty = cy + sy * h * 0.34;
      Blob(c, tx, ty, 10, 8, steel);
      FillCircle(c, tx + sx * 3, ty + sy * 2, 4, kInk);
    }
  const double xs[6] = {x + 2.0, x + w * 0.25, x + w - 6.0, x + w - 2.0, x + w - 6.0, x + w * 0.25};
  const double ys[6] = {cy, cy - h * 0.3, cy - h * 0.3, cy, cy + h * 0.3, cy + h * 0.3};
  FillPolygon(c, xs, ys, 6, kInk);
  const double xi[6] = {x + 5.0, x + w * 0.26, x + w - 8.0, x + w - 5.0, x + w - 8.0, x + w * 0.26};
  const double yi[6] = {cy, cy - h * 0.27, cy - h * 0.27, cy, cy + h * 0.27, cy + h * 0.27};
  FillPolygon(c, xi, yi, 6, hull);
  FillRect(c, static_cast<int>(x + w * 0.3), static_cast<int>(cy - 3), static_cast<int>(w * 0.55), 6, Scale(hull, 60));
  for (int k = 0; k < 4; k++) FillRect(c, static_cast<int>(x + w * 0.35 + k * 14), static_cast<int>(cy - h * 0.2), 8, 5, Rgb{255, 210, 80});
}

// The carrier's shell: a dark green dome with its mouth on the left, open on frame 1.
inline void CarrierShell(Canvas& c, int x, int y, int w, int h, int frame) {
  const double cx = x + w / 2.0 + 4, cy = y + h / 2.0;
  const Rgb shell{40, 130, 90};
  Blob(c, cx, cy, w * 0.42, h * 0.42, shell);
  for (int k = 0; k < 4; k++) Ring(c, cx, cy, w * (0.12 + 0.08 * k), w * (0.12 + 0.08 * k) + 1.5, Scale(shell, 60));
  const double open = frame ? h * 0.16 : h * 0.06;
  FillEllipse(c, x + 8.0, cy, w * 0.14, open + 1.5, kInk);
  FillEllipse(c, x + 8.0, cy, w * 0.11, open, frame ? Rgb{255, 120, 60} : Rgb{90, 40, 40});
}

// A stubby crest gun on top of the shell.
inline void ShellCrest(Canvas& c, int x, int y, int w, int h) {
  Blob(c, x + w * 0.6, y + h * 0.7, w * 0.22, h * 0.25, Rgb{30, 100, 70});
  FillRect(c, x + 4, static_cast<int>(y + h * 0.6), static_cast<int>(w * 0.5), 6, kInk);
  FillRect(c, x + 5, static_cast<int>(y + h * 0.6) + 1, static_cast<int>(w * 0.5) - 2, 4, Rgb{170, 170, 190});
}

// The enemy missile, nose to the right, its flame flickering over four frames.
inline void Missile(Canvas& c, int x, int y, int w, int h, int frame) {
  const double cy = y + h / 2.0;
  const double flame = 8 + 3 * ((frame * 3) % 4);
  Triangle(c, x + 14.0, cy - 5, x + 14.0, cy + 5, x + 14.0 - flame, cy, Rgb{255, 160, 40});
  Triangle(c, x + 14.0, cy - 2, x + 14.0, cy + 2, x + 16.0 - flame * 0.6, cy, kGlowWhite);
  FillEllipse(c, x + w * 0.55, cy, w * 0.32 + 1, h * 0.22 + 1, kInk);
  FillEllipse(c, x + w * 0.55, cy, w * 0.32, h * 0.22, Rgb{210, 210, 225});
  Triangle(c, x + w - 2.0, cy, x + w * 0.78, cy - h * 0.2, x + w * 0.78, cy + h * 0.2, Rgb{230, 50, 50});
  Triangle(c, x + 16.0, cy - h * 0.2, x + 26.0, cy - h * 0.2, x + 16.0, cy - h * 0.45, Rgb{230, 50, 50});
  Triangle(c, x + 16.0, cy + h * 0.2, x + 26.0, cy + h * 0.2, x + 16.0, cy + h * 0.45, Rgb{230, 50, 50});
}

// The rising pod: a tall volcanic capsule, its vents glowing in turn; the
// point it rises by lies 16 pixels above the bottom of the cell.
inline void Pod(Canvas& c, int x, int y, int w, int h, int frame) {
  const double cx = x + w / 2.0;
  Blob(c, cx, y + h * 0.5, w * 0.36, h * 0.42, Rgb{70, 40, 50});
  FillEllipse(c, cx, y + h * 0.18, w * 0.22, h * 0.1, Rgb{110, 70, 70});
  for (int k = 0; k < 4; k++) {
    const Rgb vent = k == frame ? Rgb{255, 220, 90} : Rgb{200, 60, 30};
    FillEllipse(c, cx, y + h * (0.3 + 0.13 * k), w * 0.18, h * 0.03, vent);
  }
  Triangle(c, cx - 10, y + h * 0.88, cx + 10, y + h * 0.88, cx, y + h - 2.0, Rgb{255, 140, 50});
}

// A small glowing orb of the given colour.
inline void Orb(Canvas& c, int x, int y, int w, int h, Rgb col) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0 - 2;
  FillCircle(c, cx, cy, r + 1.5, kInk);
  RadialDisc(c, cx, cy, r, Mix(col, kWhite, 180), col);
}

// A four-bladed spinning edge.
inline void Edge(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0 - 1;
  Star(c, cx, cy, r * 0.3, r, 4, 0.3, kInk);
  Star(c, cx, cy, r * 0.25, r - 1.5, 4, 0.3, Rgb{80, 230, 255});
  FillCircle(c, cx, cy, r * 0.2, kWhite);
}

// A pincer arm, pointing left.
inline void Arm(Canvas& c, int x, int y, int w, int h, bool upper) {
  const double cy = y + h / 2.0;
  const Rgb shell{210, 200, 60};
  FillRect(c, x + w / 3, static_cast<int>(cy) - 5, w / 2, 10, kInk);
  FillRect(c, x + w / 3 + 1, static_cast<int>(cy) - 4, w / 2 - 2, 8, shell);
  const double tip = upper ? -1 : 1;
  Triangle(c, x + w / 3.0, cy - 9, x + w / 3.0, cy + 9, x + 3.0, cy + tip * 6, kInk);
  Triangle(c, x + w / 3.0, cy - 7, x + w / 3.0, cy + 7, x + 6.0, cy + tip * 5, Mix(shell, kWhite, 60));
  Blob(c, x + w * 0.85, cy, 6, 6, Scale(shell, 70));
}

// The armoured core: a glowing eye inside plates.
inline void Core(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0 - 2;
  Star(c, cx, cy, r * 0.78, r, 8, 0, kInk);
  Star(c, cx, cy, r * 0.72, r - 2, 8, 0, Rgb{160, 150, 40});
  Blob(c, cx, cy, r * 0.55, r * 0.55, Rgb{90, 80, 30});
  RadialDisc(c, cx, cy, r * 0.42, kGlowWhite, Rgb{120, 255, 80});
  FillCircle(c, cx, cy, r * 0.15, kInk);
}

// A toothed gear.
inline void Gear(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0 - 1;
  Star(c, cx, cy, r * 0.7, r, 6, 0, kInk);
  Star(c, cx, cy, r * 0.62, r - 1.5, 6, 0, Rgb{200, 180, 90});
  FillCircle(c, cx, cy, r * 0.3, kInk);
}

// The crossing gunner: a red walker in a hooded cloak facing `dir`, its legs
// stepping over four frames.
inline void Walker(Canvas& c, int x, int y, int w, int h, int frame, int dir) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  const Rgb coat{220, 50, 60};
  const double step = std::sin(frame * kPi / 2) * 8;
  Line(c, cx - 6, cy + 14, cx - 6 + step, cy + h * 0.42, 7, kInk);
  Line(c, cx + 6, cy + 14, cx + 6 - step, cy + h * 0.42, 7, kInk);
  Line(c, cx - 6, cy + 14, cx - 6 + step, cy + h * 0.42 - 1, 4, Rgb{90, 80, 100});
  Line(c, cx + 6, cy + 14, cx + 6 - step, cy + h * 0.42 - 1, 4, Rgb{90, 80, 100});
  const double xs[4] = {cx - w * 0.2, cx + w * 0.2, cx + w * 0.14, cx - w * 0.14};
  const double ys[4] = {cy + h * 0.2, cy + h * 0.2, cy - h * 0.22, cy - h * 0.22};
  FillPolygon(c, xs, ys, 4, coat);
  Blob(c, cx + dir * 4, cy - h * 0.28, w * 0.12, h * 0.12, Rgb{240, 200, 170});
  Triangle(c, cx - w * 0.15, cy - h * 0.26, cx + w * 0.15, cy - h * 0.26, cx - dir * w * 0.05, cy - h * 0.46, coat);
  FillCircle(c, cx + dir * 9, cy - h * 0.29, 2, kInk);
  FillRect(c, static_cast<int>(cx - w * 0.18), static_cast<int>(cy), static_cast<int>(w * 0.36), 4, Rgb{255, 210, 80});
}

// The walker's blaster, its muzzle toward the bottom of the cell (the game
// turns it a quarter turn back toward its target).
inline void Blaster(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0;
  FillRect(c, static_cast<int>(cx) - 6, y + 2, 12, 12, kInk);
  FillRect(c, static_cast<int>(cx) - 5, y + 3, 10, 10, Rgb{120, 110, 140});
  FillRect(c, static_cast<int>(cx) - 3, y + 12, 6, h - 14, kInk);
  FillRect(c, static_cast<int>(cx) - 2, y + 12, 4, h - 15, Rgb{200, 200, 220});
  FillRect(c, static_cast<int>(cx) - 3, y + h - 4, 6, 3, Rgb{255, 90, 40});
}

// The laser gunner: a blue-white drone with a long emitter toward `dir`;
// parked, its emitter glows brighter frame by frame.
inline void Beamer(Canvas& c, int x, int y, int w, int h, int frame, int dir, bool parked) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  const Rgb hull{230, 235, 255}, trim{60, 90, 220};
  Blob(c, cx - dir * 4, cy, w * 0.26, h * 0.22, hull);
  FillEllipse(c, cx - dir * 4, cy + h * 0.06, w * 0.24, h * 0.08, trim);
  for (int k = -1; k <= 1; k += 2) Triangle(c, cx - dir * 8, cy + k * 6, cx - dir * 22, cy + k * (h * 0.38), cx - dir * 2, cy + k * 10, trim);
  const int len = static_cast<int>(w * 0.34);
  const int left = dir > 0 ? static_cast<int>(cx + 6) : static_cast<int>(cx - 6) - len;
  FillRect(c, left - 1, static_cast<int>(cy) - 4, len + 2, 8, kInk);
  FillRect(c, left, static_cast<int>(cy) - 3, len, 6, Rgb{150, 160, 190});
  const double tipX = dir > 0 ? left + len : left;
  const Rgb glow = parked ? Mix(Rgb{80, 200, 255}, kGlowWhite, 70 * frame) : Rgb{60, 120, 200};
  FillCircle(c, tipX, cy, parked ? 5 + frame : 4, glow);
  FillCircle(c, cx - dir * 10, cy - 4, 3, Rgb{255, 60, 80});
}

// The smoking engine: an iron boiler on wheels facing right, its chimney up
// and forward.
inline void Engine(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0;
  const Rgb iron{70, 70, 90}, brass{220, 170, 70};
  FillRect(c, static_cast<int>(cx + 4), y + 8, 14, 34, kInk);
  FillRect(c, static_cast<int>(cx + 6), y + 10, 10, 32, iron);
  FillRect(c, static_cast<int>(cx + 2), y + 6, 18, 6, brass);
  Blob(c, cx, cy + 4, w * 0.38, h * 0.22, iron);
  FillRect(c, static_cast<int>(cx - w * 0.36), static_cast<int>(cy - h * 0.05), static_cast<int>(w * 0.72), 4, brass);
  Blob(c, cx - w * 0.28, cy - h * 0.1, w * 0.12, h * 0.14, Rgb{110, 60, 60});
  for (int k = -1; k <= 1; k++) {
    Blob(c, cx + k * w * 0.26, cy + h * 0.3, 10, 10, Rgb{50, 50, 60});
    FillCircle(c, cx + k * w * 0.26, cy + h * 0.3, 3, brass);
  }
  FillCircle(c, cx + w * 0.36, cy + 4, 5, Rgb{255, 230, 120});
}

// The power wheel: an electric spoked wheel.
inline void PowerWheel(Canvas& c, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0 - 2;
  const Rgb rim{170, 90, 255}, spark{220, 200, 255};
  Ring(c, cx, cy, r * 0.8, r, kInk);
  Ring(c, cx, cy, r * 0.83, r - 2, rim);
  for (int k = 0; k < 12; k++) {
    const double a = k * kPi / 6;
    Line(c, cx, cy, cx + std::cos(a) * r * 0.82, cy + std::sin(a) * r * 0.82, 4, kInk);
    Line(c, cx, cy, cx + std::cos(a) * r * 0.82, cy + std::sin(a) * r * 0.82, 2, spark);
    FillCircle(c, cx + std::cos(a) * r * 0.9, cy + std::sin(a) * r * 0.9, 4, Rgb{255, 240, 120});
  }
  RadialDisc(c, cx, cy, r * 0.25, kGlowWhite, rim);
}

}  // namespace enemies

// Draws the cell of a small-enemy look by its label. False for a label it does not know.
inline bool DrawSmallEnemyCell(Canvas& c, const char* label, int x, int y, int w, int h) {
  using namespace enemies;
  const int frame = FrameOf(label);
  if (Is(label, "pumpkin")) Pumpkin(c, x, y, w, h, frame);
  else if (Is(label, "lid")) PumpkinLid(c, x, y, w, h);
  else if (Is(label, "rabbit")) RabbitGunner(c, x, y, w, h, frame, -1, Rgb{235, 235, 245});
  else if (Is(label, "gun right")) Barrel(c, x, y, w, h, 1, Rgb{170, 175, 195});
  else if (Is(label, "gun left")) Barrel(c, x, y, w, h, -1, Rgb{170, 175, 195});
  else if (Is(label, "boulder")) Boulder(c, x, y, w, h);
  else if (Is(label, "shell")) CarrierShell(c, x, y, w, h, frame);
  else if (Is(label, "crest")) ShellCrest(c, x, y, w, h);
  else if (Is(label, "carrier")) Carrier(c, x, y, w, h);
  else if (Is(label, "missile")) Missile(c, x, y, w, h, frame);
  else if (Is(label, "pod")) Pod(c, x, y, w, h, frame);
  else if (Is(label, "pod orb")) Orb(c, x, y, w, h, Rgb{255, 110, 40});
  else if (Is(label, "edge")) Edge(c, x, y, w, h);
  else if (Is(label, "arm upper")) Arm(c, x, y, w, h, true);
  else if (Is(label, "arm lower")) Arm(c, x, y, w, h, false);
  else if (Is(label, "core")) Core(c, x, y, w, h);
  else if (Is(label, "gear")) Gear(c, x, y, w, h);
  else if (Is(label, "walker left")) Walker(c, x, y, w, h, frame, -1);
  else if (Is(label, "walker right")) Walker(c, x, y, w, h, frame, 1);
  else if (Is(label, "blaster")) Blaster(c, x, y, w, h);
  else if (Is(label, "beamer left")) Beamer(c, x, y, w, h, frame, -1, false);
  else if (Is(label, "beamer left parked")) Beamer(c, x, y, w, h, frame, -1, true);
  else if (Is(label, "beamer right")) Beamer(c, x, y, w, h, frame, 1, false);
  else if (Is(label, "beamer right parked")) Beamer(c, x, y, w, h, frame, 1, true);
  else if (Is(label, "engine")) Engine(c, x, y, w, h);
  else if (Is(label, "wheel")) PowerWheel(c, x, y, w, h);
  else return false;
  return true;
}

}  // namespace assetgen
