#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::CONTROLLER_SLOT;
using battletest::DrawnCell;
auto& A = ActorPool.field;
auto& B = BulletPool.field;

class SylkeForms : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
    player = PlacePlayer(0, 100, 240);
    A[PLAYER_INVULNERABLE][player] = 1 << 30;
  }
  static int32_t Clock() { return A[CTRL_AREA_CLOCK][CONTROLLER_SLOT]; }
  int32_t player = 0;
};

// The arms fire only at a player within 119 pixels of the form's height:
// eight bullets along one line, each 28/27 as fast as the one before, the
// last a different sprite; the arms take turns. emerald's columns up and
// down at level 21 come whatever the player's height.
TEST_F(SylkeForms, ArmVolleysOnlyAtAPlayerLevelWithTheForm) {
  const struct Case { int32_t playerDy, level, age; int lines, columns; } cases[] = {
      {119, 10, 4, 1, 0}, {-119, 10, 4, 1, 0}, {120, 10, 4, 0, 0}, {-120, 10, 4, 0, 0},
      {0, 10, 5, 0, 0},   {200, 21, 120, 0, 1}, {0, 21, 120, 1, 1}, {0, 20, 120, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerDy * 1000 + c.level * 10000 + c.age);
    SetUp();
    A[PLAYER_POS_Y][player] = 240 + c.playerDy;
    const int form = OpenBoss(605, 480, 240, c.age, c.level);
    RunEnemies();
    const std::vector<int> bullets = SlotsOf(BulletPool, OBJ_ENEMY_BULLET);
    ASSERT_EQ(static_cast<int>(bullets.size()), 8 * c.lines + 8 * c.columns);
    EXPECT_EQ(A[ACTOR_SHOT_MIN_LEVEL][form], c.lines);   // arm 1 is next
    EXPECT_EQ(A[ACTOR_REL_X][form], c.lines ? 9 : 0);   // set to 10, drawn once since
    if (c.lines) {
      int32_t s = 1600 + 32 * c.level;
      for (int j = 0; j < 8; ++j) {
        const int b = bullets[j];
        EXPECT_EQ(B[BULLET_SPEED][b], s) << j;
        EXPECT_EQ(B[BULLET_ANGLE][b], 512) << j;   // forward: leftward from the right half
        EXPECT_EQ(B[BULLET_GRAPHIC][b], j == 7 ? 800 : 816) << j;
        s = s * 28 / 27;
      }
    }
    if (c.columns) {
      const int b = bullets[8 * c.lines];
      EXPECT_EQ(B[BULLET_FLAGS][b], 29);
      EXPECT_EQ(B[BULLET_ANGLE][b], 256);
      EXPECT_EQ(B[BULLET_ANGLE][bullets[8 * c.lines + 1]], 768);
    }
  }
  // Out of the middle rows the line is aimed, and the form turns back toward them.
  SetUp();
  A[PLAYER_POS_Y][player] = 130;
  const int high = OpenBoss(605, 480, 140, 4, 10);
  A[ACTOR_SHOT_MIN_LEVEL][high] = 1;
  RunEnemies();
  EXPECT_EQ(B[BULLET_ANGLE][SlotsOf(BulletPool, OBJ_ENEMY_BULLET)[0]], AimAtTargetPlayer(480, 140));
  EXPECT_EQ(A[ACTOR_VEL_Y][high], 8);
  EXPECT_EQ(A[ACTOR_REL_Y][high], 9);
  EXPECT_EQ(A[ACTOR_SHOT_MIN_LEVEL][high], 0);
}

