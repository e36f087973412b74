#include "battle/bosses/boss_quistara.h"

#include <algorithm>
#include <iterator>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/bosses/boss_forms.h"
#include "battle/contacts.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_lasers.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/random.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t EDEN = 610;

constexpr int32_t ZONE_X = 120, ZONE_Y = 240; // eden's hazard zone, fixed on the screen
constexpr int32_t ZONE_RADIUS_SQ = 64000;
constexpr int32_t CHALLENGE_RADIUS = 66000;  // eden against the third character in a challenge
constexpr int32_t CHALLENGE_CHARACTER = 2;
constexpr int32_t EDEN_ENTRY_SHAKE = 8;
constexpr int32_t RECOIL = 20;               // the front arm's recoil counter after a shot

constexpr int32_t SPRITE_SPRAY = 812;
constexpr int32_t SPRITE_RING = 776;
constexpr int32_t SPRITE_WALL = 816;
constexpr int32_t SPRITE_LINE = 792;
constexpr int32_t SPRITE_SPARK = 1046;
constexpr int32_t SPRITE_FLARE = 98;
constexpr int32_t SPRITE_GLOW = 3080;
constexpr int32_t SPRITE_SWEEP = 4092;
// The figure's cells.
constexpr int32_t SPRITE_FIGURE = 1096;      // + 3 x left + frame: the head; + arm cells
constexpr int32_t SPRITE_TORSO = 1102;       // + frame
constexpr int32_t SPRITE_JET = 1117;
constexpr int32_t SPRITE_GUN = 1118;
constexpr int32_t SPRITE_GUN_SLIDE = 1120;
constexpr int32_t SPRITE_WINGS = 1121;

constexpr int SOUND_SPRAY = 20;
constexpr int SOUND_RING = 23;
constexpr int SOUND_ARRIVAL = 22;
constexpr int SOUND_BURST = 13;
constexpr int SOUND_DASH = 12;
constexpr int SOUND_CHARGE = 11;
constexpr int SOUND_EDEN_OPENS = 35;

// The speed of the flash that goes with eden's laser: it stays at the form.
constexpr int32_t LASER_FLASH_SPEED = 0;

bool Hittable(int slot) { return A[ACTOR_HIT_RADIUS][slot] > 0; }

// Dath and eden heat the field and keep slow motion off while they live.
void HeatAndNoSlowMotion() {
  HeatTheField();
  SlowMotion = 0;
}

// The flash both later forms arrive in.
void Arrive(const EnemyWork& w) {
  SpawnSpinSprite(w.x, w.y, 256, 0, SPRITE_FLARE, 100, 15, 0);
  PlaySoundEffect(SOUND_ARRIVAL);
}

// --- 608 re:kether -------------------------------------------------------------------

StepResult StepKether(int slot, EnemyWork& w) {
  if (!Hittable(slot)) return STEP_CONTINUE;
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  if (age % 4 == 0) {
    FireBulletSprayPlain(w.x, w.y, 512, 512 + 16 * lvl, SPRITE_SPRAY, 0, 4, 1024, slot);
    PlaySoundEffect(SOUND_SPRAY);
    if (lvl > 5) FireBulletSprayPlain(w.x, w.y, 512, 768 + 24 * lvl, SPRITE_SPRAY, 0, 4, 256, slot);
  }
  const int32_t hp = A[ACTOR_HP][slot];
  if (hp < 400) {
    const int32_t interval = hp < 200 ? 5 : 9;
    if (lvl > 10 && age % interval == 0) {
      FireBulletFan(w.x, w.y, 3 * age, 640 + 16 * lvl, SPRITE_SPRAY, 0, 16, 64, slot);
      PlaySoundEffect(SOUND_RING);
    }
  }
  // It follows the target up and down, never sideways.
  const int32_t a = AimAtTargetPlayer(w.x, w.y);
  if (a > 527 && a < 1008 && w.y > 119) w.y -= 1;
  if (a > 15 && a < 496 && w.y < 320) w.y += 1;
  return STEP_CONTINUE;
}

// --- 609 dath ------------------------------------------------------------------------

