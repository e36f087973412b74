#include "battle/bosses/boss_katharine.h"

#include <algorithm>
#include <iterator>

#include "battle/angles.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_lasers.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t ORB_RADIUS = 160;
constexpr int32_t ORB_SPACING = 341;
constexpr int32_t ORB_TURN = 13;          // units per frame, clockwise back
constexpr int32_t ATTACK_FRAMES = 192;
constexpr int32_t CYCLE_FRAMES = 4 * ATTACK_FRAMES;
constexpr int32_t ORB_SPRITE = 2223;
constexpr int32_t BODY_SPRITE = 2243;
constexpr int32_t SPARK_SPRITE = 1046;
constexpr int32_t CALLED_FROM_RIGHT = 520;
constexpr int32_t CALLED_FROM_LEFT = 529;

// Orb i's angle at an age; left unwrapped (negative past the first frames).
int32_t OrbAngle(int32_t i, int32_t age) { return ORB_SPACING * i - (ORB_TURN * age % 1024); }

struct Point {
  int32_t x, y;
};
Point At(int32_t x, int32_t y, int32_t angle, int32_t r) { return {x + CosLength(angle, r), y + SinLength(angle, r)}; }

// Attack 0: three-bullet fans from each orb back across the boss, faster
// through the attack.
void OrbFans(int32_t age, int32_t t, const EnemyWork& w, int slot) {
  if (t == 30) PlaySoundEffect(11);
  if (t <= 60 || age % 2 != 0) return;
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t a = OrbAngle(i, age);
    const Point p = At(w.x, w.y, a, ORB_RADIUS);
    FireBulletFan(p.x, p.y, a + 512, 512 + 18 * w.spawnLevel + t, 864, 5, 3, 64, slot);
    SpawnSpark(p.x, p.y, a, 512, SPARK_SPRITE, 48);
  }
  PlaySoundEffect(20);
}

// Attack 1: a laser from one orb after another, aimed, owned by no one.
void OrbLasers(int32_t age, int32_t t, const EnemyWork& w) {
  if (t <= 90 || age % 8 != 0) return;
  const Point p = At(w.x, w.y, OrbAngle(age / 8 % 3, age), ORB_RADIUS);
  const int32_t a = AimAtTargetPlayer(p.x, p.y);
  SpawnEnemyLaser(p.x, p.y, a, 2400, SPARK_SPRITE, 8, 512, -1);
  SpawnSpinSprite(p.x, p.y, a, (a + 256) % 1024 < 512 ? 512 : 0, 98, 150, 10, 0);
  PlaySoundEffect(13);
}

// Attack 2: rings from the body at the higher levels, and a pair of small
// enemies every 24 frames, from the right edge downward and the left edge upward.
void RingsAndCalls(int32_t age, int32_t t, const EnemyWork& w, int slot) {
  const int32_t lvl = w.spawnLevel;
  if (lvl > 8 && age % 2 == 0 && t > 63 && t < 128) {
    const int32_t n = lvl > 13 ? 6 : 3;
    FireBulletFan(w.x, w.y, 64 * (age / 6), 768 - 32 * lvl, 848, 5, n, 1024 / n, slot);
    PlaySoundEffect(20);
  }
  if (age % 24 != 0) return;
  const int32_t k = t / 24;
  SpawnEnemy(CALLED_FROM_RIGHT, 640, 80 + 48 * k);
  SpawnSpinSprite(640, 80 + 48 * k, 512, 256, 98, 150, 10, 0);
  SpawnEnemy(CALLED_FROM_LEFT, 0, 432 - 48 * k);
  SpawnSpinSprite(0, 432 - 48 * k, 0, 256, 98, 150, 10, 0);
  PlaySoundEffect(22);
}

// Attack 3: aimed fans from one orb after another.
void AimedOrbFans(int32_t age, int32_t t, const EnemyWork& w, int slot) {
  if (t <= 30 || t >= 128 || age % 4 != 0) return;
  const Point p = At(w.x, w.y, OrbAngle(age / 4 % 3, age), ORB_RADIUS);
  FireBulletFan(p.x, p.y, AimAtTargetPlayer(p.x, p.y), 384 + 8 * w.spawnLevel, 816, 18, 16, 64, slot);
  SpawnSpark(p.x, p.y, 0, 0, SPARK_SPRITE, 48);
  PlaySoundEffect(20);
}

StepResult StepKatharine(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t t = age % ATTACK_FRAMES;
  switch (age % CYCLE_FRAMES / ATTACK_FRAMES) {
    case 0: OrbFans(age, t, w, slot); break;
    case 1: OrbLasers(age, t, w); break;
    case 2: RingsAndCalls(age, t, w, slot); break;
    default: AimedOrbFans(age, t, w, slot); break;
  }
  return STEP_CONTINUE;
}

// The orbs with their trails, at a radius growing to 160 as the boss enters
// (they fire from 160 all along), then the bobbing body facing the player.
void DrawKatharine(int slot, int32_t x, int32_t y) {
  const int32_t age = A[ACTOR_AGE][slot];
  const int32_t r = std::min(age, ORB_RADIUS);
  for (int32_t i = 0; i < 3; ++i) {
    for (int32_t j = 0; j < 8; ++j) {
      SetBlend(BLEND_ALPHA, 31 + 32 * j);
      const int32_t a = OrbAngle(i, age + j);
      const Point p = At(x, y, a, r);
      DrawEnemySprite(p.x, p.y, 1.0, a, ORB_SPRITE);
    }
  }
  y += SinWobble(16, age, 128);
  DrawEnemySpriteFacing(x - 56, y - 72, IsAngleLeftward(AimAtTargetPlayer(x, y)), BODY_SPRITE);
}

constexpr EnemyKind KINDS[] = {
    {592, StepKatharine, DrawKatharine, nullptr},
};

}  // namespace

const EnemyFamily KatharineBoss{"katharine", KINDS, static_cast<int>(std::size(KINDS))};
