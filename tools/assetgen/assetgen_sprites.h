// The stand-in pictures: what every kind of cell looks like, and the seventeen
// image sheets laid out from the game's own cut tables.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/sprite_rects.h"
#include "tools/assetgen/assetgen_backgrounds.h"
#include "tools/assetgen/assetgen_bombs.h"
#include "tools/assetgen/assetgen_boss_eclipse.h"
#include "tools/assetgen/assetgen_boss_katharine.h"
#include "tools/assetgen/assetgen_boss_lotus.h"
#include "tools/assetgen/assetgen_boss_lotus_director.h"
#include "tools/assetgen/assetgen_boss_machina13th.h"
#include "tools/assetgen/assetgen_boss_mysty.h"
#include "tools/assetgen/assetgen_boss_neige.h"
#include "tools/assetgen/assetgen_boss_primrose.h"
#include "tools/assetgen/assetgen_boss_wendy.h"
#include "tools/assetgen/assetgen_draw.h"
#include "tools/assetgen/assetgen_enemies.h"
#include "tools/assetgen/assetgen_large_enemies.h"
#include "tools/assetgen/assetgen_looks.h"
#include "tools/assetgen/assetgen_players.h"

namespace assetgen {

// A bright, saturated colour picked by n.
inline Rgb Hue(uint32_t n) {
  // Twelve bright colours, the last but one plain white; Hue picks one by remainder, so any seed,
  // even a large hash, lands on an entry.
  static constexpr Rgb kHues[12] = {{255, 64, 64},  {255, 160, 32}, {255, 232, 48}, {160, 255, 64},
                                    {48, 232, 200}, {48, 200, 255}, {64, 128, 255}, {144, 96, 255},
                                    {224, 80, 255}, {255, 80, 176}, {255, 255, 255}, {255, 120, 96}};
  // The argument is unsigned, so no negative index can arise; for example, n = 17 gives entry 5
  // (sky blue), and n + 5 or n + 6 moves five or six places round the same list.
  return kHues[n % 12];
}

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
// The dark violet drawn a little larger under most filled shapes, so a thin dark rim shows round
// the colour on top.
constexpr Rgb kOutline{24, 8, 40};

// The characters' colours: sylke red, quistara cyan, ruen gold.
inline Rgb CharacterColour(int character) {
  // Entry 0 is a neutral grey, returned for character 0 and for any number outside 0..3.
  static constexpr Rgb kColours[4] = {{200, 200, 200}, {255, 72, 96}, {64, 208, 255}, {255, 200, 48}};
  return kColours[(character >= 0 && character < 4) ? character : 0];
}

// Returns the value of the first decimal digit anywhere in the string, or 0 when there is none:
// "ab3c7" gives 3.
inline int DigitOf(const char* s) {
  for (; *s; s++)
    if (*s >= '0' && *s <= '9') return *s - '0';
  return 0;
}

// --- single cells --------------------------------------------------------------

inline void DrawEnemy(Canvas& c, int x, int y, int w, int h, uint32_t seed, int frame, bool big) {
  // The hull is the seed's hue pulled toward dark violet; the trim takes the hue five places
  // further round the list, so the two contrast.
  Rgb hull = Mix(Hue(seed), Rgb{60, 30, 70}, 150);
  Rgb trim = Hue(seed + 5);
  double cx = x + w / 2.0, cy = y + h / 2.0;
  // The low two bits of the seed choose one of four body shapes.
  int shape = static_cast<int>(seed % 4);
  if (shape == 0) {  // dart facing left
    double xs[5] = {x + 2.0, x + w * 0.7, x + w - 2.0, x + w * 0.7, x + w * 0.45};
    double ys[5] = {cy, y + 3.0, cy, y + h - 3.0, cy};
    // The outline quad is drawn first and the hull quad, inset by two or three pixels, over it, so
    // only a dark border of the first remains.
    FillPolygon(c, xs, ys, 4, kOutline);
    double xi[4] = {x + 4.0, x + w * 0.68, x + w - 5.0, x + w * 0.68}, yi[4] = {cy, y + 5.0, cy, y + h - 5.0};
    FillPolygon(c, xi, yi, 4, hull);
  } else if (shape == 1) {  // saucer
    FillEllipse(c, cx, cy, w * 0.48, h * 0.30, kOutline);
    FillEllipse(c, cx, cy, w * 0.45, h * 0.26, hull);
    FillEllipse(c, cx, cy - h * 0.12, w * 0.22, h * 0.22, Mix(hull, kWhite, 80));
  } else if (shape == 2) {  // pod with fins
    Triangle(c, cx, y + 1.0, x + w - 2.0, cy, cx, cy, trim);
    Triangle(c, cx, y + h - 1.0, x + w - 2.0, cy, cx, cy, trim);
    FillEllipse(c, cx - w * 0.05, cy, w * 0.36, h * 0.34, kOutline);
    FillEllipse(c, cx - w * 0.05, cy, w * 0.33, h * 0.30, hull);
  } else {  // crab of plates
    // Three plates stepping right and down, each mixed further toward the outline colour (weights
    // 0, 60, 120), so the rear plates look darker.
    for (int k = 0; k < 3; k++)
      FillRect(c, x + 3 + k * w / 4, y + 4 + k * 3, w / 3, h - 8 - k * 6, Mix(hull, kOutline, 60 * k));
    FillCircle(c, cx, cy, std::fmin(w, h) * 0.28, hull);
  }
  // a glowing eye that pulses with the frame: the enemy looks alive
  double r = std::fmin(w, h) * (0.10 + 0.02 * (frame % 4));
  FillCircle(c, cx - w * 0.12, cy, r + 1.5, kOutline);
  FillCircle(c, cx - w * 0.12, cy, r, Rgb{255, 60, 40});
  FillCircle(c, cx - w * 0.12 - r * 0.3, cy - r * 0.3, r * 0.35, Rgb{255, 230, 200});
  // Big enemies get six trim studs along the lower fifth, small ones two, spaced a tenth of the
  // width apart from a quarter in.
  for (int k = 0; k < (big ? 6 : 2); k++)
    FillRect(c, x + w / 4 + k * w / 10, y + h - h / 5, 3, 3, trim);
}

inline void DrawGem(Canvas& c, int x, int y, int w, int h, uint32_t seed) {
  Rgb col = Hue(seed * 3 + 4);
  // The radius leaves a one-pixel margin inside the cell.
  double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0 - 1;
  double xs[4] = {cx, cx + r * 0.75, cx, cx - r * 0.75}, ys[4] = {cy - r, cy, cy + r, cy};
  FillPolygon(c, xs, ys, 4, kOutline);
  double xi[4] = {cx, cx + r * 0.6, cx, cx - r * 0.6}, yi[4] = {cy - r + 2, cy, cy + r - 2, cy};
  FillPolygon(c, xi, yi, 4, col);
  // A light facet on the upper right and a shadowed one on the lower left give the gem its cut
  // look.
  Triangle(c, cx, cy - r + 2, cx + r * 0.6, cy, cx, cy, Mix(col, kWhite, 140));
  Triangle(c, cx, cy + r - 2, cx - r * 0.6, cy, cx, cy, Scale(col, 60));
  // sparkle
  Star(c, cx - r * 0.25, cy - r * 0.35, 0.8, r * 0.35, 4, 0, kWhite);
}

inline void DrawFlare(Canvas& c, int x, int y, int w, int h, Rgb col) {
  double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0;
  // A white halo fading to black at its rim, then a smaller tinted disc, so the edge stays dark.
  RadialDisc(c, cx, cy, r, kWhite, kBlack);
  RadialDisc(c, cx, cy, r * 0.8, Mix(col, kWhite, 128), kBlack);
  Star(c, cx, cy, r * 0.08, r * 0.95, 4, 0, Mix(col, kWhite, 200));
}

inline void DrawSpark(Canvas& c, int x, int y, int w, int h, int frame, uint32_t seed) {
  // Drawn additively and often scaled up: thin rays round a small hot core,
  // shrinking and dimming frame by frame; the halo fades out at its rim.
  const int k = frame % 8, dim = 100 - 10 * k;
  double cx = x + w / 2.0, cy = y + h / 2.0, r = std::fmin(w, h) / 2.0 * (1.0 - 0.06 * k);
  // The seed's parity picks an amber or an ice-blue spark.
  Rgb col = (seed % 2) ? Rgb{255, 200, 64} : Rgb{120, 220, 255};
  RadialDisc(c, cx, cy, r * 0.9, Scale(col, 24 * dim / 100), kBlack);
  Star(c, cx, cy, r * 0.05, r * 0.95, 4, k * 0.4, Scale(Mix(col, kWhite, 140), dim));
  // The second, shorter star is turned a further quarter of pi, so its four rays fall between
  // those of the first and the spark shows eight.
  Star(c, cx, cy, r * 0.04, r * 0.55, 4, k * 0.4 + kPi / 4, Scale(col, dim));
  RadialDisc(c, cx, cy, r * 0.26, Scale(kWhite, dim), Scale(col, dim));
}

inline void DrawLook(Canvas& c, Fonts& f, const SpriteLookRow& row, int x, int y, int w, int h) {
  // An empty cell returns before any clip is set, so nothing has to be reset.
  if (w <= 0 || h <= 0) return;
  SetClip(c, x, y, w, h);
  const int id = row.id;
  // Hashing the id gives each sprite the same colours on every run, and different ones for
  // neighbouring ids.
  const uint32_t seed = Hash(static_cast<uint32_t>(id));
  const double cx = x + w / 2.0, cy = y + h / 2.0, m = std::fmin(w, h);
  // Bomb and player sprites are claimed by id before the look is consulted; the clip is reset on
  // this early return so later drawing is not confined to this cell.
  if (bombs::DrawBombCell(c, id, x, y, w, h) || players::DrawPlayerCell(c, id, x, y, w, h)) {
    ResetClip(c);
    return;
  }
  switch (row.look) {
    case LOOK_NONE:
      break;
    case LOOK_PANEL: {
      // The status panel under the numbers the game draws on it: score
      // (local x 60..200, top row), frict and gems (second row), the mana
      // trough (206..306) and the lives (232.. on the top row).
      int character = id == 80 ? 1 : (id == 130 ? 2 : 3);
      const Rgb tint = CharacterColour(character);
      GradientRect(c, x, y, w, h, Rgb{44, 20, 80}, Rgb{14, 6, 32});
      FillRect(c, x, y + h - 2, w, 2, Mix(tint, kBlack, 120));
      // A 28-pixel darker box with the full tint inset two pixels inside it frames the face.
      FillRect(c, x + 1, y + 1, 28, h - 2, Mix(tint, kBlack, 60));
      FillRect(c, x + 3, y + 3, 24, h - 6, tint);
      // The portrait box shows whose panel it is: her face, not a number (a
      // number would read as the player's).
      players::Face(c, x + 3, y + 3, 24, h - 6, character);
      Text(c, f, x + 32, y + 2, "SCORE", 8, Mix(tint, kWhite, 140));
      Text(c, f, x + 32, y + 19, "FRICT", 8, Mix(tint, kWhite, 140));
      Text(c, f, x + 178, y + 19, "GEM", 8, Mix(tint, kWhite, 140));
      // The mana bar is drawn before the panel: its trough is left open.
      FrameRect(c, x + 204, y + 17, 104, 10, Mix(tint, kWhite, 60));
      // Rows y+18..y+25 and columns x+205..x+306, just inside the frame, are written straight into
      // the pixel bytes (three per pixel, rows w pixels long) with the key colour, bypassing Plot
      // and the clip.
      for (int j = y + 18; j < y + 26; j++)
        for (int i = x + 205; i < x + 307; i++) {
          uint8_t* p = &c.px[(static_cast<size_t>(j) * c.w + i) * 3];
          p[0] = static_cast<uint8_t>(kKey.r);
          p[1] = static_cast<uint8_t>(kKey.g);
          p[2] = static_cast<uint8_t>(kKey.b);
        }
      break;
    }
    case LOOK_LABEL:
      // Small labels fill almost the full height with a one-pixel edge; the big ones leave six
      // pixels and take a three-pixel edge.
      TextInBox(c, f, x, y, w, h, row.label, h - 2, Rgb{255, 224, 96}, 1, Rgb{80, 20, 100});
      break;
    case LOOK_LABEL_BIG:
      TextInBox(c, f, x, y, w, h, row.label, h - 6, Rgb{255, 255, 255}, 3, Rgb{180, 40, 120});
      break;
    case LOOK_ICON:
      FillRect(c, x + 1, y + 1, w - 2, h - 2, kOutline);
      FillRect(c, x + 2, y + 2, w - 4, h - 4, Hue(seed));
      TextInBox(c, f, x, y, w, h, row.label, h - 4, kWhite, 0);
      break;
    case LOOK_LIFE:
    case LOOK_LIFE_EMPTY: {
      Rgb col = row.look == LOOK_LIFE ? Rgb{255, 64, 96} : Rgb{72, 64, 88};
      FillCircle(c, cx - m * 0.2, cy - m * 0.1, m * 0.26, col);
      FillCircle(c, cx + m * 0.2, cy - m * 0.1, m * 0.26, col);
      Triangle(c, x + 1.0, cy - m * 0.05, x + w - 1.0, cy - m * 0.05, cx, y + h - 1.0, col);
      if (row.look == LOOK_LIFE) Plot(c, static_cast<int>(cx - m * 0.25), static_cast<int>(cy - m * 0.2), kWhite);
      break;
    }
    case LOOK_GEM:
      DrawGem(c, x, y, w, h, seed);
      break;
    case LOOK_LIFEUP:
      FillCircle(c, cx, cy, m / 2 - 1, kOutline);
      // Id 175 gets a purple rim; every other life-up a green one.
      RadialDisc(c, cx, cy, m / 2 - 2, Rgb{200, 255, 200}, id == 175 ? Rgb{200, 40, 200} : Rgb{40, 180, 60});
      TextInBox(c, f, x, y, w, h, row.label, 12, kWhite, 1, kOutline);
      break;
    case LOOK_BAND: {
      // The phase title ribbon (254 pixels repeat across the screen):
      // blue for a new phase, red with hazard stripes for the boss.
      const bool warning = id == 95;
      const Rgb col = warning ? Rgb{255, 70, 90} : Rgb{80, 170, 255};
      for (int j = 0; j < h; j++) {
        // t rises from 0 at the top and bottom rows to 255 at the middle: with h = 40, row 0 gives
        // 0 and row 20 gives 255, so the ribbon's brightness runs 25..65.
        const int t = 255 - std::abs(2 * j - h) * 255 / h;
        for (int i = 0; i < w; i++) Plot(c, x + i, y + j, Scale(col, 25 + 40 * t / 255));
      }
      for (int i = 0; i < w; i++) {
        // On the warning ribbon the edge stripes switch between yellow and pale red every 8
        // pixels.
        const Rgb edge = warning && (i / 8) % 2 ? Rgb{255, 220, 40} : Mix(col, kWhite, 160);
        FillRect(c, x + i, y + 4, 1, 3, edge);
        FillRect(c, x + i, y + h - 7, 1, 3, edge);
      }
      // The text box is 254 wide whatever the cell width, so the words sit within the repeating
      // unit.
      TextInBox(c, f, x, y + 8, 254, h - 16, warning ? "WARNING" : "PHASE START", h - 26, kWhite, 2, Scale(col, 60));
      break;
    }
    case LOOK_CAP:
      FillRect(c, x, y, w, h, Rgb{90, 90, 120});
      FrameRect(c, x, y, w, h, Rgb{200, 200, 230});
      FillRect(c, x + 4, y + h / 2 - 1, w - 8, 2, Rgb{40, 40, 60});
      break;
    case LOOK_FLARE:
      DrawFlare(c, x, y, w, h, Hue(seed));
      break;
    case LOOK_GAUGE: {
      static constexpr Rgb kGauges[4] = {{255, 72, 72}, {255, 200, 40}, {80, 160, 255}, {80, 255, 200}};
      // Ids 109..112 take the four gauge colours in order; any other gauge is pink.
      Rgb col = id >= 109 && id <= 112 ? kGauges[id - 109] : Rgb{255, 120, 200};
      FillRect(c, x, y, w, h, col);
      FillRect(c, x, y, w, 1 + h / 4, Mix(col, kWhite, 160));
      break;
    }
    case LOOK_DIGIT: {
      // Ids from 113 on map to digits cyclically: 113 is '0', 122 is '9' and 123 is '0' again.
      char digit[2] = {static_cast<char>('0' + (id - 113) % 10), 0};
      TextInBox(c, f, x, y, w, h, digit, h, Rgb{255, 176, 48}, 1, Rgb{96, 16, 16});
      break;
    }
    case LOOK_FAMILIAR:
    case LOOK_PLAYER:
    case LOOK_PLAYER_LEGS:
    case LOOK_PLAYER_HIT:
    case LOOK_GUN:
    case LOOK_JET:
      break;   // drawn by players::DrawPlayerCell
    case LOOK_SPARE:
      FrameRect(c, x, y, w, h, Rgb{128, 128, 128});
      break;
    case LOOK_WELL:
      // Drawn subtractively: what is bright here darkens the screen, so the
      // well is a dark hole with three arms curling into it.
      RadialDisc(c, cx, cy, m * 0.48, Rgb{180, 200, 140}, kBlack);
      // Three arms 120 degrees apart, each 25 circles whose angle turns 3 radians from centre to
      // rim while their radius shrinks from 0.6 + 5% of the cell to 0.6.
      for (int k = 0; k < 3; k++) {
        for (int i = 0; i <= 24; i++) {
          const double t = i / 24.0, a = k * 2 * kPi / 3 + t * 3.0, r = t * m * 0.46;
          FillCircle(c, cx + std::cos(a) * r, cy + std::sin(a) * r, 0.6 + m * 0.05 * (1 - t), Rgb{255, 255, 230});
        }
      }
      break;
    case LOOK_ROLLING_BOMB:
      Star(c, cx, cy, m * 0.3, m * 0.5, 8, 0, Rgb{255, 120, 32});
      FillCircle(c, cx, cy, m * 0.32, Rgb{255, 200, 80});
      FillCircle(c, cx - m * 0.1, cy - m * 0.1, m * 0.1, kWhite);
      break;
    case LOOK_SPARK:
      DrawSpark(c, x, y, w, h, id % 8, seed);
      break;
    case LOOK_WEAPON:
    case LOOK_BLADE:
      // A three-point star turned by half a radian per id, so neighbouring weapon sprites face
      // different ways.
      Star(c, cx, cy, m * 0.12, m * 0.48, 3, id * 0.5, Rgb{220, 230, 255});
      FillCircle(c, cx, cy, m * 0.12, Rgb{80, 40, 120});
      break;
    case LOOK_RING:
      Ring(c, cx, cy, m * 0.34, m * 0.48, kBlack);
      Ring(c, cx, cy, m * 0.38, m * 0.45, Hue(seed));
      Ring(c, cx, cy, m * 0.40, m * 0.43, Mix(Hue(seed), kWhite, 160));
      // Eight studs every 45 degrees on a circle of 0.3 of the cell, in a colour three hues on
      // from the ring.
      for (int k = 0; k < 8; k++)
        FillCircle(c, cx + std::cos(k * kPi / 4) * m * 0.3, cy + std::sin(k * kPi / 4) * m * 0.3, m * 0.03,
                   Hue(seed + 3));
      break;
    case LOOK_FRAME:
      FillRect(c, x, y, w, h, Rgb{16, 16, 40});
      FrameRect(c, x, y, w, h, Rgb{160, 200, 255});
      // Tick marks every 12 pixels along the bottom, four pixels clear of each side.
      for (int i = x + 4; i < x + w - 4; i += 12) FillRect(c, i, y + h - 5, 1, 3, Rgb{120, 160, 220});
      Text(c, f, x + 4, y + 3, row.label, 10, Rgb{160, 200, 255});
      break;
    case LOOK_MARKER:
      Triangle(c, x + 1.0, y + 1.0, x + w - 1.0, y + 1.0, cx, y + h - 2.0, kOutline);
      // The fill moves from yellow toward orange in six steps by id % 6 (mix weights 0 to 200).
      Triangle(c, x + 3.0, y + 2.0, x + w - 3.0, y + 2.0, cx, y + h - 5.0,
               Mix(Rgb{255, 255, 80}, Rgb{255, 120, 40}, 40 * (id % 6)));
      break;
    case LOOK_WING:
      Triangle(c, x + w - 4.0, y + 8.0, x + 4.0, cy, x + w - 4.0, y + h - 8.0, Mix(CharacterColour(2), kBlack, 96));
      Triangle(c, x + w - 8.0, y + 16.0, x + 16.0, cy, x + w - 8.0, y + h - 16.0, CharacterColour(2));
      break;
    case LOOK_LOGO: {
      GradientRect(c, x + 40, y + 20, w - 80, h - 40, Rgb{40, 0, 80}, Rgb{0, 0, 0});
      TextInBox(c, f, x, y, w, h, row.label, 80, Rgb{255, 220, 255}, 4, Rgb{160, 40, 220});
      break;
    }
    case LOOK_BOMBER: {
      Rgb col = Hue(seed);
      FillEllipse(c, cx, cy, w * 0.40, h * 0.42, kOutline);
      RadialDisc(c, cx, cy, m * 0.36, Mix(col, kWhite, 128), Scale(col, 60));
      // The star's turn, 0.3 radians per id, varies the bombers.
      Star(c, cx, cy, m * 0.1, m * 0.3, 6, id * 0.3, Mix(col, kWhite, 200));
      break;
    }
    case LOOK_EXPLOSION:   // a blast drawn additively: its rim fades out
      RadialDisc(c, cx, cy, m * 0.48, Rgb{200, 90, 20}, kBlack);
      RadialDisc(c, cx, cy, m * 0.3, Rgb{255, 255, 220}, Rgb{200, 90, 20});
      // Blob offsets from cos(k + 0.5) and sin(1.7k) do not follow one circle, so the six bright
      // puffs scatter unevenly.
      for (int k = 0; k < 6; k++)
        FillCircle(c, cx + std::cos(k + 0.5) * m * 0.28, cy + std::sin(k * 1.7) * m * 0.25, m * 0.12,
                   Rgb{255, 200, 60});
      break;
    case LOOK_BEAM:
      for (int j = 0; j < h; j++) {
        // The same centre-peaked t as the ribbon: mixing toward white and then out of black by t
        // makes the middle row white and the outer rows black.
        int t = 255 - std::abs(2 * j - h) * 255 / h;
        FillRect(c, x, y + j, w, 1, Mix(kBlack, Mix(Rgb{80, 200, 255}, kWhite, t), t));
      }
      break;
    case LOOK_STAR:
      Star(c, cx, cy, m * 0.2, m * 0.48, 5, -kPi / 2, Rgb{255, 240, 120});
      Star(c, cx, cy, m * 0.1, m * 0.25, 5, -kPi / 2, kWhite);
      break;
    case LOOK_ENEMY:
    case LOOK_BIG:
    case LOOK_BOSS:
      // Four consecutive ids share one seed, so one shape and colour, and id % 4 is their
      // animation frame: ids 200..203 are frames 0..3 of one enemy.
      DrawEnemy(c, x, y, w, h, Hash(static_cast<uint32_t>(id / 4)), id % 4, row.look != LOOK_ENEMY);
      if (row.look == LOOK_BOSS) Ring(c, cx, cy, m * 0.44, m * 0.48, Rgb{255, 200, 60});
      // Big enemies and bosses carry their id as text, so each can be told apart on the sheet.
      if (row.look != LOOK_ENEMY) Text(c, f, x + 4, y + 2, std::to_string(id).c_str(), 11, kWhite, 1, kOutline);
      break;
    case LOOK_ENEMY_PART:
      FillRect(c, x + 1, y + 1, w - 2, h - 2, kOutline);
      GradientRect(c, x + 2, y + 2, w - 4, h - 4, Rgb{170, 150, 180}, Rgb{70, 60, 90});
      FillCircle(c, cx, cy, m * 0.18, Hue(seed));
      break;
    case LOOK_MISSILE:
      FillEllipse(c, cx, cy, w * 0.45, h * 0.25, Rgb{200, 200, 210});
      Triangle(c, x + w - 2.0, y + 2.0, x + w - 2.0, y + h - 2.0, cx, cy, Rgb{220, 60, 60});
      FillCircle(c, x + 4.0, cy, h * 0.2, Rgb{255, 180, 60});
      break;
    case LOOK_SIGN:
      for (int i = 0; i < w; i += 12) Triangle(c, x + i, y + h, x + i + 6.0, y + h, x + i + 18.0, y, Rgb{240, 200, 0});
      FillRect(c, x + 6, y + 10, w - 12, h - 20, Rgb{20, 20, 20});
      TextInBox(c, f, x + 6, y + 10, w - 12, h - 20, row.label, 20, Rgb{255, 220, 0}, 0);
      break;
    case LOOK_DEBRIS: {
      double xs[6], ys[6];
      for (int k = 0; k < 6; k++) {
        // Six corners at 60-degree steps, each at a hashed radius between 0.30 and 0.48 of the
        // cell, give an irregular shard.
        double r = m * (0.3 + 0.18 * ((Hash(seed + k) % 100) / 100.0));
        xs[k] = cx + std::cos(k * kPi / 3) * r;
        ys[k] = cy + std::sin(k * kPi / 3) * r;
      }
      FillPolygon(c, xs, ys, 6, Rgb{130, 110, 100});
      Triangle(c, xs[0], ys[0], xs[1], ys[1], cx, cy, Rgb{170, 150, 140});
      break;
    }
    case LOOK_BLOCK: {
      // The puzzle's colours as a running chain tints the host: 0 grey steel
      // (no shot breaks it), 1 red, 2 blue, 3 yellow.
      static constexpr Rgb kBlocks[4] = {{150, 150, 165}, {255, 64, 64}, {64, 128, 255}, {255, 224, 64}};
      // The low two bits of the offset from 2234 choose the colour: 2234 steel, 2235 red, 2236
      // blue, 2237 yellow, then repeating.
      Rgb col = kBlocks[(id - 2234) & 3];
      FillRect(c, x + 1, y + 1, w - 2, h - 2, Scale(col, 50));
      FillRect(c, x + 4, y + 4, w - 8, h - 8, col);
      FillRect(c, x + 4, y + 4, w - 8, 4, Mix(col, kWhite, 160));
      if (id == 2234) {   // rivets and a cross brace on the steel block
        Line(c, x + 8.0, y + 8.0, x + w - 8.0, y + h - 8.0, 3, Scale(col, 60));
        Line(c, x + w - 8.0, y + 8.0, x + 8.0, y + h - 8.0, 3, Scale(col, 60));
        for (int k = 0; k < 4; ++k) FillCircle(c, x + (k % 2 ? w - 8.0 : 8.0), y + (k / 2 ? h - 8.0 : 8.0), 2, kWhite);
      }
      break;
    }
    case LOOK_TILE: {
      // a layered skyline: far ridges, near blocks with lit windows
      Rgb far = Mix(Hue(seed), Rgb{20, 20, 60}, 200);
      for (int i = 0; i < w; i++) {
        // The far ridge's sine is shifted 13 pixels per id, so adjacent tiles show different
        // skylines.
        int top = static_cast<int>(h * 0.45 + std::sin((i + id * 13) * 0.05) * h * 0.12);
        FillRect(c, x + i, y + top, 1, h - top, far);
      }
      for (int i = 0; i < w; i += 16) {
        // Blocks every 16 pixels are 14 wide, leaving 2-pixel gaps, with tops hashed between 60%
        // and 85% of the height; about one window slot in three is lit.
        int top = static_cast<int>(h * (0.6 + 0.25 * ((Hash(seed + i) % 100) / 100.0)));
        FillRect(c, x + i, y + top, 14, h - top, Rgb{30, 28, 48});
        for (int j = y + top + 4; j < y + h - 4; j += 8)
          if (Hash(seed + i * 7 + j) % 3 == 0) FillRect(c, x + i + 5, j, 3, 3, Rgb{255, 220, 120});
      }
      break;
    }
    case LOOK_SMALL_ENEMY:
      DrawSmallEnemyCell(c, row.label, x, y, w, h);
      break;
    case LOOK_LARGE_ENEMY:
      // Each drawer returns true when it recognises the label; the first match wins and the
      // lotus-bit drawer takes whatever is left.
      if (DrawLargeEnemyCell(c, row.label, x, y, w, h)) break;
      if (DrawKatharineCell(c, row.label, x, y, w, h)) break;
      if (DrawMachina13thCell(c, row.label, x, y, w, h)) break;
      if (DrawBossWendyCell(c, row.label, x, y, w, h)) break;
      if (DrawBossMystyCell(c, row.label, x, y, w, h)) break;
      if (DrawBossEclipseCell(c, row.label, x, y, w, h)) break;
      if (DrawBossNeigeCell(c, row.label, x, y, w, h)) break;
      if (DrawPrimroseCell(c, row.label, x, y, w, h)) break;
      if (DrawLotusCell(c, row.label, x, y, w, h)) break;
      DrawLotusBitCell(c, row.label, x, y, w, h);
      break;
    case LOOK_FPS:   // the decimal point of the frame rate drawn under it
      FillRect(c, x, y + h - 5, 2, 2, kWhite);
      break;
    case LOOK_MOON: DrawMoon(c, x, y, w, h); break;
    case LOOK_FAR_HILLS: DrawFarHills(c, x, y, w, h); break;
    case LOOK_NEAR_GROUND: DrawNearGround(c, x, y, w, h); break;
    case LOOK_CLOUDS: DrawClouds(c, x, y, w, h); break;
    case LOOK_RUINS: DrawRuins(c, x, y, w, h); break;
    case LOOK_PILLAR_SLAB: DrawPillarSlab(c, x, y, w, h); break;
    case LOOK_GATE: DrawGateBeam(c, x, y, w, h); break;
    case LOOK_EMBLEM:
      FillCircle(c, cx, cy, m / 2 - 1, kBlack);
      // Four thin concentric rings, 0.08 of the cell apart, inside an outer rim.
      for (int k = 0; k < 4; k++) Ring(c, cx, cy, m * (0.2 + 0.08 * k), m * (0.22 + 0.08 * k), Rgb{120, 80, 255});
      Star(c, cx, cy, m * 0.1, m * 0.48, 8, 0, Rgb{80, 40, 180});
      Ring(c, cx, cy, m * 0.46, m * 0.49, Rgb{200, 160, 255});
      break;
  }
  ResetClip(c);
}

// The bitmap-font glyph of code 48 + k, white with a dark edge.
inline void DrawFontCell(Canvas& c, Fonts& f, int k) {
  const int code = 48 + k;
  // Codes 127 and up are skipped, so k runs 0..78 usefully.
  if (code >= 127) return;
  // The cell of '?' is the minus sign of the number operations, and the
  // cell of ';' the percent sign of the area-end tally.
  char text[2] = {static_cast<char>(code == '?' ? '-' : (code == ';' ? '%' : code)), 0};
  // Cells are 16 by 16, sixteen per row from FONT_TOP: k = 17 sits at x 16, y FONT_TOP + 16.
  int x = 16 * (k % 16), y = FONT_TOP + 16 * (k / 16);
  SetClip(c, x, y, 16, 16);
  TTF_Font* font = FontOfSize(f, 14);
  int tw = TextWidth(f, text, 14);
  // Without a loaded font the height is taken as 14 so the vertical centring still works.
  int th = font ? TTF_FontHeight(font) : 14;
  // The glyph is centred in a 12-pixel span shifted right by one, and vertically in the 16-pixel
  // cell.
  Text(c, f, x + (12 - tw) / 2 + 1, y + (16 - th) / 2, text, 14, kWhite, 1, Rgb{48, 0, 96});
  ResetClip(c);
}

// Enemy bullets: 32 kinds of 4 animation frames (768..895) and their glows
// (896..1023), high contrast: a white core inside a saturated rim.
inline void DrawBulletCell(Canvas& c, int k) {
  // Sixteen 32-pixel cells per row; k = 39 is column 7 of row 2, so x = GRID_LEFT + 224 and y =
  // GRID_TOP + 64.
  int x = GRID_LEFT + 32 * (k % 16), y = GRID_TOP + 32 * (k / 16);
  SetClip(c, x, y, 32, 32);
  if (k == 39) {   // sprite 807: the bubble of the deep areas
    FillCircle(c, x + 16, y + 16, 13, Rgb{40, 120, 160});
    Ring(c, x + 16, y + 16, 11, 14, Rgb{200, 255, 255});
    FillCircle(c, x + 11, y + 11, 3.5, kWhite);
    ResetClip(c);
    return;
  }
  const bool glow = k >= 128;
  // k = 130, for example, is a glow (kind 0, frame 2).
  const int kind = (k % 128) / 4, frame = k % 4;
  // Five and twelve share no factor, so kinds 0..11 each get a distinct hue and kinds 12 on repeat
  // them.
  Rgb col = Hue(static_cast<uint32_t>(kind * 5));
  double cx = x + 16, cy = y + 16;
  if (glow) {
    RadialDisc(c, cx, cy, 15, Mix(col, kWhite, 100), kBlack);
  } else {
    // The shape follows kind % 4 while the colour follows the whole kind, so one shape appears in
    // several colours.
    switch (kind % 4) {
      case 0:  // orb
        FillCircle(c, cx, cy, 9 + (frame % 2), kBlack);
        FillCircle(c, cx, cy, 8 + (frame % 2), col);
        FillCircle(c, cx, cy, 4, kWhite);
        break;
      case 1:  // needle pointing right (the bullet turns to its heading)
        FillEllipse(c, cx, cy, 13, 5, kBlack);
        FillEllipse(c, cx, cy, 12, 4, col);
        FillEllipse(c, cx + 2, cy, 7, 2, kWhite);
        break;
      case 2:  // spinning star
        // A five-point star repeats every 4 pi / 10, so turning pi / 10 per frame makes frame 3
        // lead straight back into frame 0.
        Star(c, cx, cy, 5, 12, 5, frame * kPi / 10, kBlack);
        Star(c, cx, cy, 4, 10, 5, frame * kPi / 10, col);
        FillCircle(c, cx, cy, 3, kWhite);
        break;
      default:  // ring
        Ring(c, cx, cy, 5, 11, kBlack);
        Ring(c, cx, cy, 6, 10, col);
        Ring(c, cx, cy, 7 + (frame % 2), 8 + (frame % 2), kWhite);
        break;
    }
  }
  ResetClip(c);
}

// --- sheets ------------------------------------------------------------------

inline const SpriteLookRow* LookOf(int id) {
  // A linear scan returning the first row with that id, or null when the id has no look.
  for (const SpriteLookRow& row : kSpriteLooks)
    if (row.id == id) return &row;
  return nullptr;
}

// Draws every row of a cut table onto the sheet(s) it belongs to. sheetBase:
// the image of stored y 0..1023 (table C continues on sheetBase + 1).
inline void DrawTable(Canvas* sheets, Fonts& f, const SpriteRect* table, int firstId, int sheetBase, bool twoSheets) {
  // Stops at the row limit or at the first row whose x is -1 or lower.
  for (int row = 0; row < SPRITE_RECTS_MAX_ROWS && table[row].x > -1; row++) {
    const SpriteRect& r = table[row];
    const SpriteLookRow* look = LookOf(firstId + row);
    // Rows with no look are skipped and leave their area of the sheet untouched.
    if (look == nullptr) continue;
    // With two sheets, a stored y one sheet height or more down lands on sheetBase + 1 at y %
    // SHEET_SIZE; otherwise y is used as it is.
    int sheet = sheetBase + (twoSheets ? r.y / SHEET_SIZE : 0);
    DrawLook(sheets[sheet], f, *look, r.x, twoSheets ? r.y % SHEET_SIZE : r.y, r.w, r.h);
  }
}

// A named picture: a layered scene with its name written across it.
inline void DrawPicture(Canvas& c, Fonts& f, int x, int y, int w, int h, const char* name, uint32_t seed,
                        bool opaque = true) {
  SetClip(c, x, y, w, h);
  // Sky and ground hues are six places apart, opposite on the twelve-colour list, and both pulled
  // dark.
  Rgb sky = Mix(Hue(seed), Rgb{10, 10, 40}, 190), ground = Mix(Hue(seed + 6), Rgb{10, 10, 20}, 200);
  // With opaque false there is no sky, and what is already on the canvas stays behind the hills.
  if (opaque) GradientRect(c, x, y, w, h, sky, Rgb{0, 0, 0});
  for (int layer = 0; layer < 3; layer++) {
    Rgb col = Mix(ground, Rgb{0, 0, 0}, 80 * layer);
    for (int i = 0; i < w; i++) {
      // Three layers, each 12% of the height lower, darker and with a faster wave; seed % 200
      // shifts every layer's phase.
      double v = std::sin((i + layer * 97 + static_cast<int>(seed % 200)) * (0.01 + 0.01 * layer)) * h * 0.08;
      int top = static_cast<int>(h * (0.55 + 0.12 * layer) + v);
      FillRect(c, x + i, y + top, 1, h - top, col);
    }
  }
  // One star per 2000 pixels of area, kept to the upper half; the + 1 keeps the modulo from
  // dividing by zero when h is 0 or 1.
  for (int k = 0; k < w * h / 2000; k++) {
    uint32_t r = Hash(seed * 977 + k);
    Plot(c, x + static_cast<int>(r % w), y + static_cast<int>((r >> 12) % (h / 2 + 1)), Rgb{255, 255, 230});
  }
  FrameRect(c, x, y, w, h, Rgb{200, 180, 255});
  // The name sits in an 80-pixel band centred vertically, inset 8 pixels from each side.
  TextInBox(c, f, x + 8, y + h / 2 - 40, w - 16, 80, name, 40, kWhite, 2, Rgb{60, 20, 100});
  ResetClip(c);
}

}  // namespace assetgen
