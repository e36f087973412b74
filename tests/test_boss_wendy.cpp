#include <gtest/gtest.h>

#include <cmath>
#include <set>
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

constexpr int32_t WENDY = 594;

class BossWendyTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
  }
  // Wendy standing at (x, 240) with its first update behind it, its program
  // idle: the next update's step sees age t.
  static int Wendy(int32_t x, int32_t t, int32_t level = 10) {
    const int s = SpawnEnemy(WENDY, x, 240);
    Idle(s);
    A[ACTOR_SPAWN_LEVEL][s] = level;
    UpdateEnemy(s);
    A[ACTOR_AGE][s] = t;
    A[ACTOR_POS_X][s] = x;
    A[ACTOR_POS_Y][s] = 240;
    A[ACTOR_VEL_X][s] = A[ACTOR_VEL_Y][s] = 0;
    return s;
  }
  static std::multiset<int32_t> BulletAngles() {
    std::multiset<int32_t> out;
    for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET)) out.insert(B[BULLET_ANGLE][b]);
    return out;
  }
};

int32_t Trunc(double v) { return static_cast<int32_t>(v); }
double Cos(int32_t a) { return std::cos(a * PI / 512); }
double Sin(int32_t a) { return std::sin(a * PI / 512); }

TEST_F(BossWendyTest, ItEntersFromTheLeftAndItsPairsTurnUnwrapped) {
  PlacePlayer(0, 100, 240);
  const int s = SpawnEnemy(WENDY, -48, 240);
  RunEnemies();
  // 256 each, turned by the first pattern in the same update.
  const int32_t first[4] = {256 + 8, 256 - 6, 256 + 4, 256 - 2};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(A[ACTOR_SHOT_GFX + k][s], first[k]);
  EXPECT_EQ(A[ACTOR_SHOT_MAX_LEVEL][s], 512);
  RunEnemies(59);
  // Its program brings it in at 12 a frame and brakes it to a stop near the
  // right side; from age 61 it steps back inside 520.
  EXPECT_EQ(A[ACTOR_VEL_X][s], 0);
  EXPECT_GT(A[ACTOR_POS_X][s], 520);
  RunEnemies(60);
  EXPECT_EQ(A[ACTOR_POS_X][s], 520);
  // Every turn of the four patterns, never brought back into 0..1023.
  struct Case { int32_t t; int32_t d[4]; };
  const Case cases[] = {
      {100, {8, -6, 4, -2}},
      {300, {-5, 4, -3, 2}},
      {800, {-6, 6, -3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    A[ACTOR_AGE][s] = c.t;
    for (int k = 0; k < 4; ++k) A[ACTOR_SHOT_GFX + k][s] = 1020;
    UpdateEnemy(s);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(A[ACTOR_SHOT_GFX + k][s], 1020 + c.d[k]);
  }
  // The swing of the third pattern: trunc(4 sin((u + 4i) pi / 128)), at two
  // u whose swings tell 4i from 3i and 5i.
  for (const int32_t u : {20, 100}) {
    SCOPED_TRACE(u);
    A[ACTOR_AGE][s] = 512 + u;
    for (int k = 0; k < 4; ++k) A[ACTOR_SHOT_GFX + k][s] = 0;
    UpdateEnemy(s);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(A[ACTOR_SHOT_GFX + i][s], Trunc(std::sin((u + 4 * i) * PI / 128) * 4));
  }
}

TEST_F(BossWendyTest, ItCrossesToTheOtherHalfWhenThePlayerGetsBehindIt) {
  struct Case { const char* what; int32_t playerX, x, vx, t; int32_t clock; int32_t wantX, wantVx; };
  const Case cases[] = {
      {"player behind on the left half", 100, 200, 0, 100, 100, 200 + 8, 8},
      {"player in front on the left half", 600, 200, 0, 100, 100, 200, 0},
      {"player behind on the right half", 600, 400, 0, 100, 100, 400 - 8, -8},
      {"not before age 61", 100, 200, 0, 60, 100, 200, 0},
      {"not after time over", 100, 200, 0, 100, 2400, 200, 0},
      {"braking near the left side", 600, 150, -5, 100, 100, 150 - 4, -4},
      {"held inside 120", 600, 110, 0, 100, 100, 111, 0},
      {"braking near the right side", 100, 500, 5, 100, 100, 504, 4},
      {"held inside 520", 100, 530, 3, 100, 100, 529, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PlacePlayer(0, c.playerX, 240);
    const int s = Wendy(c.x, c.t);
    A[ACTOR_VEL_X][s] = c.vx;
    SetClock(c.clock, PHASE_TIME_LIMIT);
    AreaTimer = 0;   // no time-over drift in the common motion
    UpdateEnemy(s);
    EXPECT_EQ(A[ACTOR_POS_X][s], c.wantX);
    EXPECT_EQ(A[ACTOR_VEL_X][s], c.wantVx);
  }
}

TEST_F(BossWendyTest, TheCentreFansLeaveAlongTheStoredAge) {
  // Pattern 0, u = 160 and age a multiple of 8: rings from the centre along the
  // stored age (one more than the step's) and half a turn on, and from the
  // first pair at radius 80 whatever the arms' length.
  PlacePlayer(0, 600, 240);
  const int32_t level = 12;
  const int s = Wendy(320, 160, level);
  for (int k = 0; k < 4; ++k) A[ACTOR_SHOT_GFX + k][s] = 100;
  UpdateEnemy(s);
  const int32_t n = level / 6 + 2;   // 4 a ring, 256 apart
  const int32_t pair1 = 100 + 8;
  std::multiset<int32_t> want;
  // The orb-pair volley of u < 192 (points 3 and 4, 2 bullets each, 512 apart).
  for (int32_t a : {104, 104 + 512, 98, 98 + 512})
    for (int32_t j = 0; j < 2; ++j) want.insert(((a - 256 + 1024) % 1024) + 512 * j);
  for (int32_t a : {161, 161 + 512, pair1, pair1 + 512})
    for (int speed = 0; speed < 3; ++speed)
      for (int32_t j = 0; j < n; ++j) want.insert((a - (n - 1) * 256 / 2 + 1024) % 1024 + 256 * j);
  EXPECT_EQ(BulletAngles(), want);
  // Where they start: the centre, and the first pair's orbs at 80.
  std::set<std::pair<int32_t, int32_t>> origins;
  for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET))
    if (B[BULLET_GRAPHIC][b] == 772 && B[BULLET_FLAGS][b] == 0) origins.insert({B[BULLET_POS_X][b], B[BULLET_POS_Y][b]});
  const std::set<std::pair<int32_t, int32_t>> wantOrigins = {
      {320, 240},
      {320 + Trunc(Cos(pair1) * 80), 240 + Trunc(Sin(pair1) * 80)},
      {320 + Trunc(Cos(pair1 + 512) * 80), 240 + Trunc(Sin(pair1 + 512) * 80)},
  };
  EXPECT_EQ(origins, wantOrigins);
}

TEST_F(BossWendyTest, EarlyOnTheOrbsFireAndAreDrawnCloserIn) {
  PlacePlayer(0, 600, 240);
  // Age 62: the arms are 62 long, so point 3 fires from radius 186.
  const int s = Wendy(320, 62);
  for (int k = 0; k < 4; ++k) A[ACTOR_SHOT_GFX + k][s] = 0;
  UpdateEnemy(s);
  std::set<std::pair<int32_t, int32_t>> origins;
  for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET)) origins.insert({B[BULLET_POS_X][b], B[BULLET_POS_Y][b]});
  const int32_t a3 = 4, a4 = -2;
  const std::set<std::pair<int32_t, int32_t>> want = {
      {320 + Trunc(Cos(a3) * 186), 240 + Trunc(Sin(a3) * 186)},
      {320 + Trunc(Cos(a3 + 512) * 186), 240 + Trunc(Sin(a3 + 512) * 186)},
      {320 + Trunc(Cos(a4) * 248), 240 + Trunc(Sin(a4) * 248)},
      {320 + Trunc(Cos(a4 + 512) * 248), 240 + Trunc(Sin(a4 + 512) * 248)},
  };
  EXPECT_EQ(origins, want);

  // Drawn at the stored age 40: pairs at 40, 80, 120, 160. A pair angle of
  // 1024 is not a turn: cos(1024 pi / 512) x 40 truncates to 39.
  A[ACTOR_AGE][s] = 40;
  A[ACTOR_SHOT_GFX][s] = 1024;
  A[ACTOR_SHOT_ANGLE][s] = A[ACTOR_SHOT_FLAGS][s] = A[ACTOR_SHOT_SPEED_PER_LEVEL][s] = 256;
  HeadlessTraceClear();
  DrawEnemy(s);
  const std::vector<TraceEntry> orbs = DrawnCell(2223);
  ASSERT_EQ(orbs.size(), 8u);
  EXPECT_EQ(orbs[0].coords[0], 320 + 39);
  EXPECT_EQ(orbs[0].coords[1], 240 + Trunc(Sin(1024) * 40));
  EXPECT_EQ(orbs[1].coords[0], 320 + Trunc(Cos(1024 + 512) * 40));
  for (int i = 2; i < 8; ++i) {
    SCOPED_TRACE(i);
    const int32_t a = 256 + (i % 2) * 512;
    EXPECT_EQ(orbs[i].coords[1], 240 + Trunc(Sin(a) * 40 * (i / 2 + 1)));
    EXPECT_DOUBLE_EQ(orbs[i].angle, a * PI / 512);
  }
  // The body faces the player on the right: mirrored.
  EXPECT_EQ(DrawnCell(2249).at(0).op, TRACE_MIRRORED);
}

