// The regular enemy types: their steps, their drawings (through the draw
// trace, every sprite handle being its id) and their programs as flown.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "battle/enemies/enemy_lasers.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::DrawsSinceSeed;
auto& A = ActorPool.field;

// Radians of an angle in the game's units, as the trace holds them.
double Turn(int32_t units) { return units * PI / 512; }

class RegularEnemies : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
  }
  // An enemy of the type at (x, y), standing still at its program's end
  // (type 512's lone END at position 0), with the given age and velocity.
  static int Place(int32_t type, int32_t x, int32_t y, int32_t age = 0, int32_t vx = 0, int32_t vy = 0) {
    const int slot = SpawnEnemy(type, x, y);
    EXPECT_GE(slot, 0);
    A[ACTOR_SCRIPT_PC][slot] = 0;
    A[ACTOR_AGE][slot] = age;
    A[ACTOR_VEL_X][slot] = vx;
    A[ACTOR_VEL_Y][slot] = vy;
    return slot;
  }
  static std::vector<TraceEntry> DrawOnly(int slot) {
    HeadlessTraceClear();
    DrawEnemy(slot);
    return Trace();
  }
  static StepResult Step(int slot, EnemyWork& w) { return EnemyKindOf(A[ACTOR_TYPE][slot]).step(slot, w); }
  static EnemyWork WorkOf(int slot) {
    return EnemyWork{A[ACTOR_POS_X][slot], A[ACTOR_POS_Y][slot], A[ACTOR_VEL_X][slot], A[ACTOR_VEL_Y][slot],
                     A[ACTOR_AGE][slot], 0, 0, A[ACTOR_SPAWN_LEVEL][slot], A[ACTOR_SERIAL][slot]};
  }
};

void ExpectRota(const TraceEntry& e, int32_t id, int32_t x, int32_t y, int32_t turn, double scale = 1.0) {
  EXPECT_EQ(e.op, TRACE_ROTA);
  EXPECT_EQ(e.handle, id);
  EXPECT_EQ(e.coords[0], x);
  EXPECT_EQ(e.coords[1], y);
  EXPECT_DOUBLE_EQ(e.angle, Turn(turn));
  EXPECT_DOUBLE_EQ(e.scale, scale);
}

void ExpectPlaced(const TraceEntry& e, int32_t id, int32_t left, int32_t top) {
  EXPECT_EQ(e.op, TRACE_GRAPH);
  EXPECT_EQ(e.handle, id);
  EXPECT_EQ(e.coords[0], left);
  EXPECT_EQ(e.coords[1], top);
}

// --- pumpkins ---------------------------------------------------------------

TEST_F(RegularEnemies, PumpkinsDrawABodyFrameAndItsLid) {
  // At age 16 the bob (16 over 64 frames) is at its top: 16 + trunc(16 sin)
  // makes 31 with the game's pi, a hair above half a turn. The lid's wobble
  // (16 over 128 frames) is trunc(16 cos(pi / 4)) = 11.
  struct Case { int32_t type; int32_t vx; int32_t bodyDy, lidDy, turn; };
  const Case cases[] = {
      {514, -3, 31, 10, -24},    // bobbing, leaning by its speed
      {517, 2, 31, 10, 16},
      {555, -3, 0, -21, -24},    // the rising kinds do not bob
      {560, 0, 0, -21, 0},
      {530, -8, 31, 52, 512},    // upside down, the lid below it...
      {531, 8, 31, 52, 512},     // ...at every speed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    const int e = Place(c.type, 300, 200, 16, c.vx);
    const std::vector<TraceEntry> t = DrawOnly(e);
    ASSERT_EQ(t.size(), 2u);
    ExpectRota(t[0], 2096 + 2, 300, 200 + c.bodyDy, c.turn);
    ExpectRota(t[1], 2104, 300, 200 + c.lidDy, c.turn);
  }
  // Eight body frames, each shown 8 frames.
  const int e = Place(514, 300, 200, 63);
  EXPECT_EQ(DrawOnly(e)[0].handle, 2096 + 7);
  A[ACTOR_AGE][e] = 64;
  EXPECT_EQ(DrawOnly(e)[0].handle, 2096);
}

