#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::DrawnCell;
auto& A = ActorPool.field;
auto& B = BulletPool.field;

class Area2Large : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
  }
};

// --- the twins ---------------------------------------------------------------------------

TEST_F(Area2Large, TheTwinsPassTheirDamageToTheCoreButOneHitOf200KillsATwin) {
  struct Case { int32_t twin; int32_t damage; bool twinDies; int32_t coreLoss; };
  const Case cases[] = {
      {547, 1, false, 1},   {548, 150, false, 150}, {547, 199, false, 199},
      {548, 200, true, 0},  {547, 260, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.twin << " hit for " << c.damage);
    SetUp();
    const int core = SpawnEnemy(546, 320, 240);
    RunEnemies(32);   // the core brings its twins at age 30
    const int twin = Only(c.twin);
    EXPECT_EQ(A[ACTOR_PARENT][twin], core);
    const int32_t coreHp = A[ACTOR_HP][core];
    A[ACTOR_HP][twin] -= c.damage;
    UpdateEnemy(twin);
    EXPECT_EQ(A[ACTOR_TYPE][twin] != c.twin, c.twinDies);
    if (!c.twinDies) {
      EXPECT_EQ(A[ACTOR_HP][twin], 200);
    }
    EXPECT_EQ(A[ACTOR_HP][core], coreHp - c.coreLoss);
  }
  // The core has no hit radius: it falls only through its twins, and they with it.
  SetUp();
  const int core = SpawnEnemy(546, 320, 240);
  RunEnemies(32);
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][core], 0);
  for (int i = 0; i < 4; ++i) {
    A[ACTOR_HP][Only(547)] -= 100;
    RunEnemies();
  }
  EXPECT_EQ(A[ACTOR_HP][core], 0);
  RunEnemies();
  EXPECT_EQ(A[ACTOR_TYPE][core], 0);
  RunEnemies();
  EXPECT_TRUE(SlotsOf(ActorPool, 547).empty());
  EXPECT_TRUE(SlotsOf(ActorPool, 548).empty());
}

TEST_F(Area2Large, TheTwinsDodgeFromSpawnLevel16OneTowardTheTargetOneAway) {
  struct Case { int32_t twin; int32_t level; int32_t playerY; int32_t vy; };
  const Case cases[] = {
      {547, 15, 100, 0},  {548, 15, 100, 0},
      {547, 16, 100, -4}, {548, 16, 100, 4},    // the target above
      {547, 16, 400, 4},  {548, 16, 400, -4},   // the target below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.twin << " at level " << c.level << ", target at y " << c.playerY);
    SetUp();
    PlacePlayer(0, 100, c.playerY);
    const int twin = SpawnEnemy(c.twin, 320, 240);
    Idle(twin);
    A[ACTOR_SPAWN_LEVEL][twin] = c.level;
    A[ACTOR_AGE][twin] = 256 + 128;
    UpdateEnemy(twin);
    EXPECT_EQ(A[ACTOR_VEL_Y][twin], c.vy);
  }
  // Kept within 120..360.
  SetUp();
  const int twin = SpawnEnemy(547, 320, 100);
  Idle(twin);
  A[ACTOR_SPAWN_LEVEL][twin] = 20;
  A[ACTOR_AGE][twin] = 10;
  UpdateEnemy(twin);
  EXPECT_EQ(A[ACTOR_POS_Y][twin], 124);   // set to 120, then +4 by its motion
  EXPECT_EQ(A[ACTOR_VEL_Y][twin], 4);
}

// --- the train of the normal phases -------------------------------------------------------

TEST_F(Area2Large, TheTrainGrowsCarByCarAndFallsBehindAKilledCar) {
  const int engine = SpawnEnemy(557, -32, 240);
  RunEnemies(300);
  const std::vector<int> cars = SlotsOf(ActorPool, 558);
  ASSERT_GE(cars.size(), 3u);
  // Each car is the child of the one before, 128 pixels behind it (the first 112 behind the engine).
  for (int car : cars) {
    const int32_t parent = A[ACTOR_PARENT][car];
    const bool first = parent == engine;
    if (!first) {
      ASSERT_EQ(A[ACTOR_TYPE][parent], 558);
    }
    EXPECT_EQ(A[ACTOR_POS_X][car], A[ACTOR_POS_X][parent] - (first ? 112 : 128)) << car;
  }
  RunEnemies(100);
  EXPECT_EQ(SlotsOf(ActorPool, 558), cars);   // grown for good
  // Killing the second car takes every car behind it.
  int second = -1;
  for (int car : cars) {
    const int32_t parent = A[ACTOR_PARENT][car];
    if (A[ACTOR_TYPE][parent] == 558 && A[ACTOR_PARENT][parent] == engine) second = car;
  }
  ASSERT_GE(second, 0);
  A[ACTOR_HP][second] = 0;
  RunEnemies(static_cast<int>(cars.size()) + 1);
  ASSERT_EQ(SlotsOf(ActorPool, 558).size(), 1u);
  EXPECT_EQ(A[ACTOR_PARENT][SlotsOf(ActorPool, 558)[0]], engine);
}

