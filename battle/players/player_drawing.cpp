// The player's drawing. Parts of it spawn effects and count the muzzle
// flashes down, so it runs only on drawn frames and exactly in this order.
#include <cmath>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

// AreaTimer is below -120 only during the intro; the anchor then ignores facing.
constexpr int32_t INTRO_END = -120;           // AreaTimer below this: the area intro
constexpr int32_t SPRITE_INTRO_SPARK = 1046;
constexpr int32_t SPRITE_FLARE = 98;
constexpr int32_t SPRITE_GUN2 = 1118;         // character 2's gun, two cells
constexpr int32_t SPRITE_GUN2_SLIDE = 1120;
constexpr int32_t SPRITE_SHIELD = 84;
constexpr int32_t SPRITE_HALO = 1074;
constexpr int32_t SPRITE_PLAYER_TAG = 131;    // + player number
constexpr int32_t CELL_JET = 21;
constexpr int32_t CELL_INTRO_HALO = 25;

void Graph(int32_t x, int32_t y, int32_t sprite) { DrawGraph(x, y, SpriteHandle(sprite), 1); }
void Mirrored(int32_t x, int32_t y, int32_t sprite) { DrawMirroredGraph(x, y, SpriteHandle(sprite), 1); }

// Strength of character 2's intro halo: rising with the clock, fading in the
// intro's last frames, never below 0.
int32_t HaloStrength(int32_t rise) {
  // Worked with rise 8: at -190 this gives 80, and from -175 it is capped at 200. From -135 it
  // loses 15 a frame: 110 at -130, 5 at -123 and 0 after.
  int32_t s = rise * (AreaTimer + 200);
  if (s > 200) s = 200;
  if (AreaTimer > -136) s -= 15 * (AreaTimer + 136);
  return s < 0 ? 0 : s;
}

// The halo sits 48 pixels back along angle a, shifted left by strength/4. It scales with strength,
// so 200 gives 1.4, under additive blend.
void DrawHalo(int32_t xp, int32_t yp, int32_t sprite, int32_t strength, int32_t a, int32_t dx, int32_t dy) {
  SetBlend(BLEND_ADD, strength);
  DrawRotaGraph(xp - CosLength(a, 48) - strength / 4 + dx, yp - SinLength(a, 48) + dy, strength * 0.007,
                AngleToRadians(a), SpriteHandle(sprite), 1);
  SetBlend(BLEND_NONE, 255);
}

// One gun: its cell, with the flash cells while its flash counts down, and
// the recoil shift, which adds up over both guns of one drawing.
void DrawGun(int slot, int flashField, int32_t cell, int32_t& shift, int32_t sprite0, int32_t x, int32_t y) {
  // FlashGun sets 10, and the first drawn frame sees 9. From 9 to 4 the cell is +2 and the recoil
  // is -6 to -1. From 3 to 0 the cell is +4 with no recoil. The shift is shared, so the second gun
  // also takes the first gun's recoil.
  if (A[flashField][slot] > 0) {
    A[flashField][slot] -= 1;
    const int32_t v = A[flashField][slot];
    cell += v < 4 ? 4 : 2;
    if (v >= 4) shift += 3 - v;
  }
  Graph(x + shift, y, sprite0 + cell);
}

}  // namespace

