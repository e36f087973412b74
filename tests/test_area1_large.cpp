#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::DrawnCell;
auto& A = ActorPool.field;

class Area1Large : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
  }
  static void KillAll(int32_t type) {
    for (int s : SlotsOf(ActorPool, type)) A[ACTOR_HP][s] = 0;
  }
};

// --- the fortress ----------------------------------------------------------------------

TEST_F(Area1Large, TheFortressAndItsTurretOpenOnlyWhenFewRemain) {
  const int32_t player = PlacePlayer(0, 60, 240);
  A[PLAYER_INVULNERABLE][player] = 1 << 30;
  const int fortress = SpawnEnemy(525, 0, 240);
  RunEnemies();
  ASSERT_EQ(SlotsOf(ActorPool, 526).size(), 3u);
  const int turret = Only(527);
  // The parts ride the fortress at their offsets.
  RunEnemies(60);
  EXPECT_EQ(A[ACTOR_POS_X][turret], A[ACTOR_POS_X][fortress] - 80);
  EXPECT_EQ(A[ACTOR_POS_Y][turret], A[ACTOR_POS_Y][fortress] - 48);
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][fortress], 0);
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][turret], 0);
  // Fewer than 3 counted enemies: the turret opens, the fortress not yet.
  const std::vector<int> guns = SlotsOf(ActorPool, 526);
  A[ACTOR_HP][guns[0]] = A[ACTOR_HP][guns[1]] = 0;
  RunEnemies(2);
  EXPECT_EQ(EnemyCount, 3);
  A[ACTOR_HP][guns[2]] = 0;
  RunEnemies(3);   // the death, the wait's end, the program's next instruction
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][turret], 8000);
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][fortress], 0);
  A[ACTOR_HP][turret] = 0;
  RunEnemies(40);   // its wait lasts 30 frames at least
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][fortress], 12000);
}

TEST_F(Area1Large, TheTurretsRingOfSparksShowsOnlyOnceItCanBeHit) {
  const int turret = SpawnEnemy(527, 300, 200);
  for (int32_t radius : {0, 8000}) {
    SCOPED_TRACE(radius);
    A[ACTOR_HIT_RADIUS][turret] = radius;
    A[ACTOR_AGE][turret] = 33;
    const int before = LiveShots(OBJ_SPARK);
    DrawEnemy(turret);
    EXPECT_EQ(LiveShots(OBJ_SPARK) - before, radius > 0 ? 4 : 0);
  }
}

// Parts that come into view fade in (alpha 8 x age - k below their limit)
// with one spawn flash 8 frames before the limit.
TEST_F(Area1Large, PartsFadeInWithOneSpawnFlash) {
  struct Case { int32_t type, k, limit, sprite; };
  const Case cases[] = {
      {525, 0, 32, 2122},   {526, 0, 32, 2123},   {527, 0, 32, 2124},   {536, 256, 80, 2139},
      {537, 384, 96, 2140}, {538, 256, 48, 2141}, {539, 256, 64, 2142}, {540, 0, 32, 2137},
  };
  for (const Case& c : cases) {
    for (int32_t age : {c.limit - 9, c.limit - 8, c.limit - 7, c.limit}) {
      SCOPED_TRACE(testing::Message() << c.type << " at age " << age);
      SetUp();
      const int e = SpawnEnemy(c.type, 300, 200);
      A[ACTOR_AGE][e] = age;
      HeadlessTraceClear();
      DrawEnemy(e);
      EXPECT_EQ(LiveShots(OBJ_SPIN_SPRITE), age == c.limit - 8 ? 1 : 0);
      const std::vector<TraceEntry> body = DrawnCell(c.sprite);
      ASSERT_EQ(body.size(), 1u);
      const int32_t alpha = std::clamp(8 * age - c.k, 0, 255);
      EXPECT_EQ(body[0].blendMode, age < c.limit ? BLEND_ALPHA : BLEND_NONE);
      EXPECT_EQ(body[0].blendStrength, age < c.limit ? alpha : 255);
    }
  }
}

// --- drawings with stated numbers -------------------------------------------------------

