#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_programs.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
auto& A = ActorPool.field;
auto& B = BulletPool.field;
using Program = std::vector<ScriptInstruction>;

constexpr ScriptInstruction I(int32_t op, int32_t a = 0, int32_t b = 0, int32_t c = 0) { return {op, a, b, c}; }
constexpr ScriptInstruction END = {EOP_END, 0, 0, 0};
constexpr int32_t CONTACT = EOP_CONTACT_FLAG;

class EnemyPrograms : public BattleTest {
 protected:
  Program program;
  int enemy = 0;
  ProgramRun run{};

  // An enemy of type 514 at (400, 240), spawned at level 10, running program.
  void Load(Program p) {
    program = std::move(p);
    enemy = SpawnEnemy(514, 400, 240);
    ASSERT_GE(enemy, 0);
    A[ACTOR_SCRIPT_PC][enemy] = 0;
    run = ProgramRun{0, 0, 0, A[ACTOR_SPAWN_LEVEL][enemy], A[ACTOR_HIT_RADIUS][enemy] / 9, 0, 0};
  }
  // One update's run from the enemy's stored position; the age counts runs.
  bool Run(int times = 1) {
    bool alive = true;
    for (int i = 0; i < times && alive; ++i) {
      run.x = A[ACTOR_POS_X][enemy];
      run.y = A[ACTOR_POS_Y][enemy];
      alive = RunEnemyProgramIn(program.data(), static_cast<int32_t>(program.size()), enemy, run);
      run.age0 += 1;
    }
    return alive;
  }
  int32_t Record() const { return run.pc / 4; }

 public:
  int32_t& F(int field) { return A[field][enemy]; }
};

