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

// The offset of a point at an angle and radius: the game's pi is a hair above
// pi, so straight up, down or left come out one pixel short.
int32_t OffX(int32_t angle, int32_t r) { return static_cast<int32_t>(std::cos(angle * PI / 512) * r); }
int32_t OffY(int32_t angle, int32_t r) { return static_cast<int32_t>(std::sin(angle * PI / 512) * r); }

class RuenForms : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
    player = PlacePlayer(0, 100, 240);
    A[PLAYER_INVULNERABLE][player] = 1 << 30;
  }
  static int32_t Clock() { return A[CTRL_AREA_CLOCK][CONTROLLER_SLOT]; }
  // One frame as the game runs it: the controller's clock, then the enemies.
  static void Frame() {
    AreaTimer = Clock();
    A[CTRL_AREA_CLOCK][CONTROLLER_SLOT] += 1;
    RunEnemies();
  }
  int32_t player = 0;
};

// murakumo rises from below and stops; its age restarts when shots can reach
// it, so its blades move out twice over: to 128 pixels.
TEST_F(RuenForms, MurakumoRisesStopsAndItsBladesEndAt128Pixels) {
  const int form = SpawnEnemy(602, 480, 512);
  A[ACTOR_REL_X][form] = A[ACTOR_REL_Y][form] = 0;
  int opened = -1;
  for (int f = 0; f < 200 && opened < 0; ++f) {
    Frame();
    if (A[ACTOR_HIT_RADIUS][form] > 0) opened = f;
  }
  ASSERT_EQ(opened, 72);   // 20 frames up, 32 easing, 20 still, then it opens
  EXPECT_EQ(A[ACTOR_AGE][form], 0);
  EXPECT_EQ(A[ACTOR_ANIM][form], 64);
  EXPECT_EQ(A[ACTOR_POS_X][form], 480);
  EXPECT_LT(A[ACTOR_POS_Y][form], 240);
  EXPECT_EQ(A[ACTOR_VEL_Y][form], 0);
  const int32_t stopped = A[ACTOR_POS_Y][form];
  for (int f = 0; f < 40; ++f) Frame();
  EXPECT_EQ(A[ACTOR_POS_Y][form], stopped);
  EXPECT_EQ(A[ACTOR_ANIM][form], 128);
  EXPECT_EQ(A[ACTOR_SHOT_MIN_LEVEL][form], 256);   // opened 8 a frame, no further
}

// Every 16 frames a blade, the two in turn, fires rings of eight at rising
// speeds: (level / 7) x 2 + 6 of them, with motion pattern 6 or 7.
TEST_F(RuenForms, MurakumoFiresRingsFromEachBladeInTurn) {
  for (const int32_t level : {6, 7, 21}) {
    for (const int32_t age : {32, 48}) {
      SCOPED_TRACE(level * 1000 + age);
      SetUp();
      const int form = OpenBoss(602, 400, 240, age, level);
      A[ACTOR_ANIM][form] = 64;
      A[ACTOR_SHOT_MIN_LEVEL][form] = 100;
      A[ACTOR_SHOT_MAX_LEVEL][form] = 200;
      RunEnemies();
      const int32_t k = (age / 16) % 2;
      // The blade after this frame's turn: spread 108, middle 200 + 1 + level / 2.
      const int32_t blade = 200 + 1 + level / 2 + (k == 0 ? -108 : 108);
      const int32_t px = 400 + OffX(blade, 64);
      const int32_t py = 240 + OffY(blade, 64);
      const std::vector<int> bullets = SlotsOf(BulletPool, OBJ_ENEMY_BULLET);
      const int fans = (level / 7) * 2 + 6;
      ASSERT_EQ(static_cast<int>(bullets.size()), 8 * fans);
      for (int i = 0; i < 8 * fans; ++i) {
        const int b = bullets[i];
        ASSERT_EQ(B[BULLET_SPEED][b], 640 + 32 * level + 32 * (i / 8)) << i;
        EXPECT_EQ(B[BULLET_GRAPHIC][b], 768 + 8 * k);
        EXPECT_EQ(B[BULLET_FLAGS][b], 6 + k);
        EXPECT_EQ(B[BULLET_FIX_X][b], px * 256);
        EXPECT_EQ(B[BULLET_FIX_Y][b], py * 256);
      }
    }
  }
}

