#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/bosses/boss_mysty.h"
#include "battle/contacts.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::DrawnCell;
auto& A = ActorPool.field;
auto& B = BulletPool.field;

constexpr int32_t MYSTY = 595;

int32_t Trunc(double v) { return static_cast<int32_t>(v); }
double Cos(int32_t a) { return std::cos(a * PI / 512); }
double Sin(int32_t a) { return std::sin(a * PI / 512); }

class BossMystyTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
  }
  // An enemy of the type at (x, y) whose program idles: the next update's
  // step sees age t.
  static int Place(int32_t type, int32_t x, int32_t y, int32_t t, int32_t level) {
    const int s = SpawnEnemy(type, x, y);
    Idle(s);
    A[ACTOR_SPAWN_LEVEL][s] = level;
    A[ACTOR_AGE][s] = t;
    return s;
  }
  // A fluobit of the mode flying at angle (mode 1, 2) or braking from age
  // `state` on (mode 3).
  static int Fluobit(int32_t mode, int32_t state, int32_t t, int32_t level, int32_t x = 320, int32_t y = 240) {
    const int s = Place(FLUOBIT, x, y, t, level);
    A[ACTOR_HEADING][s] = mode;
    A[ACTOR_STATE][s] = state;
    return s;
  }
};

// --- mysty -------------------------------------------------------------------------------

TEST_F(BossMystyTest, ItsBurstsAreFourRingsOfEightInPattern21) {
  PlacePlayer(0, 100, 240);
  const int s = Place(MYSTY, 400, 200, 0, 10);
  std::vector<int32_t> ringAges;
  for (int f = 0; f < 80; ++f) {
    const int32_t t = A[ACTOR_AGE][s];
    const int before = LiveBullets();
    UpdateEnemy(s);
    if (LiveBullets() == before + 8) ringAges.push_back(t);
    else EXPECT_EQ(LiveBullets(), before) << t;
  }
  EXPECT_EQ(ringAges, (std::vector<int32_t>{48, 49, 50, 51, 64, 65, 66, 67}));
  for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET)) EXPECT_EQ(B[BULLET_FLAGS][b], 21);
}

TEST_F(BossMystyTest, ItReleasesPinwheelSwarmsWhileFewerThan40EnemiesLive) {
  struct Case { int32_t u, enemiesBefore; int swarm; };
  const Case cases[] = {{0, 0, 8}, {48, 38, 8}, {48, 39, 0}, {49, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.u);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int s = Place(MYSTY, 400, 200, 256 + c.u, 10);
    EnemyCount += c.enemiesBefore;   // mysty and these: 40 at 39
    UpdateEnemy(s);
    const std::vector<int> bits = SlotsOf(ActorPool, FLUOBIT);
    ASSERT_EQ(bits.size(), static_cast<size_t>(c.swarm));
    int32_t a = 20 * (c.u / 16);
    for (int f : bits) {
      EXPECT_EQ(A[ACTOR_HEADING][f], FLUOBIT_PINWHEEL);
      EXPECT_EQ(A[ACTOR_STATE][f], a);
      EXPECT_EQ(A[ACTOR_POS_X][f], 400 + Trunc(Cos(a + 256) * 64));
      EXPECT_EQ(A[ACTOR_POS_Y][f], 200 + Trunc(Sin(a + 256) * 64));
      a += 128;
    }
  }
}

TEST_F(BossMystyTest, AtLevel21ItsSwarmPatternAddsRingsOf16EveryThirdFrame) {
  for (int32_t level : {20, 21}) {
    SCOPED_TRACE(level);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int s = Place(MYSTY, 400, 200, 256 + 1, level);
    int rings = 0;
    for (int f = 0; f < 12; ++f) {   // ages 257..268: 258, 261, 264, 267
      const int before = LiveBullets();
      UpdateEnemy(s);
      rings += LiveBullets() - before == 16;
    }
    EXPECT_EQ(rings, level == 21 ? 4 : 0);
  }
}

TEST_F(BossMystyTest, ItSweepsToTheOtherSideAndFiresCurlingRings) {
  // Right of the middle it sets off left; from the middle itself, right.
  struct Case { int32_t x, vx; };
  for (const Case& c : {Case{321, -8}, Case{320, 8}, Case{200, 8}}) {
    SCOPED_TRACE(c.x);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int s = Place(MYSTY, c.x, 200, 512 + 96, 10);
    UpdateEnemy(s);
    EXPECT_EQ(A[ACTOR_VEL_X][s], c.vx);
  }
  SetUp();
  PlacePlayer(0, 100, 240);
  const int s = Place(MYSTY, 400, 200, 512 + 96, 10);
  UpdateEnemy(s);
  EXPECT_EQ(A[ACTOR_VEL_X][s], -8);
  EXPECT_EQ(LiveBullets(), 8);   // u 96: a ring of eight in pattern 20
  EXPECT_EQ(B[BULLET_FLAGS][SlotsOf(BulletPool, OBJ_ENEMY_BULLET)[0]], 20);
  // It brakes in the last 120 pixels and comes to rest.
  for (int f = 0; f < 100; ++f) UpdateEnemy(s);
  EXPECT_EQ(A[ACTOR_VEL_X][s], 0);
  EXPECT_LT(A[ACTOR_POS_X][s], 120);
  EXPECT_GT(A[ACTOR_POS_X][s], 32);
}

