#include "battle/bosses/boss_machina13th.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/contacts.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_lasers.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "shell/random.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

constexpr int DRONES = 4;
// Drones 1 to 4 by the boss field holding each one's slot.
constexpr int DRONE_FIELDS[DRONES] = {ACTOR_SHOT_GFX, ACTOR_SHOT_ANGLE, ACTOR_SHOT_FLAGS, ACTOR_SHOT_SPEED_PER_LEVEL};

constexpr int32_t ATTACK_FRAMES = 192;
constexpr int32_t CYCLE_FRAMES = 4 * ATTACK_FRAMES;
constexpr int32_t ALONE = 5;               // the attack once fewer than two drones live
constexpr int32_t DRIFT_MAX = 8;
constexpr int32_t LEFT_BOUND = 120;
constexpr int32_t RIGHT_BOUND = 520;
constexpr int32_t WALL_LEFT = 32;
constexpr int32_t WALL_RIGHT = 608;
constexpr int32_t DRONE_TOUCH = 4000;      // squared pixels
constexpr int32_t BOSS_SPRITE = 2244;
constexpr int32_t DRONE_SPRITE = 2245;     // + 2 for looks 3 and 4, + 1 facing right
constexpr int32_t SPARK_SPRITE = 1046;
constexpr int32_t CHARGE_SPRITE = 1080;

// The slot of drone k (0..3) while it holds a drone, else -1.
int DroneOf(int boss, int k) {
  const int32_t d = A[DRONE_FIELDS[k]][boss];
  return d >= 0 && d < ACTOR_SLOTS && A[ACTOR_TYPE][d] == OBJ_BOSS_DRONE ? d : -1;
}

void Send(int drone, int32_t x, int32_t y) {
  A[ACTOR_REL_X][drone] = x;
  A[ACTOR_REL_Y][drone] = y;
}

// A drone sent to the wall farther from the boss's half, with a ring of sparks.
void SendToWall(int drone, int32_t bossX, int32_t y) {
  Send(drone, bossX > 320 ? WALL_LEFT : WALL_RIGHT, y);
  for (int32_t j = 0; j < 16; ++j)
    SpawnSpark(A[ACTOR_POS_X][drone], A[ACTOR_POS_Y][drone], 32 + 64 * j, 1024, SPARK_SPRITE, 32);
  PlaySoundEffect(13);
}

// A missile up and away from the boss's half, bending more as the attack goes on.
void LaunchMissile(const EnemyWork& w, int32_t t, int sparks) {
  SpawnEnemyMoving(OBJ_ENEMY_MISSILE, w.x, w.y, w.x < 320 ? 768 - 2 * t : 768 + 2 * t, 1200);
  for (int i = 0; i < sparks; ++i) {
    const int32_t a = GetRandomInt(1024);
    SpawnSpark(w.x, w.y, a, 1024, SPARK_SPRITE, 48);
  }
  PlaySoundEffect(13);
}

// Twenty bullets round all but a gap that faces the screen centre.
void GapFan(const EnemyWork& w, int slot, int32_t sway) {
  const int32_t c = w.x < 320 ? 512 : 0;
  FireBulletFan(w.x, w.y, c + sway, 1600, 796, 0, 20, 36, slot);
  PlaySoundEffect(20);
}

// Attack 0: the drones beside the boss, the swaying fan, aimed fans above level 5.
void BesideFans(int slot, EnemyWork& w, int32_t age, int32_t t) {
  PlaceBossDrones(slot, true);
  if (age <= 60 || age % 4 != 0) return;
  GapFan(w, slot, SinWobble(64, t, 128));
  if (w.spawnLevel > 5 && age % 32 == 0)
    FireBulletFan(w.x, w.y, AimAtTargetPlayer(w.x, w.y), 1200, 792, 0, 5, 64, slot);
}

