#include "battle/bosses/boss_mysty.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t SCREEN_CENTRE_X = 320;
constexpr int32_t SWARM_ENEMY_LIMIT = 40;   // no swarm while this many enemies live
constexpr int32_t SWARM = 8;

constexpr int SOUND_SHOT = 20;
constexpr int SOUND_WARP = 22;
constexpr int SOUND_DASH = 34;

// --- mysty -----------------------------------------------------------------------------

// Eight fluobits on a circle of 64 around it, each a quarter turn ahead of
// its own direction: the swarm leaves in a pinwheel.
void ReleaseSwarm(const EnemyWork& w, int32_t u) {
  int32_t a = 20 * (u / 16);
  for (int32_t j = 0; j < SWARM; ++j) {
    const int f = SpawnEnemy(FLUOBIT, w.x + CosLength(a + 256, 64), w.y + SinLength(a + 256, 64));
    if (f >= 0) {
      A[ACTOR_STATE][f] = a;
      A[ACTOR_HEADING][f] = FLUOBIT_PINWHEEL;
    }
    a += 128;
  }
}

StepResult StepMysty(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  const int32_t u = age % 256;
  const int32_t phase = age % 768 / 256;
  if (phase == 0) {
    // Bursts of four rings of eight, one a frame, every 16 frames.
    if (age > 40 && u % 16 < 4) {
      FireBulletFan(w.x, w.y, 43 * age, 768 + 32 * lvl, 796, 21, 8, 128, slot);
      PlaySoundEffect(SOUND_SHOT);
    }
  } else if (phase == 1) {
    if (u % 16 == 0 && EnemyCount < SWARM_ENEMY_LIMIT) ReleaseSwarm(w, u);
    if (lvl > 20 && age % 3 == 0) {
      FireBulletFan(w.x, w.y, 13 * age, 2000, 792, 0, 16, 64, slot);
      PlaySoundEffect(SOUND_SHOT);
    }
  } else {
    // It sweeps to the other side, braking in the last 120 pixels.
    if (BeforeTimeOver()) {
      if (u == 96) {
        w.vx = w.x > SCREEN_CENTRE_X ? -8 : 8;
        PlaySoundEffect(SOUND_DASH);
      }
      if (w.x < 120 && w.vx < 0) w.vx += 1;
      if (w.x > 520 && w.vx > 0) w.vx -= 1;
    }
    if (u > 64 && u < 192 && u % 8 == 0) {
      FireBulletFan(w.x, w.y, 0, 384 + 16 * lvl, 788, 20, 8, 128, slot);
      PlaySoundEffect(SOUND_SHOT);
    }
  }
  return STEP_CONTINUE;
}

// Three pairs of wings unfolding over the first 144 frames and flapping,
// drawn subtractively, then the bobbing body facing the target player.
void DrawMysty(int slot, int32_t x, int32_t y) {
  const int32_t age = A[ACTOR_AGE][slot];
  y += SinWobble(16, age, 128);
  const bool leftward = IsAngleLeftward(AimAtTargetPlayer(x, y));
  SetBlend(BLEND_SUB, 127);
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t e = std::min(64 * i + std::max(0, 144 - age), 144);
    const int32_t flap = SinWobble(32, age, 128);
    const int32_t a = flap + e;
    const int32_t dx = CosLength(a, 80);
    const int32_t dy = SinLength(a, 80);
    const int32_t cx = leftward ? x + 20 : x - 20;
    const int32_t py = y + dy - 48;
    DrawEnemySprite(cx + dx, py, 1.0, a, 2087);
    DrawEnemySprite(cx - dx, py, 1.0, -flap - 64 * i, 2088);
  }
  SetBlend(BLEND_NONE, 255);
  DrawEnemySpriteFacing(x - 40, y - 56, leftward, 2250);
}

// --- the fluobit -----------------------------------------------------------------------

