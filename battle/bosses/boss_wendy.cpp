#include "battle/bosses/boss_wendy.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t POWER_WHEEL = 580;
constexpr int32_t SCREEN_CENTRE_X = 320;
constexpr int32_t ORB_SPRITE = 2223;
constexpr int32_t BODY_SPRITE = 2249;
constexpr int32_t PAIRS = 4;
constexpr int32_t HALF_TURN = 512;

constexpr int SOUND_WARN = 7;
constexpr int SOUND_CHARGE = 11;
constexpr int SOUND_CALL = 12;
constexpr int SOUND_FANS = 13;
constexpr int SOUND_SHOT = 20;
constexpr int SOUND_DASH = 34;

// Point k's angle: point 0 is the centre, whose angle is the stored age;
// points 1..4 are the orb pairs, their angles in fields 16..19.
int32_t& PointAngle(int slot, int32_t k) { return A[ACTOR_AGE + k][slot]; }

void TurnPairs(int slot, int32_t d1, int32_t d2, int32_t d3, int32_t d4) {
  PointAngle(slot, 1) += d1;
  PointAngle(slot, 2) += d2;
  PointAngle(slot, 3) += d3;
  PointAngle(slot, 4) += d4;
}

// A fan from the point at angle a and radius, with a spark there.
void FanFrom(int slot, const EnemyWork& w, int32_t a, int32_t radius, int32_t speed, int32_t graphic,
             int32_t flags, int32_t n, int32_t spacing) {
  const int32_t px = w.x + CosLength(a, radius);
  const int32_t py = w.y + SinLength(a, radius);
  FireBulletFan(px, py, a, speed, graphic, flags, n, spacing, slot);
  SpawnSpark(px, py, 0, 0, 1046, 32);
}

void CrossWhenPassed(int slot, EnemyWork& w) {
  const bool leftward = IsAngleLeftward(AimAtTargetPlayer(w.x, w.y));
  if (leftward && w.x < SCREEN_CENTRE_X) {
    w.vx = 8;
    PlaySoundEffect(SOUND_DASH);
  }
  if (!leftward && w.x > SCREEN_CENTRE_X) {
    w.vx = -8;
    PlaySoundEffect(SOUND_DASH);
  }
  if (w.x < 160 && w.vx < 0) w.vx += 1;
  if (w.x < 120) {
    w.x += 1;
    w.vx = 0;
  }
  if (w.x > 480 && w.vx > 0) w.vx -= 1;
  if (w.x > 520) {
    w.x -= 1;
    w.vx = 0;
  }
  A[ACTOR_POS_X][slot] = w.x;
}

// Orbs of points 3 and 4 send out pairs; late in the pattern the centre and
// the first pair add rings in three speeds.
void PatternOrbPairs(int slot, const EnemyWork& w, int32_t age, int32_t u, int32_t r) {
  const int32_t lvl = w.spawnLevel;
  TurnPairs(slot, 8, -6, 4, -2);
  if (u == 30) PlaySoundEffect(SOUND_CALL);
  if (age > 60 && u < 192 && age % 2 == 0) {
    for (int32_t k = 3; k <= 4; ++k)
      for (int32_t orb = 0; orb < 2; ++orb)
        FanFrom(slot, w, PointAngle(slot, k) + HALF_TURN * orb, r * k, 512 + 32 * lvl, 772, 4, 2, 512);
    PlaySoundEffect(SOUND_SHOT);
  }
  if (u >= 160 && age % 8 == 0) {
    const int32_t n = lvl / 6 + 2;
    for (int32_t k = 0; k <= 1; ++k) {
      for (int32_t orb = 0; orb < 2; ++orb) {
        const int32_t a = PointAngle(slot, k) + HALF_TURN * orb;
        const int32_t px = w.x + CosLength(a, 80 * k);
        const int32_t py = w.y + SinLength(a, 80 * k);
        const int32_t s = 512 + 32 * lvl;
        FireBulletFan(px, py, a, s, 772, 0, n, 1024 / n, slot);
        FireBulletFan(px, py, a, s + 4 * lvl, 772, 0, n, 1024 / n, slot);
        FireBulletFan(px, py, a, s + 8 * lvl, 772, 0, n, 1024 / n, slot);
        SpawnSpark(px, py, 0, 0, 1046, 32);
      }
    }
    PlaySoundEffect(SOUND_FANS);
  }
}