// --- gunners ----------------------------------------------------------------

TEST_F(RegularEnemies, GunnersTiltTheirGunOnlyWhileNearlyStill) {
  struct Case { int32_t type; int32_t vx; int32_t before, after; };
  const Case cases[] = {
      {519, 0, 10, 12},  {519, 2, 10, 12},  {519, -2, 63, 64}, {519, 0, 64, 64},   // down, at most 64
      {519, 3, 10, 9},   {519, -3, 10, 9},  {519, -8, 0, 0},                       // up, at least 0
      {573, 2, 0, 2},    {573, 3, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " vx " << c.vx << " tilt " << c.before);
    SetUp();
    const int e = Place(c.type, 300, 200, 5, 99);
    A[ACTOR_ANIM][e] = c.before;
    EnemyWork w = WorkOf(e);
    w.vx = c.vx;   // the working velocity decides, not the stored one
    EXPECT_EQ(Step(e, w), STEP_CONTINUE);
    EXPECT_EQ(A[ACTOR_ANIM][e], c.after);
  }
}

TEST_F(RegularEnemies, GunnersDrawTheirGunByItsTilt) {
  // Age 32: the body bobs 15 down (trunc(16 sin) at its top) and shows ping-pong frame 0.
  struct Case { int32_t type, tilt; int32_t gunDy; double scale; int32_t turn; int32_t body, gun; };
  const Case cases[] = {
      {519, 0, 0, 0.0, 0, 2109, 2112},        // no tilt: drawn at scale 0
      {519, 5, 0, 0.5, 40, 2109, 2112},
      {519, 20, 4, 1.0, 160, 2109, 2112},     // full size from 10 on
      {519, 64, 31, 1.0, 512, 2109, 2112},    // hanging: trunc(32 x sin) just short of 32
      {573, 20, 4, 1.0, -160, 2170, 2209},    // the mirrored gunner turns the other way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " tilt " << c.tilt);
    SetUp();
    const int e = Place(c.type, 300, 200, 32, -1);
    A[ACTOR_ANIM][e] = c.tilt;
    const std::vector<TraceEntry> t = DrawOnly(e);
    ASSERT_EQ(t.size(), 2u);
    ExpectRota(t[0], c.body, 300, 215, -8);
    ExpectRota(t[1], c.gun, 300, 215 + c.gunDy, c.turn, c.scale);
  }
}

// --- rammers, the carrier and its shell --------------------------------------

TEST_F(RegularEnemies, RammersSpinAndGlowInSlowMotion) {
  SlowMotion = 2;
  TimeStop = 1;
  const int e = Place(529, 300, 200, 10);
  const std::vector<TraceEntry> t = DrawOnly(e);
  ASSERT_EQ(t.size(), 2u);
  ExpectRota(t[0], 2113, 300, 200, 80);
  ExpectRota(t[1], 928, 300, 200, 0);
  EXPECT_EQ(t[1].blendMode, BLEND_ALPHA);
  EXPECT_EQ(t[1].blendStrength, 24 * 2 + 4);
}

TEST_F(RegularEnemies, TheCarrierIsMadeWholeAtEveryDrawnFrameOfSlowMotion) {
  const int carrier = Place(522, 400, 200, 32);
  const int shell = Place(523, 388, 200, 36);
  std::vector<TraceEntry> t = DrawOnly(carrier);
  ASSERT_EQ(t.size(), 1u);
  ExpectPlaced(t[0], 2117, 340, 167);          // bobbing 15 down at age 32
  t = DrawOnly(shell);
  ASSERT_EQ(t.size(), 2u);
  ExpectPlaced(t[0], 2114 + 1, 348, 200 + 15 - 32);   // trunc(16 sin(2 pi 36 / 128)) = 15
  ExpectPlaced(t[1], 2116, 348, 200 + 15 - 48);

  A[ACTOR_HP][carrier] = 3;
  DrawEnemy(carrier);
  EXPECT_EQ(A[ACTOR_HP][carrier], 3);
  SlowMotion = 1;
  DrawEnemy(carrier);
  EXPECT_EQ(A[ACTOR_HP][carrier], 16);
  // Only damage of 16 or more between two drawn frames destroys it.
  A[ACTOR_HP][carrier] = 16 - 15;
  DrawEnemy(carrier);
  EXPECT_EQ(A[ACTOR_HP][carrier], 16);
}