TEST_F(Area1Large, TheTetherAlwaysEndsAtTheBottomCentre) {
  for (int32_t frame : {0, 40, 100}) {
    SCOPED_TRACE(frame);
    HeadlessTraceClear();
    FrameCounter = frame;
    for (int32_t type : {533, 628}) {
      const int e = SpawnEnemy(type, 200 + frame, 150);
      DrawEnemy(e);
    }
    const std::vector<TraceEntry> tethers = DrawnCell(2135);
    ASSERT_EQ(tethers.size(), 2u);
    for (const TraceEntry& t : tethers) {
      EXPECT_EQ(t.op, TRACE_MODI);
      EXPECT_EQ(t.coords[4], 332);
      EXPECT_EQ(t.coords[5], 512);
      EXPECT_EQ(t.coords[6], 308);
      EXPECT_EQ(t.coords[7], 512);
      EXPECT_EQ(t.coords[2] - t.coords[0], 24);   // 24 wide at the swinging head
    }
    const std::vector<TraceEntry> heads = DrawnCell(2134);
    EXPECT_EQ(heads[0].coords[0], 200 + frame + CosWobble(64, frame, 128));
    EXPECT_EQ(heads[0].coords[1], 150 - std::abs(SinWobble(8, frame, 128)));
  }
}

TEST_F(Area1Large, TheGunshipsSatellitesSpiralOutTo64) {
  const int e = SpawnEnemy(518, 300, 200);
  for (int32_t age : {10, 64, 200}) {
    SCOPED_TRACE(age);
    HeadlessTraceClear();
    A[ACTOR_AGE][e] = age;
    DrawEnemy(e);
    const std::vector<TraceEntry> sats = DrawnCell(2108);
    ASSERT_EQ(sats.size(), 8u);
    const int32_t r = std::min(age, 64);
    for (int32_t i = 0; i < 8; ++i) {
      const int32_t b = -((16 * i + age) % 1024);
      EXPECT_EQ(sats[i].coords[0], 300 + CosWobble(r, b, 128));
      EXPECT_EQ(sats[i].coords[1], 200 + SinWobble(r, b, 128));
    }
    EXPECT_EQ(DrawnCell(2105 + GetPingPongFrame(age, 8)).size(), 1u);
  }
}

// BONAPARTE bobs by w = trunc(8 sin(2 pi (FrameCounter + 32) / 128)), a
// quarter of its swing ahead of the frame counter, truncated toward zero.
// The game's pi is the single-precision one, a little above pi: at the top
// of the swing 8 sin falls just short of 8.
TEST_F(Area1Large, BonapartesWobbleRunsAQuarterSwingAheadOfTheFrameCounter) {
  struct Case { int32_t frame, w; };
  const Case cases[] = {{0, 7}, {32, 0}, {80, -5}, {100, 1}};
  const int core = SpawnEnemy(540, 300, 200);
  A[ACTOR_AGE][core] = 100;   // faded in
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    FrameCounter = c.frame;
    HeadlessTraceClear();
    DrawEnemy(core);
    const std::vector<TraceEntry> body = DrawnCell(2137);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].op, TRACE_ROTA);
    EXPECT_EQ(body[0].coords[0], 300);
    EXPECT_EQ(body[0].coords[1], 200 + c.w);
  }
}

// --- the area-1 boss ---------------------------------------------------------------------

TEST_F(Area1Large, ChatnoirCannotDieWhileCarriedNorBonaparteBeforeItsSprays) {
  const int watcher = SpawnEnemy(534, 528, 704);
  RunEnemies();
  const int chatnoir = Only(535);
  ASSERT_EQ(A[ACTOR_PARENT][chatnoir], watcher);
  A[ACTOR_HP][chatnoir] = 5;
  RunEnemies();
  EXPECT_EQ(A[ACTOR_HP][chatnoir], 33);            // back to 32, then one more
  RunEnemies(300);
  EXPECT_EQ(A[ACTOR_HP][chatnoir], 240);           // climbs back to 240 and stays
  // Free of its parent it is an ordinary enemy.
  A[ACTOR_PARENT][chatnoir] = 0;
  A[ACTOR_HP][chatnoir] = 5;
  RunEnemies();
  EXPECT_EQ(A[ACTOR_HP][chatnoir], 5);

  const int core = SpawnEnemy(540, 300, 200);
  A[ACTOR_HP][core] = 1;
  RunEnemies();
  EXPECT_EQ(A[ACTOR_HP][core], 64);
  A[ACTOR_HEADING][core] = 1;                      // its program lifts the floor
  A[ACTOR_HP][core] = 1;
  RunEnemies();
  EXPECT_EQ(A[ACTOR_HP][core], 1);
}

