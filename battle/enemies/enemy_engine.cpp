/*
 * Runs every enemy's life in the actor pool. Spawning fills a slot's fields and binds it to the
 * start of its program. Each frame UpdateEnemy either runs the death sequence, when hp is below 1,
 * or, while the world runs, ages the enemy, applies its type's step, the common motion, off-screen
 * culling and its program, and then draws it. Type-specific behaviour comes through EnemyKindOf,
 * so the engine holds only what all types share. Slot plus serial pairs detect a slot that was
 * freed, and perhaps reused, in the middle of an update.
 */
#include "battle/enemies/enemy_engine.h"

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/area/hud.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_kinds.h"
#include "battle/enemies/enemy_programs.h"
#include "battle/enemies/enemy_types.h"
#include "battle/game_state.h"
#include "battle/gems.h"
#include "battle/object_dispatch.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "battle/scoring.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/random.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t HARMLESS_BURST_SPRITE = 892;
constexpr int32_t CHAIN_SPRITES = 142;     // + chain 2..16
constexpr int32_t SCREEN_CENTRE_X = 320;

// Keeps the low 32 bits of a 64-bit value, so fixed-point products and sums wrap modulo 2^32
// instead of overflowing an int32 operation.
int32_t Wrapped(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

bool IsSlot(int32_t slot) { return slot >= 0 && slot < ACTOR_SLOTS; }
// Gives 0 for a slot outside the pool rather than indexing past it; a child with a bad parent slot
// is then placed at its bare offset.
int32_t FieldOf(int32_t slot, int field) { return IsSlot(slot) ? A[field][slot] : 0; }

// The revenge count picks the pattern. Below 8 it fires four two-bullet fans that differ only in
// their fourth argument (512, 640, 768, 896). From 8 to 127 it fires one fan of n bullets spaced
// 1024 / n, so n = 16 gives a spacing of 64 and 16 x 64 = 1024. From 128 up it fires a spray.
void FireRevengeBullets(int32_t x, int32_t y, int32_t n) {
  const int32_t a = AimAtTargetPlayer(x, y);
  if (n < 8) {
    for (int32_t i = 0; i < 4; ++i) FireBulletFan(x, y, a, 512 + 128 * i, 880, 0, 2, 64, 0);
  } else if (n < 128) {
    FireBulletFan(x, y, a, 384, 800, 0, n, 1024 / n, 0);   // a full ring
  } else {
    FireBulletSpray(x, y, a, 384, 800, 0, n, 256, 0);
  }
}

// In slow motion a dying enemy's own bullets turn into gems, the chain value
// growing with each. Returns the chain reached (1 when none).
int32_t CashInOwnBullets(int slot, int32_t serial, int32_t lastHitter) {
  int32_t chain = 1;
  int32_t k = 0;
  // Outside slow motion nothing is cashed in and the chain stays 1.
  if (SlowMotion <= 0) return chain;
  auto& B = BulletPool.field;
  const bool byPlayer = HoldsPlayer(lastHitter);
  for (int b = 0; b < BULLET_SLOTS; ++b) {
    // Owner slot and serial must both match, so bullets left by an earlier occupant of the same
    // slot are not cashed.
    if (B[BULLET_OWNER_SLOT][b] != slot || B[BULLET_OWNER_SERIAL][b] != serial) continue;
    const int32_t bx = B[BULLET_POS_X][b];
    const int32_t by = B[BULLET_POS_Y][b];
    // Trace: bullet 1 shows no popup (chain is still 1) and raises the chain to 2; bullet 2 shows
    // chain 2, bullet n shows n, up to 16. The last argument rises by 1 every eight bullets.
    if (chain > 1) SpawnSpritePopup(bx, by, CHAIN_SPRITES + chain, k / 8);
    if (chain < 16) chain += 1;
    k += 1;
    // The score uses the chain after its increment, so the first bullet pays PhaseLevel x 2.
    if (byPlayer) AddScore(lastHitter, static_cast<int64_t>(PhaseLevel) * chain);
    const int32_t angle = GetRandomInt(1024);
    const int g = SpawnGem(bx, by, angle, 1024, 108);
    // The gem is aimed at the hitter only when a player made the kill and the gem was actually
    // spawned.
    if (g >= 0 && byPlayer) ShotPool.field[SHOT_TARGET_PLAYER][g] = lastHitter;
    SpawnSpark(bx, by, 0, 0, 1046, 32);
    FreeEnemyBullet(b);
  }
  return chain;
}

// The enemy's death: score, effects, gems, revenge, its children, its type's
// effect; it is counted out and freed.
void RunDeathSequence(int slot, int32_t type, bool counted) {
  const EnemyTypeRecord& row = EnemyTypeOf(type);
  const int32_t x = A[ACTOR_POS_X][slot];
  const int32_t y = A[ACTOR_POS_Y][slot];
  const int32_t lastHitter = A[ACTOR_LAST_HITTER][slot];
  const int32_t serial = A[ACTOR_SERIAL][slot];
  // Big kills raise the phase level, shake the screen, fling harmless bullets and, below
  // difficulty 3, drop a life-up gem.
  const bool big = row.sizeClass > BIG_SIZE_CLASS;

  // The base score uses PhaseLevel from before the big kill's +1.
  int32_t score = row.scoreBase * PhaseLevel;
  if (big) {
    AddPhaseLevel(+1);
    SpawnHarmlessBurst(x, y, 128);
    ScreenShake = 30;
    if (Difficulty < 3) {
      const int32_t angle = 896 + GetRandomInt(256);
      SpawnGem(x, y, angle, 1000, 93);   // a life-up item
    }
    PlaySoundEffect(21);
  } else {
    PlaySoundEffect(4);
  }
  SpawnDeathBurst(x, y);
  // One gem per size class. The % 8000 changes nothing until i = 63, where 128 x 63 = 8064 wraps
  // to 64.
  for (int32_t i = 0; i < row.sizeClass; ++i) {
    const int32_t angle = 896 + GetRandomInt(256);
    SpawnGem(x, y, angle, 1024 + (128 * i) % 8000, 92);
  }
  // Revenge bullets fire only once PhaseLevel is above 20 and the type's table entry is positive.
  const int32_t revenge = RevengeCountTable[type - OBJ_ENEMY_FIRST];
  if (PhaseLevel > 20 && revenge > 0) FireRevengeBullets(x, y, revenge);

  const int32_t chain = CashInOwnBullets(slot, serial, lastHitter);
  if (big) {
    // Only big kills multiply the score by the chain. Example: scoreBase 500 at PhaseLevel 4 with
    // chain 6 gives 2000 x 6 = 12000. For a small kill the chain pays out only through the
    // per-bullet scores.
    score = Wrapped(static_cast<int64_t>(score) * chain);
    SpawnNumberPopup(x - 48, y, score, 7, chain > 1 ? 1 : 0);
    if (chain > 1) SpawnSpritePopup(x + 36, y + 16, CHAIN_SPRITES + chain, 0);
  }
  // Children are only marked with hp 0. Each runs its own death sequence, with score and effects,
  // in its next update.
  KillChildrenOf(slot);
  // The death effect runs before the score is credited, so any raise it makes to score is paid. It
  // runs before FreeActor because effects read the slot's fields, such as the last hitter.
  if (const EnemyDeath die = EnemyKindOf(type).die) die(slot, x, y, score);
  if (counted) EnemyCount -= 1;
  if (HoldsPlayer(lastHitter)) {
    AddScore(lastHitter, score);
    ShootDowns += 1;
  }
  FreeActor(slot);
}

// Frees the enemy and every child of it (off screen).
void CullEnemy(int slot, bool counted) {
  // Culling frees children outright, with no death sequence and no score. Each child costs one
  // EnemyCount under the parent's counted flag, and the parent costs one more.
  for (int s = 0; s < ACTOR_SLOTS; ++s) {
    if (A[ACTOR_PARENT][s] != slot) continue;
    FreeActor(s);
    if (counted) EnemyCount -= 1;
  }
  if (counted) EnemyCount -= 1;
  FreeActor(slot);
}

int32_t ScriptStartOf(int32_t type) {
  return IsEnemyTypeCode(type) ? FindEnemyScriptStart(type - OBJ_ENEMY_FIRST) : -1;
}

}  // namespace

