// Stand-in cells of the last boss's forms and the hidden boss: a lotus
// spirit rising from an opening flower (petal, blossom and vale in white,
// rose and gold; noir de gicleur in violet and crimson, with two blade wings;
// blacker all black with burning eyes), the dark veil that flares behind the
// last two, and their title pictures. The body faces left (the game mirrors
// it to face right); its four frames open the flower and pulse the heart it
// is hit at.
#pragma once

#include <cmath>

#include "shell/sprite_rects.h"
#include "tools/assetgen/assetgen_enemies.h"

namespace assetgen {

namespace lotus {

using enemies::Petal;
using enemies::kGlowWhite;
using enemies::kWhite;

struct Palette {
  Rgb petal, petalLit, robe, skin, crown, heart;
};
constexpr Palette kPale{{250, 170, 205}, {255, 235, 245}, {235, 235, 255}, {255, 232, 215}, {250, 205, 80}, {255, 90, 160}};
constexpr Palette kNoir{{120, 40, 150}, {200, 90, 220}, {70, 20, 90}, {220, 200, 230}, {230, 40, 70}, {255, 40, 80}};
constexpr Palette kBlack{{40, 20, 45}, {90, 50, 95}, {16, 8, 20}, {60, 50, 70}, {200, 20, 40}, {255, 30, 30}};

// The spirit: the flower it stands in at the bottom (opening with the frame),
// a robed figure with a halo and a crown, one hand held out to the left, and
// its heart glowing at the centre of the flower.
inline void Body(Canvas& c, int x, int y, int w, int h, int frame, const Palette& p, bool burningEyes) {
  const double cx = x + w * 0.5, base = y + h * 0.78;
  const double open = 0.75 + 0.12 * frame;
  Ring(c, cx, y + h * 0.2, w * 0.15, w * 0.19, Mix(p.crown, kWhite, 90));   // the halo
  for (int k = 0; k < 7; ++k) {   // the flower, petals fanning upward
    const double a = kPi + (k + 0.5) * kPi / 7;
    Petal(c, cx, base, a, h * 0.36 * open, w * 0.09, k % 2 ? p.petal : p.petalLit, 0.5, 0.1);
  }
  const double robeX[5] = {cx - w * 0.1, cx + w * 0.1, cx + w * 0.2, cx, cx - w * 0.2};
  const double robeY[5] = {y + h * 0.34, y + h * 0.34, base, base + 3, base};
  FillPolygon(c, robeX, robeY, 5, kInk);
  const double innerX[5] = {cx - w * 0.08, cx + w * 0.08, cx + w * 0.17, cx, cx - w * 0.17};
  const double innerY[5] = {y + h * 0.35, y + h * 0.35, base - 1, base + 1, base - 1};
  FillPolygon(c, innerX, innerY, 5, p.robe);
  Line(c, cx - w * 0.06, y + h * 0.44, cx - w * 0.42, y + h * 0.38, 3, p.skin);   // the hand held out
  FillCircle(c, cx - w * 0.44, y + h * 0.38, 2.5, kGlowWhite);
  enemies::Blob(c, cx, y + h * 0.24, w * 0.1, h * 0.1, p.skin);   // the face
  const Rgb eye = burningEyes ? Rgb{255, 40, 40} : Rgb{60, 30, 80};
  FillCircle(c, cx - w * 0.045, y + h * 0.23, burningEyes ? 2.0 : 1.5, eye);
  if (burningEyes) FillCircle(c, cx + w * 0.04, y + h * 0.23, 2.0, eye);
  for (int k = -1; k <= 1; ++k)   // the crown
    Triangle(c, cx + k * w * 0.06 - 3, y + h * 0.14, cx + k * w * 0.06 + 3, y + h * 0.14, cx + k * w * 0.06,
             y + h * 0.05, p.crown);
  const double pulse = 0.05 + 0.012 * ((frame + 1) % 4);
  RadialDisc(c, cx, base - h * 0.08, w * pulse + 2, kWhite, p.heart);   // the heart it is hit at
}

// A blade wing pointing right (the game turns it up and down beside noir).
inline void Wing(Canvas& c, int x, int y, int w, int h, bool upper) {
  const double cy = y + h * 0.5;
  for (int k = 0; k < 4; ++k) {
    const double spread = (k - 1.5) * h * 0.1 * (upper ? 1 : -1);
    const double xs[3] = {x + 4.0, x + w - 3.0 - 6 * std::abs(k - 1.5), x + 4.0};
    const double ys[3] = {cy - 6, cy + spread, cy + 6};
    FillPolygon(c, xs, ys, 3, kInk);
    const double xi[3] = {x + 6.0, x + w - 6.0 - 6 * std::abs(k - 1.5), x + 6.0};
    const double yi[3] = {cy - 4, cy + spread, cy + 4};
    FillPolygon(c, xi, yi, 3, k % 2 ? Rgb{150, 40, 170} : Rgb{230, 50, 90});
  }
  FillCircle(c, x + 6.0, cy, 5, Rgb{255, 200, 230});
}

// The veil flaring behind noir and blacker, drawn added to the screen and
// turned upside down: crimson and violet tongues hanging from the top of the
// cell (rising from below on screen), black where it adds nothing.
inline void Veil(Canvas& c, int x, int y, int w, int h) {
  FillRect(c, x, y, w, h, Rgb{0, 0, 0});
  for (int k = 0; k < 9; ++k) {
    const double fx = x + w * (0.1 + 0.1 * k);
    const double len = h * (0.45 + 0.35 * std::sin(k * 1.7 + 0.4) * std::sin(k * 1.7 + 0.4));
    const Rgb col = k % 2 ? Rgb{110, 20, 60} : Rgb{70, 20, 110};
    for (int j = 0; j < static_cast<int>(len); j += 2) {
      const double t = j / len;
      const double half = w * 0.06 * (1 - t) + 1;
      const double sway = std::sin(j * 0.03 + k) * w * 0.03;
      FillEllipse(c, fx + sway, y + j, half, 2, Scale(col, static_cast<int>(100 - 70 * t)));
    }
  }
  RadialDisc(c, x + w / 2.0, y + h * 0.08, w * 0.4, Rgb{140, 40, 90}, Rgb{0, 0, 0});
}

// A title band: the name in white over a dark ribbon that fades at both ends.
inline void TitleBand(Canvas& c, Fonts& f, int x, int y, int w, int h, const char* text, Rgb tint) {
  FillRect(c, x, y, w, h, Rgb{0, 0, 0});
  for (int i = 0; i < w; ++i) {
    const int edge = std::abs(2 * i - w) * 100 / w;
    FillRect(c, x + i, y, 1, h, Scale(tint, 100 - edge));
  }
  TextInBox(c, f, x, y, w, h, text, h - 2, kWhite, 1, Rgb{40, 0, 40});
}

}  // namespace lotus

// Draws a last-boss cell by its label ("lotus:F", "lotus noir:F", "lotus
// blacker", "lotus wing:up", "lotus wing:down"). False for a label it does
// not know.
inline bool DrawLotusCell(Canvas& c, const char* label, int x, int y, int w, int h) {
  using enemies::Is;
  if (Is(label, "lotus")) lotus::Body(c, x, y, w, h, enemies::FrameOf(label), lotus::kPale, false);
  else if (Is(label, "lotus noir")) lotus::Body(c, x, y, w, h, enemies::FrameOf(label), lotus::kNoir, false);
  else if (Is(label, "lotus blacker")) lotus::Body(c, x, y, w, h, 2, lotus::kBlack, true);
  else if (Is(label, "lotus wing")) lotus::Wing(c, x, y, w, h, enemies::FrameOf(label) == 0);
  else return false;
  return true;
}

// The fixed cells of the last boss: its title bands (4077, 4078), the
// hidden boss's (4073, 4074) and its tall title (4075), and the veil (4079).
// False for any other cell.
inline bool DrawLotusFixedCell(Canvas& c, Fonts& f, const FixedCell& cell) {
  const int x = cell.x, y = cell.y, w = cell.w, h = cell.h;
  SetClip(c, x, y, w, h);
  switch (cell.id) {
    case 4077: lotus::TitleBand(c, f, x, y, w, h, "ML LOTUS", Rgb{200, 80, 150}); break;
    case 4078: lotus::TitleBand(c, f, x, y, w, h, "petal - blossom - vale - noir de gicleur", Rgb{120, 60, 180}); break;
    case 4073: lotus::TitleBand(c, f, x, y, w, h, "xxx LOTUS", Rgb{160, 20, 40}); break;
    case 4074: lotus::TitleBand(c, f, x, y, w, h, "blacker", Rgb{90, 10, 30}); break;
    case 4075:   // a tall dark silhouette with burning eyes
      FillRect(c, x, y, w, h, Rgb{0, 0, 0});
      lotus::Body(c, x, y + h / 4, w, h / 2, 3, lotus::kBlack, true);
      for (int k = 0; k < 7; ++k) {
        const char letter[2] = {"BLACKER"[k], 0};
        TextInBox(c, f, x, y + 12 + 16 * k, w, 16, letter, 14, Rgb{255, 60, 60}, 1, Rgb{0, 0, 0});
      }
      break;
    case 4079: lotus::Veil(c, x, y, w, h); break;
    default:
      ResetClip(c);
      return false;
  }
  ResetClip(c);
  return true;
}

}  // namespace assetgen
