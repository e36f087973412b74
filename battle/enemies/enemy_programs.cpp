/*
 * Interprets enemy programs made of 4-integer records. Each update, RunEnemyProgramIn fetches the
 * record at run.pc, applies contact damage when the record's contact bit is set, and dispatches on
 * the operation. Instructions that act at once keep the loop going within the same update; waits,
 * movement steps, loops, aiming and END stop it. Fire-group operations go through
 * RunFireInstruction, which either stores shot settings in the enemy's ActorPool fields or calls
 * Fire to spawn bullets, a laser or a missile. Velocity, heading, shot settings and loop counters
 * live in the enemy's ActorPool slot, while wait, pc and the working position travel in
 * ProgramRun.
 */
#include "battle/enemies/enemy_programs.h"

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_lasers.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "shell/random.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

// Used when the run's contactRadius is below 1; like that radius, it is compared against a squared
// distance.
constexpr int32_t DEFAULT_CONTACT_RADIUS = 4000;
// HP the enemy loses for each player found inside its contact radius during one check.
constexpr int32_t CONTACT_DAMAGE = 64;
constexpr int RECORD = 4;   // integers per record: positions move by 4

// The fire settings without the contact bit.
constexpr int32_t OP_SHOT_LEVELS = EOP_SHOT_LEVELS;
constexpr int32_t OP_MUZZLE = EOP_MUZZLE;
constexpr int32_t OP_SHOT_LOOK = EOP_SHOT_LOOK;
constexpr int32_t OP_SHOT_SETUP = EOP_SHOT_SETUP;