int SpawnEnemy(int32_t type, int32_t x, int32_t y) {
  const int32_t start = ScriptStartOf(type);
  // When there is no program, nothing is allocated or counted.
  if (start < 0) return -1;   // no program: no such enemy
  const int slot = AllocActor();
  if (slot < 0) return -1;
  const EnemyTypeRecord& row = EnemyTypeOf(type);
  A[ACTOR_TYPE][slot] = type;
  // Position and offset both start at (x, y). Once the caller sets a parent, UpdateEnemy rebuilds
  // the position as offset plus the parent's position.
  A[ACTOR_POS_X][slot] = A[ACTOR_REL_X][slot] = x;
  A[ACTOR_POS_Y][slot] = A[ACTOR_REL_Y][slot] = y;
  int32_t hp = row.hp;
  if (row.sizeClass > BIG_SIZE_CLASS) {
    AddBossGauge(slot, type - OBJ_ENEMY_FIRST);
    // With more than one living player a big enemy's hp is scaled by 7/4 in 64 bits, so 4000
    // becomes 7000.
    if (CountLivingPlayers() > 1) hp = static_cast<int32_t>(static_cast<int64_t>(hp) * 7 / 4);
  }
  A[ACTOR_HP][slot] = A[ACTOR_MAX_HP][slot] = hp;
  A[ACTOR_HIT_RADIUS][slot] = row.hitRadius;
  A[ACTOR_SCRIPT_WAIT][slot] = 0;
  A[ACTOR_SCRIPT_PC][slot] = A[ACTOR_SCRIPT_START][slot] = start;
  A[ACTOR_SPAWN_LEVEL][slot] = PhaseLevel;
  A[ACTOR_MUZZLE_ANGLE][slot] = A[ACTOR_MUZZLE_DIST][slot] = 0;
  EnemyCount += 1;
  AreaSpawns += 1;
  // The serial is taken last; SlotWasFreed and owner checks compare against it.
  A[ACTOR_SERIAL][slot] = TakeSerial();
  return slot;
}