// --- pod, core and crossing gunner --------------------------------------------

TEST_F(RegularEnemies, ThePodCarriesThreeSatellitesOnItsCircle) {
  FrameCounter = 32;                      // the pod bobs 7 down (trunc(8 sin) at its top)
  const int e = Place(528, 300, 300, 10);
  const std::vector<TraceEntry> t = DrawOnly(e);
  ASSERT_EQ(t.size(), 4u);
  ExpectRota(t[0], 2129, 300 + 42, 307 + 22, 80);
  ExpectRota(t[1], 2129, 300 - 40, 307 + 25, 421);
  ExpectRota(t[2], 2129, 300 - 1, 307 - 47, 762);
  ExpectPlaced(t[3], 2125 + 1, 260, 307 - 112);
}

TEST_F(RegularEnemies, TheCoreSwingsItsArmsWithItsSpeed) {
  struct Case { int32_t vx; int32_t armX, armY; };
  const Case cases[] = {{0, -43, -24}, {8, -31, -55}, {-8, -31, -55}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vx);
    SetUp();
    const int e = Place(541, 300, 200, 0, c.vx);
    const std::vector<TraceEntry> t = DrawOnly(e);
    ASSERT_EQ(t.size(), 7u);
    ExpectRota(t[0], 2149, 300, 144, 0);
    ExpectRota(t[1], 2149, 300, 256, 8 * 128);
    ExpectRota(t[2], 2149, 300, 144, 8 * 32);
    ExpectRota(t[3], 2149, 300, 256, 8 * 160);
    ExpectRota(t[4], 2148, 300, 200, 0);
    ExpectRota(t[5], 2146, 300 + c.armX, 200 + c.armY, 0);
    ExpectRota(t[6], 2147, 300 + c.armX, 200 - c.armY, 0);
  }
}

TEST_F(RegularEnemies, CrossingGunnersFaceTheTargetPlayer) {
  struct Case { int32_t playerX; bool left; int32_t gun, body; };
  const Case cases[] = {{100, true, 2154, 2150}, {500, false, 2159, 2155}};
  for (int32_t type : {542, 545}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << type << " player at " << c.playerX);
      SetUp();
      PlacePlayer(0, c.playerX, 200);
      const int e = Place(type, 300, 200, 0, 2, 1);
      const int32_t aim = AimAtTargetPlayer(300, 200);
      ASSERT_EQ(IsAngleLeftward(aim), c.left);
      const std::vector<TraceEntry> t = DrawOnly(e);
      ASSERT_EQ(t.size(), 2u);
      // The gun 48 out toward the player, 12 off to its shoulder side.
      const int32_t shoulder = c.left ? aim + 256 : aim + 768;
      const int32_t gunX = static_cast<int32_t>(12 * std::cos(Turn(shoulder))) + static_cast<int32_t>(48 * std::cos(Turn(aim)));
      const int32_t gunY = static_cast<int32_t>(12 * std::sin(Turn(shoulder))) + static_cast<int32_t>(48 * std::sin(Turn(aim)));
      ExpectRota(t[0], c.gun, 300 + gunX, 200 + gunY, aim + 768);
      const int32_t facing = c.left ? aim : aim + 512;
      ExpectRota(t[1], c.body, 300, 200, 8 * ((facing + 512) / 8 + 3));
    }
  }
}

// --- laser gunners, the engine, the spinning rammer, the wheels ----------------

