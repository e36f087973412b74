#include "battle/bosses/boss_neige.h"

#include <iterator>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t DANCING_EDGE = 563;
constexpr int32_t SCREEN_CENTRE_X = 320;
constexpr int32_t SCREEN_CENTRE_Y = 240;
constexpr int32_t ENTRY_FRAMES = 120;

constexpr int SOUND_FANS = 13;
constexpr int SOUND_SHOT = 20;
constexpr int SOUND_WARP = 22;

// --- neige -----------------------------------------------------------------------------

// Every neigebit in the pool counts, a dying one (hit points below 1, its
// death sequence still to come) too.
StepResult StepNeige(int slot, EnemyWork& w) {
  if (w.age0 == 0) {
    for (int32_t i = 0; i < 4; ++i) {
      const int bit = SpawnEnemy(NEIGEBIT, 768 * (i % 2) - 64, 240 * (i / 2) + 120);
      if (bit >= 0) A[ACTOR_VEL_X][bit] = 18 - 36 * (i % 2);
    }
  }
  uint32_t hp = 0;   // wrapping, as 32-bit sums do
  for (int s = 0; s < ACTOR_SLOTS; ++s) {
    if (A[ACTOR_TYPE][s] != NEIGEBIT) continue;
    hp += static_cast<uint32_t>(A[ACTOR_HP][s]);
    w.x = A[ACTOR_POS_X][s];
    w.y = A[ACTOR_POS_Y][s];
  }
  A[ACTOR_HP][slot] = static_cast<int32_t>(hp);
  return STEP_CONTINUE;
}

// --- the neigebit ----------------------------------------------------------------------

// Four: rings that sway.
void AttackOfFour(int slot, const EnemyWork& w, int32_t age, int32_t mx) {
  if (age % 4 != 0) return;
  const int32_t lvl = w.spawnLevel;
  const int32_t a = (w.x > SCREEN_CENTRE_X ? 512 : 0) + SinWobble(lvl + 20, age, 256);
  FireBulletFan(mx, w.y, a, 768 + 32 * lvl, 776, 0, 8, 128, slot);
  PlaySoundEffect(SOUND_SHOT);
}

// Three: turning crosses, rings at the top levels.
void AttackOfThree(int slot, const EnemyWork& w, int32_t age, int32_t mx) {
  const int32_t lvl = w.spawnLevel;
  const int32_t s = 512 + 24 * lvl;
  if (age % 4 != 0) return;
  const int32_t a = 2 * age;
  FireBulletFan(mx, w.y, a, s, 804, 0, 4, 96, slot);
  PlaySoundEffect(SOUND_SHOT);
  if (lvl > 8 && age % 32 == 0) {
    FireBulletFan(mx, w.y, a, s, 820, 0, 8, 128, slot);
    PlaySoundEffect(SOUND_FANS);
  }
}

// Two: they bounce between 80 and 400; the one on the left calls DANCING
// EDGEs, the one on the right fires aimed fans.
void AttackOfTwo(int slot, EnemyWork& w, int32_t age, int32_t mx) {
  const int32_t lvl = w.spawnLevel;
  if (w.vy == 0) w.vy = w.y > SCREEN_CENTRE_Y ? 6 : -4;
  if ((w.y < 80 && w.vy < 0) || (w.y > 400 && w.vy > 0)) w.vy = -w.vy;
  if (age % 32 == 0) {
    if (w.x < SCREEN_CENTRE_X) {
      SpawnEnemy(DANCING_EDGE, mx, w.y);
      PlaySoundEffect(SOUND_WARP);
    } else {
      FireBulletFan(mx, w.y, AimAtTargetPlayer(mx, w.y), 768 + 16 * lvl, 800, 0, 8, 16, slot);
    }
  }
  if (lvl > 8 && age % 32 == 0) {
    FireBulletFan(mx, w.y, AimAtTargetPlayer(mx, w.y), 512 + 24 * lvl, 816, 0, 8, 128, slot);
    PlaySoundEffect(SOUND_FANS);
  }
}

// The last one swings up and down through the middle, firing spirals.
void AttackOfOne(int slot, EnemyWork& w, int32_t age, int32_t mx) {
  const int32_t lvl = w.spawnLevel;
  const int32_t s = 768 + 32 * lvl;
  if (BeforeTimeOver() && age % 4 == 3) {
    if (w.y > SCREEN_CENTRE_Y && w.vy > -6) w.vy -= 1;
    if (w.y < SCREEN_CENTRE_Y && w.vy < 6) w.vy += 1;
  }
  if (age % 2 == 0 && age % 32 < 12) {
    FireBulletFan(mx, w.y, -2 * age, s, 102, 0, 16, 64, slot);   // bullets in the look of a gem
    PlaySoundEffect(SOUND_SHOT);
  }
  if (lvl > 8 && age % 32 == 20) {
    FireBulletFan(mx, w.y, -2 * age, s - 256, 804, 0, 32, 32, slot);
    PlaySoundEffect(SOUND_FANS);
  }
}

StepResult StepNeigebit(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  if (age < ENTRY_FRAMES) {
    if (age % 4 == 3) {
      w.vx = TowardZero(w.vx);
      w.vy = TowardZero(w.vy);
    }
    return STEP_CONTINUE;
  }
  const int n = CountActorsOfType(NEIGEBIT);
  const int32_t mx = w.x > SCREEN_CENTRE_X ? w.x - 64 : w.x + 64;   // the muzzle, toward the centre
  SpawnSpark(mx, w.y, 768, 1024, 1046, 32);
  switch (n) {
    case 4: AttackOfFour(slot, w, age, mx); break;
    case 3: AttackOfThree(slot, w, age, mx); break;
    case 2: AttackOfTwo(slot, w, age, mx); break;
    case 1: AttackOfOne(slot, w, age, mx); break;
    default: break;
  }
  return STEP_CONTINUE;
}

// Four pieces facing the centre: turned round on the left half.
void DrawNeigebit(int slot, int32_t x, int32_t y) {
  const int32_t dx = x - 32;
  const int32_t dy = y + SinWobble(16, A[ACTOR_AGE][slot], 128) - 24;
  const bool right = dx > SCREEN_CENTRE_X;
  DrawEnemySpriteFacing(right ? dx : dx + 32, dy, right, 2254);
  DrawEnemySpriteFacing(dx, dy + 28, right, 2253);
  DrawEnemySpriteFacing(dx, dy - 28, right, 2252);
  DrawEnemySpriteFacing(right ? dx + 24 : dx + 8, dy, right, 2255);
}

constexpr EnemyKind KINDS[] = {
    {597, StepNeige, nullptr, nullptr},              // unseen; its death effect is the engine's
    {NEIGEBIT, StepNeigebit, DrawNeigebit, nullptr},   // its death effect: battle/enemies/enemy_deaths.cpp
};

}  // namespace

const EnemyFamily BossNeige{"neige", KINDS, static_cast<int>(std::size(KINDS))};