int SpawnEnemyMoving(int32_t type, int32_t x, int32_t y, int32_t angle, int32_t speed) {
  const int32_t start = ScriptStartOf(type);
  if (start < 0) return -1;
  const int slot = AllocActor();
  if (slot < 0) return -1;
  const EnemyTypeRecord& row = EnemyTypeOf(type);
  A[ACTOR_TYPE][slot] = type;
  A[ACTOR_POS_X][slot] = x;
  A[ACTOR_POS_Y][slot] = y;
  VelocityFromAngle(angle, speed, &A[ACTOR_VEL_X][slot], &A[ACTOR_VEL_Y][slot]);
  // Fixed point at 256 per pixel. UpdateEnemy moves the missile in these fields and divides by 256
  // to get pixels.
  A[ACTOR_FIX_X][slot] = Wrapped(static_cast<int64_t>(x) * 256);
  A[ACTOR_FIX_Y][slot] = Wrapped(static_cast<int64_t>(y) * 256);
  // Unlike SpawnEnemy, this sets no max hp and no boss gauge and leaves EnemyCount unchanged.
  A[ACTOR_HP][slot] = row.hp;
  A[ACTOR_MOVE_SPEED][slot] = speed;
  A[ACTOR_HIT_RADIUS][slot] = row.hitRadius;
  A[ACTOR_SCRIPT_WAIT][slot] = 0;
  A[ACTOR_SCRIPT_PC][slot] = A[ACTOR_SCRIPT_START][slot] = start;
  A[ACTOR_SPAWN_LEVEL][slot] = PhaseLevel;
  A[ACTOR_HEADING][slot] = angle;
  A[ACTOR_SERIAL][slot] = TakeSerial();
  AreaSpawns += 1;
  return slot;
}

void PlaceBossDrones(int boss, bool all) {
  struct Place {
    int field;          // the boss field holding the drone's slot
    bool onlyWithAll;
    int32_t dx, dy, angle;        // the target on the left of the boss
    int32_t dxR, dyR, angleR;     // otherwise
  };
  static constexpr Place PLACES[] = {
      {16, true, 20, 12, 128, -20, 12, 896},
      {17, true, -16, 16, 384, 16, 16, 640},
      {18, false, 16, 48, 192, -16, 48, 800},
      {19, false, 28, 40, 128, -28, 40, 896},
  };
  const int32_t x = A[ACTOR_POS_X][boss];
  const int32_t y = A[ACTOR_POS_Y][boss];
  // One side is chosen for all drones from the aim at the target player at the boss's current
  // position.
  const bool leftward = IsAngleLeftward(AimAtTargetPlayer(x, y));
  for (const Place& p : PLACES) {
    if (p.onlyWithAll && !all) continue;
    const int32_t drone = A[p.field][boss];
    // Fields that no longer hold a drone, whether freed or reused for another type, are skipped.
    if (!IsSlot(drone) || A[ACTOR_TYPE][drone] != OBJ_BOSS_DRONE) continue;
    A[ACTOR_REL_X][drone] = x + (leftward ? p.dx : p.dxR);
    A[ACTOR_REL_Y][drone] = y + (leftward ? p.dy : p.dyR);
    A[ACTOR_ANIM][drone] = leftward ? p.angle : p.angleR;
  }
}

