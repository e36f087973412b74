// The stand-in pictures of the players: each character as a flying girl in
// her colour (upper body by facing, lower body, both in three frames of
// flight), her two guns with their muzzle flashes, the jets, the hit pose;
// the shots (character 1's tracers, character 2's bolts and lance,
// character 3's blade flash, which is also a frame of the flare burst),
// the shell casings, the relics that fly as familiars, and the gem that
// lowers the gem value.
#pragma once

#include <cmath>
#include <cstdint>

#include "tools/assetgen/assetgen_draw.h"

namespace assetgen {

namespace players {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kSkin{255, 218, 188};
constexpr Rgb kSkinShade{222, 168, 140};
constexpr Rgb kWhiteHot{255, 255, 255};
constexpr Rgb kBrass{224, 176, 72};

constexpr int kBase[4] = {0, 1024, 1096, 1124};

struct Palette {
  Rgb hair, hairDark, dress, dressDark, trim, boots;
};
// By character 1..3: red, cyan, gold.
inline Palette PaletteOf(int character) {
  switch (character) {
    case 2:
      return {{40, 70, 150}, {20, 30, 80}, {64, 208, 255}, {20, 110, 170}, {235, 250, 255}, {40, 50, 90}};
    case 3:
      return {{250, 240, 220}, {190, 170, 140}, {255, 200, 48}, {170, 110, 20}, {150, 40, 60}, {100, 60, 30}};
    default:
      return {{150, 30, 50}, {80, 10, 30}, {255, 72, 96}, {160, 20, 50}, {255, 230, 120}, {60, 30, 40}};
  }
}

// Head, hair and upper body facing s (+1 right, -1 left); (cx, cy) is the
// neck. The arm reaches forward to the guns at chest height.
inline void UpperBody(Canvas& c, double cx, double cy, double s, int character, int frame, bool hurt) {
  const Palette p = PaletteOf(character);
  const double flow = frame * 1.5;
  // hair streaming back
  const double hx[5] = {cx + s * 6, cx - s * 20 - flow, cx - s * 26 - flow, cx - s * 14, cx - s * 2};
  const double hy[5] = {cy - 22, cy - 18 + frame, cy - 6 + frame * 2, cy - 2, cy - 8};
  FillPolygon(c, hx, hy, 5, p.hairDark);
  // torso: a bodice over a puffed sleeve
  const double tx[4] = {cx - 9, cx + 9, cx + 11, cx - 11};
  const double ty[4] = {cy, cy, cy + 27, cy + 27};
  FillPolygon(c, tx, ty, 4, kInk);
  const double ix[4] = {cx - 7.5, cx + 7.5, cx + 9.5, cx - 9.5};
  const double iy[4] = {cy + 1.5, cy + 1.5, cy + 27, cy + 27};
  FillPolygon(c, ix, iy, 4, hurt ? Mix(p.dress, kWhiteHot, 120) : p.dress);
  FillRect(c, static_cast<int>(cx - 9), static_cast<int>(cy + 14), 19, 3, p.trim);
  Line(c, cx, cy + 2, cx, cy + 13, 2, p.dressDark);
  // the back arm hangs, the front arm holds the gun forward
  Line(c, cx - s * 6, cy + 4, cx - s * 8, cy + 16, 5, p.dressDark);
  Line(c, cx + s * 4, cy + 4, cx + s * 16, cy + 19 - frame, 5, kInk);
  Line(c, cx + s * 4, cy + 4, cx + s * 16, cy + 19 - frame, 3.5, kSkin);
  FillCircle(c, cx + s * 4, cy + 4, 4.5, p.dress);
  FillCircle(c, cx + s * 17, cy + 19 - frame, 2.5, kSkin);
  // head
  const double headX = cx + s * 2, headY = cy - 11;
  FillCircle(c, headX, headY, 10.5, kInk);
  FillCircle(c, headX, headY, 9.5, kSkin);
  // fringe and crown of hair over the back of the head
  FillEllipse(c, headX - s * 3, headY - 5, 9.5, 6, p.hair);
  FillEllipse(c, headX - s * 6, headY + 1, 5, 7, p.hair);
  Line(c, headX + s * 1, headY - 9, headX + s * 8, headY - 3, 3, p.hair);
  // eye and mouth on the facing side
  if (hurt) {
    Line(c, headX + s * 3, headY - 1, headX + s * 7, headY + 3, 1.5, kInk);
    Line(c, headX + s * 3, headY + 3, headX + s * 7, headY - 1, 1.5, kInk);
  } else {
    FillEllipse(c, headX + s * 5, headY + 1, 1.6, 2.6, kInk);
    Plot(c, static_cast<int>(headX + s * 5), static_cast<int>(headY), kWhiteHot);
  }
  Line(c, headX + s * 6, headY + 6, headX + s * 8, headY + 6, 1, kSkinShade);
  // a character's own mark: a ribbon, a hair band, a circlet
  if (character == 1) {
    Triangle(c, headX - s * 8, headY - 8, headX - s * 16, headY - 14, headX - s * 15, headY - 3, p.trim);
  } else if (character == 2) {
    Line(c, headX - s * 8, headY - 4, headX + s * 6, headY - 9, 2.5, p.trim);
  } else {
    Line(c, headX - s * 8, headY - 5, headX + s * 8, headY - 5, 2, Rgb{255, 230, 120});
    FillCircle(c, headX + s * 6, headY - 5, 2, Rgb{90, 200, 255});
  }
}

// Skirt, legs and boots below the waist at (cx, top); the same for either
// facing (the game does not mirror it), swaying with the frame.
inline void LowerBody(Canvas& c, double cx, double top, int character, int frame) {
  const Palette p = PaletteOf(character);
  const double sway = (frame - 1) * 2.0;
  // legs trail a little, swinging apart and back in the flight frames
  const double lx[2] = {cx - 4 - sway, cx + 4 + sway * 0.5};
  for (int k = 0; k < 2; k++) {
    const double knee = top + 26, foot = top + 46 - 3 * ((frame + k) % 3);
    Line(c, cx + (k ? 3 : -3), top + 12, lx[k], knee, 7, kInk);
    Line(c, lx[k], knee, lx[k] - 3, foot, 7, kInk);
    Line(c, cx + (k ? 3 : -3), top + 12, lx[k], knee, 5, kSkin);
    Line(c, lx[k], knee, lx[k] - 3, foot, 5, p.boots);
    FillEllipse(c, lx[k] - 2, foot + 2, 5, 3, p.boots);
    FillRect(c, static_cast<int>(lx[k] - 6), static_cast<int>(knee + 1), 7, 2, p.trim);
  }
  // skirt with a fluttering hem
  double sx[8], sy[8];
  sx[0] = cx - 10, sy[0] = top;
  sx[1] = cx + 10, sy[1] = top;
  for (int k = 0; k < 5; k++) {
    sx[2 + k] = cx + 17 - k * 8.5 - sway;
    sy[2 + k] = top + 20 + ((k + frame) % 2 ? 3 : 0);
  }
  sx[7] = cx - 16 - sway, sy[7] = top + 16;
  FillPolygon(c, sx, sy, 8, kInk);
  for (int k = 0; k < 8; k++) sx[k] += (sx[k] < cx ? 1.5 : -1.5), sy[k] += (k < 2 ? 1 : -1.5);
  FillPolygon(c, sx, sy, 8, p.dressDark);
  FillRect(c, static_cast<int>(cx - 9), static_cast<int>(top + 1), 19, 4, p.dress);
  Line(c, cx - 14 - sway, top + 16, cx + 14 - sway, top + 16, 2, p.trim);
}

// One gun in a 64 x 32 box at (x, y), muzzle on side s; flash 0 none, 2 the
// first big flash, 1 the dying small one.
inline void Gun(Canvas& c, double x, double y, double s, int character, int flash) {
  const double cy = y + 14;
  const double back = s > 0 ? x + 10 : x + 54, muzzle = s > 0 ? x + 52 : x + 12;
  if (character == 3) {
    // a wand of gold with a blue stone at its tip
    Line(c, back, cy + 2, muzzle, cy - 1, 5, kInk);
    Line(c, back, cy + 2, muzzle, cy - 1, 3, Rgb{240, 190, 70});
    FillCircle(c, muzzle, cy - 1, 5, kInk);
    FillCircle(c, muzzle, cy - 1, 4, Rgb{90, 200, 255});
    Plot(c, static_cast<int>(muzzle - 1), static_cast<int>(cy - 3), kWhiteHot);
  } else {
    const Rgb steel = character == 2 ? Rgb{150, 190, 220} : Rgb{120, 120, 140};
    const Rgb dark = character == 2 ? Rgb{40, 70, 110} : Rgb{50, 45, 60};
    FillRect(c, static_cast<int>(std::fmin(back, muzzle)) - 1, static_cast<int>(cy - 5), 44, 9, kInk);
    FillRect(c, static_cast<int>(std::fmin(back, muzzle)), static_cast<int>(cy - 4), 42, 7, steel);
    FillRect(c, static_cast<int>(std::fmin(back, muzzle)), static_cast<int>(cy - 4), 42, 2, Mix(steel, kWhiteHot, 120));
    // grip and magazine
    const double gx = back + s * 6;
    Line(c, gx, cy + 2, gx - s * 3, cy + 14, 6, kInk);
    Line(c, gx, cy + 2, gx - s * 3, cy + 13, 4, dark);
    Line(c, gx + s * 14, cy + 2, gx + s * 14, cy + 10, 5, dark);
    FillRect(c, static_cast<int>(muzzle - (s > 0 ? 6 : 0)), static_cast<int>(cy - 3), 6, 5, dark);
  }
  if (flash > 0) {
    const double r = flash == 2 ? 11 : 6, fx = muzzle + s * (r * 0.7);
    Star(c, fx, cy - 1, r * 0.35, r, 6, 0.25, Rgb{255, 170, 40});
    Star(c, fx, cy - 1, r * 0.2, r * 0.6, 6, 0.0, Rgb{255, 245, 170});
    FillCircle(c, fx, cy - 1, r * 0.25, kWhiteHot);
  }
}

// The jet under the boots: a flame whose tail streams back to the left.
inline void Jet(Canvas& c, int x, int y, int w, int h, int character) {
  const Rgb hot = character == 2 ? Rgb{200, 250, 255} : Rgb{255, 250, 200};
  const Rgb cool = character == 2 ? Rgb{40, 120, 255} : (character == 3 ? Rgb{255, 160, 30} : Rgb{255, 70, 30});
  const double cy = y + h / 2.0;
  for (int i = 0; i < w; i++) {
    const double t = static_cast<double>(i) / w;   // 0 at the tail, 1 at the nozzle
    const double half = (h / 2.0 - 1) * std::sqrt(t);
    FillRect(c, x + i, static_cast<int>(std::round(cy - half)), 1, static_cast<int>(std::round(2 * half)) + 1,
             Mix(cool, hot, static_cast<int>(255 * t)));
  }
  FillEllipse(c, x + w - 4.0, cy, 4, h * 0.22, kWhiteHot);
}

// A flare burst in frame k (0..7): a bright core and a curved slash that
// spreads and dims. Character 3's blade is two of its frames.
inline void Burst(Canvas& c, double cx, double cy, double m, int k) {
  const int dim = 255 - 22 * k;
  const Rgb gold = Scale(Rgb{255, 200, 80}, dim * 100 / 255);
  const Rgb core = Scale(Rgb{255, 250, 220}, dim * 100 / 255);
  const double r = m * (0.22 + 0.035 * k);
  RadialDisc(c, cx, cy, m * 0.48, Scale(gold, 45), kBlack);
  for (int i = 0; i < 8; i++) {
    const double a = i * kPi / 4 + k * 0.2;
    Line(c, cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6, cx + std::cos(a) * (r + m * 0.14),
         cy + std::sin(a) * (r + m * 0.14), 1.5, gold);
  }
  // the crescent: a disc with a bite out of its left side
  for (int j = static_cast<int>(cy - r) - 1; j <= static_cast<int>(cy + r) + 1; j++)
    for (int i = static_cast<int>(cx - r) - 1; i <= static_cast<int>(cx + r) + 1; i++) {
      const double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
      const double bx = dx + r * 0.45;
      if (dx * dx + dy * dy <= r * r && bx * bx + dy * dy > r * r * 0.8) Plot(c, i, j, core);
    }
  FillCircle(c, cx, cy, r * 0.25, core);
}

// A relic that flies as a familiar (48 x 48): 0 a plain orb, 1 the ram's
// spearhead (pointing down: the game turns it outward), 2 the prism that
// turns blades to lances, 3 the shield.
inline void Relic(Canvas& c, double cx, double cy, double m, int kind) {
  const Rgb gold{255, 210, 90}, goldDark{170, 110, 20};
  if (kind == 1) {
    const double xs[6] = {cx, cx + m * 0.22, cx + m * 0.12, cx, cx - m * 0.12, cx - m * 0.22};
    const double ys[6] = {cy + m * 0.46, cy - m * 0.02, cy - m * 0.14, cy - m * 0.40, cy - m * 0.14, cy - m * 0.02};
    FillPolygon(c, xs, ys, 6, kInk);
    const double xi[4] = {cx, cx + m * 0.17, cx, cx - m * 0.17};
    const double yi[4] = {cy + m * 0.40, cy, cy - m * 0.34, cy};
    FillPolygon(c, xi, yi, 4, Rgb{220, 230, 250});
    Triangle(c, cx, cy + m * 0.40, cx + m * 0.17, cy, cx, cy, Rgb{140, 150, 190});
    FillRect(c, static_cast<int>(cx - m * 0.24), static_cast<int>(cy - m * 0.12), static_cast<int>(m * 0.48), 4, gold);
    FillCircle(c, cx, cy - m * 0.26, m * 0.07, Rgb{255, 60, 80});
  } else if (kind == 2) {
    const double xs[6] = {cx, cx + m * 0.30, cx + m * 0.30, cx, cx - m * 0.30, cx - m * 0.30};
    const double ys[6] = {cy - m * 0.44, cy - m * 0.16, cy + m * 0.16, cy + m * 0.44, cy + m * 0.16, cy - m * 0.16};
    FillPolygon(c, xs, ys, 6, kInk);
    const double xi[6] = {cx, cx + m * 0.26, cx + m * 0.26, cx, cx - m * 0.26, cx - m * 0.26};
    const double yi[6] = {cy - m * 0.39, cy - m * 0.14, cy + m * 0.14, cy + m * 0.39, cy + m * 0.14, cy - m * 0.14};
    FillPolygon(c, xi, yi, 6, Rgb{60, 170, 230});
    Triangle(c, cx, cy - m * 0.39, cx + m * 0.26, cy - m * 0.14, cx, cy, Rgb{200, 245, 255});
    Triangle(c, cx, cy + m * 0.39, cx - m * 0.26, cy + m * 0.14, cx, cy, Rgb{20, 90, 150});
    Line(c, cx - m * 0.4, cy + m * 0.05, cx + m * 0.4, cy - m * 0.05, 2, Rgb{255, 255, 200});
  } else if (kind == 3) {
    FillCircle(c, cx, cy, m * 0.42, kInk);
    FillCircle(c, cx, cy, m * 0.39, goldDark);
    FillCircle(c, cx, cy, m * 0.31, Rgb{150, 40, 60});
    Ring(c, cx, cy, m * 0.31, m * 0.36, gold);
    Star(c, cx, cy, m * 0.07, m * 0.22, 4, 0, gold);
    FillCircle(c, cx - m * 0.12, cy - m * 0.14, m * 0.05, kWhiteHot);
  } else {
    Ring(c, cx, cy, m * 0.30, m * 0.40, gold);
    RadialDisc(c, cx, cy, m * 0.26, kWhiteHot, Rgb{255, 170, 60});
  }
}

// A whole character as she flies (guns, body and jets, as the game puts
// her cells together), fitted into the box and centred: for portraits and
// story pictures.
inline void Portrait(Canvas& c, int x, int y, int w, int h, int character, int frame) {
  Canvas figure;
  InitCanvas(figure, 104, 112, kKey);
  const double xp = 50, yp = 56;
  Jet(figure, static_cast<int>(xp - 60), static_cast<int>(yp + 24), 32, 16, character);
  Gun(figure, xp - 12, yp - 16, 1, character, 0);
  LowerBody(figure, xp - 8, yp, character, frame % 3);
  UpperBody(figure, xp - 6, yp - 24, 1, character, frame % 3, false);
  Gun(figure, xp - 16, yp - 12, 1, character, 0);
  const double k = std::fmin(w / 104.0, h / 112.0);
  const int ox = x + static_cast<int>((w - 104 * k) / 2), oy = y + static_cast<int>((h - 112 * k) / 2);
  for (int j = 0; j < static_cast<int>(112 * k); j++)
    for (int i = 0; i < static_cast<int>(104 * k); i++) {
      const int si = static_cast<int>(i / k), sj = static_cast<int>(j / k);
      if (!IsKey(figure, si, sj)) Plot(c, ox + i, oy + j, Get(figure, si, sj));
    }
}

// A character's face (her head with its hair and mark, from the upper body
// she flies with), fitted into the box and centred: for the status panel's
// portrait box.
inline void Face(Canvas& c, int x, int y, int w, int h, int character) {
  Canvas figure;
  InitCanvas(figure, 80, 80, kKey);
  const double cx = 40, cy = 44;                  // the head sits at (42, 33)
  UpperBody(figure, cx, cy, 1, character, 0, false);
  const int side = 32, left = 23, top = 15;      // the head, the ribbon and the fringe
  const double k = std::fmin(w / static_cast<double>(side), h / static_cast<double>(side));
  const int size = static_cast<int>(side * k);
  const int ox = x + (w - size) / 2, oy = y + (h - size) / 2;
  for (int j = 0; j < size; j++)
    for (int i = 0; i < size; i++) {
      const int si = left + static_cast<int>(i / k), sj = top + static_cast<int>(j / k);
      if (!IsKey(figure, si, sj)) Plot(c, ox + i, oy + j, Get(figure, si, sj));
    }
}

// The player's cells, the shots, casings, relics and the gem that lowers the
// gem value, by sprite id; false for any other id.
inline bool DrawPlayerCell(Canvas& c, int id, int x, int y, int w, int h) {
  const double cx = x + w / 2.0, cy = y + h / 2.0, m = std::fmin(w, h);
  for (int character = 1; character <= 3; character++) {
    const int k = id - kBase[character];
    if (k < 0 || k > 21) continue;
    if (k <= 5) {   // upper body: cell at (xp - 48, yp - 48), neck near (xp - 6, yp - 24)
      UpperBody(c, x + 42.0, y + 24.0, k < 3 ? 1 : -1, character, k % 3, false);
    } else if (k <= 8) {   // lower body: cell at (xp - 48, yp), waist at (xp - 8, yp)
      LowerBody(c, x + 40.0, y, character, k - 6);
    } else if (k <= 20) {   // guns: gun 1 then gun 0, plain, big flash, small flash, by facing
      const int n = k - 9, left = n >= 6, flash = (n % 6) / 2;
      Gun(c, x, y, left ? -1 : 1, character, flash == 0 ? 0 : (flash == 1 ? 2 : 1));
    } else {
      Jet(c, x, y, w, h, character);
    }
    return true;
  }
  if (id >= 1076 && id <= 1079) {   // hit pose: knocked back, a flash behind
    const int character = id == 1076 ? 1 : id - 1076;
    Star(c, cx, cy - 4, m * 0.14, m * 0.48, 9, 0.2, Rgb{255, 90, 90});
    Star(c, cx, cy - 4, m * 0.08, m * 0.30, 9, 0.5, Rgb{255, 230, 200});
    LowerBody(c, cx - 2, cy + 4, character, 1);
    UpperBody(c, cx - 4, cy - 14, -1, character, 2, true);
    return true;
  }
  switch (id) {
    case 1118:
    case 1119:   // character 2's rifle, its two cells alternating as it cycles
      Gun(c, x, y, 1, 2, 0);
      FillRect(c, x + 14, y + 3, 16, 4, kInk);
      FillRect(c, x + 15, y + 4, 14, 2, id == 1118 ? Rgb{90, 220, 255} : Rgb{200, 250, 255});
      return true;
    case 1120:   // its slide, drawn over it and pushed back by the recoil
      FillRect(c, x + 12, y + 8, 34, 5, kInk);
      FillRect(c, x + 13, y + 9, 32, 3, Rgb{200, 220, 240});
      return true;
    case 1054:
    case 1055: {   // character 1's tracer (drawn additively)
      const double len = id == 1054 ? 14 : 15.5;
      FillEllipse(c, cx, cy, len, 5.5, Rgb{255, 150, 50});
      FillEllipse(c, cx + 2, cy, len - 2, 3.5, Rgb{255, 235, 150});
      FillEllipse(c, cx + 4, cy, len - 5, 2, kWhiteHot);
      return true;
    }
    case 1122:
    case 1123: {   // character 2's burst bolt
      const double tail = id == 1122 ? 0 : 2;
      FillEllipse(c, cx - 2 - tail, cy, 11 + tail, 4.5, Rgb{20, 90, 170});
      Triangle(c, cx + 6, cy - 6, cx + 15, cy, cx + 6, cy + 6, Rgb{90, 220, 255});
      FillEllipse(c, cx, cy, 9, 2.5, Rgb{150, 240, 255});
      FillEllipse(c, cx + 3, cy, 5, 1.3, kWhiteHot);
      return true;
    }
    case 2055: {   // character 2's lance: a shaft of light with a bright point
      for (int j = 0; j < h; j++) {
        const int t = 255 - std::abs(2 * j - h) * 255 / h;
        FillRect(c, x, y + j, w - 10, 1, Mix(kBlack, Mix(Rgb{40, 140, 255}, kWhiteHot, t), t));
      }
      Triangle(c, x + w - 12.0, y + 2.0, x + w - 1.0, cy, x + w - 12.0, y + h - 2.0, Rgb{120, 210, 255});
      Triangle(c, x + w - 12.0, cy - 4, x + w - 4.0, cy, x + w - 12.0, cy + 4, kWhiteHot);
      return true;
    }
    case 2056:   // its other frame: the shaft's pulse
      for (int j = 4; j < h - 4; j++) {
        const int t = 255 - std::abs(2 * (j - 4) - (h - 8)) * 255 / (h - 8);
        FillRect(c, x, y + j, w, 1, Mix(kBlack, Mix(Rgb{60, 170, 255}, kWhiteHot, t), t));
      }
      return true;
    case 1072:   // a spent case from character 1's guns
    case 1094: { // a heavier one from a burst
      const double len = id == 1072 ? 5 : 8, r = id == 1072 ? 2.5 : 4;
      FillRect(c, static_cast<int>(cx - len) - 1, static_cast<int>(cy - r) - 1, static_cast<int>(2 * len) + 2,
               static_cast<int>(2 * r) + 2, kInk);
      FillRect(c, static_cast<int>(cx - len), static_cast<int>(cy - r), static_cast<int>(2 * len),
               static_cast<int>(2 * r), kBrass);
      FillRect(c, static_cast<int>(cx - len), static_cast<int>(cy - r), static_cast<int>(2 * len), 1, Rgb{255, 240, 170});
      FillRect(c, static_cast<int>(cx - len), static_cast<int>(cy - r), 2, static_cast<int>(2 * r),
               id == 1072 ? Rgb{150, 100, 40} : Rgb{200, 40, 40});
      return true;
    }
    case 99:
    case 100:
    case 101:
    case 102:
    case 103:
    case 105:   // the flare's burst frames after cell 98 (a fade particle steps through them)
      Burst(c, cx, cy, m, id - 98);
      return true;
    case 161: {   // the gem that lowers the gem value: dull, cracked, pointing down
      const double r = m / 2 - 0.5;
      const double xs[4] = {cx, cx + r * 0.8, cx, cx - r * 0.8}, ys[4] = {cy - r, cy, cy + r, cy};
      FillPolygon(c, xs, ys, 4, kInk);
      const double xi[4] = {cx, cx + r * 0.6, cx, cx - r * 0.6}, yi[4] = {cy - r + 1.5, cy, cy + r - 1.5, cy};
      FillPolygon(c, xi, yi, 4, Rgb{110, 90, 130});
      Triangle(c, cx - r * 0.5, cy - 1, cx + r * 0.5, cy - 1, cx, cy + r - 2, Rgb{60, 40, 80});
      Line(c, cx - 1, cy - r + 3, cx + 1, cy, 1, Rgb{200, 190, 220});
      return true;
    }
    case 164:
    case 165:
    case 166:
    case 167:
      Relic(c, cx, cy, m, id - 164);
      return true;
    default:
      return false;
  }
}

}  // namespace players

}  // namespace assetgen