// The movement the three forms share brakes a vertical run once the form is
// above row 120 or below row 359, one unit a frame, whatever else it does
// (between its every-64-frames turns, while it is not dashing).
TEST_F(SylkeForms, TheFormsBrakeAboveRow120AndBelowRow359) {
  struct Case { int32_t type, age, y, vy, after; };
  const Case cases[] = {
      {605, 5, 360, 8, 7},   {605, 5, 359, 8, 8},    {605, 5, 500, 3, 2},  {605, 5, 360, -8, -8},
      {605, 5, 119, -8, -7}, {605, 5, 120, -8, -8},  {605, 5, 119, 8, 8},
      {606, 101, 360, 8, 7}, {606, 101, 359, 8, 8},  {607, 5, 360, 8, 7},  {607, 5, 359, 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " at y " << c.y << " with vy " << c.vy);
    SetUp();
    const int form = OpenBoss(c.type, 480, c.y, c.age, 10);
    A[ACTOR_VEL_Y][form] = c.vy;
    RunEnemies();
    EXPECT_EQ(A[ACTOR_VEL_Y][form], c.after);
    EXPECT_EQ(A[ACTOR_POS_Y][form], c.y + c.after);
  }
}

// pearl calls a KAREN where it stands when its age leaves 400 by 700.
TEST_F(SylkeForms, PearlCallsKarenWhenItsAgeMod700Is400) {
  struct Case { int32_t age; int karen; };
  const Case cases[] = {{399, 0}, {400, 1}, {401, 0}, {700, 0}, {1099, 0}, {1100, 1}, {1800, 1}, {2500, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    SetUp();
    const int form = OpenBoss(607, 480, 240, c.age, 10);
    UpdateEnemy(form);   // the pearl form alone: a KAREN it calls stays as made
    EXPECT_EQ(LiveActors(614), c.karen);
    if (c.karen > 0) {
      const int karen = Only(614);
      EXPECT_EQ(A[ACTOR_POS_X][karen], 480);
      EXPECT_EQ(A[ACTOR_POS_Y][karen], 240);
    }
  }
}

// emerald calls one KAWORI at age 1100 of each 1200, or at once below 200
// hit points, never a second while one lives, at most one per 1200 ages;
// it holds its fire while one lives.
TEST_F(SylkeForms, EmeraldCallsOneKaworiAtATime) {
  EnemyKindTable[612 - OBJ_ENEMY_FIRST].step = nullptr;   // the KAWORI stays where it is called
  const int form = OpenBoss(605, 480, 240, 1099, 10);
  auto step = [&](int32_t age, int32_t hp) {
    A[ACTOR_AGE][form] = age;
    A[ACTOR_HP][form] = hp;
    A[ACTOR_VEL_X][form] = A[ACTOR_VEL_Y][form] = 0;
    A[ACTOR_POS_X][form] = 480;
    A[ACTOR_POS_Y][form] = 240;
    RunEnemies();
    return LiveActors(612);
  };
  auto dismiss = [&] { RemoveEveryEnemyOfType(612); };
  EXPECT_EQ(step(1099, 400), 0);
  EXPECT_EQ(step(1100, 400), 1);
  const int kawori = Only(612);
  EXPECT_EQ(A[ACTOR_POS_X][kawori], 480);
  EXPECT_EQ(A[ACTOR_POS_Y][kawori], 240);
  EXPECT_EQ(A[ACTOR_SHOT_MAX_LEVEL][form], 1);
  ResetEnemyBullets();
  EXPECT_EQ(step(1200, 150), 1);      // one lives: no second, and no fire
  EXPECT_EQ(LiveBullets(), 0);
  dismiss();
  EXPECT_EQ(step(1199, 150), 0);      // low on hit points, but this 1200 had its KAWORI
  EXPECT_EQ(step(1201, 150), 1);      // a new 1200: at once
  dismiss();
  EXPECT_EQ(step(1300, 150), 0);
  EXPECT_EQ(step(2300, 400), 0);      // two called by age 2399
  EXPECT_EQ(step(2400, 150), 1);
  EXPECT_EQ(A[ACTOR_SHOT_MAX_LEVEL][form], 3);
}

// jet slides out toward x = 480 or 120 during its entry, then throws wheels
// at 8 pixels a frame along the volley's direction; below 200 hit points it
// calls its TOMOE to the side it is on, clears the screen of bullets and
// hides for good: shots no longer reach it, and the TOMOE's death is its own.
TEST_F(SylkeForms, JetSlidesThrowsWheelsAndHidesBehindItsTomoe) {
  const struct { int32_t from, to; } slides[] = {{400, 480}, {470, 480}, {200, 120}, {320, 320}, {500, 500}};
  for (const auto& s : slides) {
    SCOPED_TRACE(s.from);
    SetUp();
    const int form = SpawnEnemy(606, s.from, 240);
    RunEnemies(61);
    EXPECT_EQ(A[ACTOR_POS_X][form], s.to);
  }
  SetUp();
  const int form = OpenBoss(606, 480, 240, 96, 10);
  RunEnemies();
  const int wheel = Only(615);
  // At 8 along 512: -7, the game's pi being a hair above pi.
  EXPECT_EQ(A[ACTOR_VEL_X][wheel], -7);
  EXPECT_EQ(A[ACTOR_VEL_Y][wheel], 0);
  EXPECT_EQ(A[ACTOR_REL_X][form], 9);
  A[ACTOR_HP][form] = 199;
  RunEnemies();
  const int tomoe = Only(613);
  EXPECT_EQ(A[ACTOR_POS_X][tomoe], 480);
  EXPECT_EQ(A[ACTOR_POS_Y][tomoe], 240);
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][form], 0);
  EXPECT_EQ(LiveActors(OBJ_BULLET_CANCEL), 1);
  A[ACTOR_AGE][form] = 120;   // no more wheels
  RunEnemies();
  EXPECT_EQ(LiveActors(615), 1);
  A[ACTOR_HP][tomoe] = 0;
  RunEnemies(2);
  EXPECT_EQ(LiveActors(606), 0);
}