// Attack 1: the boss bobs while drones 1 and 2 come forward and are sent to the wall.
void ToTheWalls(int slot, EnemyWork& w, int32_t t) {
  const bool left = IsAngleLeftward(AimAtTargetPlayer(w.x, w.y));
  const int32_t facing = left ? 512 : 0;
  if (t < 32) w.y -= 6;
  else if (t >= 64 && t < 96) w.y += 12;
  else if (t >= 128 && t < 160) w.y -= 6;
  if (const int d = DroneOf(slot, 0); d >= 0) {
    if (t < 32) {
      Send(d, w.x + 20, w.y + 12);
      A[ACTOR_ANIM][d] = 64;
    } else if (t < 96) {
      Send(d, w.x - 16, w.y - 4);
      A[ACTOR_ANIM][d] = facing;
    }
    if (t == 64) PlaySoundEffect(11);
    if (t == 96) SendToWall(d, w.x, w.y - 64);
  }
  if (const int d = DroneOf(slot, 1); d >= 0) {
    if (t < 32) {
      Send(d, w.x - 64, w.y);
      A[ACTOR_ANIM][d] = facing;
      if (t == 0) PlaySoundEffect(11);
    }
    if (t == 32) SendToWall(d, w.x, w.y + 64);
  }
  PlaceBossDrones(slot, false);
}

// Attack 2: the boss settles at mid-height, the drones stand in a column
// beside it (drifting apart or together above level 5), missiles.
void Columns(int slot, EnemyWork& w, int32_t age, int32_t t) {
  w.vy = 0;
  for (int i = 0; i < 4; ++i) w.y = OneToward(w.y, 240);
  A[ACTOR_POS_Y][slot] = w.y;
  for (int k = 0; k < DRONES; ++k) {
    const int d = DroneOf(slot, k);
    if (d < 0) continue;
    if (t == 0) Send(d, w.x < 320 ? w.x - 80 : w.x + 80, 45 + 130 * k);
    A[ACTOR_ANIM][d] = AimAtTargetPlayer(A[ACTOR_POS_X][d], A[ACTOR_POS_Y][d]);
  }
  if (w.spawnLevel > 5 && t > 128) {
    static constexpr int32_t EVEN_CYCLE[DRONES] = {2, -2, 2, -2};
    static constexpr int32_t ODD_CYCLE[DRONES] = {0, 2, -2, 0};
    const int32_t* dy = age / CYCLE_FRAMES % 2 == 0 ? EVEN_CYCLE : ODD_CYCLE;
    for (int k = 0; k < DRONES; ++k)
      if (const int d = DroneOf(slot, k); d >= 0) A[ACTOR_REL_Y][d] += dy[k];
  }
  if (t > 63 && age % 12 == 0) LaunchMissile(w, t, 8);
}

// Eight times two drone fields drawn at random swap their slots' looks; a
// pick whose slot no longer holds a drone still takes part with that slot's
// field. The swaps run on a copy of the four fields' looks (fields holding one
// slot share one look), and only the slots that hold drones take theirs back:
// a missile's homing count or a free slot is never written.
void ShuffleLooks(int slot) {
  int32_t look[DRONES];
  int cell[DRONES];   // the first field holding the same slot
  for (int k = 0; k < DRONES; ++k) {
    const int32_t d = A[DRONE_FIELDS[k]][slot];
    look[k] = d >= 0 && d < ACTOR_SLOTS ? A[ACTOR_STATE][d] : 0;
    cell[k] = k;
    for (int j = 0; j < k; ++j)
      if (A[DRONE_FIELDS[j]][slot] == d) {
        cell[k] = j;
        break;
      }
  }
  for (int i = 0; i < 8; ++i) {
    const int32_t p = GetRandomInt(DRONES - 1);
    const int32_t q = GetRandomInt(DRONES - 1);
    std::swap(look[cell[p]], look[cell[q]]);
  }
  for (int k = 0; k < DRONES; ++k)
    if (const int d = DroneOf(slot, k); d >= 0) A[ACTOR_STATE][d] = look[cell[k]];
}