// --- the fluobit -------------------------------------------------------------------------

TEST_F(BossMystyTest, APinwheelFluobitFiresOnlyAtMiddleLevels) {
  struct Case { int32_t level; std::vector<int32_t> ages; };
  const Case cases[] = {
      {5, {}},
      {6, {32, 40, 48, 56}},
      {20, {16, 24, 32, 40, 48, 56}},
      {21, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int s = Fluobit(FLUOBIT_PINWHEEL, 0, 0, c.level);
    std::vector<int32_t> ages;
    for (int f = 0; f < 70; ++f) {
      const int before = LiveBullets();
      A[ACTOR_POS_X][s] = A[ACTOR_POS_Y][s] = 240;   // kept on the screen
      UpdateEnemy(s);
      if (LiveBullets() > before) ages.push_back(f);
    }
    EXPECT_EQ(ages, c.ages);
  }
}

TEST_F(BossMystyTest, APinwheelFluobitsAngleIsNeverBroughtBackIntoATurn) {
  PlacePlayer(0, 100, 240);
  const int s = Fluobit(FLUOBIT_PINWHEEL, 1000, 0, 18);   // turns 18 a frame, flies 12
  UpdateEnemy(s);
  EXPECT_EQ(A[ACTOR_STATE][s], 1018);
  UpdateEnemy(s);
  EXPECT_EQ(A[ACTOR_STATE][s], 1036);   // not 12
  // Its flight takes the angle as it stands: 1024 is not 0.
  A[ACTOR_STATE][s] = 1024 - 18;
  A[ACTOR_POS_X][s] = 320;
  A[ACTOR_POS_Y][s] = 240;
  UpdateEnemy(s);
  EXPECT_EQ(A[ACTOR_POS_X][s], 320 + 11);   // trunc(cos(1024 pi / 512) x 12) = 11
  // After 90 frames it flies straight.
  A[ACTOR_AGE][s] = 90;
  const int32_t state = A[ACTOR_STATE][s];
  UpdateEnemy(s);
  EXPECT_EQ(A[ACTOR_STATE][s], state);
}

TEST_F(BossMystyTest, ACurlingFluobitTurnsByTheParityOfItsSerial) {
  for (int parity = 0; parity < 2; ++parity) {
    SCOPED_TRACE(parity);
    SetUp();
    PlacePlayer(0, 100, 240);
    SerialCounter = 1000 + parity;
    const int s = Fluobit(FLUOBIT_CURL, 0, 0, 10, 200, 240);
    ASSERT_EQ(A[ACTOR_SERIAL][s] % 2, parity);
    std::vector<int32_t> fired;
    int32_t x = 200;
    for (int32_t t = 0; t < 93; ++t) {
      const int before = LiveBullets();
      UpdateEnemy(s);
      if (t < 16) {
        x += t;
        EXPECT_EQ(A[ACTOR_POS_X][s], x);   // shooting out, faster each frame
      }
      if (LiveBullets() > before) {
        EXPECT_EQ(LiveBullets() - before, 4);
        fired.push_back(t);
      }
    }
    EXPECT_EQ(fired, (std::vector<int32_t>{16, 18, 20, 32, 34, 36, 48, 50, 52, 56, 64, 66, 68, 80, 82}));
    EXPECT_EQ(A[ACTOR_STATE][s], parity == 0 ? 3 * 68 : -3 * 68);
    // The first cross along its angle, at 512 + 32 lvl + 8 x 16.
    const int b = SlotsOf(BulletPool, OBJ_ENEMY_BULLET)[0];
    EXPECT_EQ(B[BULLET_SPEED][b], 512 + 320 + 128);
    // Age 92: at the player, 8 pixels a frame.
    const int32_t a = AimAtTargetPlayer(A[ACTOR_POS_X][s] - A[ACTOR_VEL_X][s], A[ACTOR_POS_Y][s] - A[ACTOR_VEL_Y][s]);
    EXPECT_EQ(A[ACTOR_VEL_X][s], Trunc(Cos(a) * 8));
    EXPECT_EQ(A[ACTOR_VEL_Y][s], Trunc(Sin(a) * 8));
    EXPECT_NE(A[ACTOR_VEL_X][s], 0);
  }
}

TEST_F(BossMystyTest, AColumnFluobitLeavesColumnsAndBurstsWhenItStops) {
  PlacePlayer(0, 100, 240);
  const int s = Fluobit(FLUOBIT_COLUMNS, 20, 0, 10, 200, 240);
  A[ACTOR_VEL_X][s] = 4;
  std::vector<int32_t> columns;
  int32_t burstAt = -1;
  for (int32_t t = 0; t < 40 && burstAt < 0; ++t) {
    const int before = LiveBullets();
    UpdateEnemy(s);
    if (A[ACTOR_TYPE][s] != FLUOBIT) burstAt = t;
    else if (LiveBullets() > before) columns.push_back(t);
  }
  // A column at age state - 8 and when its speed reaches 1 (4 -> 3 at 21, 2, 1 at 23),
  // the burst when it stands (0 at 24) at the next update.
  EXPECT_EQ(columns, (std::vector<int32_t>{12, 23}));
  EXPECT_EQ(burstAt, 25);
  EXPECT_EQ(LiveBullets(), 12 + 16);   // the columns and the burst's harmless bullets
  EXPECT_EQ(EnemyCount, 0);
  // Nothing was written into the freed slot after the burst.
  EXPECT_EQ(A[ACTOR_SERIAL][s], 0);
  EXPECT_EQ(A[ACTOR_POS_X][s], 0);
}

TEST_F(BossMystyTest, AColumnFluobitBurstsAtOnceWhileABulletCancelWaveLives) {
  PlacePlayer(0, 100, 240);
  const int s = Fluobit(FLUOBIT_COLUMNS, 100, 5, 10);
  A[ACTOR_VEL_X][s] = -6;
  // Damage up to its 5 hit points within a frame: restored.
  A[ACTOR_HP][s] = 1;
  UpdateEnemy(s);
  EXPECT_EQ(A[ACTOR_HP][s], 5);
  A[ACTOR_HP][s] = 0;   // more: it dies
  UpdateEnemy(s);
  EXPECT_EQ(A[ACTOR_TYPE][s], 0);

  const int t = Fluobit(FLUOBIT_COLUMNS, 100, 5, 10);
  A[ACTOR_VEL_X][t] = -6;
  const int wave = SpawnBulletCancel(320, 240, 1, 0);
  ASSERT_GE(wave, 0);
  const int32_t count = EnemyCount;
  const int sparks = LiveShots(OBJ_SPARK);
  UpdateEnemy(t);
  EXPECT_EQ(A[ACTOR_TYPE][t], 0);
  EXPECT_EQ(EnemyCount, count - 1);
  EXPECT_EQ(LiveShots(OBJ_SPARK), sparks + 16);
}

TEST_F(BossMystyTest, AfterTimeOverAFluobitOnlyDrifts) {
  PlacePlayer(0, 100, 240);
  const int s = Fluobit(FLUOBIT_COLUMNS, 100, 5, 10);
  SetClock(PHASE_TIME_LIMIT, PHASE_TIME_LIMIT);
  UpdateEnemy(s);   // its speed 0 would burst it before time over
  EXPECT_EQ(A[ACTOR_TYPE][s], FLUOBIT);
  const int p = Fluobit(FLUOBIT_PINWHEEL, 0, 5, 10);
  UpdateEnemy(p);
  EXPECT_EQ(A[ACTOR_STATE][p], 0);
  EXPECT_EQ(A[ACTOR_POS_Y][p], 240);
}

TEST_F(BossMystyTest, DrawingsFaceTheTargetAndSpinByParity) {
  PlacePlayer(0, 600, 240);
  const int m = Place(MYSTY, 320, 240, 10, 10);
  HeadlessTraceClear();
  DrawEnemy(m);
  // Wings half unfolded at age 10, drawn subtractively; the body mirrored
  // toward the player on the right.
  const std::vector<TraceEntry> wings = DrawnCell(2087);
  ASSERT_EQ(wings.size(), 3u);
  EXPECT_EQ(wings[0].blendMode, BLEND_SUB);
  const int32_t bob = Trunc(std::sin(10 * PI / 64) * 16);
  const int32_t flap = Trunc(std::sin(10 * PI / 64) * 32);
  const int32_t a = flap + 134;
  EXPECT_EQ(wings[0].coords[0], 320 - 20 + Trunc(Cos(a) * 80));
  EXPECT_EQ(wings[0].coords[1], 240 + bob + Trunc(Sin(a) * 80) - 48);
  EXPECT_EQ(DrawnCell(2088).at(2).coords[0], 320 - 20 - Trunc(Cos(flap + 144) * 80));
  const TraceEntry body = DrawnCell(2250).at(0);
  EXPECT_EQ(body.op, TRACE_MIRRORED);
  EXPECT_EQ(body.blendMode, BLEND_NONE);

  for (int parity = 0; parity < 2; ++parity) {
    SerialCounter = 2000 + parity;
    const int f = Place(FLUOBIT, 200, 200, 7, 10);
    SlowMotion = 3;
    TimeStop = 2;
    HeadlessTraceClear();
    DrawEnemy(f);
    const TraceEntry outer = DrawnCell(2201).at(0);
    const TraceEntry inner = DrawnCell(2223).at(0);
    const double spin = parity == 0 ? 7 : -7;
    EXPECT_DOUBLE_EQ(outer.scale, 21 * 0.02);
    EXPECT_DOUBLE_EQ(outer.angle, -spin * PI / 128);
    EXPECT_DOUBLE_EQ(inner.angle, spin * PI / 128);
    const TraceEntry core = DrawnCell(230).at(0);
    EXPECT_EQ(core.blendMode, BLEND_ALPHA);
    EXPECT_EQ(core.blendStrength, 24 * 3 + 4 * 2);
  }
  SlowMotion = TimeStop = 0;
}

}  // namespace