// A TOMOE that finds no room leaves jet open to shots: it would otherwise
// stay out of their reach with nothing to kill but itself.
TEST_F(SylkeForms, JetWithoutItsTomoeStaysOpenToShots) {
  const int form = OpenBoss(606, 200, 240, 100, 10);
  A[ACTOR_HP][form] = 150;
  FillActorPool();
  RunEnemies();
  EXPECT_EQ(LiveActors(613), 0);
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][form], 6400);
  EXPECT_EQ(A[ACTOR_SHOT_MAX_LEVEL][form], 1);   // called once, throws no more wheels
  // With room for it, on the left half: to x = 160.
  SetUp();
  const int left = OpenBoss(606, 200, 300, 100, 10);
  A[ACTOR_HP][left] = 150;
  FillActorPool(1);
  RunEnemies();
  const int tomoe = Only(613);
  EXPECT_EQ(A[ACTOR_POS_X][tomoe], 160);
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][left], 0);
}

// jet and pearl restart the phase clock at 1 when they appear (not after time over).
TEST_F(SylkeForms, JetAndPearlRestartThePhaseClock) {
  for (const int32_t type : {606, 607}) {
    for (const int32_t clock : {1500, PHASE_TIME_LIMIT}) {
      SCOPED_TRACE(type * 10000 + clock);
      SetUp();
      SetClock(clock, PHASE_TIME_LIMIT);
      SpawnEnemy(type, 480, 240);
      RunEnemies();
      EXPECT_EQ(Clock(), clock < PHASE_TIME_LIMIT ? 1 : clock);
    }
  }
}

// Below 200 hit points pearl stops and is drawn to (560, 240), up to 8 one-pixel
// steps on each axis a frame; 49 frames on its last stage begins.
TEST_F(SylkeForms, PearlsChangeDrawsItToTheRight) {
  const int form = OpenBoss(607, 300, 460, 1, 10);
  A[ACTOR_HP][form] = 199;
  A[ACTOR_VEL_X][form] = 3;
  A[ACTOR_VEL_Y][form] = -2;
  std::vector<int32_t> xs, ys;
  for (int f = 0; f < 50; ++f) {
    RunEnemies();
    xs.push_back(A[ACTOR_POS_X][form]);
    ys.push_back(A[ACTOR_POS_Y][form]);
    ASSERT_EQ(A[ACTOR_VEL_X][form], 0);
    ASSERT_EQ(A[ACTOR_VEL_Y][form], 0);
    ASSERT_EQ(A[ACTOR_HEADING][form] >= 9999, f >= 48) << f;
  }
  EXPECT_EQ(xs[0], 308);   // the volley's and the move's speeds do not count
  EXPECT_EQ(ys[0], 452);
  EXPECT_EQ(xs[31], 556);
  EXPECT_EQ(xs[32], 560);
  EXPECT_EQ(ys[26], 244);
  EXPECT_EQ(ys[27], 240);
  EXPECT_EQ(xs.back(), 560);
}