TEST_F(EnemyPrograms, OperationsThatMoveAndWait) {
  struct Case {
    const char* what;
    Program program;
    std::function<void(EnemyPrograms&)> setup;
    int runs;
    int32_t record, wait, vx, vy;
  };
  auto none = [](EnemyPrograms&) {};
  const Case cases[] = {
      {"WAIT 3, after 2", {I(EOP_WAIT, 0, 0, 3), END}, none, 2, 0, 2, 0, 0},
      {"WAIT 3, after 3", {I(EOP_WAIT, 0, 0, 3), END}, none, 3, 1, 0, 0, 0},
      {"WAIT 0 never ends", {I(EOP_WAIT, 0, 0, 0), END}, none, 50, 0, 50, 0, 0},
      {"WAIT_OR_FEW: few enemies, past b", {I(EOP_WAIT_OR_FEW, 4, 30, 3000), END},
       [](EnemyPrograms&) { EnemyCount = 3; }, 31, 1, 0, 0, 0},
      {"WAIT_OR_FEW: few enemies, not yet past b", {I(EOP_WAIT_OR_FEW, 4, 30, 3000), END},
       [](EnemyPrograms&) { EnemyCount = 3; }, 30, 0, 30, 0, 0},
      {"WAIT_OR_FEW: many enemies wait c", {I(EOP_WAIT_OR_FEW, 4, 30, 3000), END},
       [](EnemyPrograms&) { EnemyCount = 4; }, 3000, 1, 0, 0, 0},
      {"SET_VELOCITY each frame, 2 frames", {I(EOP_SET_VELOCITY, 5, -3, 2), I(EOP_WAIT, 0, 0, 9), END},
       [](EnemyPrograms& t) { t.F(ACTOR_VEL_X) = 99; }, 2, 1, 0, 5, -3},
      {"SET_VELOCITY after time over only counts", {I(EOP_SET_VELOCITY, 5, -3, 2), END},
       [](EnemyPrograms&) { SetClock(PHASE_TIME_LIMIT, PHASE_TIME_LIMIT); }, 2, 1, 0, 0, 0},
      {"ACCELERATE", {I(EOP_ACCELERATE, 1, 2, 3), END}, none, 3, 1, 0, 3, 6},
      {"ACCELERATE_SLOW 32: 8 steps", {I(EOP_ACCELERATE_SLOW, 1, -2, 32), END}, none, 32, 1, 0, 8, -16},
      {"ACCELERATE_SLOW, 3 frames: none yet", {I(EOP_ACCELERATE_SLOW, 1, -2, 32), END}, none, 3, 0, 3, 0, 0},
      {"DECELERATE to rest", {I(EOP_DECELERATE, 0, 0, 5), END},
       [](EnemyPrograms& t) { t.F(ACTOR_VEL_X) = 3; t.F(ACTOR_VEL_Y) = -2; }, 5, 1, 0, 0, 0},
      {"DECELERATE_SLOW on ages 0, 4", {I(EOP_DECELERATE_SLOW, 0, 0, 6), END},
       [](EnemyPrograms& t) { t.F(ACTOR_VEL_X) = 5; t.F(ACTOR_VEL_Y) = -5; }, 6, 1, 0, 3, -3},
      {"SKIP_UNLESS_FEW: few goes on in the same run",
       {I(EOP_SKIP_UNLESS_FEW, 2, 0, 3), I(EOP_ACCELERATE, 1, 0, 1), I(EOP_WAIT, 0, 0, 5), END},
       [](EnemyPrograms&) { EnemyCount = 1; }, 1, 2, 0, 1, 0},
      {"SKIP_UNLESS_FEW: many jumps and ends the run",
       {I(EOP_SKIP_UNLESS_FEW, 2, 0, 3), I(EOP_ACCELERATE, 1, 0, 1), I(EOP_WAIT, 0, 0, 5), I(EOP_ACCELERATE, 0, 1, 1),
        END},
       [](EnemyPrograms&) { EnemyCount = 2; }, 1, 3, 0, 0, 0},
      {"an unknown operation moves on and ends the run", {I(5), I(EOP_ACCELERATE, 1, 0, 1), END}, none, 1, 1, 0, 0, 0},
      {"END idles for good", {I(EOP_ACCELERATE, 1, 0, 1), END}, none, 20, 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Load(c.program);
    c.setup(*this);
    EXPECT_TRUE(Run(c.runs));
    EXPECT_EQ(Record(), c.record);
    EXPECT_EQ(run.wait, c.wait);
    EXPECT_EQ(F(ACTOR_VEL_X), c.vx);
    EXPECT_EQ(F(ACTOR_VEL_Y), c.vy);
  }
}

TEST_F(EnemyPrograms, AimTurnsUpTo32UnitsTowardTheTarget) {
  struct Case {
    const char* what;
    int32_t heading, playerX, playerY;
    int32_t want;
  };
  // The enemy is at (400, 240). Straight down reads 255 and straight left
  // 511: the game's pi is a shade more than pi.
  const Case cases[] = {
      {"a quarter turn away: 32 units", 0, 400, 400, 32},
      {"close by: it settles on the target", 250, 400, 400, 255},
      {"exactly half a turn away: no turn", -1, 200, 240, 1023},
      {"far below h goes the long way", 1000, 500, 250, 968},   // target 16
      {"more than half a turn above turns down", 10, 400, 100, 1002},   // target 769
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PlacePlayer(0, c.playerX, c.playerY);
    Load({I(EOP_AIM), END});
    F(ACTOR_HEADING) = c.heading;
    F(ACTOR_MOVE_SPEED) = 1024;
    Run();
    EXPECT_EQ(F(ACTOR_HEADING), c.want);
    EXPECT_EQ(F(ACTOR_VEL_X), CosLength(c.want, 1024));
    EXPECT_EQ(F(ACTOR_VEL_Y), SinLength(c.want, 1024));
    EXPECT_EQ(Record(), 1);   // the next instruction, for the next update
    EXPECT_EQ(run.wait, 0);
  }
}

TEST_F(EnemyPrograms, CurveSpawnFieldsSoundClockAndVanish) {
  // CURVE: speed and heading change, the velocity follows; the heading is not wrapped.
  Load({I(EOP_CURVE, -64, 10, 3), END});
  F(ACTOR_MOVE_SPEED) = 1024;
  F(ACTOR_HEADING) = 1020;
  Run(3);
  EXPECT_EQ(F(ACTOR_MOVE_SPEED), 1024 - 192);
  EXPECT_EQ(F(ACTOR_HEADING), 1050);
  EXPECT_EQ(F(ACTOR_VEL_X), CosLength(1050, 832));
  EXPECT_EQ(Record(), 1);

  // Spawns go on in the same run; a child carries its offset until its first update.
  SetUp();
  Load({I(EOP_SPAWN_CHILD, 514, 16, -8), I(EOP_SPAWN, 515, 600, 100), I(EOP_SOUND, 7), I(EOP_WAIT, 0, 0, 2), END});
  Run();
  EXPECT_EQ(Record(), 3);
  EXPECT_EQ(EnemyCount, 3);
  const int child = enemy + 1;
  EXPECT_EQ(A[ACTOR_PARENT][child], enemy);
  EXPECT_EQ(A[ACTOR_POS_X][child], 16);
  EXPECT_EQ(A[ACTOR_TYPE][child + 1], 515);
  EXPECT_EQ(A[ACTOR_PARENT][child + 1], 0);

  // Fields: set and add, with a random part drawn when c > 0; LOOP counts and jumps.
  SetUp();
  Load({I(EOP_SET_FIELD, ACTOR_STATE, 5, 0), I(EOP_SET_FIELD, ACTOR_ANIM, 100, 9), I(EOP_ADD_FIELD, ACTOR_ANIM, -3, 0),
        I(EOP_LOOP, ACTOR_HEADING, 3, -1), I(EOP_WAIT, 0, 0, 0), END});
  SeedRandom(77);
  Run();
  EXPECT_EQ(F(ACTOR_STATE), 5);
  SeedRandom(77);
  EXPECT_EQ(F(ACTOR_ANIM), 100 + GetRandomInt(9) - 3);
  EXPECT_EQ(F(ACTOR_HEADING), 1);
  EXPECT_EQ(Record(), 2);   // jumped back to the ADD_FIELD; LOOP ends the run
  Run(2);                   // ADD, LOOP (2) jumps; ADD, LOOP (3) falls through
  EXPECT_EQ(F(ACTOR_HEADING), 3);
  EXPECT_EQ(Record(), 4);

  // The area clock: set, then stepped; after time over left alone.
  SetUp();
  Load({I(EOP_SET_AREA_TIMER, 500, 10), I(EOP_SET_AREA_TIMER, 0, -20), I(EOP_WAIT, 0, 0, 9), END});
  Run();
  EXPECT_EQ(ActorPool.field[CTRL_AREA_CLOCK][battletest::CONTROLLER_SLOT], 490);
  SetUp();
  Load({I(EOP_SET_AREA_TIMER, 500, 10), I(EOP_WAIT, 0, 0, 9), END});
  SetClock(PHASE_TIME_LIMIT, PHASE_TIME_LIMIT);
  Run();
  EXPECT_EQ(ActorPool.field[CTRL_AREA_CLOCK][battletest::CONTROLLER_SLOT], PHASE_TIME_LIMIT);

  // VANISH: no score, counted out; with a < 1 its children die too.
  for (int32_t a : {0, 1}) {
    SCOPED_TRACE(a);
    SetUp();
    Load({I(EOP_VANISH, a), END});
    const int kid = SpawnEnemy(514, 0, 0);
    A[ACTOR_PARENT][kid] = enemy;
    EXPECT_FALSE(Run());
    EXPECT_EQ(A[ACTOR_TYPE][enemy], 0);
    EXPECT_EQ(EnemyCount, 1);
    EXPECT_EQ(A[ACTOR_HP][kid], a < 1 ? 0 : 4);
  }
}

TEST_F(EnemyPrograms, ContactDamageCostsTheEnemy64PerPlayerInReach) {
  struct Case {
    const char* what;
    int32_t hitRadius;          // the enemy's; /9 is the contact radius
    int32_t p0x, p1x;           // players at (x, 240); 0: absent
    int32_t invulnerable0;
    int32_t wantHp, wantHit0, wantHit1;
  };
  const Case cases[] = {
      {"one player in reach", 4000, 420, 0, 0, 100 - 64, 32, 0},   // 400 < 444
      {"both players in reach", 4000, 420, 390, 0, 100 - 128, 32, 32},
      {"an invulnerable player is not hit, the enemy pays anyway", 4000, 420, 0, 1, 100 - 64, 0, 0},
      {"out of reach", 4000, 430, 0, 0, 100, 0, 0},              // 900 > 444
      {"radius 0 reaches 4000", 0, 460, 0, 0, 100 - 64, 32, 0},   // 3600 < 4000
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const int32_t p0 = PlacePlayer(0, c.p0x, 240);
    const int32_t p1 = c.p1x ? PlacePlayer(1, c.p1x, 240) : 0;
    A[PLAYER_INVULNERABLE][p0] = c.invulnerable0;
    Load({I(EOP_WAIT | CONTACT, 0, 0, 5), END});
    F(ACTOR_HP) = 100;
    run.contactRadius = c.hitRadius / 9;
    Run();
    EXPECT_EQ(F(ACTOR_HP), c.wantHp);
    EXPECT_EQ(A[PLAYER_HIT_COUNTDOWN][p0], c.wantHit0);
    if (p1) {
      EXPECT_EQ(A[PLAYER_HIT_COUNTDOWN][p1], c.wantHit1);
    }
  }
  // Once per executed instruction: two flagged instructions in one run cost twice.
  SetUp();
  PlacePlayer(0, 400, 240);
  A[PLAYER_INVULNERABLE][PlayerSlots[0]] = 100;
  Load({I(EOP_SET_FIELD | CONTACT, ACTOR_STATE, 1, 0), I(EOP_WAIT | CONTACT, 0, 0, 5), END});
  F(ACTOR_HP) = 200;
  Run();
  EXPECT_EQ(F(ACTOR_HP), 200 - 128);
}

// --- Fire -----------------------------------------------------------------

class EnemyFire : public EnemyPrograms {
 protected:
  // Fire settings every case starts from: level range 0..22, 16 per level,
  // angle 512 (left), graphic 816, flags 3.
  Program WithSettings(std::vector<ScriptInstruction> fire) {
    Program p = {I(EOP_SHOT_LEVELS, 16, 0, 22), I(EOP_SHOT_SETUP, 816, 512, 3)};
    p.insert(p.end(), fire.begin(), fire.end());
    p.push_back(I(EOP_WAIT, 0, 0, 50));
    p.push_back(END);
    return p;
  }
  static std::vector<int> Bullets() { return SlotsOf(BulletPool, OBJ_ENEMY_BULLET); }
};

TEST_F(EnemyFire, EachKindFromTheEnemy) {
  PhaseLevel = 10;   // spawn level 10: speed a + 160
  struct Case {
    const char* what;
    ScriptInstruction fire;
    int bullets;
    std::vector<int32_t> angles;   // of the first bullets
    std::vector<int32_t> speeds;
    int sparks, lasers, missiles, casings;
  };
  const Case cases[] = {
      {"FIRE_SINGLE", I(FireOp(FIRE_SINGLE, false), 300), 1, {512}, {460}, 1, 0, 0, 0},
      {"FIRE_LINE: b + PhaseLevel / c", I(FireOp(FIRE_LINE, false), 300, 2, 4), 4, {512, 512}, {460, 483}, 1, 0, 0, 0},
      {"FIRE_FAN", I(FireOp(FIRE_FAN, false), 300, 3, 64), 3, {448, 512, 576}, {460, 460}, 1, 0, 0, 0},
      {"FIRE_SPREAD", I(FireOp(FIRE_SPREAD, false), 300, 5, 128), 5, {}, {}, 1, 0, 0, 1},
      {"FIRE_LASER", I(FireOp(FIRE_LASER, false), 2240, 106, 1024), 0, {}, {}, 0, 1, 0, 0},
      {"FIRE_MISSILE", I(FireOp(FIRE_MISSILE, false), 864), 0, {}, {}, 8, 0, 1, 0},
      {"kind 0 fires nothing", I(32, 300), 0, {}, {}, 0, 0, 0, 0},
      {"kind 7 fires nothing", I(39, 300), 0, {}, {}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Load(WithSettings({c.fire}));
    Run();
    const bool fired = c.bullets + c.sparks + c.lasers > 0;
    // A volley goes on to the next instruction (the wait counts one frame);
    // a fire of kind 0 or 7 ends the run.
    EXPECT_EQ(Record(), 3);
    EXPECT_EQ(run.wait, fired ? 1 : 0);
    const std::vector<int> bullets = Bullets();
    ASSERT_EQ(static_cast<int>(bullets.size()), c.bullets);
    for (size_t i = 0; i < c.angles.size(); ++i) EXPECT_EQ(B[BULLET_ANGLE][bullets[i]], c.angles[i]) << i;
    for (size_t i = 0; i < c.speeds.size(); ++i) EXPECT_EQ(B[BULLET_SPEED][bullets[i]], c.speeds[i]) << i;
    for (int b : bullets) {
      EXPECT_TRUE(B[BULLET_GRAPHIC][b] == 816 || B[BULLET_GRAPHIC][b] == 832);
      EXPECT_EQ(B[BULLET_FLAGS][b], 3);
      EXPECT_EQ(B[BULLET_OWNER_SLOT][b], enemy);
      EXPECT_EQ(B[BULLET_POS_X][b], 400);
    }
    EXPECT_EQ(LiveShots(OBJ_SPARK), c.sparks);
    EXPECT_EQ(LiveShots(OBJ_ENEMY_LASER), c.lasers);
    EXPECT_EQ(LiveShots(OBJ_SHELL_CASING), c.casings);
    EXPECT_EQ(LiveActors(OBJ_ENEMY_MISSILE), c.missiles);
    EXPECT_EQ(EnemyCount, 1);   // a missile is not counted
  }
}

// A fire setting carrying the contact bit is no setting: it is a fire
// instruction of the kind its whole code gives (op mod 8, aimed by bit 8),
// and it costs the enemy its contact damage.
TEST_F(EnemyFire, AFireSettingWithTheContactBitFiresByItsWholeCode) {
  PhaseLevel = 10;   // spawn level 10: speed a + 160
  struct Case {
    const char* what;
    int32_t op;
    int bullets, missiles;
    bool runGoesOn;
  };
  const Case cases[] = {
      {"SHOT_LEVELS + contact: kind 7, nothing", EOP_SHOT_LEVELS | CONTACT, 0, 0, false},
      {"MUZZLE + contact: an aimed single", EOP_MUZZLE | CONTACT, 1, 0, true},
      {"SHOT_LOOK + contact: an aimed missile", EOP_SHOT_LOOK | CONTACT, 0, 1, true},
      {"SHOT_SETUP + contact: kind 7, nothing", EOP_SHOT_SETUP | CONTACT, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const int32_t player = PlacePlayer(0, 410, 250);   // within its contact reach
    A[PLAYER_INVULNERABLE][player] = 100;
    Load(WithSettings({I(c.op, 100, 48, 7)}));
    F(ACTOR_HP) = 100;
    Run();
    EXPECT_EQ(F(ACTOR_HP), 100 - 64);
    // The settings stay as they were.
    EXPECT_EQ(F(ACTOR_SHOT_SPEED_PER_LEVEL), 16);
    EXPECT_EQ(F(ACTOR_SHOT_MAX_LEVEL), 22);
    EXPECT_EQ(F(ACTOR_MUZZLE_DIST), 0);
    EXPECT_EQ(F(ACTOR_SHOT_GFX), 816);
    EXPECT_EQ(F(ACTOR_SHOT_ANGLE), 512);
    EXPECT_EQ(F(ACTOR_SHOT_FLAGS), 3);
    EXPECT_EQ(Record(), 3);
    EXPECT_EQ(run.wait, c.runGoesOn ? 1 : 0);
    const std::vector<int> bullets = Bullets();
    ASSERT_EQ(static_cast<int>(bullets.size()), c.bullets);
    const int32_t aimed = AimAtTargetPlayer(400, 240);
    for (int b : bullets) {
      EXPECT_EQ(B[BULLET_ANGLE][b], aimed);
      EXPECT_EQ(B[BULLET_SPEED][b], 100 + 160);
    }
    const std::vector<int> missiles = SlotsOf(ActorPool, OBJ_ENEMY_MISSILE);
    ASSERT_EQ(static_cast<int>(missiles.size()), c.missiles);
    for (int m : missiles) EXPECT_EQ(A[ACTOR_HEADING][m], aimed);
  }
}

TEST_F(EnemyFire, LaserAndMissileTakeTheirValues) {
  Load(WithSettings({I(FireOp(FIRE_LASER, false), 2240, 106, 1024), I(FireOp(FIRE_MISSILE, false), 864)}));
  Run();
  const std::vector<int> lasers = SlotsOf(ShotPool, OBJ_ENEMY_LASER);
  ASSERT_EQ(lasers.size(), 1u);
  auto& S = ShotPool.field;
  EXPECT_EQ(S[SHOT_SPEED][lasers[0]], 2240 + 160);
  EXPECT_EQ(S[SHOT_LASER_TIME][lasers[0]], 106);
  EXPECT_EQ(S[SHOT_HIT_RADIUS][lasers[0]], 1024);
  EXPECT_EQ(S[SHOT_OWNER_SLOT][lasers[0]], enemy);
  // Fired leftward, (512 + 256) mod 1024 >= 512: the flare does not move.
  const std::vector<int> flares = SlotsOf(ShotPool, OBJ_SPIN_SPRITE);
  ASSERT_EQ(flares.size(), 1u);
  EXPECT_EQ(S[SHOT_SPEED][flares[0]], 0);
  EXPECT_EQ(S[SHOT_SCALE][flares[0]], 200);
  const int missile = SlotsOf(ActorPool, OBJ_ENEMY_MISSILE)[0];
  EXPECT_EQ(A[ACTOR_HEADING][missile], 512);
  EXPECT_EQ(A[ACTOR_MOVE_SPEED][missile], 864 + 160);
  EXPECT_EQ(A[ACTOR_VEL_X][missile], -1023);   // trunc(cos(512 units) x 1024): pi is a shade more
  EXPECT_EQ(A[ACTOR_FIX_X][missile], 400 * 256);
}

TEST_F(EnemyFire, AimedFireAndTheAngleThatTurnsWithAge) {
  PlacePlayer(0, 400, 400);   // straight below: a shade under 256
  Load({I(EOP_SHOT_LEVELS, 0, 0, 22), I(EOP_SHOT_SETUP, 800, -6, 0), I(FireOp(FIRE_SINGLE, true), 300),
        I(FireOp(FIRE_SINGLE, false), 300), I(EOP_WAIT, 0, 0, 9), END});
  run.age0 = 10;
  Run();
  const std::vector<int> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 2u);
  EXPECT_EQ(B[BULLET_ANGLE][bullets[0]], 255);
  EXPECT_EQ(B[BULLET_ANGLE][bullets[1]], 60);   // age 10 x 6
}

TEST_F(EnemyFire, MuzzleOffsetsAddUpWithinARunEvenWhenBlocked) {
  // Muzzle 48 px at angle 0: the second instruction fires from twice the
  // offset; the blocked third still moves the position and ends the run.
  Load({I(EOP_SHOT_LEVELS, 0, 0, 22), I(EOP_SHOT_SETUP, 800, 512, 0), I(EOP_MUZZLE, 0, 48, 0),
        I(FireOp(FIRE_SINGLE, false), 300), I(FireOp(FIRE_SINGLE, false), 300), I(EOP_SHOT_LEVELS, 0, 0, 5),
        I(FireOp(FIRE_SINGLE, false), 300), I(FireOp(FIRE_SINGLE, false), 300), I(EOP_WAIT, 0, 0, 9), END});
  Run();
  std::vector<int> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 2u);
  EXPECT_EQ(B[BULLET_POS_X][bullets[0]], 448);
  EXPECT_EQ(B[BULLET_POS_X][bullets[1]], 496);
  EXPECT_EQ(run.x, 544);   // moved by the blocked fire too
  EXPECT_EQ(Record(), 7);  // the blocked fire ended the run on the next one
  EXPECT_EQ(run.wait, 0);
  // Next update: the position starts from the enemy again.
  Run();
  EXPECT_EQ(run.x, 448);
  EXPECT_EQ(Bullets().size(), 2u);
  // A muzzle with a random part: angle a + rand(c).
  SetUp();
  Load({I(EOP_MUZZLE, 100, 20, 7), I(EOP_WAIT, 0, 0, 9), END});
  SeedRandom(3);
  Run();
  SeedRandom(3);
  EXPECT_EQ(F(ACTOR_MUZZLE_ANGLE), 100 + GetRandomInt(7));
  EXPECT_EQ(F(ACTOR_MUZZLE_DIST), 20);
}

TEST_F(EnemyFire, LevelRangeIsExclusiveAndTimeOverStopsEverything) {
  struct Case { int32_t min, max; bool fires; };
  const Case cases[] = {{9, 11, true}, {10, 22, false}, {0, 10, false}, {0, 22, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << " < 10 < " << c.max);
    SetUp();
    Load({I(EOP_SHOT_LEVELS, 0, c.min, c.max), I(FireOp(FIRE_SINGLE, false), 300), I(EOP_WAIT, 0, 0, 9), END});
    Run();
    EXPECT_EQ(LiveBullets(), c.fires ? 1 : 0);
    EXPECT_EQ(run.wait, c.fires ? 1 : 0);
  }
  // After time over (AreaTimer at the limit) settings are not taken and nothing fires.
  SetUp();
  SetClock(PHASE_TIME_LIMIT + 1, PHASE_TIME_LIMIT);
  Load({I(EOP_SHOT_LEVELS, 7, 0, 22), I(FireOp(FIRE_SINGLE, false), 300), I(EOP_WAIT, 0, 0, 9), END});
  Run(2);
  EXPECT_EQ(F(ACTOR_SHOT_SPEED_PER_LEVEL), 0);
  EXPECT_EQ(LiveBullets(), 0);
  EXPECT_EQ(Record(), 2);
}

TEST_F(EnemyFire, SpreadDrawsItsSprayThenTheSparkThenTheCasing) {
  Load(WithSettings({I(FireOp(FIRE_SPREAD, false), 300, 2, 128)}));
  SeedRandom(11);
  Run();
  SeedRandom(11);
  for (int b : Bullets()) {
    const int32_t variant = GetRandomInt(1);
    const int32_t speed = 460 + GetRandomInt(230);
    const int32_t angle = 448 + GetRandomInt(128);
    EXPECT_EQ(B[BULLET_GRAPHIC][b], 816 + 16 * variant);
    EXPECT_EQ(B[BULLET_SPEED][b], speed);
    EXPECT_EQ(B[BULLET_ANGLE][b], angle);
  }
  const int32_t sparkAngle = GetRandomInt(1024);
  const int32_t rise = GetRandomInt(256);
  auto& S = ShotPool.field;
  EXPECT_EQ(S[SHOT_ANGLE][SlotsOf(ShotPool, OBJ_SPARK)[0]], sparkAngle);
  EXPECT_EQ(S[SHOT_VEL_Y][SlotsOf(ShotPool, OBJ_SHELL_CASING)[0]], rise - 768);
}

TEST_F(EnemyFire, TheLoopOfFans) {
  // Four fans, one per frame, the fire angle turning 6 each.
  Load({I(EOP_SET_FIELD, ACTOR_HEADING, 0, 0), I(EOP_SHOT_LEVELS, 16, 7, 22), I(FireOp(FIRE_FAN, false), 320, 8, 128),
        I(EOP_ADD_FIELD, ACTOR_SHOT_ANGLE, 6, 0), I(EOP_LOOP, ACTOR_HEADING, 4, -2), END});
  F(ACTOR_SHOT_GFX) = 800;
  Run(4);
  const std::vector<int> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 32u);
  for (int fan = 0; fan < 4; ++fan) EXPECT_EQ(B[BULLET_ANGLE][bullets[8 * fan]], (6 * fan - 448 + 1024) % 1024) << fan;
  EXPECT_EQ(B[BULLET_SPEED][bullets[0]], 320 + 160);
  EXPECT_EQ(Record(), 5);
}

