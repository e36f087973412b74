/*
 * Tests of the enemy engine, run on a fixture that resets the battle world before each test. Each
 * test spawns enemies with Spawn or SpawnEnemyMoving, calls UpdateEnemy itself, and checks pool
 * fields, global counters and the headless draw trace. Random results are checked by reseeding and
 * replaying the same GetRandomInt calls in the order the engine makes them. Tests that loop over
 * cases call SetUp again for each case so every case starts from a fresh world, and TearDown
 * rebuilds the kind table because some tests replace its step and draw hooks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "battle/area/background.h"
#include "battle/area/hud.h"
#include "battle/area/bonus_puzzle.h"
#include "battle/area/scenery.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "battle/enemies/enemy_programs.h"
#include "tests/support/battle_fixture.h"
#include "tools/bench/stress_scene.h"

namespace {

using battletest::BattleTest;
// A, B and S refer to the field arrays of the actor, bullet and shot pools, indexed as
// field[column][slot], so every write a test makes through them lands in the live pools the engine
// reads.
auto& A = ActorPool.field;
auto& B = BulletPool.field;
auto& S = ShotPool.field;

// Types picked for their table rows. A test that needs one to stand where it
// is put points its program at position 0, type 512's lone END (Idle).
constexpr int32_t SMALL = 515;      // hp 4, size 3, score 32, revenge 2
constexpr int32_t BIG = 518;        // hp 240, size 24, score 448, revenge 128
constexpr int32_t BIG_32 = 540;     // size 24, revenge 32
constexpr int32_t MEDIUM_8 = 520;   // size 10 (not big), revenge 8

// SetUp rebuilds the kind table after the base setup, and TearDown rebuilds it again, so a step or
// draw hook swapped into EnemyKindTable by one test cannot leak into the next.
class EnemyEngine : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
  }
  void TearDown() override { InitEnemyKinds(); }

  // A failed spawn is only a non-fatal expectation here, so the slot is still returned; it is -1
  // in that case, as the full-pool check shows.
  static int Spawn(int32_t type, int32_t x, int32_t y) {
    const int slot = SpawnEnemy(type, x, y);
    EXPECT_GE(slot, 0);
    return slot;
  }
  // Kills the enemy as a shot of player would and runs its next update.
  static void ShootDown(int slot, int32_t player) {
    A[ACTOR_HP][slot] = 0;
    A[ACTOR_LAST_HITTER][slot] = player;
    UpdateEnemy(slot);
  }
  // Counts only enemy bullets with a positive hit radius; a small enemy's death debris at level 10
  // gives 16 bullets, all with radius 0, so this separates harmful revenge bullets from that
  // debris.
  static int HarmfulBullets() {
    int n = 0;
    for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET)) n += B[BULLET_HIT_RADIUS][b] > 0;
    return n;
  }
};

// --- Spawning -------------------------------------------------------------

TEST_F(EnemyEngine, SpawnFillsTheEnemyFromItsRow) {
  // A big type (size above 10) takes a boss gauge at its spawn, under its name.
  struct Case { const char* what; int32_t type; int players; int32_t hp; bool gauge; };
  // A negative player count places that many players and then takes the second player's life, so
  // the third case shows a lifeless player does not scale HP. With two living players a big enemy
  // gets 240 x 7 / 4 = 420, while a small one keeps its 4.
  const Case cases[] = {
      {"big, one player", BIG, 1, 240, true},
      {"big, two players: x 7 / 4", BIG, 2, 420, true},
      {"big, two players, one without a life", BIG, -2, 240, true},
      {"small, two players", SMALL, 2, 4, false},
      {"size 10 is not big", MEDIUM_8, 1, EnemyTypeOf(MEDIUM_8).hp, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ClearBossGauges();
    for (int p = 0; p < std::abs(c.players); ++p) PlacePlayer(p, 100, 100 + 50 * p);
    if (c.players < 0) A[PLAYER_LIFE][PlayerSlots[1]] = 0;
    PhaseLevel = 7;
    // The serial is read before spawning: the new enemy takes this value and the counter moves up
    // by exactly one.
    const int32_t serial = SerialCounter;
    const int slot = Spawn(c.type, 300, 200);
    EXPECT_EQ(A[ACTOR_HP][slot], c.hp);
    EXPECT_EQ(A[ACTOR_MAX_HP][slot], c.hp);
    EXPECT_EQ(A[ACTOR_HIT_RADIUS][slot], EnemyTypeOf(c.type).hitRadius);
    EXPECT_EQ(A[ACTOR_POS_X][slot], 300);
    EXPECT_EQ(A[ACTOR_REL_Y][slot], 200);
    // The script start is looked up by the type less 512, the same offset used to index every type
    // row.
    EXPECT_EQ(A[ACTOR_SCRIPT_PC][slot], FindEnemyScriptStart(c.type - 512));
    EXPECT_EQ(A[ACTOR_SCRIPT_START][slot], A[ACTOR_SCRIPT_PC][slot]);
    EXPECT_EQ(A[ACTOR_SPAWN_LEVEL][slot], 7);
    EXPECT_EQ(A[ACTOR_SERIAL][slot], serial);
    EXPECT_EQ(SerialCounter, serial + 1);
    EXPECT_EQ(EnemyCount, 1);
    EXPECT_EQ(AreaSpawns, 1);
    // Only a big type fills gauge 0, with its slot and its name index (type - 512); with a single
    // boss, gauge 1 stays 0.
    EXPECT_EQ(BossGaugeSlots[0], c.gauge ? slot : 0);
    EXPECT_EQ(BossGaugeNames[0], c.gauge ? c.type - 512 : 0);
    EXPECT_EQ(BossGaugeSlots[1], 0);
  }
  // A full pool: nothing spawned, nothing counted.
  SetUp();
  while (AllocActor() >= 0) ActorPool.field[ACTOR_TYPE][ActorCursor] = OBJ_BOMB;
  // Every actor slot has been filled with bombs, so SpawnEnemy must return -1 and change neither
  // counter nor the serial.
  const int32_t serial = SerialCounter;
  EXPECT_EQ(SpawnEnemy(SMALL, 0, 0), -1);
  EXPECT_EQ(EnemyCount, 0);
  EXPECT_EQ(AreaSpawns, 0);
  EXPECT_EQ(SerialCounter, serial);
}

// Heading is in 1024ths of a turn and speed in 1/256 pixel: heading 256 is a quarter turn, so
// nearly all of the 1024 goes into vy. The missile counts in AreaSpawns but not in EnemyCount.
TEST_F(EnemyEngine, MovingSpawnLaunchesInFixedPointUncounted) {
  PhaseLevel = 12;
  const int m = SpawnEnemyMoving(OBJ_ENEMY_MISSILE, 200, 100, 256, 1024);
  ASSERT_GE(m, 0);
  // Position is held in fixed point at 256 units a pixel, so x 200 becomes 51200.
  EXPECT_EQ(A[ACTOR_FIX_X][m], 200 * 256);
  EXPECT_EQ(A[ACTOR_FIX_Y][m], 100 * 256);
  EXPECT_EQ(A[ACTOR_VEL_X][m], 0);
  EXPECT_EQ(A[ACTOR_VEL_Y][m], 1023);   // trunc(sin(256 units) x 1024)
  EXPECT_EQ(A[ACTOR_MOVE_SPEED][m], 1024);
  EXPECT_EQ(A[ACTOR_HEADING][m], 256);
  EXPECT_EQ(A[ACTOR_HP][m], 2);
  EXPECT_EQ(A[ACTOR_SPAWN_LEVEL][m], 12);
  EXPECT_EQ(EnemyCount, 0);
  EXPECT_EQ(AreaSpawns, 1);
}

// The boss of type 593 holds its four drone slots in actor columns 16 to 19, and PlaceBossDrones
// sets each drone's offset and animation by the side the player stands on. With the player at x
// 100 (left of the boss at 300), drone A goes to relX 320; at x 500 it goes to 280. With all
// false, A and B keep their zeros and only C and D are placed, matching the full case.
TEST_F(EnemyEngine, BossDronesArePlacedBySideOfTheTarget) {
  struct Case { int32_t playerX; bool all; std::vector<int32_t> want; };   // relX, relY, anim of A..D
  const Case cases[] = {
      {100, true, {320, 212, 128, 284, 216, 384, 316, 248, 192, 328, 240, 128}},
      {500, true, {280, 212, 896, 316, 216, 640, 284, 248, 800, 272, 240, 896}},
      {500, false, {0, 0, 0, 0, 0, 0, 284, 248, 800, 272, 240, 896}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.playerX << (c.all ? " all" : " C and D"));
    SetUp();
    PlacePlayer(0, c.playerX, 200);
    const int boss = Spawn(593, 300, 200);
    int drones[4];
    for (int k = 0; k < 4; ++k) {
      drones[k] = Spawn(OBJ_BOSS_DRONE, 0, 0);
      A[ACTOR_REL_X][drones[k]] = A[ACTOR_REL_Y][drones[k]] = 0;
      // The drone links are written by hand into the boss's columns 16 + k, which is how the boss
      // tells PlaceBossDrones which slots to move.
      A[16 + k][boss] = drones[k];
    }
    PlaceBossDrones(boss, c.all);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(A[ACTOR_REL_X][drones[k]], c.want[3 * k]) << k;
      EXPECT_EQ(A[ACTOR_REL_Y][drones[k]], c.want[3 * k + 1]) << k;
      EXPECT_EQ(A[ACTOR_ANIM][drones[k]], c.want[3 * k + 2]) << k;
    }
  }
}

// --- The update -----------------------------------------------------------

TEST_F(EnemyEngine, MotionChildrenAndTheMissile) {
  // A child's position is its parent's position plus its own offset, and its velocity moves the
  // offset. Parent vx -3 from 300 gives 297; the child's offset 16 plus vx 1 gives relX 17 and x
  // 314, and its y is 200 - 8 = 192.
  const int parent = Spawn(SMALL, 300, 200);
  A[ACTOR_VEL_X][parent] = -3;
  const int child = Spawn(SMALL, 16, -8);
  A[ACTOR_PARENT][child] = parent;
  A[ACTOR_VEL_X][child] = 1;
  EXPECT_EQ(A[ACTOR_POS_X][child], 16);   // the offset, until its first update
  // The parent is updated first, so the child reads the parent's already moved x of 297.
  UpdateEnemy(parent);
  UpdateEnemy(child);
  EXPECT_EQ(A[ACTOR_POS_X][parent], 297);
  EXPECT_EQ(A[ACTOR_AGE][parent], 1);
  EXPECT_EQ(A[ACTOR_POS_X][child], 297 + 16 + 1);
  EXPECT_EQ(A[ACTOR_POS_Y][child], 192);
  EXPECT_EQ(A[ACTOR_REL_X][child], 17);
  // The missile moves in 1/256 pixel by its own velocity, once.
  const int m = SpawnEnemyMoving(OBJ_ENEMY_MISSILE, 100, 100, 0, 384);
  // The fixed x grows by 384 in one update to 25984, and the pixel x is that value / 256
  // truncated: 101.5 becomes 101.
  UpdateEnemy(m);
  EXPECT_EQ(A[ACTOR_FIX_X][m], 100 * 256 + 384);
  EXPECT_EQ(A[ACTOR_POS_X][m], 101);
}

TEST_F(EnemyEngine, AfterTimeOverEnemiesLetGoAndDriftToTheNearerSide) {
  const int parent = Spawn(SMALL, 200, 200);
  const int child = Spawn(SMALL, 200, 0);
  A[ACTOR_PARENT][child] = parent;
  // AreaTimer two past the limit puts the area in time over. The child drops its parent link, and
  // each enemy drifts toward the nearer side: the parent at 200 < 320 gets vx -1, and the child,
  // at 200 + 200 = 400, gets +1.
  SetClock(PHASE_TIME_LIMIT + 2, PHASE_TIME_LIMIT);   // AreaTimer past the limit
  UpdateEnemy(parent);
  UpdateEnemy(child);
  EXPECT_EQ(A[ACTOR_PARENT][child], 0);
  EXPECT_EQ(A[ACTOR_VEL_X][parent], -1);   // x 200 < 320
  EXPECT_EQ(A[ACTOR_VEL_X][child], 1);     // x 400 from its parent
  // vx runs -1 .. -16, then falls back to -8.
  const int e = Spawn(SMALL, 100, 240);
  std::vector<int32_t> seen;
  for (int i = 0; i < 18; ++i) {
    UpdateEnemy(e);
    seen.push_back(A[ACTOR_VEL_X][e]);
    A[ACTOR_POS_X][e] = 100;   // keep it on the field
  }
  EXPECT_EQ(seen[15], -16);
  EXPECT_EQ(seen[16], -8);
  EXPECT_EQ(seen[17], -9);
}

// An enemy at x 700 is off the field. Below age 61 it is kept, from 61 on it is removed along with
// its child, and in time over it is removed at once; type 627 is never culled. Both removals are
// taken off EnemyCount.
TEST_F(EnemyEngine, CullingOffTheField) {
  struct Case {
    const char* what;
    int32_t type, age;
    bool timeOver, culled;
  };
  const Case cases[] = {
      {"within its first 61 updates it may leave", SMALL, 60, false, false},
      {"from age 61 it is culled", SMALL, 61, false, true},
      {"after time over at once", SMALL, 0, true, true},
      {"627 never", 627, 500, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.timeOver) SetClock(PHASE_TIME_LIMIT + 2, PHASE_TIME_LIMIT);
    const int e = Spawn(c.type, 700, 240);
    const int kid = Spawn(SMALL, 0, 0);
    A[ACTOR_PARENT][kid] = e;
    A[ACTOR_AGE][e] = c.age;
    UpdateEnemy(e);
    EXPECT_EQ(A[ACTOR_TYPE][e] == 0, c.culled);
    EXPECT_EQ(A[ACTOR_TYPE][kid] == 0, c.culled);   // removed with its parent
    EXPECT_EQ(EnemyCount, c.culled ? 0 : 2);
  }
  // The missile is culled without touching the count.
  SetUp();
  // EnemyCount is set to 5 only so that any change would show; removing the missile must leave it
  // at 5.
  const int m = SpawnEnemyMoving(OBJ_ENEMY_MISSILE, 700, 240, 0, 0);
  A[ACTOR_AGE][m] = 61;
  EnemyCount = 5;
  UpdateEnemy(m);
  EXPECT_EQ(A[ACTOR_TYPE][m], 0);
  EXPECT_EQ(EnemyCount, 5);
}

// The hooks are captureless lambdas, so their state lives in statics. The step receives the
// working values (x 300, vx 2, age0 9, the spawn level); its changes are written back and motion
// comes after it, giving vx 2 + 5 = 7 and x 300 + 7 = 307. Idle points the program at an END so
// only the step moves the enemy, and the draw hook shows up as one trace entry.
TEST_F(EnemyEngine, AStepSeesTheWorkingValuesAndMayEndTheUpdate) {
  static std::vector<EnemyWork> seen;
  static StepResult result;
  seen.clear();
  EnemyKindTable[SMALL - 512].step = [](int, EnemyWork& w) {
    seen.push_back(w);
    w.vx += 5;
    return result;
  };
  EnemyKindTable[SMALL - 512].draw = [](int, int32_t x, int32_t y) { DrawRotaGraph(x, y, 1.0, 0.0, 2096, 1); };
  const int e = Spawn(SMALL, 300, 200);
  Idle(e);
  A[ACTOR_VEL_X][e] = 2;
  A[ACTOR_AGE][e] = 9;
  result = STEP_CONTINUE;
  UpdateEnemy(e);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].x, 300);
  EXPECT_EQ(seen[0].vx, 2);
  EXPECT_EQ(seen[0].age0, 9);
  EXPECT_EQ(seen[0].spawnLevel, PhaseLevel);
  EXPECT_EQ(A[ACTOR_POS_X][e], 307);
  EXPECT_EQ(A[ACTOR_VEL_X][e], 7);
  EXPECT_EQ(HeadlessTraceCount(), 1);
  // Ending the update: no motion, no drawing.
  result = STEP_END_UPDATE;
  HeadlessTraceClear();
  UpdateEnemy(e);
  EXPECT_EQ(A[ACTOR_POS_X][e], 307);
  EXPECT_EQ(HeadlessTraceCount(), 0);
  // Frozen: no step at all, drawn all the same.
  TimeStop = 3;
  UpdateEnemy(e);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(A[ACTOR_AGE][e], 11);
  EXPECT_EQ(HeadlessTraceCount(), 1);
}

TEST_F(EnemyEngine, AStepThatFreesItsEnemyEndsTheUpdate) {
  // A step that frees its own slot but says "continue", or lets another
  // enemy take the slot at once: nothing more is written there. (The engine
  // looks again after the program; no program frees its enemy but through
  // VANISH, which ends the update itself.)
  static int32_t reuseAs;
  // The step frees its own slot and takes itself off EnemyCount. When reuseAs is set, a new enemy
  // is spawned into the freed slot. The later write of vx 9 checks that the engine writes nothing
  // back into the slot after such a step.
  EnemyKindTable[SMALL - 512].step = [](int slot, EnemyWork& w) {
    FreeActor(slot);
    EnemyCount -= 1;
    if (reuseAs) SpawnEnemy(reuseAs, 100, 100);
    w.vx = 9;
    return STEP_CONTINUE;
  };
  EnemyKindTable[SMALL - 512].draw = [](int, int32_t x, int32_t y) { DrawRotaGraph(x, y, 1.0, 0.0, 2096, 1); };
  for (int32_t reuse : {0, BIG}) {
    reuseAs = reuse;
    const int e = Spawn(SMALL, 300, 200);
    A[ACTOR_SCRIPT_PC][e] = 77;
    A[ACTOR_AGE][e] = 5;
    HeadlessTraceClear();
    UpdateEnemy(e);
    // With reuse 0 the slot reads type 0; with BIG the newcomer holds it, so the spawn landed in
    // the slot just freed.
    EXPECT_EQ(A[ACTOR_TYPE][e], reuse) << reuse;
    EXPECT_NE(A[ACTOR_VEL_X][e], 9) << reuse;
    EXPECT_EQ(HeadlessTraceCount(), 0) << reuse;
    // Freed, the slot stays clean; taken, it holds the newcomer as spawned.
    EXPECT_EQ(A[ACTOR_POS_X][e], reuse ? 100 : 0) << reuse;
    EXPECT_NE(A[ACTOR_SCRIPT_PC][e], 77) << reuse;
    EXPECT_EQ(A[ACTOR_AGE][e], 0) << reuse;
    // The pool is cleared between the two rounds so the second Spawn starts from the same state as
    // the first.
    ResetActors();
  }
}

// A flash of 20 shakes the sprite by GetRandomInt(3) - 1 on each axis, which is -1 to 1, and draws
// it with green lowered by 80 while red stays 255. The flash then counts down to 19. Reseeding
// with 4 and making the same two calls reproduces the shake.
TEST_F(EnemyEngine, HitFlashTintsShakesAndCountsDownOnDrawnFramesOnly) {
  EnemyKindTable[SMALL - 512].draw = [](int, int32_t x, int32_t y) { DrawRotaGraph(x, y, 1.0, 0.0, 2096, 1); };
  const int e = Spawn(SMALL, 300, 200);
  A[ACTOR_HIT_FLASH][e] = 20;
  SeedRandom(4);
  UpdateEnemy(e);
  SeedRandom(4);
  const int32_t dx = GetRandomInt(3) - 1;
  const int32_t dy = GetRandomInt(3) - 1;
  std::vector<TraceEntry> trace = Trace();
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0].coords[0], 300 + dx);
  EXPECT_EQ(trace[0].coords[1], 200 + dy);
  EXPECT_EQ(trace[0].brightR, 255);
  EXPECT_EQ(trace[0].brightG, 255 - 80);
  EXPECT_EQ(trace[0].blendMode, BLEND_NONE);
  EXPECT_EQ(A[ACTOR_HIT_FLASH][e], 19);
  // The brightness is back for whatever is drawn next.
  HeadlessTraceClear();
  DrawRotaGraph(0, 0, 1.0, 0.0, 1, 1);
  EXPECT_EQ(Trace()[0].brightG, 255);
  // 30 frames per second, odd frame: no drawing, no draw of numbers, no countdown.
  Config.frameRate = 1;
  OddFrame = 1;
  const uint64_t before = RandomStateDigest();
  HeadlessTraceClear();
  UpdateEnemy(e);
  EXPECT_EQ(HeadlessTraceCount(), 0);
  EXPECT_EQ(RandomStateDigest(), before);
  EXPECT_EQ(A[ACTOR_HIT_FLASH][e], 19);
}

// --- Death ----------------------------------------------------------------

TEST_F(EnemyEngine, ASmallEnemyShotDown) {
  // The kill scores scoreBase 32 x PhaseLevel 10 = 320, and the level stays at 10. The death
  // throws 16 sparks and 16 harmless bullets, with no life-up and no number popup.
  const int32_t p = PlacePlayer(0, 100, 100);
  const int e = Spawn(SMALL, 300, 200);
  SeedRandom(21);
  ShootDown(e, p);
  EXPECT_EQ(A[ACTOR_TYPE][e], 0);
  EXPECT_EQ(EnemyCount, 0);
  EXPECT_EQ(ShootDowns, 1);
  EXPECT_EQ(A[PLAYER_SCORE][p], 32 * 10);
  EXPECT_EQ(PhaseLevel, 10);
  EXPECT_EQ(LiveShots(OBJ_SPARK), 16);
  EXPECT_EQ(LiveBullets(), 16);
  EXPECT_EQ(HarmfulBullets(), 0);
  EXPECT_EQ(LiveShots(OBJ_LIFE_UP), 0);
  EXPECT_EQ(LivePopups(OBJ_NUMBER_POPUP), 0);
  // Sparks (scale, speed, angle), then bullets (speed, angle), then gems.
  SeedRandom(21);
  const int32_t scale = 8 + GetRandomInt(24);
  const int32_t sparkSpeed = 1024 + GetRandomInt(1024);
  const int32_t sparkAngle = GetRandomInt(1024);
  for (int i = 0; i < 15 * 3; ++i) GetRandomInt(1);
  const int32_t bulletSpeed = 1024 + GetRandomInt(2048);
  const int32_t bulletAngle = GetRandomInt(1024);
  for (int i = 0; i < 15 * 2; ++i) GetRandomInt(1);
  const int32_t gemAngle = 896 + GetRandomInt(256);
  const int spark = SlotsOf(ShotPool, OBJ_SPARK)[0];
  EXPECT_EQ(S[SHOT_SCALE][spark], scale);
  EXPECT_EQ(S[SHOT_SPEED][spark], sparkSpeed);
  EXPECT_EQ(S[SHOT_ANGLE][spark], sparkAngle);
  const int bullet = SlotsOf(BulletPool, OBJ_ENEMY_BULLET)[0];
  EXPECT_EQ(B[BULLET_SPEED][bullet], bulletSpeed);
  EXPECT_EQ(B[BULLET_ANGLE][bullet], bulletAngle);
  EXPECT_EQ(B[BULLET_GRAPHIC][bullet], 892);
  const std::vector<int> gems = SlotsOf(ShotPool, OBJ_GEM);
  ASSERT_EQ(gems.size(), 3u);
  EXPECT_EQ(S[SHOT_ANGLE][gems[0]], gemAngle);
  EXPECT_EQ(S[SHOT_GRAPHIC][gems[0]], 92);
  EXPECT_EQ(S[SHOT_SPEED][gems[2]], 1024 + 256);
}

// At difficulty 1 a big kill raises the level from 10 to 11; at difficulty 3 the level stays at
// 21. Harmful bullets are subtracted out, so the 128 + 16 harmless ones are expected at either
// level.
TEST_F(EnemyEngine, ABigEnemyShotDown) {
  struct Case { const char* what; int32_t difficulty; int lifeUps; };
  for (const Case& c : {Case{"STANDARD: a life-up item", 1, 1}, Case{"DEMONIC: none", 3, 0}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    Difficulty = c.difficulty;
    PhaseLevel = c.difficulty == 3 ? 21 : 10;
    const int32_t level = PhaseLevel;
    const int32_t p = PlacePlayer(0, 100, 100);
    const int e = Spawn(BIG, 300, 200);
    ShootDown(e, p);
    EXPECT_EQ(PhaseLevel, c.difficulty == 3 ? 21 : 11);
    EXPECT_EQ(ScreenShake, 30);
    EXPECT_EQ(LiveShots(OBJ_LIFE_UP), c.lifeUps);
    EXPECT_EQ(LiveShots(OBJ_GEM), 24);
    EXPECT_EQ(LiveBullets() - HarmfulBullets(), 128 + 16);
    // The score is taken at the level before the rise, times the chain (1).
    EXPECT_EQ(A[PLAYER_SCORE][p], 448 * level);
    const std::vector<int> popups = SlotsOf(PopupPool, OBJ_NUMBER_POPUP);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(PopupPool.field[POPUP_CONTENT][popups[0]], 448 * level);
    // The number popup shows the kill score and stands 48 pixels left of the enemy's x.
    EXPECT_EQ(PopupPool.field[POPUP_POS_X][popups[0]], 300 - 48);
    EXPECT_EQ(LivePopups(OBJ_SPRITE_POPUP), 0);
  }
}

// From PhaseLevel 21 a dying enemy fires its type's revenge count as harmful bullets with owner
// slot and serial 0, so they are not tied to the dead enemy. Revenge 8 gives a ring spaced 1024 /
// 8 = 128, and revenge 32 a ring spaced 32. BIG_32 at level 20 still fires because its own death
// lifts the level to 21 first.
TEST_F(EnemyEngine, RevengeBulletsAtTheTopLevel) {
  struct Case {
    const char* what;
    int32_t type, level;
    int bullets;
    std::vector<int32_t> speeds;   // of the bullets in order, where checked
    int32_t spacing;               // between the first two, where checked
  };
  const Case cases[] = {
      {"small at 20: none", SMALL, 20, 0, {}, 0},
      {"small at 21: four fans of two", SMALL, 21, 8, {512, 512, 640, 640, 768, 768, 896, 896}, 64},
      {"revenge 8: a ring of 8", MEDIUM_8, 21, 8, {384}, 128},
      {"big at 20 rises to 21: revenge 32, a ring spaced 32", BIG_32, 20, 32, {384}, 32},
      {"revenge 128: a spray of 128", BIG, 21, 128, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PhaseLevel = c.level;
    PlacePlayer(0, 100, 200);
    const int e = Spawn(c.type, 300, 200);
    A[ACTOR_HP][e] = 0;
    UpdateEnemy(e);
    std::vector<int> harmful;
    for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET))
      if (B[BULLET_HIT_RADIUS][b] > 0) harmful.push_back(b);
    // The cast keeps the comparison between signed ints.
    ASSERT_EQ(static_cast<int>(harmful.size()), c.bullets);
    for (size_t i = 0; i < c.speeds.size(); ++i) EXPECT_EQ(B[BULLET_SPEED][harmful[i]], c.speeds[i]) << i;
    if (c.spacing) {
      EXPECT_EQ(B[BULLET_ANGLE][harmful[1]] - B[BULLET_ANGLE][harmful[0]], c.spacing);
    }
    for (int b : harmful) {
      EXPECT_EQ(B[BULLET_OWNER_SLOT][b], 0);
      EXPECT_EQ(B[BULLET_OWNER_SERIAL][b], 0);
    }
  }
}

// In slow motion, the dying enemy's own bullets (its slot and its serial) turn into gems aimed at
// the killer; a bullet of slot 0, or one whose serial is from an earlier enemy, is left alone.
// With 3 own bullets on a small enemy the chain runs 2, 3, 4, giving 10 x 9 = 90 on top of the 320
// kill. A big kill's score is multiplied by the final chain.
TEST_F(EnemyEngine, InSlowMotionItsOwnBulletsTurnIntoAChainOfGems) {
  struct Case { const char* what; int32_t type; int own; };
  for (const Case& c : {Case{"small", SMALL, 3}, Case{"small, a long chain", SMALL, 20}, Case{"big", BIG, 3}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    SlowMotion = 4;
    const int32_t p = PlacePlayer(0, 100, 100);
    const int e = Spawn(c.type, 300, 200);
    for (int i = 0; i < c.own; ++i) SpawnEnemyBullet(200 + i, 300, 0, 0, 800, 0, e);
    const int stranger = SpawnEnemyBullet(250, 300, 0, 0, 800, 0, 0);
    const int older = SpawnEnemyBullet(260, 300, 0, 0, 800, 0, e);
    B[BULLET_OWNER_SERIAL][older] += 1;   // an earlier enemy of the same slot
    ShootDown(e, p);
    EXPECT_EQ(B[BULLET_TYPE][stranger], OBJ_ENEMY_BULLET);
    EXPECT_EQ(B[BULLET_TYPE][older], OBJ_ENEMY_BULLET);
    // Chain 2, 3, ... up to 16: the score grows by PhaseLevel x chain per bullet.
    // (A big enemy has raised PhaseLevel to 11 by then; its kill score was taken at 10.)
    const int32_t level = c.type == BIG ? 11 : 10;
    // Replays the engine's chain: it starts at 1 and rises by one per converted bullet, capped at
    // 16.
    int32_t chainScore = 0, chain = 1;
    for (int i = 0; i < c.own; ++i) {
      if (chain < 16) chain += 1;
      chainScore += level * chain;
    }
    const int32_t kill = EnemyTypeOf(c.type).scoreBase * 10 * (c.type == BIG ? chain : 1);
    EXPECT_EQ(A[PLAYER_SCORE][p], chainScore + kill);
    const std::vector<int> gems = SlotsOf(ShotPool, OBJ_GEM);
    int chainGems = 0;
    for (int g : gems) {
      if (S[SHOT_GRAPHIC][g] != 108) continue;
      chainGems += 1;
      EXPECT_EQ(S[SHOT_TARGET_PLAYER][g], p);
    }
    EXPECT_EQ(chainGems, c.own);
    // Popups from the second bullet on, delayed k / 8.
    std::vector<int> popups = SlotsOf(PopupPool, OBJ_SPRITE_POPUP);
    const int bigPopup = c.type == BIG ? 1 : 0;
    ASSERT_EQ(static_cast<int>(popups.size()), c.own - 1 + bigPopup);
    EXPECT_EQ(PopupPool.field[POPUP_CONTENT][popups[0]], 142 + 2);
    EXPECT_EQ(PopupPool.field[POPUP_POS_X][popups[0]], 201);
    if (c.own == 20) {
      EXPECT_EQ(PopupPool.field[POPUP_AGE][popups[8]], -1);   // k = 9
      EXPECT_EQ(PopupPool.field[POPUP_CONTENT][popups[18]], 142 + 16);
    }
    if (bigPopup) {
      EXPECT_EQ(PopupPool.field[POPUP_CONTENT][popups.back()], 142 + chain);
      EXPECT_EQ(PopupPool.field[POPUP_HIGHLIGHT][SlotsOf(PopupPool, OBJ_NUMBER_POPUP)[0]], 1);
    }
  }
}

// Death runs even while TimeStop is 50. It sets the child's HP to 0, but the child dies only in
// its own next update. The child had no player as last hitter, so ShootDowns stays at the one from
// the parent.
TEST_F(EnemyEngine, DeathIgnoresTheFreezeAndTellsTheChildren) {
  const int32_t p = PlacePlayer(0, 100, 100);
  const int e = Spawn(SMALL, 300, 200);
  const int kid = Spawn(SMALL, 10, 10);
  A[ACTOR_PARENT][kid] = e;
  TimeStop = 50;
  ShootDown(e, p);
  EXPECT_EQ(A[ACTOR_TYPE][e], 0);
  EXPECT_EQ(A[ACTOR_HP][kid], 0);
  EXPECT_EQ(A[ACTOR_TYPE][kid], SMALL);   // dies in its own next update
  UpdateEnemy(kid);
  EXPECT_EQ(A[ACTOR_TYPE][kid], 0);
  EXPECT_EQ(EnemyCount, 0);
  // Without a player as the last hitter: no score, not a shoot-down.
  EXPECT_EQ(ShootDowns, 1);
}

TEST_F(EnemyEngine, DeathEffectsOfTheirTypes) {
  struct Case {
    const char* what;
    int32_t type;
    std::function<void(int dying)> setup;
    std::function<void(int dying, int32_t player)> check;
  };
  // Each case spawns the dying type, runs its setup, shoots it down and checks the effect. 605
  // removes its 612s at once (EnemyCount 0), while 613 only zeroes the HP of its 606. 583 changes
  // the recorded scenery slot only while it still holds a wreck, and 593's drones each add 16
  // sparks to its own 16, giving 48.
  const Case cases[] = {
      {"576 takes 577 and 578 with it", 576,
       [](int) { SpawnEnemy(577, 0, 0); SpawnEnemy(578, 0, 0); SpawnEnemy(579, 0, 0); },
       [](int, int32_t) {
         for (int s = 0; s < ACTOR_SLOTS; ++s) {
           if (A[ACTOR_TYPE][s] == 577 || A[ACTOR_TYPE][s] == 578) {
             EXPECT_EQ(A[ACTOR_HP][s], 0);
           }
           if (A[ACTOR_TYPE][s] == 579) {
             EXPECT_GT(A[ACTOR_HP][s], 0);
           }
         }
       }},
      {"580 shot down by a player: that player's cancel wave", 580, [](int) {},
       [](int, int32_t p) {
         const std::vector<int> waves = SlotsOf(ActorPool, OBJ_BULLET_CANCEL);
         ASSERT_EQ(waves.size(), 1u);
         EXPECT_EQ(A[ACTOR_CANCEL_MODE][waves[0]], 5);
         EXPECT_EQ(A[ACTOR_CANCEL_OWNER][waves[0]], p);
       }},
      {"583 sinks the wreck", 583,
       [](int) {
         WreckSlot = AllocSceneryObject();
         SceneryPool.field[SCENERY_TYPE][WreckSlot] = OBJ_WRECK;
       },
       [](int, int32_t) { EXPECT_EQ(SceneryPool.field[SCENERY_STATE][WreckSlot], 4); }},
      {"583 leaves a slot that no longer holds the wreck alone", 583,
       [](int) {
         WreckSlot = AllocSceneryObject();
         SceneryPool.field[SCENERY_TYPE][WreckSlot] = OBJ_BUBBLE;
       },
       [](int, int32_t) { EXPECT_EQ(SceneryPool.field[SCENERY_STATE][WreckSlot], 0); }},
      {"593 bursts its drones", 593,
       [](int) { SpawnEnemy(OBJ_BOSS_DRONE, 50, 60); SpawnEnemy(OBJ_BOSS_DRONE, 70, 80); },
       [](int, int32_t) {
         EXPECT_EQ(LiveActors(OBJ_BOSS_DRONE), 0);
         EXPECT_EQ(EnemyCount, 0);
         EXPECT_EQ(LiveShots(OBJ_SPARK), 3 * 16);
       }},
      {"600 cancels every bullet", 600, [](int) {},
       [](int, int32_t) {
         const std::vector<int> waves = SlotsOf(ActorPool, OBJ_BULLET_CANCEL);
         ASSERT_EQ(waves.size(), 1u);
         EXPECT_EQ(A[ACTOR_CANCEL_MODE][waves[0]], 1);
         EXPECT_EQ(A[ACTOR_CANCEL_OWNER][waves[0]], 0);
         EXPECT_EQ(ScreenShake, 10);
       }},
      {"605 removes every 612 at once", 605,
       [](int) { SpawnEnemy(612, 0, 0); SpawnEnemy(612, 0, 0); },
       [](int, int32_t) {
         EXPECT_EQ(LiveActors(612), 0);
         EXPECT_EQ(EnemyCount, 0);
       }},
      {"613 takes every 606 with it", 613, [](int) { SpawnEnemy(606, 0, 0); },
       [](int, int32_t) { EXPECT_EQ(A[ACTOR_HP][SlotsOf(ActorPool, 606)[0]], 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const int32_t p = PlacePlayer(0, 100, 100);
    const int e = Spawn(c.type, 300, 200);
    c.setup(e);
    ShootDown(e, p);
    c.check(e, p);
  }
}

TEST_F(EnemyEngine, PuzzleBlocksChainByColour) {
  const int32_t p = PlacePlayer(0, 100, 100);
  // Starting at 29, the six kills below must leave PuzzleKills at 35.
  PuzzleKills = 29;
  PuzzleChainColour = PuzzleChainCount = PuzzleChainLevel = 0;
  struct Step { int32_t colour, state; int32_t wantColour, wantCount, wantLevel; int32_t bonus; };
  const Step steps[] = {
      {2, 0, 2, 1, 0, 0},
      {2, 0, 2, 2, 0, 0},
      {2, 0, 0, 0, 1, 100},    // three in a row: chain level 1
      {3, 0, 3, 1, 1, 0},
      {1, 0, 1, 1, 0, 0},      // another colour: the level falls back
      {1, 1, 1, 1, 0, 0},      // a block already changed does not chain
  };
  // The block's colour is in REL_X and its grid cell in HEADING; the kill must clear
  // PuzzleGrid[9]. Three kills of one colour lift the chain level by one, pay a bonus of 100,
  // reset the count and colour, and add a single text popup. A different colour drops the level
  // back, and a block with state 1 restarts the count at 1 instead of adding to it.
  int32_t score = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.colour);
    const int e = Spawn(OBJ_PUZZLE_BLOCK, 300, 200);
    A[ACTOR_REL_X][e] = s.colour;
    A[ACTOR_STATE][e] = s.state;
    A[ACTOR_HEADING][e] = 9;
    PuzzleGrid[9] = e;
    ShootDown(e, p);
    EXPECT_EQ(PuzzleGrid[9], 0);
    EXPECT_EQ(PuzzleChainColour, s.wantColour);
    EXPECT_EQ(PuzzleChainCount, s.wantCount);
    EXPECT_EQ(PuzzleChainLevel, s.wantLevel);
    score += EnemyTypeOf(OBJ_PUZZLE_BLOCK).scoreBase * PhaseLevel + s.bonus;
    EXPECT_EQ(A[PLAYER_SCORE][p], score);
  }
  EXPECT_EQ(PuzzleKills, 35);
  EXPECT_EQ(LivePopups(OBJ_TEXT_POPUP), 1);
}

// The game's PI makes cos of half a turn (512 units) a shade above -1, so 80 of it truncates to
// -79. CosWobble gives the same at phase 512 of 1024 and at 64 of 128, which are both half a
// cycle.
TEST_F(EnemyEngine, TheDrawingKitUsesTheGamesPi) {
  // Half a turn: cos is a shade above -1, so 80 of it truncates to -79.
  EXPECT_EQ(CosLength(512, 80), -79);
  EXPECT_EQ(CosWobble(80, 512, 1024), -79);
  EXPECT_EQ(CosWobble(80, 64, 128), -79);
  EXPECT_EQ(SinWobble(16, 16, 64), 15);    // a quarter of the cycle: a shade under 1
  EXPECT_EQ(SinWobble(16, 0, 64), 0);
}

// --- The type table -------------------------------------------------------

TEST_F(EnemyEngine, EveryTypeHasItsPlace) {
  // Every type from OBJ_ENEMY_FIRST to OBJ_ENEMY_LAST must appear exactly once across the kinds
  // with a step or drawing and the program-only list. The multiset makes a type in both lists
  // count 2, and the inserts inside the loop catch a type given a hook twice within the families.
  std::multiset<int32_t> placed;
  std::set<int32_t> withStepOrDrawing, deathCases;
  for (int f = 0; f < EnemyFamilyCount; ++f) {
    const EnemyFamily& family = *EnemyFamilies[f];
    for (int k = 0; k < family.count; ++k) {
      const EnemyKind& kind = family.kinds[k];
      ASSERT_TRUE(IsEnemyTypeCode(kind.type)) << family.name;
      if (kind.step || kind.draw) {
        EXPECT_TRUE(withStepOrDrawing.insert(kind.type).second) << kind.type << " given a step or drawing twice";
      }
      if (kind.die) {
        EXPECT_TRUE(deathCases.insert(kind.type).second) << kind.type << " given two death effects";
      }
    }
  }
  for (int32_t t : withStepOrDrawing) placed.insert(t);
  for (int i = 0; i < ProgramOnlyTypeCount; ++i) placed.insert(ProgramOnlyTypes[i]);
  for (int32_t type = OBJ_ENEMY_FIRST; type <= OBJ_ENEMY_LAST; ++type)
    EXPECT_EQ(placed.count(type), 1u) << type << ": in a family or program-only, once";
  EXPECT_EQ(deathCases, (std::set<int32_t>{576, 580, 583, 586, 587, 589, 593, 600, 605, 606, 613, 616, 625}));
  // The rows of the table as the game uses them.
  EXPECT_EQ(EnemyTypeTable.size(), 120u);
  EXPECT_EQ(EnemyTypeOf(626).scoreBase, 65536);
  EXPECT_EQ(RevengeCountTable[626 - 512], 120);
  EXPECT_STREQ(BossNames[622 - 512], "ML LOTUS noir de gicleur");
  EXPECT_STREQ(BossNames[629 - 512], "");
}

// Heading 0 flies toward +x at 1024 / 256 = 4 px an update: 12 updates go straight on to x 548.
// The next 24 brake by 64 each, to -512, and 40 more updates make 20 aims (state 20) that turn it
// toward the player on the left, heading near 512. Then 30 updates speed it up by 96 each: -512 +
// 2880. The missile never enters EnemyCount.
TEST_F(EnemyEngine, TheMissileFliesItsProgram) {
  PlacePlayer(0, 100, 240);
  const int m = SpawnEnemyMoving(OBJ_ENEMY_MISSILE, 500, 240, 0, 1024);
  auto speedAfter = [&](int updates) {
    for (int i = 0; i < updates; ++i) UpdateEnemy(m);
    return A[ACTOR_MOVE_SPEED][m];
  };
  EXPECT_EQ(speedAfter(12), 1024);             // straight on
  EXPECT_EQ(A[ACTOR_POS_X][m], 500 + 12 * 4);
  EXPECT_EQ(speedAfter(24), 1024 - 24 * 64);   // braking into reverse
  for (int i = 0; i < 40; ++i) UpdateEnemy(m);   // 20 aims
  EXPECT_EQ(A[ACTOR_STATE][m], 20);
  EXPECT_NEAR(A[ACTOR_HEADING][m], 512, 16);     // turned round to face the player
  EXPECT_EQ(speedAfter(30), -512 + 30 * 96);     // then rams
  EXPECT_EQ(EnemyCount, 0);
}

// The runner's stress scene keeps what the benchmark claims, and plays the
// same way twice.
TEST_F(EnemyEngine, StressSceneHoldsSevenHundredBulletsWithLasersAndAWell) {
  // The scene is started twice from Start(1). From frame 60 on, every frame must hold at least 700
  // bullets, a laser, exactly one well and 8 enemies. The digest puts the serial counter in the
  // high 32 bits over the random state, so equal digests mean the same random draws and the same
  // number of serials. Clearing the trace each frame keeps it from growing over the run.
  uint64_t digests[2];
  for (uint64_t& digest : digests) {
    stress_scene::Start(1);
    for (int f = 0; f < 120; ++f) {
      stress_scene::Frame();
      HeadlessTraceClear();
      if (f < 60) continue;
      const stress_scene::Counts c = stress_scene::Count();
      ASSERT_GE(c.bullets, 700) << f;
      ASSERT_GE(c.lasers, 1) << f;
      ASSERT_EQ(c.wells, 1) << f;
      ASSERT_EQ(c.enemies, 8) << f;
    }
    digest = RandomStateDigest() ^ (static_cast<uint64_t>(SerialCounter) << 32);
  }
  EXPECT_EQ(digests[0], digests[1]);
}

}  // namespace