TEST_F(Area2Large, ACarAddsTheNextAtAge24OnlyRightOfTheLeftEdge) {
  struct Case { int32_t x, age; bool adds; };
  const Case cases[] = {{1, 24, true}, {0, 24, false}, {300, 23, false}, {300, 25, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " age " << c.age);
    SetUp();
    const int car = SpawnEnemy(558, c.x, 240);
    Idle(car);
    A[ACTOR_AGE][car] = c.age;
    UpdateEnemy(car);
    const std::vector<int> cars = SlotsOf(ActorPool, 558);
    ASSERT_EQ(cars.size(), c.adds ? 2u : 1u);
    if (c.adds) {
      EXPECT_EQ(A[ACTOR_PARENT][cars[1]], car);
      EXPECT_EQ(A[ACTOR_REL_X][cars[1]], -128);
    }
  }
}

TEST_F(Area2Large, ACarThatFindsThePoolFullAddsNoCar) {
  const int car = SpawnEnemy(558, 300, 240);
  Idle(car);
  while (AllocActor() >= 0) A[ACTOR_TYPE][ActorCursor] = OBJ_BOMB;
  A[ACTOR_AGE][car] = 24;
  UpdateEnemy(car);
  for (int s = 0; s < ACTOR_SLOTS; ++s) EXPECT_NE(A[ACTOR_PARENT][s], car) << s;
  EXPECT_EQ(LiveActors(558), 1);
}

TEST_F(Area2Large, TheGunshipCallsInLaserGunnersOnFiveRows) {
  const int ship = SpawnEnemy(552, 400, 224);
  std::vector<int32_t> rows;
  for (int f = 0; f < 5 * 120 + 61; ++f) {
    const int before = LiveActors(549);
    UpdateEnemy(ship);
    if (LiveActors(549) > before) {
      EXPECT_EQ(f % 120, 60);
      rows.push_back(A[ACTOR_POS_Y][SlotsOf(ActorPool, 549).back()]);
    }
  }
  EXPECT_EQ(rows, (std::vector<int32_t>{64, 352, 144, 432, 272, 64}));
}

TEST_F(Area2Large, TheCannonsCircleThePumpkinHalfATurnApart) {
  const int pumpkin = SpawnEnemy(561, 440, 240);
  RunEnemies(125);
  const std::vector<int> cannons = SlotsOf(ActorPool, 562);
  ASSERT_EQ(cannons.size(), 2u);
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][pumpkin], 16000);
  for (int c : cannons) {
    const int32_t t = A[ACTOR_AGE][c] - 1;
    const int32_t b = 64 * (A[ACTOR_SERIAL][c] % 2) - t;
    EXPECT_EQ(A[ACTOR_POS_X][c], 440 + CosWobble(64, b, 128));
    EXPECT_EQ(A[ACTOR_POS_Y][c], A[ACTOR_POS_Y][pumpkin] + SinWobble(64, b, 128));
  }
}

// --- the area-2 boss ---------------------------------------------------------------------------

TEST_F(Area2Large, TheHighwayLanesCanBeGrazedOnlyOnEveryFourthVolley) {
  PhaseLevel = 1;
  const int highway = SpawnEnemy(564, 0, 0);
  Idle(highway);
  std::vector<int32_t> volleys;   // t of each volley
  for (int32_t t = 0; t < 64; ++t) {
    const int before = LiveBullets();
    A[ACTOR_AGE][highway] = t;
    UpdateEnemy(highway);
    const int made = LiveBullets() - before;
    if (made == 0) continue;
    EXPECT_EQ(made, 4);
    volleys.push_back(t);
    const int last = SlotsOf(BulletPool, OBJ_ENEMY_BULLET).back();
    EXPECT_EQ(B[BULLET_POS_Y][last], 464);
    EXPECT_EQ(B[BULLET_GRAPHIC][last], 848);
    EXPECT_EQ(B[BULLET_GRAZE_COOLDOWN][last] > 0, t % 16 != 0);
  }
  // While t mod 64 < 2 PhaseLevel + 11 = 13: every 4th frame from 0 to 12.
  EXPECT_EQ(volleys, (std::vector<int32_t>{0, 4, 8, 12}));
}

TEST_F(Area2Large, TheTrainIsShelteredUntilItsProgramOpensIt) {
  const int train = SpawnEnemy(565, 0, 240);
  Idle(train);
  A[ACTOR_HP][train] = 3;
  UpdateEnemy(train);
  EXPECT_EQ(A[ACTOR_HP][train], 400);
  A[ACTOR_HIT_RADIUS][train] = 8000;
  A[ACTOR_HP][train] = 3;
  UpdateEnemy(train);
  EXPECT_EQ(A[ACTOR_HP][train], 3);
}