// murakumo, standing still, follows the target up and down: every fourth
// frame its vertical speed changes by one toward the target's side, up to 4
// either way, only while the target is outside the flat cones about left and
// right and the form inside rows 120..319; out of those rows it brakes.
TEST_F(RuenForms, MurakumoFollowsTheTargetUpAndDownAtUpTo4) {
  struct Case { const char* what; int32_t age, y, playerY, vy, after; };
  const Case cases[] = {
      {"up, from -3 to the cap", 4, 240, 40, -3, -4},
      {"up, at the cap", 4, 240, 40, -4, -4},
      {"down, from 3 to the cap", 4, 240, 440, 3, 4},
      {"down, at the cap", 4, 240, 440, 4, 4},
      {"up from row 120", 4, 120, 0, 0, -1},
      {"not up from row 119: the brake", 4, 119, 0, 0, 0},
      {"down from row 319", 4, 319, 479, 0, 1},
      {"not down from row 320", 4, 320, 479, 0, 0},
      {"the target level with it", 4, 240, 240, 2, 2},
      {"only every fourth frame", 5, 240, 40, -2, -2},
      {"braking above row 120", 5, 100, 0, -3, -2},
      {"braking below row 319", 5, 330, 479, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    A[PLAYER_POS_X][player] = c.playerY == 240 ? 100 : 400;   // straight above or below, else to its left
    A[PLAYER_POS_Y][player] = c.playerY;
    const int form = OpenBoss(602, 400, c.y, c.age, 5);
    A[ACTOR_VEL_Y][form] = c.vy;
    RunEnemies();
    EXPECT_EQ(A[ACTOR_VEL_Y][form], c.after);
    EXPECT_EQ(A[ACTOR_VEL_X][form], 0);
    EXPECT_EQ(A[ACTOR_POS_Y][form], c.y + c.after);
  }
}

// masakado and ikaruga wind the phase clock back 3 a frame (4 against the
// controller's 1) for their first 100 frames of age; masakado's age stays 0
// until shots can reach it, so its gift also lasts through its entry.
TEST_F(RuenForms, TheTimeGiftWindsTheClockBack) {
  const struct { int32_t type; int frames; } cases[] = {{603, 161}, {604, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    SetClock(1000, PHASE_TIME_LIMIT);
    const int form = SpawnEnemy(c.type, 480, 240);
    int wound = 0, last = -1;
    for (int f = 0; f < 300; ++f) {
      const int32_t before = Clock();
      const bool entry = A[ACTOR_HIT_RADIUS][form] < 1;
      Frame();
      if (c.type == 603 && entry) {
        ASSERT_EQ(A[ACTOR_AGE][form], 0) << f;
      }
      if (Clock() - before == -3) {
        wound += 1;
        last = f;
      } else {
        ASSERT_EQ(Clock() - before, 1) << f;
      }
    }
    EXPECT_EQ(wound, c.frames);
    EXPECT_EQ(last, c.frames - 1);   // from the first frame on, without a break
  }
  // Not after time over, and never down to 0 (a step alone: the clock stands).
  const struct { int32_t clock, after; } edges[] = {
      {PHASE_TIME_LIMIT, PHASE_TIME_LIMIT}, {PHASE_TIME_LIMIT - 1, PHASE_TIME_LIMIT - 5}, {4, 4}, {5, 1}};
  for (const auto& e : edges) {
    SCOPED_TRACE(e.clock);
    SetUp();
    SpawnEnemy(604, 480, 240);
    SetClock(e.clock, PHASE_TIME_LIMIT);
    RunEnemies();
    EXPECT_EQ(Clock(), e.after);
  }
}

// In its first half masakado's 48-frame windows end in a sweep of lasers
// from 10 steps of d before the player's direction, two a frame, each turned
// d further and slower by 25 - level than the last, across and beyond it.
TEST_F(RuenForms, MasakadoSweepsLasersAcrossThePlayersDirection) {
  const struct { int32_t age; int32_t side; } cases[] = {{32, 0}, {80, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    SetUp();
    const int32_t level = 8, d = level / 4 + 3;
    const int form = OpenBoss(603, 480, 240, c.age, level);
    A[ACTOR_ANIM][form] = 96;
    const int32_t aim = AimAtTargetPlayer(480, 240);
    RunEnemies(8);
    std::vector<int32_t> angles, speeds;
    for (int s : SlotsOf(ShotPool, OBJ_ENEMY_LASER)) {
      angles.push_back(ShotPool.field[SHOT_ANGLE][s]);
      speeds.push_back(ShotPool.field[SHOT_SPEED][s]);
    }
    ASSERT_EQ(angles.size(), 16u);
    const int32_t turn = c.side == 0 ? d : -d;
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(angles[i], aim - 10 * turn + (i + 1) * turn) << i;
      EXPECT_EQ(speeds[i], 2000 - (25 - level) * i) << i;
    }
    EXPECT_EQ(A[c.side == 0 ? ACTOR_REL_Y : ACTOR_REL_X][form], 9);   // the arm that sweeps, drawn once since
  }
}

// In its second half (ages 256..511 of each 512) masakado fires a laser
// from itself along each blade's angle when u = age mod 256 lies in 49..159
// and is a multiple of 7; its front arm recoils.
TEST_F(RuenForms, MasakadoFiresBladeLasersEverySeventhFrameOfItsSecondHalf) {
  struct Case { int32_t age; int lasers; };
  const Case cases[] = {
      {256 + 48, 0}, {256 + 49, 2}, {256 + 50, 0}, {256 + 55, 0}, {256 + 56, 2},
      {256 + 154, 2}, {256 + 161, 0}, {768 + 63, 2}, {49, 0},   // the first half sweeps instead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    SetUp();
    const int32_t level = 5;
    const int form = OpenBoss(603, 480, 240, c.age, level);
    A[ACTOR_ANIM][form] = 96;
    A[ACTOR_SHOT_MIN_LEVEL][form] = 256;
    A[ACTOR_SHOT_MAX_LEVEL][form] = 300;
    RunEnemies();
    const std::vector<int> lasers = SlotsOf(ShotPool, OBJ_ENEMY_LASER);
    ASSERT_EQ(static_cast<int>(lasers.size()), c.lasers);
    EXPECT_EQ(A[ACTOR_REL_X][form], c.lasers ? 3 : 0);   // set to 4, drawn once since
    // The middle turned back by 2 x level this frame: the blades at 290 -+ 256.
    for (int j = 0; j < c.lasers; ++j) {
      const int s = lasers[j];
      EXPECT_EQ(ShotPool.field[SHOT_ANGLE][s], 290 + (j == 0 ? -256 : 256)) << j;
      EXPECT_EQ(ShotPool.field[SHOT_SPEED][s], 2400) << j;
      EXPECT_EQ(ShotPool.field[SHOT_GRAPHIC][s], 1046) << j;
      EXPECT_EQ(ShotPool.field[SHOT_LASER_TIME][s], 2) << j;
      EXPECT_EQ(ShotPool.field[SHOT_HIT_RADIUS][s], 512) << j;
      EXPECT_EQ(ShotPool.field[SHOT_POS_X][s], 480) << j;
      EXPECT_EQ(ShotPool.field[SHOT_POS_Y][s], 240) << j;
    }
  }
}

// Above level 5 ikaruga fires an aimed fan of 25 bullets 41 apart when
// u = age mod 256 leaves 24 by 32 (past age 30), and above level 10 a
// second fan of 16 64 apart along the same aim.
TEST_F(RuenForms, IkarugaFiresAimedFansWhenUMod32Is24) {
  struct Case { int32_t age, level; int wide, ring; };
  const Case cases[] = {
      {56, 6, 25, 0}, {56, 5, 0, 0},  {56, 11, 25, 16}, {55, 6, 0, 0},  {57, 6, 0, 0},
      {88, 6, 25, 0}, {280, 6, 25, 0}, {24, 21, 0, 0},   // not before age 31
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "age " << c.age << " level " << c.level);
    SetUp();
    const int form = OpenBoss(604, 480, 200, c.age, c.level);   // off the middle row: no blade rings
    A[ACTOR_ANIM][form] = 96;
    const int32_t aim = AimAtTargetPlayer(480, 200);
    RunEnemies();
    const std::vector<int> bullets = SlotsOf(BulletPool, OBJ_ENEMY_BULLET);
    ASSERT_EQ(static_cast<int>(bullets.size()), c.wide + c.ring);
    for (int i = 0; i < c.wide + c.ring; ++i) {
      const int b = bullets[i];
      const bool wide = i < c.wide;
      const int k = wide ? i : i - c.wide;
      const int32_t n = wide ? 25 : 16, spacing = wide ? 41 : 64;
      EXPECT_EQ(B[BULLET_ANGLE][b], (aim - (n - 1) * spacing / 2 + 1024) % 1024 + k * spacing) << i;
      EXPECT_EQ(B[BULLET_SPEED][b], (wide ? 768 : 512) + 32 * c.level) << i;
      EXPECT_EQ(B[BULLET_GRAPHIC][b], wide ? 800 : 816) << i;
      EXPECT_EQ(B[BULLET_FIX_X][b], 480 * 256) << i;
      EXPECT_EQ(B[BULLET_FIX_Y][b], 200 * 256) << i;
    }
  }
}

// ikaruga's middle is turned toward 512 from 0, exactly opposite: it never
// turns, and its blades stand straight above and below it; their rings come
// only in frames in which it stands exactly at y = 240, which it nears a
// pixel at a time, 4 a frame, never past.
TEST_F(RuenForms, IkarugaFiresItsBladeRingsOnlyAtTheMiddle) {
  const int form = OpenBoss(604, 480, 232, 64, 5);
  A[ACTOR_ANIM][form] = 96;
  A[ACTOR_SHOT_MIN_LEVEL][form] = 256;
  std::vector<int32_t> ys, bullets;
  for (int f = 0; f < 6; ++f) {
    RunEnemies();
    ys.push_back(A[ACTOR_POS_Y][form]);
    bullets.push_back(LiveBullets());
  }
  EXPECT_EQ(ys, (std::vector<int32_t>{236, 240, 240, 240, 240, 240}));
  // Ages 64..69 with y 232, 236, 240, 240, 240, 240 before each move: rings
  // on the even ages at y = 240 only.
  EXPECT_EQ(bullets, (std::vector<int32_t>{0, 0, 16, 16, 32, 32}));
  EXPECT_EQ(A[ACTOR_SHOT_MAX_LEVEL][form], 0);
  // Blade 0 at -256: straight above; blade 1 straight below (the blades swing in by 3 a frame).
  const std::vector<int> all = SlotsOf(BulletPool, OBJ_ENEMY_BULLET);
  EXPECT_EQ(B[BULLET_FIX_X][all[0]], (480 + OffX(-256, 87)) * 256);
  EXPECT_EQ(B[BULLET_FIX_Y][all[0]], (240 + OffY(-256, 87)) * 256);
  EXPECT_EQ(B[BULLET_FIX_Y][all[8]], (240 + OffY(256, 87)) * 256);
  EXPECT_EQ(B[BULLET_GRAPHIC][all[8]], 772);
  EXPECT_EQ(B[BULLET_FLAGS][all[8]], 3);

  SetUp();
  const int above = OpenBoss(604, 480, 243, 64, 5);
  RunEnemies();
  EXPECT_EQ(A[ACTOR_POS_Y][above], 240);
  EXPECT_EQ(LiveBullets(), 0);   // three pixels off the middle on an even age: no rings
}

// The shared drawing: ikaruga's glow, the blades (murakumo's turned with
// them), then the figure of character 3's cells, its torso and head in a
// three-frame cycle of the whole screen's frame count.
TEST_F(RuenForms, TheDrawingGlowBladesAndFigure) {
  const int form = OpenBoss(604, 400, 240, 10, 5);   // the player is to its left: f = 1
  A[ACTOR_SHOT_SPEED_PER_LEVEL][form] = 150;
  A[ACTOR_ANIM][form] = 64;
  A[ACTOR_SHOT_MIN_LEVEL][form] = 256;
  FrameCounter = 8;
  HeadlessTraceClear();
  DrawEnemy(form);
  const std::vector<TraceEntry> drawn = Trace();
  ASSERT_EQ(drawn.size(), 3u + 6u);
  EXPECT_EQ(drawn[0].handle, 4080);
  EXPECT_EQ(drawn[0].blendMode, BLEND_ADD);
  EXPECT_EQ(drawn[0].blendStrength, 200);
  EXPECT_DOUBLE_EQ(drawn[0].scale, 1.0);
  EXPECT_DOUBLE_EQ(drawn[0].angle, -10 * PI / 256);
  EXPECT_EQ(drawn[1].handle, 167);
  EXPECT_DOUBLE_EQ(drawn[1].angle, 0.0);
  EXPECT_EQ(drawn[1].coords[1], 240 + OffY(-256, 64));
  EXPECT_EQ(drawn[2].coords[1], 240 + OffY(256, 64));
  // Figure: legs mirrored, front arm, torso, head, rear arm.
  const int32_t x = 400 - 4 + 24;
  const int32_t y = 240 + static_cast<int32_t>(std::sin(10 * PI / 64) * 16) - 4;
  EXPECT_EQ(drawn[3].op, TRACE_MIRRORED);
  EXPECT_EQ(drawn[3].handle, 1124 + 21);
  EXPECT_EQ(drawn[3].coords[0], x - 28);
  EXPECT_EQ(drawn[5].handle, 1124 + 16);
  EXPECT_EQ(drawn[6].handle, 1124 + 6 + 1);
  EXPECT_EQ(drawn[6].coords[0], x - 56);
  EXPECT_EQ(drawn[7].handle, 1124 + 3 + 1);
  EXPECT_EQ(drawn[7].coords[1], y - 48);
  EXPECT_EQ(drawn[8].handle, 1124 + 15);

  // murakumo's blades turn with their angle.
  const int blades = OpenBoss(602, 300, 240, 10, 5);
  A[ACTOR_ANIM][blades] = 64;
  A[ACTOR_SHOT_MIN_LEVEL][blades] = 100;
  A[ACTOR_SHOT_MAX_LEVEL][blades] = 300;
  HeadlessTraceClear();
  DrawEnemy(blades);
  const std::vector<TraceEntry> murakumo = Trace();
  ASSERT_GE(murakumo.size(), 2u);
  EXPECT_EQ(murakumo[0].handle, 165);
  EXPECT_DOUBLE_EQ(murakumo[0].angle, (200 + 768) * PI / 512);
  EXPECT_DOUBLE_EQ(murakumo[1].angle, (400 + 768) * PI / 512);
}

// An arm's recoil counter, set to 10 by a volley, is counted down by the
// drawing: recoiled cell pushed back by 3 - c while it is 4 or more, the
// next cell for the last four, then rest. Above 30 it reads as rest and stays.
TEST_F(RuenForms, ArmsRecoilAndComeBackToRest) {
  const int form = OpenBoss(603, 200, 240, 0, 5);   // the player is to its left: f = 1
  A[ACTOR_SHOT_MIN_LEVEL][form] = 256;
  const int32_t x = 200 - 4 + 24;
  struct Drawn { int32_t cell, x, counter; };
  std::vector<Drawn> seen;
  A[ACTOR_REL_X][form] = 10;
  for (int i = 0; i < 11; ++i) {
    HeadlessTraceClear();
    DrawEnemy(form);
    const TraceEntry arm = Trace()[2 + 2];   // two blades, two legs
    seen.push_back({arm.handle - 1124, arm.coords[0] - (x - 64), A[ACTOR_REL_X][form]});
  }
  const std::vector<Drawn> expected = {
      {18, -6, 9}, {18, -5, 8}, {18, -4, 7}, {18, -3, 6}, {18, -2, 5}, {18, -1, 4},
      {20, 0, 3},  {20, 0, 2},  {20, 0, 1},  {20, 0, 0},  {16, 0, 0},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].cell, expected[i].cell) << i;
    EXPECT_EQ(seen[i].x, expected[i].x) << i;
    EXPECT_EQ(seen[i].counter, expected[i].counter) << i;
  }
  // A spawn position left in the field reads as rest; 30 still counts.
  for (const int32_t counter : {31, 480, 30}) {
    SCOPED_TRACE(counter);
    A[ACTOR_REL_Y][form] = counter;
    HeadlessTraceClear();
    DrawEnemy(form);
    const TraceEntry rear = Trace().back();
    EXPECT_EQ(rear.handle - 1124, counter > 30 ? 15 : 17);
    EXPECT_EQ(A[ACTOR_REL_Y][form], counter > 30 ? counter : 29);
  }
  // At 30 frames per second the undrawn frames leave the counters alone.
  A[ACTOR_REL_X][form] = 10;
  Config.frameRate = 1;
  for (int f = 0; f < 4; ++f) {
    OddFrame = f % 2;
    UpdateEnemy(form);
  }
  Config.frameRate = 0;
  OddFrame = 0;
  EXPECT_EQ(A[ACTOR_REL_X][form], 8);
}

}  // namespace