StepResult StepDath(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  if (age == 0) Arrive(w);
  HeatAndNoSlowMotion();
  if (!Hittable(slot)) return STEP_CONTINUE;
  const int32_t p = age % 512;

  // Rings from an ellipse around it, only while it is not dashing; the
  // bursts take the two curling patterns in turn, with mirrored angles.
  if (age % 39 == 0 && w.vx == 0) {
    const int32_t d = (age / 39) % 2;
    const int32_t n = lvl / 7 + 1;
    for (int32_t i = 0; i < 16; ++i) {
      const int32_t px = w.x + CosLength(64 * i + 4 * age + 4 * n, 60);
      const int32_t py = w.y + SinLength(64 * i + 4 * age + 4 * n, 40);
      for (int32_t j = 0; j < n; ++j) {
        int32_t angle = 64 * i + 254 + 4 * age - 6 * j;
        if (d == 1) angle = -angle;
        SpawnEnemyBullet(px, py, angle, 480 + 32 * (lvl + j), SPRITE_RING, 11 + d, slot);
      }
    }
    PlaySoundEffect(SOUND_BURST);
  }
  // A turning cross.
  const int32_t interval = 16 - lvl / 7;
  if (age % interval == 0) {
    FireBulletFan(w.x, w.y, 23 * age, 1024, SPRITE_SPRAY, 1, 4, 256, slot);
    PlaySoundEffect(SOUND_SPRAY);
  }

  if (!BeforeTimeOver()) return STEP_CONTINUE;
  if (p == 224) {   // a dash across the screen
    if (w.x > 320) {
      w.vx = -5;
      SpawnSpinSprite(w.x, w.y, 0, 256, SPRITE_FLARE, 200, 15, 0);
    } else {
      w.vx = 5;
      SpawnSpinSprite(w.x, w.y, 512, 256, SPRITE_FLARE, 200, 15, 0);
    }
    PlaySoundEffect(SOUND_DASH);
  }
  if (w.vx == 0) {
    if (age % 96 == 0) {
      const int32_t a = AimAtTargetPlayer(w.x, w.y);
      if (a > 527 && a < 1008 && w.y > 119 && w.vy > -8) w.vy = -5;
      if (a > 15 && a < 496 && w.y < 320 && w.vy < 8) w.vy = 5;
    }
  } else {   // the dash brakes near the far side
    if (w.x < 120 && w.vx < 0) w.vx += 1;
    if (w.x > 479 && w.vx > 0) w.vx -= 1;
  }
  if (w.y < 120 && w.vy < 0) w.vy += 1;
  if (w.y > 359 && w.vy > 0) w.vy -= 1;
  return STEP_CONTINUE;
}

// --- 610 eden ------------------------------------------------------------------------

// Every player inside the zone round (120, 240) is hit, however far from the form.
void HitPlayersInZone() {
  for (const int32_t player : PlayerSlots) {
    if (!HoldsPlayer(player)) continue;
    const int32_t d = GetDistanceSquared(ZONE_X, ZONE_Y, A[PLAYER_POS_X][player], A[PLAYER_POS_Y][player]);
    if (d < ZONE_RADIUS_SQ && A[PLAYER_INVULNERABLE][player] < 1) HitPlayer(player);
  }
}

// Columns of bullets entering from the left edge, rows 2 x s apart.
void FireWall(int slot, int32_t age, int32_t lvl, bool belowHalf) {
  if (age % 24 != 0) return;
  const int32_t s = belowHalf ? 24 : 48;
  for (int32_t r = ((age / 16) % 2) * s; r < 480; r += 2 * s)
    SpawnEnemyBullet(0, r, 0, 512 + 16 * lvl, SPRITE_WALL, 0, slot);
}