// The last stage: a guard every third frame, 8 at radius 96, 12 at 192 and
// 16 at 288, children of the form; the rings start turning with the 36th.
// Shots reach the form only once fewer than 20 guards are left; it then
// fires lines in fans of five.
TEST_F(SylkeForms, PearlsGuardsAndItsLastStage) {
  EnemyKindTable[627 - OBJ_ENEMY_FIRST].step = nullptr;   // the guards keep the places they are given
  const int form = OpenBoss(607, 560, 240, 0, 10);
  A[ACTOR_HEADING][form] = 12000;
  for (int f = 0; f < 108; ++f) {
    RunEnemies();
    ASSERT_EQ(A[ACTOR_HIT_RADIUS][form], 0) << f;
  }
  const std::vector<int> guards = SlotsOf(ActorPool, 627);
  ASSERT_EQ(guards.size(), 36u);
  const struct { int k; int32_t angle, radius; } places[] = {
      {0, 64, 96}, {7, 960, 96}, {8, 0, 192}, {19, 935, 192}, {20, 32, 288}, {35, 992, 288}};
  for (const auto& p : places) {
    const int g = guards[p.k];
    EXPECT_EQ(A[ACTOR_PARENT][g], form);
    EXPECT_EQ(A[ACTOR_STATE][g], p.angle);
    EXPECT_EQ(A[ACTOR_HEADING][g], p.radius);
    EXPECT_EQ(A[ACTOR_ANIM][g], 1);
  }
  EXPECT_EQ(LiveBullets(), 0);
  // 17 shot down: 19 left, and shots reach it again.
  for (int k = 0; k < 16; ++k) FreeActor(guards[k]);
  RunEnemies();
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][form], 0);
  FreeActor(guards[16]);
  A[ACTOR_AGE][form] = 200;
  RunEnemies();
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][form], 8000);
  EXPECT_EQ(LiveBullets(), 8 * 5);
  EXPECT_EQ(A[ACTOR_SHOT_MIN_LEVEL][form], 1);
}

// The shared figure with character 1's cells: legs unmirrored, the torso
// further right, and a turning shield over it while shots cannot reach it.
TEST_F(SylkeForms, TheFigureAndItsShield) {
  const int form = OpenBoss(605, 400, 240, 0, 10);   // the player is to its left: f = 1
  A[ACTOR_HIT_RADIUS][form] = 0;
  FrameCounter = 0;
  HeadlessTraceClear();
  DrawEnemy(form);
  const std::vector<TraceEntry> drawn = Trace();
  ASSERT_EQ(drawn.size(), 7u);
  const int32_t x = 400 - 4 + 24, y = 240 - 4;
  EXPECT_EQ(drawn[0].op, TRACE_GRAPH);
  EXPECT_EQ(drawn[0].handle, 1024 + 21);
  EXPECT_EQ(drawn[0].coords[0], x - 48 + 8);
  EXPECT_EQ(drawn[0].coords[1], y + 20 + 12);
  EXPECT_EQ(drawn[1].coords[1], y + 28 - 8);
  EXPECT_EQ(drawn[3].handle, 1024 + 6);
  EXPECT_EQ(drawn[3].coords[0], x - 48);
  EXPECT_EQ(drawn[6].handle, 1074);
  EXPECT_EQ(drawn[6].blendMode, BLEND_ADD);
  EXPECT_EQ(drawn[6].blendStrength, 192);
  EXPECT_EQ(drawn[6].coords[0], x - 24);
  EXPECT_EQ(drawn[6].coords[1], y);
  EXPECT_DOUBLE_EQ(drawn[6].scale, 2.0);
  A[ACTOR_HIT_RADIUS][form] = 6400;
  HeadlessTraceClear();
  DrawEnemy(form);
  EXPECT_TRUE(DrawnCell(1074).empty());
}

}  // namespace