TEST_F(EnemyPrograms, EveryTypeToSpawnHasItsProgramAndTheTableItsEnds) {
  int ends = 0;
  for (int32_t r = 0; r < EnemyScriptRecords; ++r) ends += EnemyScriptTable[r].op == EOP_END;
  EXPECT_EQ(ends, ENEMY_PROGRAMS);
  EXPECT_EQ(FindEnemyScriptStart(0), 0);
  int32_t previous = 0;
  for (int32_t n = 1; n < ENEMY_PROGRAMS; ++n) {
    const int32_t start = FindEnemyScriptStart(n);
    ASSERT_GT(start, previous) << n;
    EXPECT_EQ(EnemyScriptTable[start / 4 - 1].op, EOP_END) << n;
    previous = start;
  }
  // Past the last program: no program, and no such enemy.
  EXPECT_EQ(FindEnemyScriptStart(ENEMY_PROGRAMS), -1);
  EXPECT_EQ(FindEnemyScriptStart(ENEMY_PROGRAMS + 5), -1);
  const int32_t serial = SerialCounter;
  EXPECT_EQ(SpawnEnemy(631, 100, 100), -1);
  EXPECT_EQ(SerialCounter, serial);
  EXPECT_EQ(EnemyCount, 0);
}

}  // namespace