// The three attacks it cycles through, 512 frames each.
void RunEdenCycle(int slot, EnemyWork& w, int32_t age, int32_t lvl, bool belowHalf) {
  const int32_t p = age % 512;
  const int32_t c = (age / 512) % 3;
  if (c == 0) {   // aimed lines, scattered over a quarter turn
    if (p > 60 && age % 8 == 2) {
      const int32_t aim = AimAtTargetPlayer(w.x + 24, w.y);
      const int32_t a = aim - 128 + GetRandomInt(256);
      FireBulletLine(w.x + 24, w.y, a, 640 + 32 * lvl, SPRITE_LINE, 0, 6, slot);
      for (int32_t k = 0; k < 8; ++k) SpawnSpark(w.x + 24, w.y, 64 + 128 * k, 1024, SPRITE_SPARK, 32);
      A[ACTOR_REL_X][slot] = RECOIL;
      PlaySoundEffect(SOUND_BURST);
    }
  } else if (c == 1) {   // fans to the right
    const int32_t interval = belowHalf ? 6 : 8;
    if (p > 60 && age % interval == 2) {
      FireBulletFan(w.x, w.y, 0, 640 + 24 * lvl, SPRITE_LINE, 0, 5, 80, slot);
      A[ACTOR_REL_X][slot] = RECOIL;
      PlaySoundEffect(SOUND_BURST);
    }
  } else {   // a laser to the right every 128 frames, and curling fans to the left
    if (p % 128 == 32) PlaySoundEffect(SOUND_CHARGE);
    if (p % 128 == 64) {
      SpawnEnemyLaser(w.x + 32, w.y - 32, 0, 2400, SPRITE_SPARK, 64, 512, slot);
      SpawnSpinSprite(w.x, w.y, 0, LASER_FLASH_SPEED, SPRITE_FLARE, 200, 15, 0);
      PlaySoundEffect(SOUND_BURST);
    }
    const int32_t interval = belowHalf ? 6 : 8;
    if (lvl > 5 && age % interval == 0) {
      FireBulletFan(w.x, w.y, 512, 512 + 16 * lvl, SPRITE_SPRAY, 21 + (age / 12) % 2, 8, 88, slot);
      PlaySoundEffect(SOUND_SPRAY);
    }
  }
}

StepResult StepEden(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  if (age == 0) Arrive(w);
  HeatTheField();
  if (age == 60) PlaySoundEffect(SOUND_EDEN_OPENS);
  SlowMotion = 0;
  if (!Hittable(slot)) {   // the entry: the screen shakes, nothing else
    ScreenShake = EDEN_ENTRY_SHAKE;
    return STEP_CONTINUE;
  }
  if (GameMode == GAME_MODE_CHALLENGE && MissionCharacter == CHALLENGE_CHARACTER)
    A[ACTOR_HIT_RADIUS][slot] = CHALLENGE_RADIUS;
  HitPlayersInZone();
  if (BeforeTimeOver() && age < 96) {   // it closes in on (80, 240)
    for (int i = 0; i < 8; ++i) {
      w.x = OneToward(w.x, 80);
      w.y = OneToward(w.y, 240);
    }
  }
  if (age % 256 < 128) w.vy = OneToward(w.vy, 0);
  if (age % 256 == 128) {
    const int32_t a = AimAtTargetPlayer(w.x, w.y);
    if (a > 512 && w.y > 119) {
      w.vy = -5;
      PlaySoundEffect(SOUND_DASH);
    }
    if (a < 512 && w.y < 360) {
      w.vy = 5;
      PlaySoundEffect(SOUND_DASH);
    }
  }
  if (w.y < 40) {
    w.y = 40;
    w.vy = 8;
  }
  if (w.y > 440) {
    w.y = 440;
    w.vy = -8;
  }
  const bool belowHalf = A[ACTOR_HP][slot] < A[ACTOR_MAX_HP][slot] / 2;
  FireWall(slot, age, lvl, belowHalf);
  RunEdenCycle(slot, w, age, lvl, belowHalf);
  return STEP_CONTINUE;
}

// --- the drawing ---------------------------------------------------------------------

void Graph(int32_t x, int32_t y, int32_t sprite) { DrawGraph(x, y, SpriteHandle(sprite), 1); }
void Mirrored(int32_t x, int32_t y, int32_t sprite) { DrawMirroredGraph(x, y, SpriteHandle(sprite), 1); }

// -2, 0 or 2 by the sign of a velocity.
int32_t Lean(int32_t v) { return v > 0 ? 2 : v < 0 ? -2 : 0; }