TEST_F(RegularEnemies, LaserGunnersGatherAGlowBeforeTheirLaser) {
  struct Case { int32_t type, age, vx; int32_t body; bool glow; int32_t glowX; };
  const Case cases[] = {
      {549, 35, 0, 2167 + 0, false, 0},      // parked: the charging frames
      {549, 36, 0, 2167 + 0, true, 284},
      {549, 64, -2, 2164 + 0, true, 284},    // moving: the flying frames
      {549, 65, 0, 2167 + 0, false, 0},
      {550, 40, 0, 2173 + 1, true, 316},     // from the left, the glow ahead on the right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " age " << c.age);
    SetUp();
    const int e = Place(c.type, 300, 200, c.age, c.vx);
    SeedRandom(9);
    const std::vector<TraceEntry> t = DrawOnly(e);
    ASSERT_EQ(t.size(), c.glow ? 2u : 1u);
    ExpectRota(t[0], c.body, 300, 200, 8 * c.vx);
    EXPECT_EQ(LiveShots(OBJ_SPARK), c.glow ? 1 : 0);
    EXPECT_EQ(DrawsSinceSeed(9), c.glow ? 1 : 0);   // the spark's angle, drawn only while glowing
    if (!c.glow) continue;
    ExpectRota(t[1], 2055, c.glowX, 200, 16 * c.age, (150 - 2 * c.age) / 100.0);
    EXPECT_EQ(t[1].blendMode, BLEND_ADD);
    EXPECT_EQ(t[1].blendStrength, 3 * c.age);
  }
}

TEST_F(RegularEnemies, TheSmokingEngineSmokesEverySixthFrameAndGivesWayToHits) {
  struct Case { int32_t age0, flash; bool sign; int32_t x; };
  const Case cases[] = {{0, 0, true, 100}, {6, 16, true, 99}, {7, 15, false, 100}, {11, 20, false, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "age " << c.age0 << " flash " << c.flash);
    SetUp();
    const int e = Place(551, 100, 200, c.age0, 1);
    A[ACTOR_HIT_FLASH][e] = c.flash;
    EnemyWork w = WorkOf(e);
    Step(e, w);
    EXPECT_EQ(w.x, c.x);
    EXPECT_EQ(w.vx, 1);   // pushed back even while it creeps right
    const std::vector<int> signs = SlotsOf(SceneryPool, OBJ_DRIFT_SIGN);
    ASSERT_EQ(signs.size(), c.sign ? 1u : 0u);
    if (c.sign) {
      EXPECT_EQ(SceneryPool.field[SCENERY_POS_X][signs[0]], 180);
      EXPECT_EQ(SceneryPool.field[SCENERY_POS_Y][signs[0]], 190);
    }
  }
  const std::vector<TraceEntry> t = DrawOnly(Place(551, 100, 200));
  ASSERT_EQ(t.size(), 1u);
  ExpectPlaced(t[0], 2176, 52, 152);
}