// Keeps the low 32 bits of a 64-bit sum or product, so script arithmetic wraps the way two's
// complement does: 2147483647 + 1 becomes -2147483648.
int32_t Wrapped(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// The record at a position; past either end of the table every record reads
// as zeros (a wait that never ends), as in the zeroed rest of the table.
ScriptInstruction Fetch(const ScriptInstruction* table, int32_t records, int32_t pc) {
  // pc counts integers, not records, so pc / 4 picks the record: pc 8 reads record 2.
  if (pc < 0 || pc / RECORD >= records) return ScriptInstruction{0, 0, 0, 0};
  return table[pc / RECORD];
}

// The enemy loses 64 HP for every player in range, even one that is invulnerable and takes no hit,
// so two players inside the radius cost it 128 in one check.
void ContactDamage(int slot, int32_t x, int32_t y, int32_t radius) {
  if (radius < 1) radius = DEFAULT_CONTACT_RADIUS;
  for (int32_t player : PlayerSlots) {
    if (!HoldsPlayer(player)) continue;
    if (GetDistanceSquared(x, y, A[PLAYER_POS_X][player], A[PLAYER_POS_Y][player]) >= radius) continue;
    if (A[PLAYER_INVULNERABLE][player] < 1) HitPlayer(player);
    A[ACTOR_HP][slot] -= CONTACT_DAMAGE;
  }
}

// The instructions that last c frames: the wait grows, and on its c-th frame
// the next instruction becomes current.
void CountedEnd(ProgramRun& run, int32_t c) {
  // wait rises before the test, so c = 3 spends three updates (wait 1, 2, 3), and the third one
  // advances pc and clears wait.
  run.wait += 1;
  if (run.wait == c) {
    run.wait = 0;
    run.pc += RECORD;
  }
}

void SetVelocityFromHeading(int slot) {
  const int32_t heading = A[ACTOR_HEADING][slot];
  const int32_t speed = A[ACTOR_MOVE_SPEED][slot];
  A[ACTOR_VEL_X][slot] = CosLength(heading, speed);
  A[ACTOR_VEL_Y][slot] = SinLength(heading, speed);
}

// Turns the heading up to 32 units toward the target player.
void Aim(int slot, int32_t x, int32_t y) {
  // Each of the 32 passes moves h by one unit: a difference above 512 turns the other way round
  // the 1024-unit circle, and a difference of exactly 0 or 512 leaves h unchanged.
  const int32_t target = AimAtTargetPlayer(x, y);
  int32_t h = A[ACTOR_HEADING][slot];
  for (int i = 0; i < 32; ++i) {
    const int32_t d = target - h;
    if (d > 512) h -= 1;
    else if (d > 0 && d < 512) h += 1;
    else if (d < 0) h -= 1;
  }
  // Brings a heading that stepped below zero back into range, e.g. -5 becomes 1019, then rebuilds
  // the velocity from the new heading and the current speed.
  A[ACTOR_HEADING][slot] = (h + 1024) % 1024;
  SetVelocityFromHeading(slot);
}

void MuzzleSpark(int32_t x, int32_t y) {
  const int32_t angle = GetRandomInt(1024);
  SpawnSpark(x, y, angle, 1024, 1046, 48);
}

// One volley of a fire kind from (x, y).
void Fire(int slot, int32_t kind, int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t b, int32_t c) {
  const int32_t g = A[ACTOR_SHOT_GFX][slot];
  const int32_t f = A[ACTOR_SHOT_FLAGS][slot];
  switch (kind) {
    case FIRE_SINGLE:
      SpawnEnemyBullet(x, y, angle, speed, g, f, slot);
      MuzzleSpark(x, y);
      break;
    // The line gets b plus PhaseLevel / c as its count argument: b = 3, c = 4 and PhaseLevel 9
    // give 5.
    case FIRE_LINE:
      // The assembler refuses a divisor of 0.
      FireBulletLine(x, y, angle, speed, g, f, b + (c != 0 ? PhaseLevel / c : 0), slot);
      MuzzleSpark(x, y);
      PlaySoundEffect(13);
      break;
    case FIRE_FAN:
      FireBulletFan(x, y, angle, speed, g, f, b, c, slot);
      MuzzleSpark(x, y);
      PlaySoundEffect(20);
      break;
    case FIRE_SPREAD:
      FireBulletSpray(x, y, angle, speed, g, f, b, c, slot);
      MuzzleSpark(x, y);
      SpawnShellCasing(x, y, 1, 512, 1094, 10);
      PlaySoundEffect(13);
      break;
    // b and c become the laser's time and hitRadius. The spin sprite gets 512 when (angle + 256) %
    // 1024 is below 512, so angle 0 gives 512 and angle 512 gives 0.
    case FIRE_LASER: {
      SpawnEnemyLaser(x, y, angle, speed, g, b, c, slot);
      const int32_t spin = (angle + 256) % 1024 < 512 ? 512 : 0;
      SpawnSpinSprite(x, y, angle, spin, 98, 200, 15, 0);
      PlaySoundEffect(13);
      break;
    }
    // The missile is spawned as a moving enemy actor, not a ShotPool entry, and eight random-angle
    // sparks mark the muzzle.
    case FIRE_MISSILE:
      SpawnEnemyMoving(OBJ_ENEMY_MISSILE, x, y, angle, speed);
      for (int i = 0; i < 8; ++i) MuzzleSpark(x, y);
      PlaySoundEffect(13);
      break;
    default:
      break;
  }
}

// The fire group. True when the run goes on.
bool RunFireInstruction(int slot, const ScriptInstruction& ins, ProgramRun& run) {
  // pc moves past this record first, so every return, including the time-over one, leaves the run
  // on the next instruction; returning false ends this update.
  run.pc += RECORD;
  if (AreaTimer >= AreaTimeLimit()) return false;   // time over: nothing
  switch (ins.op) {
    case OP_SHOT_LEVELS:
      A[ACTOR_SHOT_SPEED_PER_LEVEL][slot] = ins.a;
      A[ACTOR_SHOT_MIN_LEVEL][slot] = ins.b;
      A[ACTOR_SHOT_MAX_LEVEL][slot] = ins.c;
      return true;
    case OP_MUZZLE: {
      int32_t angle = ins.a;
      if (ins.c != 0) angle += GetRandomInt(ins.c);
      A[ACTOR_MUZZLE_ANGLE][slot] = angle;
      A[ACTOR_MUZZLE_DIST][slot] = ins.b;
      return true;
    }
    case OP_SHOT_LOOK:
      A[ACTOR_SHOT_GFX][slot] = ins.a;
      A[ACTOR_SHOT_FLAGS][slot] = ins.c;
      return true;
    case OP_SHOT_SETUP:
      A[ACTOR_SHOT_GFX][slot] = ins.a;
      // A negative b makes the shot angle turn with age: b = -3 at age0 10 gives 30.
      A[ACTOR_SHOT_ANGLE][slot] = ins.b < 0 ? Wrapped(static_cast<int64_t>(run.age0) * -static_cast<int64_t>(ins.b)) : ins.b;
      A[ACTOR_SHOT_FLAGS][slot] = ins.c;
      return true;
    default:
      break;
  }
  const int32_t angle = (ins.op & EOP_AIMED_FLAG) ? AimAtTargetPlayer(run.x, run.y) : A[ACTOR_SHOT_ANGLE][slot];
  // ins.op % 8 picks the fire kind, and speed grows with spawn level: a = 2048 with 128 per level
  // at level 3 gives 2432.
  const int32_t kind = ins.op % 8;
  const int32_t speed = Wrapped(static_cast<int64_t>(ins.a) + static_cast<int64_t>(A[ACTOR_SHOT_SPEED_PER_LEVEL][slot]) * run.spawnLevel);
  // The muzzle offset moves the working position for the rest of the run,
  // whether this instruction fires or not.
  const int32_t dist = A[ACTOR_MUZZLE_DIST][slot];
  if (dist > 0) {
    run.x += CosLength(A[ACTOR_MUZZLE_ANGLE][slot], dist);
    run.y += SinLength(A[ACTOR_MUZZLE_ANGLE][slot], dist);
  }
  // Both bounds are exclusive: min 0 and max 4 fire only at levels 1 to 3. A volley that fires
  // lets the next record run in the same update; one that does not fire ends the update.
  const bool inLevels = A[ACTOR_SHOT_MIN_LEVEL][slot] < run.spawnLevel && run.spawnLevel < A[ACTOR_SHOT_MAX_LEVEL][slot];
  if (!inLevels || kind < FIRE_SINGLE || kind > FIRE_MISSILE) return false;
  Fire(slot, kind, run.x, run.y, angle, speed, ins.b, ins.c);
  return true;
}

}  // namespace