// ELYSIUM's four pictures, placed by their top-left corners about
// y' = y + trunc(8 sin(2 pi age / 128)) - 16, at alpha min(x, 255).
TEST_F(Area2Large, TheFinalFormsPicturesSitAroundItsBobbingHull) {
  struct Case {
    int32_t x, y, age;
    int32_t hullY, cabin, blink;   // y', sprite 2196 + age / 8 mod 4, its ping-pong frame of 8
  };
  const Case cases[] = {
      {300, 200, 0, 184, 2196, 0},
      {200, 240, 40, 231, 2197, 1},   // 8 sin = 7.39
      {400, 100, 80, 79, 2198, 2},    // 8 sin = -5.66
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " age " << c.age);
    SetUp();
    const int final = SpawnEnemy(568, c.x, c.y);
    A[ACTOR_AGE][final] = c.age;
    HeadlessTraceClear();
    DrawEnemy(final);
    struct Picture { int32_t sprite, left, top; };
    const Picture pictures[] = {
        {2194, c.x - 64, c.hullY - 16},
        {2195, c.x - 32, c.hullY - 8},
        {c.cabin, c.x, c.hullY - 40},
        {2200, c.x + 15, c.hullY - 8 - 2 * c.blink},
    };
    for (const Picture& p : pictures) {
      const std::vector<TraceEntry> drawn = DrawnCell(p.sprite);
      ASSERT_EQ(drawn.size(), 1u) << p.sprite;
      EXPECT_EQ(drawn[0].op, TRACE_GRAPH) << p.sprite;
      EXPECT_EQ(drawn[0].coords[0], p.left) << p.sprite;
      EXPECT_EQ(drawn[0].coords[1], p.top) << p.sprite;
      EXPECT_EQ(drawn[0].blendMode, BLEND_ALPHA) << p.sprite;
      EXPECT_EQ(drawn[0].blendStrength, std::min(c.x, 255)) << p.sprite;
    }
  }
}

// Phase 4 of area 2 from the watcher on: the lanes, the waves of cars, the
// train pulling in with its final form, which leaves it past x 520 and
// outlives it, then wakes on a fresh clock.
TEST_F(Area2Large, TheFinalFormLeavesTheTrainAndDuelsOnAFreshClock) {
  const int32_t player = PlacePlayer(0, 100, 240);
  A[PLAYER_INVULNERABLE][player] = 1 << 30;
  const int watcher = SpawnEnemy(569, 520, 240);
  RunEnemies();
  const int train = Only(565);
  EXPECT_EQ(A[ACTOR_PARENT][train], watcher);
  RunEnemies();
  EXPECT_EQ(A[ACTOR_POS_X][train], 0);
  const int highway = Only(564);
  EXPECT_EQ(A[ACTOR_POS_Y][highway], 0);
  // The cars come and go; the lanes leave after 1600 frames.
  int frames = 2;
  while (SlotsOf(ActorPool, 568).empty() && frames < 2200) {
    for (int s : SlotsOf(ActorPool, 566)) A[ACTOR_HP][s] = 0;
    RunEnemies();
    ++frames;
  }
  ASSERT_LT(frames, 2200);
  EXPECT_GT(frames, 1600);
  EXPECT_TRUE(SlotsOf(ActorPool, 564).empty());
  const int final = Only(568);
  EXPECT_EQ(A[ACTOR_PARENT][final], train);
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][final], 0);
  // It lets go of the train once past x 520.
  while (A[ACTOR_PARENT][final] != 0 && frames < 2400) {
    RunEnemies();
    ++frames;
  }
  EXPECT_GT(A[ACTOR_POS_X][final], 520);
  RunEnemies(60);
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][train], 8000);
  // The train falls with its orbiters; the final form stays and wakes.
  for (int s : SlotsOf(ActorPool, 567)) A[ACTOR_HP][s] = 0;
  A[ACTOR_HP][train] = 0;
  SetClock(1800, PHASE_TIME_LIMIT);
  RunEnemies(3);
  EXPECT_EQ(A[ACTOR_TYPE][final], 568);
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][final], 7200);
  EXPECT_EQ(A[ACTOR_HP][final], 800);
  EXPECT_EQ(A[ACTOR_MAX_HP][final], 800);
  EXPECT_LT(A[CTRL_AREA_CLOCK][battletest::CONTROLLER_SLOT], 10);
  // Its glow shows now that it is alone with the watcher.
  HeadlessTraceClear();
  DrawEnemy(final);
  EXPECT_EQ(DrawnCell(3077).size(), 1u);
}

}  // namespace