// Pattern 1 (age 256..511, u = age mod 256): on even ages with 128 < u < 192,
// point k = (age mod 8) / 2 fires from both its orbs a fan of 8, 128 apart,
// along the orb's angle at 512 + 32 lvl. Point 0 is the centre along the
// stored age; the pairs' angles have turned by -5, +4, -3 this frame.
TEST_F(BossWendyTest, ItsRollCallWindowByTheNumbers) {
  struct Case { int32_t u, level; int bullets; };
  const Case cases[] = {
      {128, 10, 0}, {129, 10, 0}, {130, 10, 16}, {132, 5, 16}, {134, 21, 16}, {136, 10, 16}, {190, 10, 16}, {192, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.u);
    SetUp();
    PlacePlayer(0, 600, 240);
    const int32_t age = 256 + c.u;
    const int s = Wendy(320, age, c.level);
    const int32_t angles[4] = {100, 300, 600, 900};
    for (int k = 0; k < 4; ++k) A[ACTOR_SHOT_GFX + k][s] = angles[k];
    UpdateEnemy(s);
    ASSERT_EQ(LiveBullets(), c.bullets);
    if (c.bullets == 0) continue;
    const int32_t k = age % 8 / 2;
    const int32_t turned[4] = {100 - 5, 300 + 4, 600 - 3, 900 + 2};
    const int32_t a = k == 0 ? age + 1 : turned[k - 1];
    std::multiset<int32_t> want;
    std::set<std::pair<int32_t, int32_t>> wantOrigins;
    for (const int32_t orb : {a, a + 512}) {
      for (int32_t i = 0; i < 8; ++i) want.insert((orb - 7 * 128 / 2 + 1024) % 1024 + 128 * i);
      wantOrigins.insert({320 + Trunc(Cos(orb) * 80 * k), 240 + Trunc(Sin(orb) * 80 * k)});
    }
    EXPECT_EQ(BulletAngles(), want);
    std::set<std::pair<int32_t, int32_t>> origins;
    for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET)) {
      origins.insert({B[BULLET_POS_X][b], B[BULLET_POS_Y][b]});
      EXPECT_EQ(B[BULLET_SPEED][b], 512 + 32 * c.level);
      EXPECT_EQ(B[BULLET_GRAPHIC][b], 820);
      EXPECT_EQ(B[BULLET_FLAGS][b], 20);
    }
    EXPECT_EQ(origins, wantOrigins);
  }
}