// The points take turns (centre, pairs 1 to 3) firing wide fans.
void PatternRollCall(int slot, const EnemyWork& w, int32_t age, int32_t u, int32_t r) {
  TurnPairs(slot, -5, 4, -3, 2);
  if (u > 128 && u < 192 && age % 2 == 0) {
    const int32_t k = age % 8 / 2;
    for (int32_t orb = 0; orb < 2; ++orb)
      FanFrom(slot, w, PointAngle(slot, k) + HALF_TURN * orb, r * k, 512 + 32 * w.spawnLevel, 820, 20, 8, 128);
    PlaySoundEffect(SOUND_SHOT);
  }
}

// The arms swing; six POWER WHEELs ride the orbs of pairs 1 to 3.
void PatternWheels(int slot, int32_t u) {
  for (int32_t i = 0; i < PAIRS; ++i)
    PointAngle(slot, i + 1) += SinWobble(4, u + 4 * i, 256);
  if (u != 128) return;
  for (int32_t k = 1; k <= 3; ++k) {
    for (int32_t orb = 0; orb < 2; ++orb) {
      const int32_t a = PointAngle(slot, k) + HALF_TURN * orb;
      const int32_t dx = static_cast<int32_t>(std::cos(AngleToRadians(a)) * 80 * k);
      const int32_t dy = static_cast<int32_t>(std::sin(AngleToRadians(a)) * 80 * k);
      const int wheel = SpawnEnemy(POWER_WHEEL, dx, dy);
      if (wheel >= 0) A[ACTOR_PARENT][wheel] = slot;
    }
  }
}

// Spirals from the centre between a flare and a jolt that holds the players.
void PatternSpirals(int slot, const EnemyWork& w, int32_t age, int32_t u) {
  const int32_t lvl = w.spawnLevel;
  TurnPairs(slot, -6, 6, -3, 3);
  if (u >= 240) return;
  if (u % 80 == 0) {
    PlaySoundEffect(SOUND_CHARGE);
    SpawnSpinSprite(w.x, w.y, 0, 0, 3077, 100, -4, 13);
  }
  if (u % 80 == 40) {
    PlaySoundEffect(SOUND_WARN);
    ImpactPause = lvl / 2 + 10;
  }
  const int32_t s = 640 + 32 * lvl;
  if (u % 7 == 0 && u < 128) {
    FireBulletFan(w.x, w.y, 43 * age, s, 796, 0, 8, 128, slot);
    if (lvl > 5) FireBulletFan(w.x, w.y, 13 * age, 2 * s, 796, 1, 8, 128, slot);
    PlaySoundEffect(SOUND_SHOT);
  }
}

StepResult StepWendy(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  if (age == 0) {
    for (int32_t k = 1; k <= PAIRS; ++k) PointAngle(slot, k) = 256;
    A[ACTOR_SHOT_MAX_LEVEL][slot] = HALF_TURN;
  }
  if (BeforeTimeOver() && age > 60) CrossWhenPassed(slot, w);
  const int32_t u = age % 256;
  const int32_t phase = age % 1024 / 256;
  const int32_t r = std::min(age, 80);
  switch (phase) {
    case 0: PatternOrbPairs(slot, w, age, u, r); break;
    case 1: PatternRollCall(slot, w, age, u, r); break;
    case 2: PatternWheels(slot, u); break;
    default: PatternSpirals(slot, w, age, u); break;
  }
  return STEP_CONTINUE;
}

// The orb pairs at radius k x r, two orbs half a turn (field 21) apart, then
// the bobbing body facing the target player.
void DrawWendy(int slot, int32_t x, int32_t y) {
  const int32_t age = A[ACTOR_AGE][slot];
  const int32_t r = std::min(age, 80);
  int32_t d = 0;
  for (int32_t i = 0; i < 2 * PAIRS; ++i) {
    int32_t a = PointAngle(slot, i / 2 + 1);
    if (i % 2 == 0) d += r;
    else a += A[ACTOR_SHOT_MAX_LEVEL][slot];
    DrawEnemySprite(x + CosLength(a, d), y + SinLength(a, d), 1.0, a, ORB_SPRITE);
  }
  y += SinWobble(16, age, 128);
  DrawEnemySpriteFacing(x - 48, y - 72, IsAngleLeftward(AimAtTargetPlayer(x, y)), BODY_SPRITE);
}

constexpr EnemyKind KINDS[] = {
    {594, StepWendy, DrawWendy, nullptr},   // its death effect is the engine's
};

}  // namespace

const EnemyFamily BossWendy{"wendy", KINDS, static_cast<int>(std::size(KINDS))};