// Attack 3: a gravity well, the drones circling the screen centre and
// trading looks, then back beside the boss under gap fans above level 5.
void Orbit(int slot, EnemyWork& w, int32_t age, int32_t t, int live) {
  if (t == 16 && live > 1) {
    SpawnGravityWell(320, 240, AimAtTargetPlayer(320, 240), 256);
    PlaySoundEffect(7);
  }
  if (t < 64) {
    for (int k = 0; k < DRONES; ++k) {
      const int d = DroneOf(slot, k);
      if (d < 0) continue;
      const int32_t a = 256 * k + 8 * age;
      Send(d, 320 + CosLength(a, 200), 240 + SinLength(a, 200));
      A[ACTOR_ANIM][d] = 3 * age;
    }
    if (t == 63) ShuffleLooks(slot);
  } else {
    PlaceBossDrones(slot, true);
  }
  if (w.spawnLevel > 5 && t > 95 && age % 4 == 0) GapFan(w, slot, 0);
}

// Fewer than two drones: the last is destroyed; fans, missiles and dashes.
void Alone(int slot, EnemyWork& w, int32_t age, int32_t t) {
  for (int k = 0; k < DRONES; ++k)
    if (const int d = DroneOf(slot, k); d >= 0) A[ACTOR_HP][d] = 0;
  if (w.spawnLevel > 5 && age % 16 == 0) {
    FireBulletFan(w.x, w.y, AimAtTargetPlayer(w.x, w.y), 768 + 32 * w.spawnLevel, 796, 0, 8, 128, slot);
    PlaySoundEffect(20);
  }
  if (age % 12 == 0) LaunchMissile(w, t, 4);
  if (w.vx == 0 && age % 64 == 0 && BeforeTimeOver()) {
    if (w.x > 360) w.vx = -5;
    else if (w.x < 280) w.vx = 5;
    PlaySoundEffect(12);
  }
  if (age % 256 == 128) {
    const int32_t a = AimAtTargetPlayer(w.x, w.y);
    if (a > 512 && w.y > 119) {
      w.vy = -4;
      PlaySoundEffect(12);
    }
    if (a < 512 && w.y < 360) {
      w.vy = 4;
      PlaySoundEffect(12);
    }
  }
  if (w.y < 40) {
    w.y = 40;
    w.vy = 4;
  }
  if (w.y > 440) {
    w.y = 440;
    w.vy = -4;
  }
}

StepResult StepMachina13th(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  if (BeforeTimeOver()) {
    // Backs away from the target player, within 120..520.
    if (IsAngleLeftward(AimAtTargetPlayer(w.x, w.y))) w.vx = std::min(w.vx + 1, DRIFT_MAX);
    else w.vx = std::max(w.vx - 1, -DRIFT_MAX);
    if (w.x < LEFT_BOUND) {
      w.x = LEFT_BOUND;
      w.vx = 0;
    }
    if (w.x > RIGHT_BOUND) {
      w.x = RIGHT_BOUND;
      w.vx = 0;
    }
    A[ACTOR_POS_X][slot] = w.x;
  }
  int live = 0;
  for (int k = 0; k < DRONES; ++k) live += DroneOf(slot, k) >= 0;
  const int32_t t = age % ATTACK_FRAMES;
  const int32_t attack = live < 2 ? ALONE : age % CYCLE_FRAMES / ATTACK_FRAMES;
  switch (attack) {
    case 0: BesideFans(slot, w, age, t); break;
    case 1: ToTheWalls(slot, w, t); break;
    case 2: Columns(slot, w, age, t); break;
    case 3: Orbit(slot, w, age, t, live); break;
    default: Alone(slot, w, age, t); break;
  }
  return STEP_CONTINUE;
}