TEST_F(BossWendyTest, SixWheelsRideTheOrbsAndDieWithIt) {
  PlacePlayer(0, 600, 240);
  const int s = Wendy(320, 512 + 128);
  const int32_t angles[4] = {10, 300, 600, 900};
  for (int k = 0; k < 4; ++k) A[ACTOR_SHOT_GFX + k][s] = angles[k];
  UpdateEnemy(s);
  const std::vector<int> wheels = SlotsOf(ActorPool, 580);
  ASSERT_EQ(wheels.size(), 6u);
  int i = 0;
  for (int32_t k = 1; k <= 3; ++k) {
    for (int32_t orb = 0; orb < 2; ++orb, ++i) {
      const int32_t a = A[ACTOR_SHOT_GFX + k - 1][s] + 512 * orb;
      EXPECT_EQ(A[ACTOR_PARENT][wheels[i]], s);
      EXPECT_EQ(A[ACTOR_REL_X][wheels[i]], Trunc(Cos(a) * 80 * k));
      EXPECT_EQ(A[ACTOR_REL_Y][wheels[i]], Trunc(Sin(a) * 80 * k));
    }
  }
  A[ACTOR_HP][s] = 0;
  RunEnemies(2);
  EXPECT_EQ(LiveActors(580), 0);
  EXPECT_EQ(LiveActors(WENDY), 0);
}

TEST_F(BossWendyTest, TheLastPatternFlaresJoltsAndSpirals) {
  struct Case { int32_t u, level; int bullets; int32_t impactPause; bool flare; };
  const Case cases[] = {
      {0, 10, 16, 0, true},     // u 0: a flare and two spirals of 8
      {40, 10, 0, 15, false},   // the jolt: lvl / 2 + 10
      {42, 5, 8, 0, false},     // u multiple of 7, level 5: one spiral
      {126, 6, 16, 0, false},
      {133, 10, 0, 0, false},   // spirals only below u 128
      {240, 10, 0, 0, false},   // nothing from u 240
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.u);
    SetUp();
    PlacePlayer(0, 600, 240);
    ImpactPause = 0;
    const int s = Wendy(320, 768 + c.u, c.level);
    UpdateEnemy(s);
    EXPECT_EQ(LiveBullets(), c.bullets);
    EXPECT_EQ(ImpactPause, c.impactPause);
    EXPECT_EQ(LiveShots(OBJ_SPIN_SPRITE), c.flare ? 1 : 0);
  }
  ImpactPause = 0;
}

}  // namespace