TEST_F(RegularEnemies, TheSpinningRammerTakesAimOnceAtASpeedSetByPhaseLevel) {
  struct Case { int32_t level; int32_t speed; };
  const Case cases[] = {{1, 3}, {3, 3}, {4, 6}, {19, 15}, {20, 18}, {21, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetUp();
    PhaseLevel = c.level;
    PlacePlayer(0, 500, 200);                 // straight right of it
    const int e = Place(563, 300, 200);
    EnemyWork w = WorkOf(e);
    Step(e, w);                               // age 0: it spins up
    EXPECT_EQ(LiveShots(OBJ_SPIN_SPRITE), 1);
    EXPECT_EQ(w.vx, 0);
    w.age0 = 60;
    PhaseLevel = c.level;                     // the level now, not at its spawn
    A[ACTOR_SPAWN_LEVEL][e] = 10;
    Step(e, w);
    EXPECT_EQ(A[ACTOR_REL_X][e], 0);
    EXPECT_EQ(w.vx, c.speed);
    EXPECT_EQ(w.vy, 0);
    w.age0 = 61;
    w.vx = 0;
    Step(e, w);                               // only once
    EXPECT_EQ(w.vx, 0);
  }
  // Spinning 75 a frame for its first second, then turned along its aim.
  const int e = Place(563, 300, 200, 59);
  A[ACTOR_REL_X][e] = 300;
  ExpectRota(DrawOnly(e)[0], 2136, 300, 200, 75 * 59);
  A[ACTOR_AGE][e] = 60;
  ExpectRota(DrawOnly(e)[0], 2136, 300, 200, 300);
}

TEST_F(RegularEnemies, PowerWheelsWarpInOverTheirFirst25Frames) {
  struct Case { int32_t age; bool flash; };
  const Case cases[] = {{0, true}, {10, true}, {25, true}, {26, false}};
  for (int32_t type : {570, 580}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << type << " age " << c.age);
      SetUp();
      const int e = Place(type, 300, 200, c.age);
      const std::vector<TraceEntry> t = DrawOnly(e);
      ASSERT_EQ(t.size(), c.flash ? 2u : 1u);
      if (c.flash) {
        ExpectRota(t[0], 3077, 300, 200, 16 * c.age, (100 - 4 * c.age) / 100.0);
        EXPECT_EQ(t[0].blendMode, BLEND_ADD);
        EXPECT_EQ(t[0].blendStrength, 200 - 8 * c.age);
      }
      ExpectRota(t.back(), 2201, 300, 200, 4 * c.age, std::min(4 * c.age, 100) / 100.0);
      EXPECT_EQ(t.back().blendMode, BLEND_NONE);
    }
  }
}

// --- programs as flown ----------------------------------------------------------

// Each type from where the area scripts bring it in, for 900 frames with a
// player in the middle of the left half: what it fires at the lowest and the
// top spawn level, and that it is still there or gone as its program says.
TEST_F(RegularEnemies, EachTypeFliesAndFiresItsProgram) {
  struct Case {
    int32_t type, x, y;
    bool firesAtLevel1, firesAtLevel21;
    bool staysOnScreen;     // after 900 frames
  };
  const Case cases[] = {
      {514, 672, 200, true, true, false},
      {515, 672, 96, false, true, false},    // its only line opens at level 5
      {516, 672, 384, false, true, false},
      {517, -32, 200, false, true, false},
      {519, 672, 200, true, true, false},
      {520, 672, 200, false, false, false},  // rammers fire nothing
      {521, 640, 240, true, true, true},     // the unseen wave never leaves
      {522, 672, 240, true, true, true},     // 20 cycles outlast the run
      {528, 300, 560, true, true, false},
      {529, -32, 200, false, false, false},
      {530, 672, 96, true, true, false},
      {531, 672, 384, true, true, false},
      {541, 672, 200, true, true, true},
      {542, 672, 200, true, true, false},
      {545, 672, 200, true, true, false},
      {549, 672, 200, true, true, false},
      {550, -32, 200, true, true, false},
      {551, -32, 240, true, true, true},
      {555, 400, 512, true, true, false},
      {556, 400, -32, true, true, false},
      {559, 672, 200, false, true, false},
      {560, -32, 200, false, true, false},
      {563, 500, 100, false, true, false},   // its fan from level 11; it darts off screen
      {570, 400, 240, true, true, true},
      {572, 400, 240, false, true, true},    // only at level 21
      {573, -32, 200, true, true, false},
      {580, 400, 240, true, true, false},
  };
  for (const Case& c : cases) {
    for (int32_t level : {1, 21}) {
      SCOPED_TRACE(testing::Message() << c.type << " at level " << level);
      SetUp();
      PhaseLevel = level;
      PlacePlayer(0, 160, 240);
      A[PLAYER_INVULNERABLE][PlayerSlots[0]] = 99999;
      const int e = SpawnEnemy(c.type, c.x, c.y);
      ASSERT_GE(e, 0);
      const int32_t serial = A[ACTOR_SERIAL][e];
      int fired = 0;
      for (int f = 0; f < 900; ++f) {
        RunEnemies();
        for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET)) {
          if (BulletPool.field[BULLET_HIT_RADIUS][b] > 0 && BulletPool.field[BULLET_AGE][b] == 0) ++fired;
          UpdateEnemyBullet(b);
        }
        fired += LiveActors(OBJ_ENEMY_MISSILE) > 0 || LiveShots(OBJ_ENEMY_LASER) > 0;
        HeadlessTraceClear();
      }
      EXPECT_EQ(fired > 0, level == 1 ? c.firesAtLevel1 : c.firesAtLevel21);
      EXPECT_EQ(A[ACTOR_TYPE][e] == c.type && A[ACTOR_SERIAL][e] == serial, c.staysOnScreen);
    }
  }
}