// The drone flies to its target at lvl / 2 + 8 pixels a frame turning to
// its angle, hurts a player it touches, sprays from the walls, fires a laser
// across the screen and gathers a charge from the centre once a cycle.
StepResult StepManabit(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  const int32_t tx = A[ACTOR_REL_X][slot];
  const int32_t ty = A[ACTOR_REL_Y][slot];
  int32_t h = A[ACTOR_HEADING][slot];
  int32_t steps = 0;
  if (BeforeTimeOver()) {
    for (int32_t i = 0; i < lvl / 2 + 8; ++i) {
      if (w.x != tx) steps += 1;
      w.x = OneToward(w.x, tx);
      w.y = OneToward(w.y, ty);
      h = TurnToward(h, A[ACTOR_ANIM][slot]);
    }
  }
  for (int32_t player : PlayerSlots) {
    if (!HoldsPlayer(player)) continue;
    if (GetDistanceSquared(w.x, w.y, A[PLAYER_POS_X][player], A[PLAYER_POS_Y][player]) < DRONE_TOUCH &&
        A[PLAYER_INVULNERABLE][player] < 1)
      HitPlayer(player);
  }
  if (age % 4 == 0 && steps > 1) SpawnSpark(w.x, w.y, h + 512, 1024, SPARK_SPRITE, 32);   // exhaust
  A[ACTOR_HEADING][slot] = (h % 1024 + 1024) % 1024;
  A[ACTOR_POS_X][slot] = w.x;
  A[ACTOR_POS_Y][slot] = w.y;

  const int32_t m = age % CYCLE_FRAMES;
  if (age % 8 == 0 && (w.x < WALL_LEFT + 1 || w.x > WALL_RIGHT - 1)) {
    const int32_t a = GetAngleTo(w.x, w.y, 320, 240) + SinWobble(64, age, 32);
    FireBulletSpray(w.x, w.y, a, 2 * (512 + 24 * lvl), 800, 0, 32, 32, slot);
    if (lvl > 8) FireBulletFan(w.x, w.y, a + 512, 2400, 796, 0, 20, 32, slot);
    const int32_t s = GetRandomInt(1024);
    SpawnSpark(w.x, w.y, s, 1024, SPARK_SPRITE, 48);
    PlaySoundEffect(13);
  }
  if (m == 400) {
    const int32_t a = tx <= 320 ? 0 : 512;
    SpawnEnemyLaser(w.x, w.y, a, 2400, SPARK_SPRITE, 160, 1000, slot);
    SpawnSpinSprite(w.x, w.y, a, a == 0 ? 512 : 0, 98, 200, 15, 0);
    PlaySoundEffect(13);
  }
  if (m > 576 && m < 640 && age % 4 == 0) {
    for (int32_t j = 0; j < 16; ++j) {
      const int32_t px = (j * w.x + (16 - j) * 320) / 16;
      const int32_t py = (j * w.y + (16 - j) * 240) / 16;
      const int32_t a = GetRandomInt(1024);
      SpawnSpark(px, py, a, 256, CHARGE_SPRITE, (m - 576) / 8);
    }
  }
  return STEP_CONTINUE;
}

// The bobbing body faces the target player.
void DrawMachina13th(int slot, int32_t x, int32_t y) {
  y += SinWobble(16, A[ACTOR_AGE][slot], 128);
  DrawEnemySpriteFacing(x - 32, y - 48, IsAngleLeftward(AimAtTargetPlayer(x, y)), BOSS_SPRITE);
}

// Looks 1 and 2 share a pair of sprites, 3 and 4 the other; each pair faces left or right.
void DrawManabit(int slot, int32_t x, int32_t y) {
  const int32_t w = SinWobble(16, A[ACTOR_AGE][slot], 128);
  y += w;
  int32_t sprite = DRONE_SPRITE;
  if (A[ACTOR_STATE][slot] > 2) sprite += 2;
  if (!IsAngleLeftward(AimAtTargetPlayer(x, y))) sprite += 1;
  DrawEnemySprite(x, y, 1.0, A[ACTOR_HEADING][slot] + w, sprite);
}

constexpr EnemyKind KINDS[] = {
    {593, StepMachina13th, DrawMachina13th, nullptr},   // its drones burst with it: the engine's death case
    {598, StepManabit, DrawManabit, nullptr},
};

}  // namespace

const EnemyFamily Machina13thBoss{"machina13th", KINDS, static_cast<int>(std::size(KINDS))};
