#include "battle/area/background.h"

#include <cmath>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/background_state.h"
#include "battle/area/scenery.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/random.h"
#include "shell/sound.h"

int32_t ScreenShake = 0;
int32_t Gravity = 0;

namespace {

// Sprites of the layers.
constexpr int32_t SPRITE_FAR_HILLS = 3072;
constexpr int32_t SPRITE_NEAR_GROUND = 3073;
constexpr int32_t SPRITE_MOON = 3074;
constexpr int32_t SPRITE_CLOUDS = 3075;
constexpr int32_t SPRITE_RUIN = 3076;
constexpr int32_t SPRITE_PILLARS = 3079;
constexpr int32_t SPRITE_GATE = 3091;
constexpr int32_t SPRITE_GRID = 4081;
constexpr int32_t SPRITE_BUBBLE = 807;
constexpr int32_t SPRITE_SPARK = 1046;
constexpr int32_t SPRITE_EXPLOSION = 2052;
constexpr int32_t SPRITE_DEBRIS = 2185;

constexpr int SOUND_EXPLOSION = 12;
constexpr int SOUND_RUMBLE = 21;

constexpr int32_t SHAFT_BANDS = 16;      // area 4's shaft: bands 3616.. before the floor
constexpr int32_t SHAFT_DEPTH_MAX = 1568;
constexpr int32_t SHAFT_DEPTH_LAST = 2064;
constexpr int32_t WRECK_SPAWN_TIME = -160;


int32_t Clamp255(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
void SetTint(int32_t r, int32_t g, int32_t b) { SetDrawBrightness(Clamp255(r), Clamp255(g), Clamp255(b)); }

// Remainder with the sign of the dividend (C++'s %), named for the formulas.
constexpr int32_t Rem(int32_t a, int32_t b) { return a % b; }

// The number of steps of `step` that bring a start below `limit` up to at
// least `limit` (the start then lies in limit..limit + step - 1): the whole
// tiles or strips that lie off the top or left edge.
int32_t StepsUpTo(int32_t start, int32_t limit, int32_t step) {
  if (start >= limit) return 0;
  return static_cast<int32_t>((static_cast<int64_t>(limit) - start + step - 1) / step);
}

void DecayScroll(bool due, bool allowed) {
  if (due && allowed) ScrollSpeed -= 1;
}

void SpawnWreck() {
  WreckSlot = AllocSceneryObject();
  if (WreckSlot < 0) return;
  auto& f = SceneryPool.field;
  f[SCENERY_TYPE][WreckSlot] = OBJ_WRECK;
  f[SCENERY_POS_X][WreckSlot] = -1024;
  f[SCENERY_POS_Y][WreckSlot] = -128;
  f[SCENERY_VEL_X][WreckSlot] = 16;
  f[SCENERY_VEL_Y][WreckSlot] = 1;
  PlaySoundEffect(SOUND_EXPLOSION);
}

// The explosion of area 2's second phase, keyed to t = T + 100 of its intro.
void RunAreaTwoExplosion(int32_t t) {
  if (t == 4) PlaySoundEffect(SOUND_EXPLOSION);
  if (t > 0 && t < 28) {
    // Sparks along a ray from the top right corner, sweeping round.
    const double a = AngleToRadians(8 * t + 192);
    const double c = std::cos(a), s = std::sin(a);
    for (int32_t r = 0;; r += 32) {
      const int32_t x = 640 + static_cast<int32_t>(c * r);
      const int32_t y = static_cast<int32_t>(s * r) - 32;
      if (x < 0 || x > 640 || y > 480) break;
      SpawnSpark(x, y, t, 0, SPRITE_SPARK, 48);
    }
    SlowWaitFlag = true;
    ScreenShake = 60;
    ScreenFlash += 8;
  }
  if (t > 48 && t < 60) {
    SpawnSpinSprite(640 - 80 * (t - 48), 480, 256, 64, SPRITE_EXPLOSION, 200, 5, 39);
    ScreenFlash += 12;
  }
  if (t == 80) {
    SlowWaitFlag = false;
    PlaySoundEffect(SOUND_RUMBLE);
  }
}

// --- the per-area update (only while the world runs) ----------------------

void UpdateArea(int area, int32_t T) {
  const bool intro = T < 0;
  const bool every16 = FrameMod16 == 0;
  switch (area) {
    case 1:
      ScrollPosA = Rem(ScrollPosA + ScrollSpeed, 256);
      DecayScroll(every16, ScrollSpeed > 5);
      if (intro) {
        switch (AreaPhase) {
          case 1: Gravity = 1; break;
          case 2: ScrollPosB += 1; break;
          case 3: Gravity = -1; ScrollPosB -= 5; break;
          case 4: Gravity = 1; ScrollPosB += 4; break;
          case 5: ScrollPosB -= 1; break;
          default: break;
        }
      }
      break;
    case 2:
      ScrollPosA += ScrollSpeed;
      DecayScroll(every16, ScrollSpeed > 5);
      if (intro) {
        switch (AreaPhase) {
          case 1: Gravity = 1; ScrollPosB += 3; break;
          case 2: RunAreaTwoExplosion(T + 100); ScrollPosB -= 2; break;
          case 3:
          case 4: ScrollPosB += 1; break;
          case 5: ScrollPosB -= 3; break;
          default: break;
        }
      }
      if (((AreaPhase == 1 && intro) || AreaPhase == 2 || AreaPhase == 3) && Rem(BackgroundTimer, 4) == 2) {
        const int32_t sprite = SPRITE_DEBRIS + GetRandomInt(3);
        const int32_t speed = 1024 + GetRandomInt(1024);
        const int32_t y = GetRandomInt(480);
        SpawnDebris(704, y, 512, speed, sprite, 1, 100, 0, 0, BLEND_ADD);
      }
      break;
    case 3:
      ScrollPosA += ScrollSpeed;
      // The scroll slows to 5, and in phase 4 comes to a stop.
      DecayScroll(every16, ScrollSpeed > 0 && (AreaPhase == 4 || ScrollSpeed > 5));
      if (AreaPhase == 4) ScrollPosB += 1;
      if (intro) {
        switch (AreaPhase) {
          case 1: Gravity = 0; break;
          case 2: ScrollPosB += 3; break;
          case 3:
            if (T == WRECK_SPAWN_TIME) SpawnWreck();
            ScrollPosB += 2;
            break;
          case 4: ScrollPosB += 3; break;
          default: break;
        }
      }
      break;
    case 4:
      DecayScroll(every16, ScrollSpeed > 0);
      if (intro) ScrollPosB += 10;
      ScrollPosB += 2;
      Gravity = 1;
      if (Rem(BackgroundTimer, 4) < AreaPhase) {
        const int32_t speed = GetRandomInt(4);
        const int32_t x = GetRandomInt(640);
        SpawnBubble(x, 512, 0, -4 - speed, SPRITE_BUBBLE);
      }
      break;
    case 5: {
      ScrollPosA += ScrollSpeed;
      DecayScroll(FrameMod4 == 0, ScrollSpeed > 2);
      Gravity = 1;
      // One bubble a frame, from the top edge or the right edge.
      const int32_t r = GetRandomInt(1280);
      const int32_t x = r <= 640 ? r : 640;
      const int32_t y = r <= 640 ? 0 : r - 640;
      const int32_t velY = GetRandomInt(3);
      SpawnBubble(x, y, 0, velY, SPRITE_BUBBLE);
      break;
    }
    case 7:
      DecayScroll(every16, ScrollSpeed > 4);
      ScrollPosA += ScrollSpeed;
      Gravity = 0;
      if (MissionNumber >= 18 && MissionNumber <= 21 && T == WRECK_SPAWN_TIME) SpawnWreck();
      break;
    case 8:
      ScrollPosB += 1;
      Gravity = 1;
      break;
    default:
      break;
  }
}

// --- the layers ----------------------------------------------------------------

struct View {
  int32_t sx, sy;   // shake
  int32_t px, py;   // the players' summed position
  int32_t T;        // AreaTimer
  int32_t s4, s8;   // slow-motion tint
  bool frozen;      // time stands still: every layer is drawn subtractively
};

void LayerBlend(const View& v, int mode, int value) {
  if (v.frozen) {
    SetBlend(BLEND_SUB, 127);
  } else {
    SetBlend(mode, value);
  }
}

// Phase 5 fades an area out during the last intro.
int32_t PhaseFiveFade(int32_t T) { return -155 - 2 * T < 0 ? 0 : -155 - 2 * T; }

void DrawAreaOne(const View& v) {
  int32_t Y = v.sy + ScrollPosB + v.py / 24;
  const int32_t X = v.sx + ScrollPosA;
  if (AreaPhase == 5) LayerBlend(v, BLEND_ALPHA, PhaseFiveFade(v.T));

  int32_t turn = -ScrollPosB;
  if (turn > 512) turn = 512;
  DrawRotaGraph(740 - BackgroundTimer / 20, 100 - (ScrollPosB / 2 + 120), 1.0, turn * PI / 512,
                SpriteHandle(SPRITE_MOON), 1);
  SetTint(160 - v.s8, 128 - v.s8, v.s8 / 2 + 191);

  // Far row: the hills, or the clouds once the view has climbed.
  const int32_t y0 = -Y;
  for (int32_t x = Rem(256 - X, 128) - 128; x < 640; x += 128) {
    if (y0 < 640) {
      if (AreaPhase <= 3) DrawGraph(x, y0 + 32, SpriteHandle(SPRITE_FAR_HILLS), 1);
    } else {
      DrawGraph(x, y0 - 800, SpriteHandle(SPRITE_CLOUDS), 1);
    }
  }
  // Near row, at one and a half times the speed.
  if (Y > 120) DrawRectangle(0, 600 - Y, 640, 480, GetColorValue(0, 0, 0), 1);
  if (AreaPhase == 4 || AreaPhase == 5) Y -= 120;
  for (int32_t x = Rem(256 - 3 * X / 2, 128) - 128; x < 640; x += 128)
    DrawGraph(x, 352 - Y, SpriteHandle(SPRITE_NEAR_GROUND), 1);

  if (Y > 120) {
    const int32_t flicker = GetRandomInt(32);
    LayerBlend(v, BLEND_ALPHA, 127 + flicker);
    const int32_t b = BackgroundTimer / 20;
    DrawExtendGraph(600 - b, 544 - Y, 880 - b, 688 - Y, SpriteHandle(SPRITE_MOON), 1);
    LayerBlend(v, BLEND_NONE, 255);
  }
}

void DrawAreaTwo(const View& v) {
  const int32_t X = v.sx + ScrollPosA;
  SetTint(160 - v.s8, 128 - v.s8, v.s8 / 2 + 191);
  int32_t alpha = BackgroundTimer / 5;
  if (alpha > 255) alpha = 255;
  if (AreaPhase == 5) alpha = PhaseFiveFade(v.T);
  LayerBlend(v, BLEND_ALPHA, alpha);

  // The sky: a panorama of 16 strips passing at one pixel a frame.
  int32_t skyY = -(ScrollPosB / 2 + 280);
  if (skyY < -64) skyY = -64;
  int32_t k = Rem(BackgroundTimer / 64, 16);
  for (int32_t x = -Rem(BackgroundTimer, 64); x < 640; x += 64) {
    DrawGraph(x, skyY, SpriteHandle(STRIPS_SKY + k), 1);
    k = (k + 1) % 16;
  }
  LayerBlend(v, BLEND_NONE, 255);

  // Rows of ruins, far (small, dark, slow) to near.
  const int32_t Y = v.sy + ScrollPosB + v.py / 8;
  int32_t y = -Y - 32;
  int32_t w = 0;
  for (int32_t n = 6; n >= 1 && y < 480; n--) {
    if (n != 2 && n != 4) {
      int32_t c = 191 - 24 * n;
      if (c < 0) c = 0;
      w = 256 - 16 * n;
      SetTint(c - v.s4, c - v.s4, c + v.s4);
      for (int32_t x = Rem(w - 2 * X / n, w) - w; x < 640; x += w) {
        if (x > -256) DrawExtendGraph(x, y + 96, x + w, y + 96 + w, SpriteHandle(SPRITE_RUIN), 1);
      }
    }
    y += 96 - w / 32 - 10 * (n - 1);
  }
}

// Strips 3616.. of 128 rows, stretched twice: the tower of areas 3 and 4.
// Returns k past the last strip drawn; y left below it.
int32_t DrawTowerStrips(int32_t xb, int32_t& y, int32_t k) {
  const int32_t skipped = StepsUpTo(y, -128, 128);
  y += 128 * skipped;
  k += skipped;
  while (y < 480 && k < SHAFT_BANDS) {
    DrawExtendGraph(xb / 2, y, xb / 2 + 768, y + 128, SpriteHandle(BANDS_DEEP + k), 0);
    k += 1;
    y += 128;
  }
  return k;
}

void DrawAreaThree(const View& v) {
  const int32_t T = v.T;
  if (AreaPhase == 5) {
    // The tower rises into place as the intro ends.
    SetTint(160 - v.s4, 128 - v.s4, v.s4 / 2 + 191);
    const int32_t xb = -64 - (v.sx + v.px / 8);
    int32_t y = (-T > 0 ? -T : 0) + v.sy;
    LayerBlend(v, BLEND_ALPHA, T + 255);
    DrawTowerStrips(xb, y, 0);
  }
  const int32_t t = BackgroundTimer / 100;
  SetTint(t + 80 - v.s4, 80 - v.s4, 112 + 2 * v.s4 - t / 2);

  const int32_t X = v.sx + ScrollPosA;
  const int32_t Y = v.sy + ScrollPosB + v.py / 8;
  int32_t alpha = BackgroundTimer < 192 ? BackgroundTimer : 192;
  if (AreaPhase == 5) alpha -= T + 200;
  if (alpha > 0) {
    LayerBlend(v, BLEND_ALPHA, alpha);
    for (int32_t y = -Rem(Y + 1024, 512); y < 480; y += 512)
      for (int32_t x = -Rem(X + 1024, 128); x < 640; x += 128) DrawGraph(x, y, SpriteHandle(SPRITE_GRID), 0);
    LayerBlend(v, BLEND_NONE, 255);
  }
}

// A pair of pillar rows, the second mirrored 448 pixels to the right.
void DrawPillarRow(int32_t x, int32_t y) {
  DrawGraph(x, y, SpriteHandle(SPRITE_PILLARS), 0);
  DrawMirroredGraph(x + 448, y, SpriteHandle(SPRITE_PILLARS), 0);
}

void DrawAreaFour(const View& v) {
  const int32_t T = v.T;
  const int32_t xb = -(v.sx + v.px / 8) - 64;
  int32_t d = ScrollPosB / 16;
  if (d > SHAFT_DEPTH_MAX) d = SHAFT_DEPTH_MAX;
  if (AreaPhase == 5) {
    d = d + 800 + 4 * T;
    if (d > SHAFT_DEPTH_LAST) d = SHAFT_DEPTH_LAST;
  }
  int32_t y = v.sy - d;

  // Down the shaft; once its 16 strips are passed, the floor closes the column.
  SetTint(160 - v.s4, 128 - v.s4, v.s4 / 2 + 191);
  const int32_t k = DrawTowerStrips(xb, y, 0);
  if (k >= SHAFT_BANDS && y < 480) {
    SetTint(128, 128, 128);
    if (y < -16) y = -16;
    for (int32_t i = 0; i < 10; i++) DrawGraph(64 * i, y, SpriteHandle(STRIPS_FLOOR + i), 1);
  }

  const int32_t t = BackgroundTimer / 100;
  SetTint(2 * t + 80 - v.s4, t + 80 - v.s4, t + 2 * v.s4 + 112);
  int32_t a = 63;
  if (AreaPhase == 5) a -= T + 200;
  if (a > 0) {
    int32_t row = 3200 - (v.sy + ScrollPosB);
    int32_t n = StepsUpTo(row, -64, 64);
    row += 64 * n;
    for (; row < 480; row += 64, n++) {
      LayerBlend(v, BLEND_ALPHA, (Rem(n, 4) > 0 && n < 320) ? a : 4 * a);
      DrawPillarRow(xb, row);
    }
  }
}

// One row of 64-pixel strips across the screen from x = -X; the count of
// strips passed off the left edge numbers the first one drawn.
template <typename DrawTile>
void DrawStripRow(int32_t X, DrawTile draw) {
  int32_t x = -X;
  const int32_t skipped = StepsUpTo(x, -64, 64);
  x += 64 * skipped;
  for (int32_t k = skipped; x < 640; x += 64, k++) draw(x, k);
}

void DrawAreaFive(const View& v) {
  const int32_t h4 = 4 * DestructionHeat;
  int32_t w = BackgroundTimer / 10 + static_cast<int32_t>(16 * std::sin(BackgroundTimer * PI / 64));
  if (w > 111) w = 111;
  w += 96;
  const int32_t m = v.s4 > h4 ? v.s4 : h4;
  SetTint(w + 32 - v.s4 + h4, w - m, w + 16 + v.s4 / 2 - h4 / 2);
  const int32_t y = v.sy - 16;
  DrawStripRow(v.sx + ScrollPosA,
               [y](int32_t x, int32_t k) { DrawGraph(x, y, SpriteHandle(STRIPS_FLOOR + k % 16), 0); });
}

void DrawAreaSeven(const View& v) {
  const int32_t h2 = 2 * DestructionHeat;
  const int32_t m = v.s4 > h2 ? v.s4 : h2;
  SetTint(128 - v.s4 + h2, 96 - m, 112 + v.s4 / 2 - h2 / 2);
  const int32_t y = v.sy - 16;
  DrawStripRow(v.sx + ScrollPosA, [y](int32_t x, int32_t k) {
    const int32_t tile = k % 7;
    if (tile < 6) {
      DrawGraph(x, y, SpriteHandle(STRIPS_SIX + tile), 0);
    } else {
      DrawRotaGraph(x + 32, y + 256, 1.0, 3 * PI / 2, SpriteHandle(SPRITE_GATE), 0);
    }
  });
}

void DrawAreaEight(const View& v) {
  SetTint(128 - v.s4, 96 - v.s4, 112 + v.s4 / 2);
  const int32_t x = v.sx - 128;
  int32_t y = v.sy + ScrollPosB;
  if (y > -64) y -= 64 * StepsUpTo(-y, 64, 64);
  for (; y < 480; y += 64) DrawPillarRow(x, y);
}

}  // namespace

void DrawBackground(int area) {
  // The players' summed position drives the parallax.
  int32_t px = 0, py = 0;
  for (int32_t slot : PlayerSlots) {
    if (!HoldsPlayer(slot)) continue;
    px += ActorPool.field[PLAYER_POS_X][slot];
    py += ActorPool.field[PLAYER_POS_Y][slot];
  }
  if (px > 480) px = 480;
  if (py > 480) py = 480;

  const bool stopped = TimeStop + ImpactPause >= 1;
  int32_t sx = 0, sy = 0;
  if (!stopped && WorldRunning) {
    if (ScreenShake > 0) {
      sx = GetRandomInt(33) - 15;
      sy = GetRandomInt(33) - 15;
      ScreenShake -= 1;
    }
    BackgroundTimer += 1;
    UpdateArea(area, AreaTimer);
  }

  if (IsSkippedDrawFrame()) return;
  SetBlend(BLEND_NONE, 255);
  // Area 3 leaves the last frame under its translucent grid (until its last phase).
  if (!(area == 3 && AreaPhase <= 4)) {
    const uint32_t fill = stopped ? GetColorValue(95, 95, 127) : GetColorValue(32, 0, 63);
    DrawRectangle(0, 0, 640, 480, fill, 1);
  }
  if (stopped) SetBlend(BLEND_SUB, 127);

  const View v{sx, sy, px, py, AreaTimer, 4 * SlowMotion, 8 * SlowMotion, stopped};
  switch (area) {
    case 1: DrawAreaOne(v); break;
    case 2: DrawAreaTwo(v); break;
    case 3: DrawAreaThree(v); break;
    case 4: DrawAreaFour(v); break;
    case 5: DrawAreaFive(v); break;
    case 7: DrawAreaSeven(v); break;
    case 8: DrawAreaEight(v); break;
    default: break;
  }
  SetDrawBrightness(255, 255, 255);
}