// A negative n never matches the count and gives -1. With END records at 5 and 9, n = 2 returns
// position 40.
int32_t FindEnemyScriptStart(int32_t n) {
  if (n == 0) return 0;
  int32_t found = 0;
  for (int32_t r = 0; r < EnemyScriptRecords; ++r) {
    if (EnemyScriptTable[r].op != EOP_END) continue;
    found += 1;
    // After the last END no program follows.
    if (found == n) return r + 1 < EnemyScriptRecords ? (r + 1) * RECORD : -1;
  }
  return -1;
}

bool RunEnemyProgram(int slot, ProgramRun& run) {
  return RunEnemyProgramIn(EnemyScriptTable, EnemyScriptRecords, slot, run);
}

bool RunEnemyProgramIn(const ScriptInstruction* table, int32_t records, int slot, ProgramRun& run) {
  bool goOn = true;
  // A case that sets goOn runs the next record in this same update. Every other case ends the
  // update, and the caller stores wait and pc back.
  while (goOn) {
    goOn = false;
    const ScriptInstruction ins = Fetch(table, records, run.pc);
    // The contact check runs for every record fetched, so a chain of instant instructions can deal
    // contact damage several times in one update.
    if (ins.op & EOP_CONTACT_FLAG) ContactDamage(slot, run.x, run.y, run.contactRadius);
    const int32_t op = ins.op & EOP_OPERATION_MASK;
    switch (op) {
      case EOP_WAIT:
        CountedEnd(run, ins.c);
        break;
      case EOP_WAIT_OR_FEW:
        run.wait += 1;
        // Ends after c updates, or earlier once fewer than a enemies remain and more than b
        // updates have passed.
        if (run.wait == ins.c || (EnemyCount < ins.a && run.wait > ins.b)) {
          run.wait = 0;
          run.pc += RECORD;
        }
        break;
      case EOP_SKIP_UNLESS_FEW:
        if (EnemyCount < ins.a) {
          run.pc += RECORD;
          goOn = true;
        } else {
          // Otherwise pc jumps c records instead of one and the update ends; with c = 0 this same
          // record is read again next update.
          run.pc += RECORD * ins.c;
        }
        break;
      case EOP_SET_VELOCITY:
        // After the area time limit the velocity is left alone, but the instruction still lasts
        // its c updates.
        if (AreaClockNow() < AreaTimeLimit()) {
          A[ACTOR_VEL_X][slot] = ins.a;
          A[ACTOR_VEL_Y][slot] = ins.b;
        }
        CountedEnd(run, ins.c);
        break;
      case EOP_ACCELERATE:
        A[ACTOR_VEL_X][slot] += ins.a;
        A[ACTOR_VEL_Y][slot] += ins.b;
        CountedEnd(run, ins.c);
        break;
      case EOP_ACCELERATE_SLOW:
        // The test reads wait before CountedEnd raises it, so c = 8 adds the step on waits 3 and
        // 7, twice in all.
        if (run.wait % 4 == 3) {
          A[ACTOR_VEL_X][slot] += ins.a;
          A[ACTOR_VEL_Y][slot] += ins.b;
        }
        CountedEnd(run, ins.c);
        break;
      case EOP_DECELERATE:
        A[ACTOR_VEL_X][slot] = TowardZero(A[ACTOR_VEL_X][slot]);
        A[ACTOR_VEL_Y][slot] = TowardZero(A[ACTOR_VEL_Y][slot]);
        CountedEnd(run, ins.c);
        break;
      case EOP_DECELERATE_SLOW:
        // This is paced by the enemy's age rather than the wait, so which updates slow down
        // depends on age0 % 4, not on when the instruction began.
        if (run.age0 % 4 < 1) {
          A[ACTOR_VEL_X][slot] = TowardZero(A[ACTOR_VEL_X][slot]);
          A[ACTOR_VEL_Y][slot] = TowardZero(A[ACTOR_VEL_Y][slot]);
        }
        CountedEnd(run, ins.c);
        break;
      case EOP_AIM:
        Aim(slot, run.x, run.y);
        run.pc += RECORD;
        break;
      case EOP_CURVE:
        A[ACTOR_MOVE_SPEED][slot] = Wrapped(static_cast<int64_t>(A[ACTOR_MOVE_SPEED][slot]) + ins.a);
        A[ACTOR_HEADING][slot] = Wrapped(static_cast<int64_t>(A[ACTOR_HEADING][slot]) + ins.b);
        SetVelocityFromHeading(slot);
        CountedEnd(run, ins.c);
        break;
      case EOP_SPAWN_CHILD: {
        const int child = SpawnEnemy(ins.a, ins.b, ins.c);
        // Only a successful spawn, a slot of 0 or above, gets this enemy recorded as its parent.
        if (child >= 0) A[ACTOR_PARENT][child] = slot;
        run.pc += RECORD;
        goOn = true;
        break;
      }
      case EOP_SPAWN:
        SpawnEnemy(ins.a, ins.b, ins.c);
        run.pc += RECORD;
        goOn = true;
        break;
      case EOP_SET_FIELD:
      case EOP_ADD_FIELD:
        // An out-of-range field index skips the write, but the run still advances and continues.
        if (ins.a >= 0 && ins.a < POOL_FIELDS) {
          int32_t& field = A[ins.a][slot];
          field = op == EOP_SET_FIELD ? ins.b : Wrapped(static_cast<int64_t>(field) + ins.b);
          if (ins.c > 0) {
            const int32_t extra = GetRandomInt(ins.c);
            field = Wrapped(static_cast<int64_t>(field) + extra);
          }
        }
        run.pc += RECORD;
        goOn = true;
        break;
      case EOP_LOOP:
        if (ins.a >= 0 && ins.a < POOL_FIELDS) {
          int32_t& field = A[ins.a][slot];
          field = Wrapped(static_cast<int64_t>(field) + 1);
          // The counter rises on each pass. While it is below b, pc moves by c records, so a
          // negative c goes back. The counter keeps its final value, so running the loop again
          // needs it reset first, for example with EOP_SET_FIELD. Either way the update ends.
          run.pc += field < ins.b ? RECORD * ins.c : RECORD;
        } else {
          run.pc += RECORD;
        }
        break;
      case EOP_SOUND:
        PlaySoundEffect(ins.a);
        run.pc += RECORD;
        goOn = true;
        break;
      case EOP_SET_AREA_TIMER:
        if (AreaClockNow() < AreaTimeLimit()) {
          // A positive a sets the area controller's clock, and a nonzero b is then added to it.
          int32_t& clock = ActorPool.field[CTRL_AREA_CLOCK][AreaControllerSlot];
          if (ins.a > 0) clock = ins.a;
          if (ins.b != 0) clock += ins.b;
        }
        run.pc += RECORD;
        goOn = true;
        break;
      case EOP_VANISH:
        if (ins.a < 1) KillChildrenOf(slot);
        // Enemy missiles do not reduce EnemyCount here. The function returns false at once because
        // the slot has just been freed.
        if (A[ACTOR_TYPE][slot] != OBJ_ENEMY_MISSILE) EnemyCount -= 1;
        FreeActor(slot);
        return false;
      // END leaves pc where it is, so the program halts here and reads END again on every later
      // update.
      case EOP_END:
        break;
      default:
        // Operations without the fire flag that match no case are skipped, and the update ends.
        if (op & EOP_FIRE_FLAG) {
          goOn = RunFireInstruction(slot, ins, run);
        } else {
          run.pc += RECORD;
        }
        break;
    }
  }
  return true;
}