namespace {
// A step or an instruction that freed its own enemy (and perhaps let another
// object take the slot) ends the update: nothing more may be written there.
bool SlotWasFreed(int slot, int32_t serial) {
  // Type 0 means the slot was freed; a different serial means the slot was freed and taken again.
  return A[ACTOR_TYPE][slot] == 0 || A[ACTOR_SERIAL][slot] != serial;
}
}  // namespace

void UpdateEnemy(int slot) {
  const int32_t type = A[ACTOR_TYPE][slot];
  if (!IsEnemyTypeCode(type)) return;
  // Missiles are never counted: both SpawnEnemyMoving and every EnemyCount update here leave them
  // out.
  const bool counted = type != OBJ_ENEMY_MISSILE;
  EnemyWork w{A[ACTOR_POS_X][slot], A[ACTOR_POS_Y][slot], A[ACTOR_VEL_X][slot], A[ACTOR_VEL_Y][slot],
              A[ACTOR_AGE][slot],   A[ACTOR_PARENT][slot], A[ACTOR_LAST_HITTER][slot],
              A[ACTOR_SPAWN_LEVEL][slot], A[ACTOR_SERIAL][slot]};
  ProgramRun run{0, 0, w.age0, w.spawnLevel, A[ACTOR_HIT_RADIUS][slot] / 9, A[ACTOR_SCRIPT_WAIT][slot],
                 A[ACTOR_SCRIPT_PC][slot]};

  // 1. Death, whatever the state of the world.
  if (A[ACTOR_HP][slot] < 1) {
    // Death is handled even while the world is frozen, and the dead enemy is not drawn.
    RunDeathSequence(slot, type, counted);
    return;
  }
  // 2. Frozen: drawn only.
  if (TimeStop < 1 && WorldRunning) {
    // The step and the program see the pre-increment age through w.age0.
    A[ACTOR_AGE][slot] = w.age0 + 1;
    if (w.parent != 0) {
      w.x = A[ACTOR_REL_X][slot] + FieldOf(w.parent, ACTOR_POS_X);
      w.y = A[ACTOR_REL_Y][slot] + FieldOf(w.parent, ACTOR_POS_Y);
    }
    if (type == OBJ_ENEMY_MISSILE) {
      // Missile motion works in 1/256 pixel. Example: FIX 25600 plus vx 384 gives 25984, which is
      // pixel 101.
      A[ACTOR_FIX_X][slot] = Wrapped(static_cast<int64_t>(A[ACTOR_FIX_X][slot]) + w.vx);
      A[ACTOR_FIX_Y][slot] = Wrapped(static_cast<int64_t>(A[ACTOR_FIX_Y][slot]) + w.vy);
      w.x = A[ACTOR_FIX_X][slot] / 256;
      w.y = A[ACTOR_FIX_Y][slot] / 256;
    }
    if (const EnemyStep step = EnemyKindOf(type).step) {
      // The step may have freed this enemy or reused its slot, so nothing more is written.
      if (step(slot, w) == STEP_END_UPDATE || SlotWasFreed(slot, w.serial)) return;
    }

    // Common motion.
    const bool timeOver = AreaTimer > AreaTimeLimit();
    // Only counted enemies add their velocity here; the missile already moved in fixed point
    // above.
    if (counted) {
      w.x += w.vx;
      w.y += w.vy;
      // Clearing the stored parent takes effect next update; this frame still moves the offset,
      // because w.parent was loaded before.
      if (timeOver) {
        // Free of its parent, it drifts toward the nearer side edge.
        A[ACTOR_PARENT][slot] = 0;
        // vx grows by 1 toward the nearer side edge each frame; past 16 it drops back to 8.
        // Example: 16 goes to 17, which resets to 8.
        w.vx += w.x < SCREEN_CENTRE_X ? -1 : 1;
        if (w.vx < -16) w.vx = -8;
        if (w.vx > 16) w.vx = 8;
      }
    }
    if (w.parent != 0) {
      A[ACTOR_REL_X][slot] += w.vx;
      A[ACTOR_REL_Y][slot] += w.vy;
    }
    // Off-screen enemies are culled only after 60 frames of age or once time is over, so new
    // enemies can enter from outside. Type 627 is never culled here.
    if (IsOffScreen(w.x, w.y) && type != 627 && (w.age0 > 60 || timeOver)) {
      CullEnemy(slot, counted);
      return;
    }
    // Position and velocity are stored only after the cull check, on a slot that is still live.
    A[ACTOR_POS_X][slot] = w.x;
    A[ACTOR_POS_Y][slot] = w.y;
    A[ACTOR_VEL_X][slot] = w.vx;
    A[ACTOR_VEL_Y][slot] = w.vy;

    // The program.
    run.x = w.x;
    run.y = w.y;
    // If the program ends the update or frees the slot, the program counter and wait are not
    // written and nothing is drawn.
    if (!RunEnemyProgram(slot, run) || SlotWasFreed(slot, w.serial)) return;
    A[ACTOR_SCRIPT_WAIT][slot] = run.wait;
    A[ACTOR_SCRIPT_PC][slot] = run.pc;
  }
  // Frozen enemies skip the block above but are still drawn.
  if (!IsSkippedDrawFrame()) DrawEnemy(slot);
}