// The whole fight of area 1's phase 4: CHATNOIR alone, the second assembly on
// the watcher, CHATNOIR drawing back and leaving its parent, the parts ending
// themselves, and the duel on a fresh clock.
TEST_F(Area1Large, TheAssemblyFightsInTwoStagesThenTheDuelHasTheWholeClock) {
  const int32_t player = PlacePlayer(0, 100, 240);
  A[PLAYER_INVULNERABLE][player] = 1 << 30;
  const int watcher = SpawnEnemy(534, 528, 704);
  RunEnemies(95);
  const int chatnoir = Only(535);
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][chatnoir], 6400);   // the first stage
  // The assembly arrives and rides the watcher at its offsets.
  int frames = 95;
  while (SlotsOf(ActorPool, 540).empty() && frames < 900) {
    RunEnemies();
    ++frames;
  }
  ASSERT_LT(frames, 900);
  RunEnemies(20);
  struct Part { int32_t type, dx, dy; };
  const Part parts[] = {{540, 0, 0}, {536, -88, -16}, {538, 64, -72}, {539, 56, -12}};
  for (const Part& p : parts) {
    const int s = Only(p.type);
    EXPECT_EQ(A[ACTOR_PARENT][s], watcher) << p.type;
    EXPECT_EQ(A[ACTOR_POS_X][s], A[ACTOR_POS_X][watcher] + p.dx) << p.type;
    EXPECT_EQ(A[ACTOR_POS_Y][s], A[ACTOR_POS_Y][watcher] + p.dy) << p.type;
  }
  EXPECT_EQ(SlotsOf(ActorPool, 537).size(), 2u);
  EXPECT_EQ(EnemyCount, 8);
  // CHATNOIR's first stage ends; it is shut while the assembly fights.
  RunEnemies(800);
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][chatnoir], 0);
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][Only(540)], 0);
  // The FANGERs and LE PAILLE AU NEZ are shot down: the wings and the bone
  // end themselves as the count drops, and the core opens below 4.
  KillAll(537);
  KillAll(536);
  RunEnemies(200);
  EXPECT_TRUE(SlotsOf(ActorPool, 538).empty());
  EXPECT_TRUE(SlotsOf(ActorPool, 539).empty());
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][Only(540)], 6400);
  EXPECT_EQ(EnemyCount, 3);
  // CHATNOIR draws back, holding its place on the screen while the watcher
  // drifts off with the core, and stands alone before the core can fall.
  const int core = Only(540);
  const int32_t chatnoirX = A[ACTOR_POS_X][chatnoir];
  for (int f = 0; f < 400 && A[ACTOR_HEADING][core] < 1; ++f) RunEnemies();
  EXPECT_EQ(A[ACTOR_HEADING][core], 1);
  EXPECT_EQ(A[ACTOR_PARENT][chatnoir], 0);
  EXPECT_NEAR(A[ACTOR_POS_X][chatnoir], chatnoirX, 32);
  EXPECT_LT(A[ACTOR_POS_X][core], A[ACTOR_POS_X][chatnoir] - 300);
  // The core falls: CHATNOIR duels.
  A[ACTOR_HP][core] = 0;
  int32_t duelClock = -1;
  for (int f = 0; f < 600 && duelClock < 0; ++f) {
    SetClock(1500, PHASE_TIME_LIMIT);
    RunEnemies();
    if (A[ACTOR_HIT_RADIUS][chatnoir] == 7200) duelClock = A[CTRL_AREA_CLOCK][battletest::CONTROLLER_SLOT];
  }
  EXPECT_EQ(A[ACTOR_PARENT][chatnoir], 0);
  EXPECT_EQ(duelClock, 1);
  EXPECT_EQ(EnemyCount, 2);   // the watcher and CHATNOIR
}

TEST_F(Area1Large, TheAssemblysPartsEndThemselvesWhenFewRemain) {
  // Each part alone (with the counted enemies given) either ends itself or holds on.
  struct Case { int32_t type; int crowd; int frames; bool ends; };
  const Case cases[] = {
      {538, 0, 200, true},  {538, 6, 400, false},
      {539, 0, 200, true},  {539, 6, 400, false},
      {537, 0, 200, true},  {537, 3, 400, false},
      {536, 0, 400, true},  {536, 3, 600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " with " << c.crowd << " others");
    SetUp();
    const int32_t player = PlacePlayer(0, 100, 240);
    A[PLAYER_INVULNERABLE][player] = 1 << 30;
    const int part = SpawnEnemy(c.type, 400, 240);
    for (int i = 0; i < c.crowd; ++i) A[ACTOR_SCRIPT_PC][SpawnEnemy(540, 600, 100 + 40 * i)] = 0;   // idle
    bool ended = false;
    for (int f = 0; f < c.frames && !ended; ++f) {
      UpdateEnemy(part);
      ended = A[ACTOR_TYPE][part] != c.type;
    }
    EXPECT_EQ(ended, c.ends);
  }
}

}  // namespace