// The frames between a type's repeated shots, as its row gives them: "n
// frames apart" and "every n frames" are a wait of n, and a repetition
// through a loop adds the loop's own frame. At spawn level 21, with every
// level gate open: the gaps between the frames on which a volley of the
// graphic (or its spray variant, 16 further) comes out, or a missile.
TEST_F(RegularEnemies, VolleysRepeatAtTheirPeriod) {
  constexpr int32_t MISSILE = 0;
  struct Case {
    const char* what;
    int32_t type, x, y, graphic;
    std::vector<int> gaps;   // the first gaps, in order
  };
  const std::vector<int> five11(11, 5), three23(23, 3);
  const Case cases[] = {
      {"521: single shots every 4 frames", 521, 640, 240, 864, five11},
      {"522: missiles 15 apart, a 32-frame pause after each volley", 522, 672, 240, MISSILE, {15, 15, 15, 33, 15, 15, 15}},
      {"522: twelve rings 4 frames apart", 522, 672, 240, 776, five11},
      {"523: a fan every 40 frames", 523, 600, 240, 800, {41, 41, 41}},
      {"541: a spiral of fans 4 frames apart", 541, 672, 200, 796, five11},
      {"541: flowers 8 frames apart", 541, 672, 200, 824, {9, 9, 9}},
      // 40 frames of recoil and wait; the line or the spray, whichever its
      // level shuts out, ends a run of its own.
      {"542: three shots, 40 frames each", 542, 672, 200, 804, {42, 42}},
      {"545: three shots, 40 frames each", 545, 672, 200, 804, {42, 42}},
      {"549: fans 30 frames apart", 549, 672, 200, 816, {31, 31}},
      {"550: fans 30 frames apart", 550, -32, 200, 816, {31, 31}},
      {"551: a spray in each 60-frame cycle", 551, -32, 240, 800, {60, 60, 60}},
      {"570: a fan, then 7 more 3 frames apart", 570, 400, 240, 792, {3, 4, 4, 4, 4, 4, 4}},
      {"570: a spiral of fans 2 frames apart", 570, 400, 240, 796, three23},
      {"570: a spray every 8 frames", 570, 400, 240, 800, {9, 9, 9}},
      {"572: a fan every 15 frames", 572, 400, 240, 792, {16, 16, 16}},
      {"580: a fan, then 7 more 3 frames apart", 580, 400, 240, 792, {3, 4, 4, 4, 4, 4, 4}},
      {"580: a spiral of fans 2 frames apart", 580, 400, 240, 796, three23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PhaseLevel = 21;
    PlacePlayer(0, 160, 240);
    A[PLAYER_INVULNERABLE][PlayerSlots[0]] = 99999;
    ASSERT_GE(SpawnEnemy(c.type, c.x, c.y), 0);
    std::set<std::pair<int, int32_t>> missiles;   // (slot, serial) seen
    std::vector<int> volleys;
    for (int f = 0; f < 1600 && volleys.size() <= c.gaps.size(); ++f) {
      RunEnemies();
      bool volley = false;
      if (c.graphic == MISSILE) {
        for (int m : SlotsOf(ActorPool, OBJ_ENEMY_MISSILE)) volley |= missiles.insert({m, A[ACTOR_SERIAL][m]}).second;
      } else {
        for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET)) {
          const int32_t g = BulletPool.field[BULLET_GRAPHIC][b];
          volley |= g == c.graphic || g == c.graphic + 16;
        }
      }
      if (volley) volleys.push_back(f);
      ResetEnemyBullets();   // each frame's bullets counted, then gone
      HeadlessTraceClear();
    }
    ASSERT_GT(volleys.size(), c.gaps.size());
    std::vector<int> gaps;
    for (size_t i = 1; i <= c.gaps.size(); ++i) gaps.push_back(volleys[i] - volleys[i - 1]);
    EXPECT_EQ(gaps, c.gaps);
  }
}