void DrawEnemy(int slot) {
  const int32_t type = A[ACTOR_TYPE][slot];
  int32_t x = A[ACTOR_POS_X][slot];
  int32_t y = A[ACTOR_POS_Y][slot];
  const int32_t flash = A[ACTOR_HIT_FLASH][slot];
  const bool tinted = flash > 0;
  if (tinted) {
    // A red tint fading out, and a shake of -1..+2 pixels.
    A[ACTOR_HIT_FLASH][slot] = flash - 1;
    // Example: flash 10 gives green and blue of 215, fading back to 255 as the flash counts down.
    const int32_t t = 255 - 4 * flash;
    SetDrawBrightness(255, t, t);
    const int32_t dx = GetRandomInt(3);
    x += dx - 1;
    const int32_t dy = GetRandomInt(3);
    y += dy - 1;
  }
  SetBlend(BLEND_NONE, 255);
  const EnemyDraw draw = IsEnemyTypeCode(type) ? EnemyKindOf(type).draw : nullptr;
  if (draw) draw(slot, x, y);
  // Brightness is reset whenever it was tinted or a drawing ran that may have changed it.
  if (tinted || draw) SetDrawBrightness(255, 255, 255);
}

void KillChildrenOf(int slot) {
  for (int s = 0; s < ACTOR_SLOTS; ++s)
    if (A[ACTOR_PARENT][s] == slot) A[ACTOR_HP][s] = 0;
}

void KillEveryEnemyOfType(int32_t type) {
  for (int s = 0; s < ACTOR_SLOTS; ++s)
    if (A[ACTOR_TYPE][s] == type) A[ACTOR_HP][s] = 0;
}

void RemoveEveryEnemyOfType(int32_t type) {
  for (int s = 0; s < ACTOR_SLOTS; ++s) {
    if (A[ACTOR_TYPE][s] != type) continue;
    // Unlike KillEveryEnemyOfType, this runs no death sequence: no score, no gems, no effect.
    FreeActor(s);
    EnemyCount -= 1;
  }
}

void SpawnHarmlessBurst(int32_t x, int32_t y, int count) {
  for (int i = 0; i < count; ++i) {
    const int32_t speed = 1024 + GetRandomInt(2048);
    const int32_t angle = GetRandomInt(1024);
    SpawnHarmlessBullet(x, y, angle, speed, HARMLESS_BURST_SPRITE);
  }
}

// Each of the 16 sparks draws three random numbers in the order scale, speed, angle, before the
// harmless bullets draw theirs.
void SpawnDeathBurst(int32_t x, int32_t y) {
  for (int i = 0; i < 16; ++i) {
    const int32_t scale = 8 + GetRandomInt(24);
    const int32_t speed = 1024 + GetRandomInt(1024);
    const int32_t angle = GetRandomInt(1024);
    SpawnSpark(x, y, angle, speed, 1046, scale);
  }
  SpawnHarmlessBurst(x, y, 16);
}