void FlyPinwheel(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  int32_t& state = A[ACTOR_STATE][slot];   // its flight angle, never brought back into a turn
  if (age < 90) state += lvl;
  const int32_t speed = lvl / 3 + 6;
  w.x += CosLength(state, speed);
  w.y += SinLength(state, speed);
  if (lvl > 5 && lvl < 21 && age > 30 - lvl && age < 60 && age % 8 == 0) {
    SpawnEnemyBullet(w.x, w.y, state, 384 + 16 * lvl, 792, 0, slot);
    PlaySoundEffect(SOUND_SHOT);
  }
}

void FlyCurl(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  int32_t& state = A[ACTOR_STATE][slot];
  if (age < 16) {
    w.x += CosLength(state, age);
    w.y += SinLength(state, age);
  }
  if (age >= 16 && age < 84) {
    if (age % 2 == 0 && (age % 16 < 6 || age == 56)) {
      FireBulletFan(w.x, w.y, state, 512 + 32 * w.spawnLevel + 8 * age, 792, 0, 4, 256, slot);
      PlaySoundEffect(SOUND_SHOT);
    }
    state += w.serial % 2 == 0 ? 3 : -3;
  }
  if (age == 92) {
    const int32_t a = AimAtTargetPlayer(w.x, w.y);
    w.vx = CosLength(a, 8);
    w.vy = SinLength(a, 8);
  }
}

// False when it burst (its slot is free).
bool FlyColumns(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  A[ACTOR_HP][slot] = A[ACTOR_MAX_HP][slot];
  const int n = CountActorsOfType(OBJ_BULLET_CANCEL) + (w.vx == 0 ? 1 : 0);
  if (n > 0) {
    SpawnDeathBurst(w.x, w.y);
    FreeActor(slot);
    EnemyCount -= 1;
    return false;
  }
  const int32_t brakeAt = A[ACTOR_STATE][slot];
  if (brakeAt < age) w.vx = TowardZero(w.vx);
  if ((std::abs(w.vx) == 1 || brakeAt == age + 8) && w.x > 120 && w.x < 520) {
    for (int32_t j = 0; j < 6; ++j) {
      SpawnEnemyBullet(w.x, w.y - 32 + 12 * j, 0, 0, 824, 0, slot);
      SpawnSpark(w.x, w.y - 32 + 12 * j, 0, 0, 1046, 32);
    }
    PlaySoundEffect(SOUND_WARP);
  }
  return true;
}

// After time over it only drifts with the common motion.
StepResult StepFluobit(int slot, EnemyWork& w) {
  if (!BeforeTimeOver()) return STEP_CONTINUE;
  switch (A[ACTOR_HEADING][slot]) {
    case FLUOBIT_PINWHEEL: FlyPinwheel(slot, w); break;
    case FLUOBIT_CURL: FlyCurl(slot, w); break;
    case FLUOBIT_COLUMNS:
      if (!FlyColumns(slot, w)) return STEP_END_UPDATE;
      break;
    default: break;
  }
  return STEP_CONTINUE;
}

// Two spinning rings growing in, turning against each other (the way by the
// parity of its serial), and a core that shows in slow motion or time stop.
void DrawFluobit(int slot, int32_t x, int32_t y) {
  const int32_t age = A[ACTOR_AGE][slot];
  const int32_t s = std::min(3 * age, 50);
  const int32_t spin = A[ACTOR_SERIAL][slot] % 2 == 0 ? age : -age;
  DrawRotaGraph(x, y, s * 0.02, -spin * PI / 128, SpriteHandle(2201), 1);
  DrawRotaGraph(x, y, s * 0.02, spin * PI / 128, SpriteHandle(2223), 1);
  SetBlend(BLEND_ALPHA, 24 * SlowMotion + 4 * TimeStop);
  DrawRotaGraph(x, y, 1.0, 0.0, SpriteHandle(230), 1);
}

constexpr EnemyKind KINDS[] = {
    {595, StepMysty, DrawMysty, nullptr},   // its death effect is the engine's
    {FLUOBIT, StepFluobit, DrawFluobit, nullptr},
};

}  // namespace

const EnemyFamily BossMysty{"mysty", KINDS, static_cast<int>(std::size(KINDS))};