// The pod rises out of the shots' reach (squared hit radius 0) and becomes
// hittable, at squared radius 8000, once its rise has come to rest.
TEST_F(RegularEnemies, ThePodBecomesHittableAtRadius8000WhenItsRiseEnds) {
  PlacePlayer(0, 160, 240);
  A[PLAYER_INVULNERABLE][PlayerSlots[0]] = 99999;
  const int e = SpawnEnemy(528, 300, 560);
  int opened = -1;
  for (int f = 0; f < 120 && opened < 0; ++f) {
    ASSERT_EQ(A[ACTOR_HIT_RADIUS][e], 0) << f;
    RunEnemies();
    if (A[ACTOR_HIT_RADIUS][e] != 0) opened = f;
  }
  ASSERT_GE(opened, 0);
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][e], 8000);
  EXPECT_EQ(A[ACTOR_VEL_Y][e], 0);   // -14, slowed by 1 every 4th frame over 56 frames
}

// The first volley of a sprite from each type as it flies in: an aimed fan
// of n bullets `spacing` apart centred on the target (speed 384 + 48 per
// level for the pumpkin's first fan; the others' speeds are not given per level).
TEST_F(RegularEnemies, AimedFansComeWithTheirCountAndSpacing) {
  struct Case { const char* what; int32_t type, x, y, level, graphic, n, spacing, speed; };
  const Case cases[] = {
      {"514: 6 x 96 from level 16", 514, 672, 200, 16, 816, 6, 96, 384 + 48 * 16},
      {"514: 6 x 96 at level 21", 514, 672, 200, 21, 816, 6, 96, 384 + 48 * 21},
      {"514: below level 16 its first fan is 4 x 128", 514, 672, 200, 15, 816, 4, 128, 0},
      {"528: 8 x 128 at levels 6..10", 528, 300, 560, 6, 824, 8, 128, 0},
      {"528: then 9 x 128", 528, 300, 560, 21, 800, 9, 128, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PhaseLevel = c.level;
    PlacePlayer(0, 160, 240);
    A[PLAYER_INVULNERABLE][PlayerSlots[0]] = 99999;
    ASSERT_GE(SpawnEnemy(c.type, c.x, c.y), 0);
    std::vector<int> volley;
    for (int f = 0; f < 400 && volley.empty(); ++f) {
      ResetEnemyBullets();
      RunEnemies();
      for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET))
        if (BulletPool.field[BULLET_GRAPHIC][b] == c.graphic) volley.push_back(b);
    }
    ASSERT_EQ(static_cast<int>(volley.size()), c.n);
    const auto& B = BulletPool.field;
    const int32_t aim = AimAtTargetPlayer(B[BULLET_POS_X][volley[0]], B[BULLET_POS_Y][volley[0]]);
    for (int i = 0; i < c.n; ++i) {
      const int b = volley[i];
      EXPECT_EQ(B[BULLET_ANGLE][b], (aim - (c.n - 1) * c.spacing / 2 + 1024) % 1024 + i * c.spacing) << i;
      if (c.speed > 0) {
        EXPECT_EQ(B[BULLET_SPEED][b], c.speed) << i;
      }
    }
  }
}

}  // namespace