// An arm's recoil: while its counter runs, each drawing lowers it by one and
// draws the recoil cell (shifted back while the counter is 4 or more), then
// the cell after it for the last four.
void ArmRecoil(int slot, int field, int32_t& cell, int32_t& shift) {
  if (A[field][slot] <= 0) return;
  A[field][slot] -= 1;
  const int32_t v = A[field][slot];
  cell += 2;
  if (v >= 4) shift = 3 - v;
  else cell += 2;
}

// Eden's field: the growing glow on its row, the outline of the hazard zone
// in slow motion, and the sweep sliding in at the lower left, jittered.
void DrawEdenField(int32_t x, int32_t age) {
  const int32_t s = std::min(2 * age, 100);
  SetBlend(BLEND_ALPHA, 2 * s);
  DrawRotaGraph(x, 240, s / 100.0, age * PI / 64, SpriteHandle(SPRITE_GLOW), 1);
  const int32_t q = std::min(8 * age - 384, 120);
  SetBlend(BLEND_ALPHA, 128 + age % 24);
  if (SlowMotion > 0) DrawCircle(ZONE_X, ZONE_Y, 256, GetColorValue(255, 255, 255), 0);
  const int32_t jy = GetRandomInt(8);
  const int32_t jx = GetRandomInt(8);
  DrawRotaGraph(q + jx, 440 - q + jy, 1.5, 0.0, SpriteHandle(SPRITE_SWEEP), 1);
}

void DrawQuistara(int slot, int32_t x, int32_t y) {
  const int32_t age = A[ACTOR_AGE][slot];
  if (A[ACTOR_TYPE][slot] == EDEN) DrawEdenField(x, age);
  const int32_t left = IsAngleLeftward(AimAtTargetPlayer(x, y)) ? 1 : 0;
  const int32_t dx = Lean(A[ACTOR_VEL_X][slot]);
  const int32_t dy = Lean(A[ACTOR_VEL_Y][slot]);
  x -= 4;
  y += SinWobble(16, age, 128) - 4;

  SetBlend(BLEND_ADD, 127);
  Graph(x - 112, y - 56, SPRITE_WINGS);
  Mirrored(x + 16, y - 56, SPRITE_WINGS);
  SetBlend(BLEND_NONE, 255);
  if (left == 1) {
    x += 24;
    Mirrored(x - 64, y + 8, SPRITE_GUN);
    Mirrored(x - 36, y + 8, SPRITE_GUN_SLIDE);
  }
  Graph(x - 48 - dx + 8 * left, y + 20 + 4 * dy - 2 * dx + 12 * left, SPRITE_JET);
  Graph(x - 60 - dx, y + 28 - 4 * dy - 2 * dx - 8 * left, SPRITE_JET);

  // The front arm; its shift carries over to the rear arm.
  int32_t shift = 0;
  int32_t cell = 10 + 6 * left;
  ArmRecoil(slot, ACTOR_REL_X, cell, shift);
  Graph(x + shift - 12 - 52 * left, y - 2 * dy - 16, SPRITE_FIGURE + cell);

  const int32_t f = (FrameCounter / 8) % 3;
  Graph(x - 48, y, SPRITE_TORSO + f);
  Graph(x + dx - 48, y - 48, SPRITE_FIGURE + 3 * left + f);
  if (left == 0) {
    Graph(x - 32, y + 8, SPRITE_GUN);
    Graph(x - 36, y + 8, SPRITE_GUN_SLIDE);
  }

  cell = 9 + 6 * left;
  ArmRecoil(slot, ACTOR_REL_Y, cell, shift);
  if (left == 0) shift -= 4;
  Graph(x + shift - 16 - 36 * left, y + 2 * dy - 12, SPRITE_FIGURE + cell);
}

constexpr EnemyKind KINDS[] = {
    {608, StepKether, DrawQuistara, nullptr},
    {609, StepDath, DrawQuistara, nullptr},
    {610, StepEden, DrawQuistara, nullptr},
};

}  // namespace

const EnemyFamily QuistaraForms{"QUISTARA forms", KINDS, static_cast<int>(std::size(KINDS))};