void DrawPlayer(PlayerWork& w) {
  const int slot = w.slot;
  const int32_t f = w.facing;
  const int32_t age = w.age;   // before this frame's step
  // Characters outside 1..3 use character 1's cells.
  const int32_t base = SPRITE_BASE_CHARACTER[w.character >= 1 && w.character <= 3 ? w.character : 1];
  const bool intro = AreaTimer < INTRO_END;
  // Facing left puts the anchor 24 pixels right of facing right.
  const int32_t xp = (f == 1 && !intro) ? w.x + 20 : w.x - 4;
  const int32_t yp = w.y - 4;
  const int32_t dx = w.tiltX;
  const int32_t dy = w.tiltY;
  // A hit countdown or no life left draws the hit pose instead of the jets and body.
  const bool hit = A[PLAYER_HIT_COUNTDOWN][slot] > 0 || A[PLAYER_LIFE][slot] < 1;
  // Slide is 0 while the start cooldown is at most 10, and up to 10 at 20: cooldown 15 slides the
  // gun back 10 pixels.
  int32_t slide = w.shotCooldownAtStart - 10;
  slide = slide < 0 ? 0 : slide > 10 ? 10 : slide;
  // The gun cell alternates every 4 frames of cooldown.
  const int32_t gunCell = SPRITE_GUN2 + (w.shotCooldownAtStart / 4) % 2;
  SetBlend(BLEND_NONE, 255);

  if (intro) {
    if (w.character == 1) SpawnSpark(xp - 60, yp + 32, 512, 4096, SPRITE_INTRO_SPARK, 32);
    if (w.character == 2) {
      // The angle sways 32 either side of 1024 over 64 frames.
      const int32_t a = 1024 + static_cast<int32_t>(std::sin(age * PI / 32) * 32);
      DrawHalo(xp, yp, base + CELL_INTRO_HALO, HaloStrength(8), a, 32, 0);
      if (age % 16 == 0) SpawnSpinSprite(xp, yp, 512, 2048, SPRITE_FLARE, 200, 15, 0);
      if (AreaTimer == -130) PlaySoundEffect(12);
    }
  }
  // Facing left, character 2's gun goes behind the body; facing right it is drawn after the body.
  if (w.character == 2 && f == 1) {
    Mirrored(xp - 64, yp + 8, gunCell);
    Mirrored(xp - 36 + 2 * slide, yp + 8, SPRITE_GUN2_SLIDE);
  }
  if (!hit) {
    if (w.character == 3 && f == 1) {
      Mirrored(xp - 28 - dx, yp + 28 - 4 * dy - 2 * dx - 8 * f, base + CELL_JET);
      Mirrored(xp - 16 - dx + 8 * f, yp + 20 + 4 * dy - 2 * dx + 12 * f, base + CELL_JET);
    } else {
      Graph(xp - 48 - dx + 8 * f, yp + 20 + 4 * dy - 2 * dx + 12 * f, base + CELL_JET);
      Graph(xp - 60 - dx, yp + 28 - 4 * dy - 2 * dx - 8 * f, base + CELL_JET);
    }
  }
  int32_t shift = 0;
  // The first gun is drawn behind the body, the second in front.
  DrawGun(slot, PLAYER_MUZZLE_FLASH0, 10 + 6 * f, shift, base, xp - (52 * f + 12), yp - 2 * dy - 16);
  if (!hit) {
    // The body cycles three cells, changing every 8 frames.
    const int32_t a = (FrameCounter / 8) % 3;
    Graph(xp - 48 - (w.character == 3 ? 8 : 0), yp, base + 6 + a);
    Graph(xp + dx - 48, yp - 48, base + 3 * f + a);
  } else {
    const int32_t hy = yp - 40 - (w.character == 3 ? 8 : 0);
    if (f == 1) {
      Mirrored(xp - 64, hy, SPRITE_HIT_POSE + w.character);
    } else {
      Graph(xp - 32, hy, SPRITE_HIT_POSE + w.character);
    }
  }
  if (w.character == 2 && f == 0) {
    Graph(xp - 32, yp + 8, gunCell);
    Graph(xp - 2 * slide - 36, yp + 8, SPRITE_GUN2_SLIDE);
    if (intro) {
      const int32_t a = 1024 + static_cast<int32_t>(std::cos(age * PI / 32) * 32);
      DrawHalo(xp, yp, base + CELL_INTRO_HALO, HaloStrength(10), a, 24, 4);
    }
  }
  // Character 2's front gun, facing right, sits 4 pixels further left.
  if (w.character == 2 && f == 0) shift -= 4;
  DrawGun(slot, PLAYER_MUZZLE_FLASH1, 9 + 6 * f, shift, base, xp - (36 * f + 16), yp + 2 * dy - 12);
  const int32_t inv = w.invulnerableAtStart;
  if (inv > 0) {
    int32_t scale = 200, strength = 192;
    // In the last 30 frames the halo grows and fades: at 10 frames left the scale is 2.6 and the
    // strength 92.
    if (inv < 30) {
      scale = 200 + 3 * (30 - inv);
      strength = 192 - 5 * (30 - inv);
    }
    SetBlend(BLEND_ADD, strength);
    Graph(xp - 6 - 24 * f, yp - 4, SPRITE_SHIELD);
    // One turn every 64 frames of age.
    DrawRotaGraph(xp - 24 * f, yp, scale / 100.0, age * PI / 32, SpriteHandle(SPRITE_HALO), 1);
  }
  // The player tag fades out over the first 255 frames.
  if (age < 255) {
    SetBlend(BLEND_ALPHA, 255 - age);
    Graph(xp - 16, yp - 80, SPRITE_PLAYER_TAG + w.playerNo);
  }
  SetBlend(BLEND_NONE, 255);
}
