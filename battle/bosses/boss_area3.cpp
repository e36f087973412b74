#include "battle/bosses/boss_area3.h"

#include <algorithm>
#include <iterator>

#include "battle/area/area_controller.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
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

constexpr int32_t MICHAEL_CUBE = 590;
constexpr int32_t ENTRANCE_END = 320;      // ages up to this: the entrance
constexpr int32_t CLOCK_HOLD_UNTIL = 1000; // slow motion holds the clock before this age
constexpr int32_t HITTABLE_RADIUS = 8000;
constexpr int SOUND_CALL = 12;
constexpr int SOUND_FANS = 13;

// Dormant until its program's first shot set-up.
bool Dormant(int slot) { return A[ACTOR_SHOT_GFX][slot] < 1; }

StepResult StepMichael(int slot, EnemyWork& w) {
  if (Dormant(slot)) A[ACTOR_AGE][slot] = 0;   // its age counts from the set-up on
  const int32_t t = w.age0;
  if (t <= ENTRANCE_END) {
    if (t > 1 && t < 60) {
      for (int i = 0; i < 3; ++i) {
        const int32_t a = GetRandomInt(1024);
        const int32_t ry = GetRandomInt(2 * t);
        const int32_t rx = GetRandomInt(2 * t);
        SpawnSpark(w.x - 64 - t + rx, w.y - t + ry, a, 2400, 1046, 32);
      }
    }
    return STEP_CONTINUE;
  }
  // The fight: it can be hit only in slow motion, which early on also holds the clock.
  if (SlowMotion > 0) {
    A[ACTOR_HIT_RADIUS][slot] = HITTABLE_RADIUS;
    if (t < CLOCK_HOLD_UNTIL && AreaControllerSlot > 0 && AreaControllerSlot < ACTOR_SLOTS) {
      int32_t& clock = A[CTRL_AREA_CLOCK][AreaControllerSlot];
      if (clock < AreaTimeLimit() && clock > 2) clock -= 1;
    }
  } else {
    A[ACTOR_HIT_RADIUS][slot] = 0;
  }
  if (t % 256 == 128) {
    SpawnEnemy(MICHAEL_CUBE, -96, 64);
    SpawnEnemy(MICHAEL_CUBE, -96, 424);
    PlaySoundEffect(SOUND_CALL);
  }
  const int32_t level = w.spawnLevel;
  const int32_t h = 200 + 40 * level;
  const int32_t hp = A[ACTOR_HP][slot];
  if ((hp < h || t > 1600) && level > 5 && t % 64 == 0) {
    const bool second = t > 2400 || (level > 10 && hp < h - 400);
    int32_t v = 480 + 32 * level;
    int32_t a = t / 64 * 23;
    for (int i = 0; i < 8; ++i) {
      FireBulletFan(w.x, w.y, a, v, 820, 5, 8, 128, slot);
      if (second) FireBulletFan(w.x, w.y, -a, 3 * v / 4, 816, 5, 8, 128, slot);
      v += 24;
      a += 6;
    }
    PlaySoundEffect(SOUND_FANS);
  }
  return STEP_CONTINUE;
}

// A halo of two orbs parting while it enters, four beams down the screen as
// the halo fades, a glow, and the body with three pairs of wings sliding down
// into place: ghostly while shots pass through it.
void DrawMichael(int slot, int32_t x, int32_t y) {
  if (A[ACTOR_SHOT_GFX][slot] <= 1) return;
  const int32_t age = A[ACTOR_AGE][slot];
  const int32_t f1 = std::min(360 - age, 255);
  if (f1 > 0) {
    SetBlend(BLEND_ALPHA, f1);
    const int32_t r1 = std::min(age + 32, 80);
    const int32_t a1 = age / 3 + 768;
    DrawRotaGraph(x - 64 + CosWobble(r1, a1, 1024), y + SinWobble(r1, a1, 1024), 1.0, age * PI / 384,
                  SpriteHandle(2238), 1);
    const int32_t r2 = age + 32;
    const int32_t a2 = age / 2 + 256;
    DrawEnemySprite(x - 64 + CosWobble(r2, a2, 1024), y + SinWobble(r2, a2, 1024), 1.0, -2 * age, 2239);
  } else if (age - 360 < 255) {
    SetBlend(BLEND_ADD, 255 - (age - 360));
    for (int32_t beamY : {64, 192, 320, 448}) DrawEnemySprite(456, beamY, 1.0, 0, 3078);
  }
  if (age > 360) {
    SetBlend(BLEND_ALPHA, 95);
    DrawEnemySprite(x, y, std::min(age - 360, 100) / 100.0, 8 * age, 3077);
  }
  if (age <= 200) return;
  const int32_t f = std::min(age - 200, 128);
  const int32_t d = 2 * (128 - f);
  if (A[ACTOR_HIT_RADIUS][slot] > 0) SetBlend(BLEND_ALPHA, f);
  else SetBlend(BLEND_ADD, f / 2);
  const int32_t flap = SinWobble(32, age, 128);
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t a = flap + 64 * i;
    const int32_t cx = CosWobble(80, a, 1024);
    const int32_t cy = y + SinWobble(16, age, 256) + SinWobble(80, a, 1024) - 32;
    DrawEnemySprite(x + cx, cy - d, 1.0, a, 2087);
    DrawEnemySprite(x - cx, cy - d, 1.0, -flap - 64 * i, 2088);
  }
  for (int32_t i = 0; i < 4; ++i)
    DrawEnemySprite(x, y + SinWobble(16, age - 4 * i, 256) - d, 1.0, 0, 2240 + GetPingPongFrame(age + 4 * i, 8));
}

void DrawMichaelCube(int, int32_t x, int32_t y) { DrawEnemySprite(x, y, 1.0, AimAtTargetPlayer(x, y), 2138); }

constexpr EnemyKind KINDS[] = {
    {589, StepMichael, DrawMichael, nullptr},   // its death effect is the engine's
    {590, nullptr, DrawMichaelCube, nullptr},
};

}  // namespace

const EnemyFamily Area3Boss{"area-3 boss", KINDS, static_cast<int>(std::size(KINDS))};
