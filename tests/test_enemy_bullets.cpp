/*
 * Exercises the enemy-bullet code through the BattleTest fixture by spawning bullets, firing
 * volleys, stepping each motion pattern with UpdateEnemyBullet, and then checking the effects on
 * the player, shield familiar, shot pool and draw trace. Each case first resets what it depends on
 * (ResetEnemyBullets, ResetActors, ResetObjectPools or a full SetUp), so slot numbers, serials and
 * counters start from known values. Results are read straight from the BulletPool, ActorPool and
 * ShotPool field tables. Randomised helpers are checked by reseeding the generator and replaying
 * the same draws in the same order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/enemies/enemy_bullets.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
// B and A are references to the global pools' field tables, indexed as [field][slot], so writes
// through them change exactly the state the code under test reads.
auto& B = BulletPool.field;
auto& A = ActorPool.field;

class EnemyBullets : public BattleTest {
 protected:
  // An enemy of spawn level L in the first free slot, to own bullets.
  static int PlaceOwner(int32_t level, int32_t serial) {
    // Takes the first free slot from AllocActor; bullets spawned with this slot as owner copy its
    // spawn level and serial, and some patterns scale their turning or braking by that level.
    const int slot = AllocActor();
    A[ACTOR_TYPE][slot] = 514;
    A[ACTOR_SPAWN_LEVEL][slot] = level;
    A[ACTOR_SERIAL][slot] = serial;
    return slot;
  }
  static void Step(int frames = 1) {
    // Drives every live enemy bullet through the generic pool runner once per frame, as opposed to
    // the tests below that call UpdateEnemyBullet on one slot.
    for (int f = 0; f < frames; ++f) RunPool(BulletPool, OBJ_ENEMY_BULLET);
  }
};

// Angles run 0..1023 for a full turn, so 256 is a quarter turn and 512 is a half turn; positions
// are kept in fixed point with 8 fraction bits, which is why FIX_X is 300 * 256.
TEST_F(EnemyBullets, SpawnFillsTheBulletFromItsOwner) {
  PlacePlayer(0, 100, 240);
  const int owner = PlaceOwner(12, 777);
  const int b = SpawnEnemyBullet(300, 240, 256, 1000, 816, BULLET_NO_GRAZE | 5, owner);
  ASSERT_GE(b, 0);
  EXPECT_EQ(B[BULLET_TYPE][b], OBJ_ENEMY_BULLET);
  EXPECT_EQ(B[BULLET_VEL_X][b], 0);        // cos of a quarter turn is a tiny negative number
  EXPECT_EQ(B[BULLET_VEL_Y][b], 999);       // pi is the single-precision value: a shade more
  EXPECT_EQ(B[BULLET_FIX_X][b], 300 * 256);
  EXPECT_EQ(B[BULLET_AIM_ANGLE][b], 511);   // straight left is a shade under 512 for the same reason
  EXPECT_EQ(B[BULLET_START_SPEED][b], 1000);
  EXPECT_EQ(B[BULLET_HIT_RADIUS][b], 40);
  // Life 3000 and cooldown 1000 come from the spawn; the BULLET_NO_GRAZE flag is what sets the
  // 1000-update graze cooldown.
  EXPECT_EQ(B[BULLET_LIFE][b], 3000);
  EXPECT_EQ(B[BULLET_GRAZE_COOLDOWN][b], 1000);
  EXPECT_EQ(B[BULLET_OWNER_LEVEL][b], 12);
  EXPECT_EQ(B[BULLET_OWNER_SERIAL][b], 777);
  // The fixture resets the serial counter, so the first bullet of a test takes SERIAL_AREA_START.
  EXPECT_EQ(B[BULLET_SERIAL][b], SERIAL_AREA_START);

  // Without an owner: level and serial 0. Harmless: no radius, short life.
  const int r = SpawnEnemyBullet(0, 0, 0, 100, 800, 0, 0);
  EXPECT_EQ(B[BULLET_OWNER_LEVEL][r], 0);
  EXPECT_EQ(B[BULLET_OWNER_SERIAL][r], 0);
  // At angle 0 the cosine is exactly 1, so speed 512 passes through to VEL_X unchanged; harmless
  // bullets get radius 0 and a life of 15 updates.
  const int h = SpawnHarmlessBullet(10, 20, 0, 512, 892);
  EXPECT_EQ(B[BULLET_HIT_RADIUS][h], 0);
  EXPECT_EQ(B[BULLET_LIFE][h], 15);
  EXPECT_EQ(B[BULLET_VEL_X][h], 512);
}

// With the clock at the limit, a fired bullet is refused with -1 and neither the allocation cursor
// nor the live count moves, while harmless bullets are still created.
TEST_F(EnemyBullets, NoFiredBulletAfterTimeOverButHarmlessOnes) {
  SetClock(PHASE_TIME_LIMIT, PHASE_TIME_LIMIT);
  const int32_t cursor = BulletCursor;
  EXPECT_EQ(SpawnEnemyBullet(100, 100, 0, 1000, 800, 0, 0), -1);
  EXPECT_EQ(BulletCursor, cursor);
  EXPECT_EQ(BulletCount, 0);
  EXPECT_GE(SpawnHarmlessBullet(100, 100, 0, 1000, 892), 0);
}

// A fan starts at angle - (n-1)*spacing/2 and steps by spacing: 512 - 5*96/2 = 272, then 368 and
// so on. Only the start is folded into 0..1023, so 0 - 100 becomes 924 and the next two are 1024
// and 1124. With 2 bullets, 33/2 truncates to 16, giving 84 and 117.
TEST_F(EnemyBullets, VolleysSpreadAsTheirRulesSay) {
  struct Case {
    const char* what;
    void (*fire)();
    std::vector<int32_t> angles;
    std::vector<int32_t> speeds;
  };
  // Line speeds truncate at each step: 544*21/20 = 571, 571*21/20 = 599, 599*21/20 = 628.
  const Case cases[] = {
      {"fan of 6 spaced 96 round 512", [] { FireBulletFan(320, 240, 512, 384, 816, 0, 6, 96, 0); },
       {272, 368, 464, 560, 656, 752}, {384, 384, 384, 384, 384, 384}},
      {"fan across angle 0 wraps", [] { FireBulletFan(320, 240, 0, 500, 816, 0, 3, 100, 0); },
       {924, 1024, 1124}, {500, 500, 500}},
      {"even fan: the half spacing truncates", [] { FireBulletFan(320, 240, 100, 500, 816, 0, 2, 33, 0); },
       {84, 117}, {500, 500}},
      {"ring of 32", [] { FireBulletFan(320, 240, 0, 384, 800, 0, 32, 32, 0); }, {}, {}},
      {"line: each 21/20 of the one before", [] { FireBulletLine(320, 240, 300, 544, 768, 0, 4, 0); },
       {300, 300, 300, 300}, {544, 571, 599, 628}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetEnemyBullets();
    c.fire();
    const std::vector<int> slots = SlotsOf(BulletPool, OBJ_ENEMY_BULLET);
    // For the ring only the ends are checked: the first angle is (0 - 496 + 1024) % 1024 = 528,
    // and the last is 992 above it, so the ring does not wrap either.
    if (c.angles.empty()) {
      ASSERT_EQ(slots.size(), 32u);
      EXPECT_EQ(B[BULLET_ANGLE][slots[0]], (0 - (31 * 32) / 2 + 1024) % 1024);
      EXPECT_EQ(B[BULLET_ANGLE][slots[31]] - B[BULLET_ANGLE][slots[0]], 31 * 32);
      continue;
    }
    ASSERT_EQ(slots.size(), c.angles.size());
    for (size_t i = 0; i < slots.size(); ++i) {
      EXPECT_EQ(B[BULLET_ANGLE][slots[i]], c.angles[i]) << i;
      EXPECT_EQ(B[BULLET_SPEED][slots[i]], c.speeds[i]) << i;
    }
  }
}

// For each bullet the spray draws the sprite variant (skipped when plain), then a speed offset,
// then an angle offset; with a spread of 256 round 512, the angles fall at 384 plus the draw.
TEST_F(EnemyBullets, SpraysDrawVariantSpeedAndAngleInThatOrder) {
  for (bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "plain" : "with sprite variant");
    ResetEnemyBullets();
    SeedRandom(42);
    if (plain) {
      FireBulletSprayPlain(320, 240, 512, 800, 816, 0, 5, 256, 0);
    } else {
      FireBulletSpray(320, 240, 512, 800, 816, 0, 5, 256, 0);
    }
    // The digest is taken after firing and compared again after the replay, which proves the spray
    // made exactly the replayed draws and no others.
    const uint64_t after = RandomStateDigest();
    SeedRandom(42);
    const std::vector<int> slots = SlotsOf(BulletPool, OBJ_ENEMY_BULLET);
    ASSERT_EQ(slots.size(), 5u);
    for (int b : slots) {
      const int32_t variant = plain ? 0 : GetRandomInt(1);
      const int32_t speed = 800 + GetRandomInt(400);
      const int32_t angle = 384 + GetRandomInt(256);
      EXPECT_EQ(B[BULLET_GRAPHIC][b], 816 + 16 * variant);
      EXPECT_EQ(B[BULLET_SPEED][b], speed);
      EXPECT_EQ(B[BULLET_ANGLE][b], angle);
    }
    EXPECT_EQ(RandomStateDigest(), after);
  }
  // A spray of speed 1 still draws its speed from 0..1: both come up.
  ResetEnemyBullets();
  // With base speed 1 and 16 bullets, the test expects both 1 and 2 to appear, so the speed draw
  // keeps a nonzero range even at the smallest speed.
  FireBulletSpray(0, 0, 0, 1, 800, 0, 16, 0, 0);
  std::vector<int32_t> speeds;
  for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET)) speeds.push_back(B[BULLET_SPEED][b]);
  ASSERT_EQ(speeds.size(), 16u);
  EXPECT_EQ(*std::min_element(speeds.begin(), speeds.end()), 1);
  EXPECT_EQ(*std::max_element(speeds.begin(), speeds.end()), 2);
}

// PhaseLevel 14 feeds the rates of patterns 18, 19, 21 and 22. In each case, level is the owner's
// spawn level L and updates is the number of UpdateEnemyBullet calls. Example for pattern 6 over
// 70 updates: 41 frames turning 1 plus 29 frames turning 4 gives 41 + 29*4 = 157.
TEST_F(EnemyBullets, MotionPatterns) {
  PhaseLevel = 14;
  struct Case {
    const char* what;
    int32_t pattern, level, angle, speed, x, y, updates;
    int32_t wantAngle, wantSpeed;   // INT32_MIN: not checked
  };
  constexpr int32_t ANY = INT32_MIN;
  // Worked values: pattern 1 halves 1024 three times to 128; pattern 5 brakes 63 frames, 2100 -
  // 2016 = 84; pattern 23 reaches 15*300/30 = 150 after 15 frames of speeding up.
  const Case cases[] = {
      {"1 halves at 16, 32 and 48", 1, 5, 0, 1024, 100, 240, 49, 0, 128},
      {"1 before its first halving", 1, 5, 0, 1024, 100, 240, 16, 0, 1024},
      {"4 swings by L", 4, 3, 100, 500, 100, 240, 40, 100 - 3 * 10 + 3 * 20 - 3 * 10, 500},
      {"5 brakes 32 a frame between 17 and 79", 5, 3, 0, 2100, 40, 240, 100, 0, 2100 - 32 * 63},
      {"6 turns by L from 31 to 59, else 1", 6, 4, 0, 10, 300, 240, 70, 41 + 29 * 4, 10},
      {"11 turns after 30", 11, 4, 0, 10, 300, 240, 40, 9, 10},
      {"18 at level 14 turns 10 a frame", 18, 0, 0, 10, 300, 240, 5, 50, 10},
      {"19 at level 14 turns -10 a frame", 19, 0, 0, 10, 300, 240, 5, -50, 10},
      {"23 waits 60, then speeds up", 23, 0, 0, 300, 300, 240, 75, 0, 15 * 300 / 30},
      {"24 turns away from the middle at 20", 24, 0, 256, 10, 400, 100, 21, 0, 10},
      {"24 left of the middle", 24, 0, 256, 10, 200, 100, 21, 512, 10},
      {"25 stops after 14", 25, 0, 0, 512, 300, 240, 16, 0, 0},
      {"26 spins and brakes, then speeds up", 26, 0, 0, 1000, 300, 240, 40, 160, 8 * (1000 / 16)},
      {"28 brakes at 90..101 and speeds up at 156..167", 28, 0, 0, 600, 300, 240, 200, 0, 600},
      {"28 mid-brake", 28, 0, 0, 600, 300, 240, 102, 0, 600 - 12 * 100},
      {"20 slows by L, aims at 60, speeds up", 20, 2, 0, 100, 300, 240, 62, 511, 100 - 2 * 50 + 2 * 2},
      // 2 and 3: +-2L while 10 < age mod 160 < 50 (ages 11..49), back while 60 < r < 100.
      {"2 swings by 2L inside the field", 2, 3, 0, 10, 300, 240, 55, 39 * 6, 10},
      {"2 swings back", 2, 3, 0, 10, 300, 240, 100, 0, 10},
      {"3 swings the other way", 3, 3, 0, 10, 300, 240, 55, -39 * 6, 10},
      {"2 holds its course near the top edge", 2, 3, 0, 10, 300, 30, 55, 0, 10},
      {"2 holds its course at the left edge", 2, 3, 512, 10, 10, 240, 55, 512, 10},
      {"12 turns back after 30", 12, 4, 0, 10, 300, 240, 40, -9, 10},
      // 13 at level 2: brakes at ages 70..79 (r 10..19), restarts at r 35..44.
      {"13 brakes", 13, 2, 0, 160, 300, 240, 71, 0, 160 * 9 / 16},
      {"13 stands", 13, 2, 0, 160, 300, 240, 90, 0, 0},
      {"13 restarts", 13, 2, 0, 160, 300, 240, 105, 0, 160 * 10 / 16},
      {"13 before 61", 13, 2, 0, 160, 300, 240, 61, 0, 160},
      // 21 and 22 at PhaseLevel 14: q = 4, turning 7 a frame at ages 17..31,
      // then homing 5 units a frame and 8 faster at 32..47.
      {"21 turns 7 a frame", 21, 0, 0, 10, 300, 240, 32, 15 * 7, 10},
      {"22 turns -7 a frame", 22, 0, 0, 10, 300, 240, 32, -15 * 7, 10},
      {"21 homes and speeds up", 21, 0, 0, 10, 300, 240, 48, 15 * 7 + 16 * 5, 10 + 16 * 8},
      {"21 flies on after 47", 21, 0, 0, 10, 300, 240, 60, 15 * 7 + 16 * 5, 10 + 16 * 8},
      {"27 spins the other way", 27, 0, 0, 1000, 300, 240, 40, -160, 8 * (1000 / 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetActors();
    // After ResetActors the first allocation must land in CONTROLLER_SLOT, so the area controller
    // sits there and the owner takes a later slot.
    ASSERT_EQ(AllocActor(), battletest::CONTROLLER_SLOT);
    A[CTRL_TYPE][battletest::CONTROLLER_SLOT] = OBJ_AREA_CONTROLLER;
    // The clock at 100 keeps the phase short of time over, so splits and spawns inside patterns
    // are allowed.
    SetClock(100, PHASE_TIME_LIMIT);
    // The player at x 20, left of every bullet, is the aim target; that is why pattern 20 ends at
    // 511, a shade under straight left.
    PlacePlayer(0, 20, 240);
    ResetEnemyBullets();
    const int owner = PlaceOwner(c.level, 999);
    const int b = SpawnEnemyBullet(c.x, c.y, c.angle, c.speed, 800, c.pattern, owner);
    ASSERT_GE(b, 0);
    for (int i = 0; i < c.updates; ++i) UpdateEnemyBullet(b);
    ASSERT_EQ(B[BULLET_TYPE][b], OBJ_ENEMY_BULLET);
    if (c.wantAngle != ANY) {
      EXPECT_EQ(B[BULLET_ANGLE][b], c.wantAngle);
    }
    if (c.wantSpeed != ANY) {
      EXPECT_EQ(B[BULLET_SPEED][b], c.wantSpeed);
    }
    // Whatever a pattern does to angle or speed, the stored velocity must equal VelocityFromAngle
    // of the final pair, so these patterns keep velocity in step with the heading.
    int32_t vx, vy;
    VelocityFromAngle(B[BULLET_ANGLE][b], B[BULLET_SPEED][b], &vx, &vy);
    EXPECT_EQ(B[BULLET_VEL_X][b], vx);
    EXPECT_EQ(B[BULLET_VEL_Y][b], vy);
  }
}

// Patterns 8 and 10 change the velocity directly: each update adds +4 or -4 to VEL_X, and on every
// fourth update, starting at age 0, VEL_Y is multiplied by 19/20. Angle and pattern step stay as
// they were, so the velocity drifts away from the heading.
TEST_F(EnemyBullets, PatternsEightAndTenEditTheVelocityItself) {
  for (int32_t pattern : {8, 10}) {
    SCOPED_TRACE(pattern);
    const int32_t push = pattern == 8 ? 4 : -4;
    ResetEnemyBullets();
    const int b = SpawnEnemyBullet(300, 240, 256, 1000, 800, pattern, 0);
    UpdateEnemyBullet(b);   // age 0: velY x 19/20 too
    EXPECT_EQ(B[BULLET_VEL_X][b], 0 + push);
    EXPECT_EQ(B[BULLET_VEL_Y][b], 949);    // 999 x 19 / 20
    for (int i = 0; i < 3; ++i) UpdateEnemyBullet(b);
    EXPECT_EQ(B[BULLET_VEL_X][b], 4 * push);
    EXPECT_EQ(B[BULLET_VEL_Y][b], 949);
    UpdateEnemyBullet(b);
    // The next scaling truncates again: 949 * 19 / 20 = 901.
    EXPECT_EQ(B[BULLET_VEL_Y][b], 901);
    EXPECT_EQ(B[BULLET_ANGLE][b], 256);
    EXPECT_EQ(B[BULLET_PATTERN_STEP][b], 0);
  }
}

TEST_F(EnemyBullets, PatternNineBouncesOffTheFirstEdgeOnly) {
  // Speed 2560 in the 8-bit fixed point is 10 pixels a frame.
  const int b = SpawnEnemyBullet(630, 240, 0, 2560, 800, 9, 0);   // 10 px a frame to the right
  UpdateEnemyBullet(b);   // x 640: not past
  EXPECT_EQ(B[BULLET_ANGLE][b], 0);
  UpdateEnemyBullet(b);   // x 650: turned back
  EXPECT_EQ(B[BULLET_ANGLE][b], 512);
  // Pattern step 1 marks the bounce as used; it is what stops the later crossing of the left edge
  // from turning the bullet again.
  EXPECT_EQ(B[BULLET_PATTERN_STEP][b], 1);
  // Back across the left edge: no second bounce.
  B[BULLET_FIX_X][b] = 5 * 256;
  for (int i = 0; i < 2; ++i) UpdateEnemyBullet(b);
  EXPECT_LT(B[BULLET_POS_X][b], 0);
  EXPECT_EQ(B[BULLET_ANGLE][b], 512);
}

// At age 40 the bullet is replaced by children and one spark is spawned. For the split patterns,
// the two children go out at a quarter turn either side of the heading (256 and 768) and start
// from the parent's position; 41 updates at 1 pixel a frame put that position at x 341.
TEST_F(EnemyBullets, SplittingAndBurstingPatterns) {
  struct Case {
    const char* what;
    int32_t pattern, level;
    int bullets;
    int32_t childFlags, childGraphic;
  };
  const Case cases[] = {
      {"14 splits into 15s", 14, 3, 2, 15, 804},
      {"15 below level 10 splits into straight 17s", 15, 9, 2, 17, 804},
      {"15 from level 10 splits into 16s", 15, 10, 2, 16, 804},
      {"16 splits into 17s 16 sprites on", 16, 10, 2, 17, 816},
      {"29 bursts into two lines of 6", 29, 2, 12, 0, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetEnemyBullets();
    ResetObjectPools();
    const int owner = PlaceOwner(c.level, 4321);
    // Speed 256 is one pixel a frame.
    const int b = SpawnEnemyBullet(300, 240, 0, 256, 800, c.pattern, owner);
    for (int i = 0; i < 40; ++i) UpdateEnemyBullet(b);
    ASSERT_EQ(B[BULLET_TYPE][b], OBJ_ENEMY_BULLET);
    UpdateEnemyBullet(b);   // age 40
    const std::vector<int> slots = SlotsOf(BulletPool, OBJ_ENEMY_BULLET);
    ASSERT_EQ(static_cast<int>(slots.size()), c.bullets);
    for (int s : slots) {
      EXPECT_EQ(B[BULLET_FLAGS][s], c.childFlags);
      EXPECT_EQ(B[BULLET_GRAPHIC][s], c.childGraphic);
      EXPECT_EQ(B[BULLET_OWNER_SLOT][s], owner);
      if (c.pattern != 29) {
        EXPECT_EQ(B[BULLET_POS_X][s], 341);
      }
    }
    EXPECT_EQ(B[BULLET_ANGLE][slots[0]], 256);
    EXPECT_EQ(B[BULLET_ANGLE][slots.back()], 768);
    if (c.pattern == 29) {
      // The second bullet of a pattern-29 line is faster by the line's 21/20 step: 832 * 21 / 20
      // truncates to 873.
      EXPECT_EQ(B[BULLET_SPEED][slots[1]], (768 + 64) * 21 / 20);
    }
    EXPECT_EQ(LiveShots(OBJ_SPARK), 1);
    // Clearing the owner's type frees its actor slot before the next case places a new owner.
    A[ACTOR_TYPE][owner] = 0;
  }
  // After time over a split only frees the bullet.
  ResetEnemyBullets();
  const int b = SpawnEnemyBullet(300, 240, 0, 256, 800, 14, 0);
  for (int i = 0; i < 40; ++i) UpdateEnemyBullet(b);
  // Time over is set only after the 40 updates, so the split on the next update falls under the
  // time-over rule and leaves no bullet at all.
  SetClock(PHASE_TIME_LIMIT, PHASE_TIME_LIMIT);
  UpdateEnemyBullet(b);
  EXPECT_EQ(LiveBullets(), 0);
}

TEST_F(EnemyBullets, LivesOffScreenAFewFramesAndHarmlessOnesSixteen) {
  // Spawned at x 670 and moving right 4 pixels a frame, the bullet is off screen from the first
  // update.
  const int b = SpawnEnemyBullet(670, 240, 0, 256 * 4, 800, 0, 0);
  int updates = 0;
  while (B[BULLET_TYPE][b] == OBJ_ENEMY_BULLET && updates < 100) {
    UpdateEnemyBullet(b);
    updates += 1;
  }
  // Off screen from the first update: life 2500, 2000, ... below the age at 7.
  EXPECT_EQ(updates, 6);
  const int h = SpawnHarmlessBullet(300, 240, 0, 0, 892);
  updates = 0;
  while (B[BULLET_TYPE][h] == OBJ_ENEMY_BULLET && updates < 100) {
    UpdateEnemyBullet(h);
    updates += 1;
  }
  // A life of 15 lets a harmless bullet through 16 updates; it is freed in the 17th.
  EXPECT_EQ(updates, 17);   // freed in its 17th update: 16 drawn
}

// Grazing and hitting both compare squared distance: 50 pixels gives 2500, which is under the
// graze limit of 4000 but not under the hit radius of 40.
TEST_F(EnemyBullets, GrazeThenHit) {
  const int32_t p = PlacePlayer(0, 300, 240);
  A[PLAYER_MANA][p] = 98;
  // 50 px away: grazes (2500 < 4000) but does not hit.
  const int b = SpawnEnemyBullet(250, 240, 0, 0, 800, 0, 0);
  SeedRandom(5);
  UpdateEnemyBullet(b);
  EXPECT_EQ(TotalFrict, 1);
  EXPECT_EQ(A[PLAYER_FRICT][p], 1);
  // A graze adds PhaseLevel to AreaBonus and one point of mana, counts one frict for the player
  // and in total, sets a 240-update cooldown and spawns 8 sparks.
  EXPECT_EQ(AreaBonus, PhaseLevel);
  EXPECT_EQ(A[PLAYER_MANA][p], 99);
  EXPECT_EQ(B[BULLET_GRAZE_COOLDOWN][b], 240);
  EXPECT_EQ(LiveShots(OBJ_SPARK), 8);
  // The sparks scatter round the midpoint (275, 240) by -16..+17.
  SeedRandom(5);
  const int32_t dx = GetRandomInt(33);
  const int32_t dy = GetRandomInt(33);
  const int32_t angle = GetRandomInt(1024);
  const int first = SlotsOf(ShotPool, OBJ_SPARK)[0];
  EXPECT_EQ(ShotPool.field[SHOT_POS_X][first], 275 + dx - 16);
  EXPECT_EQ(ShotPool.field[SHOT_POS_Y][first], 240 + dy - 16);
  EXPECT_EQ(ShotPool.field[SHOT_ANGLE][first], angle);
  // The next update only counts the cooldown down; mana stays at 99.
  UpdateEnemyBullet(b);
  EXPECT_EQ(TotalFrict, 1);
  EXPECT_EQ(B[BULLET_GRAZE_COOLDOWN][b], 239);
  EXPECT_EQ(A[PLAYER_MANA][p], 99);

  // Within sqrt(40): the hit, the bullet is gone.
  const int32_t level = PhaseLevel;
  // At x 296 the bullet is 4 pixels away, 16 < 40, so this update is a hit.
  B[BULLET_FIX_X][b] = 296 * 256;
  UpdateEnemyBullet(b);
  EXPECT_EQ(B[BULLET_TYPE][b], 0);
  EXPECT_EQ(PhaseLevel, level - 1);
  EXPECT_EQ(A[PLAYER_VEL_X][p], -8);
  EXPECT_EQ(A[PLAYER_INVULNERABLE][p], 120);
  // A hit costs a PhaseLevel, pushes the player's velocity to -8 and sets 120 frames of
  // invulnerability and a hit countdown of 32.
  EXPECT_EQ(A[PLAYER_HIT_COUNTDOWN][p], 32);
}

// Each case calls SetUp to restore the whole fixture, then puts a bullet 2 pixels from the player,
// inside both the graze and the hit range, and applies one change. bonus 10 is the fixture's
// PhaseLevel; slow motion makes the graze add 1 instead.
TEST_F(EnemyBullets, WhoCanBeGrazedAndHit) {
  struct Case {
    const char* what;
    void (*setup)(int32_t player, int bullet);
    int32_t bonus;          // area bonus from the graze, 0: no graze
    int32_t wantCountdown;  // the player's hit countdown afterwards
  };
  const Case cases[] = {
      {"a bullet on the player grazes and hits", [](int32_t, int) {}, 10, 32},
      {"in slow motion the graze adds 1", [](int32_t, int) { SlowMotion = 3; }, 1, 32},
      {"flags 0x100 hold the graze for 1000 updates",
       [](int32_t, int b) { B[BULLET_GRAZE_COOLDOWN][b] = 1000; }, 0, 32},
      {"a frozen bullet grazes and hits", [](int32_t, int) { TimeStop = 5; }, 10, 32},
      {"a stopped world too", [](int32_t, int) { WorldRunning = false; }, 10, 32},
      {"an invulnerable player is grazed, not hit", [](int32_t p, int) { A[PLAYER_INVULNERABLE][p] = 1; }, 10, 0},
      {"a player already hit is left alone", [](int32_t p, int) { A[PLAYER_HIT_COUNTDOWN][p] = 1; }, 0, 1},
      {"a player without life is left alone", [](int32_t p, int) { A[PLAYER_LIFE][p] = 0; }, 0, 0},
      {"a harmless bullet does nothing", [](int32_t, int b) { B[BULLET_HIT_RADIUS][b] = 0; }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const int32_t p = PlacePlayer(1, 300, 240);
    const int b = SpawnEnemyBullet(302, 240, 0, 0, 800, 0, 0);
    c.setup(p, b);
    UpdateEnemyBullet(b);
    EXPECT_EQ(TotalFrict, c.bonus > 0 ? 1 : 0);
    EXPECT_EQ(AreaBonus, c.bonus);
    EXPECT_EQ(A[PLAYER_HIT_COUNTDOWN][p], c.wantCountdown);
    // The bullet is freed exactly when the hit lands, which is when the countdown comes out at 32.
    EXPECT_EQ(B[BULLET_TYPE][b] == 0, c.wantCountdown == 32);
  }
}

// A bullet is reflected when its squared distance to the familiar is below spin*spin + 2400: here
// 49*49 = 2401 < 2500. The reflection uses up one spin and frees the bullet. It also makes a
// player shot of damage 2, owned by the familiar's owner.
TEST_F(EnemyBullets, ShieldFamiliarReflectsBulletsAsPlayerShots) {
  const int32_t p = PlacePlayer(0, 100, 100);
  const int fam = AllocActor();
  A[ACTOR_TYPE][fam] = OBJ_FAMILIAR;
  A[ACTOR_POS_X][fam] = 300;
  A[ACTOR_POS_Y][fam] = 240;
  A[ACTOR_SPIN][fam] = 10;
  A[ACTOR_OWNER][fam] = p;
  ShieldFamiliarSlot = fam;
  // Within spin^2 + 2400 = 2500.
  const int b = SpawnEnemyBullet(349, 240, 100, 0, 800, 0, 0);
  UpdateEnemyBullet(b);   // speed 0: no half turn
  EXPECT_EQ(B[BULLET_TYPE][b], 0);
  EXPECT_EQ(A[ACTOR_SPIN][fam], 9);
  const std::vector<int> shots = SlotsOf(ShotPool, OBJ_PLAYER_SHOT);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(ShotPool.field[SHOT_ANGLE][shots[0]], 100);
  EXPECT_EQ(ShotPool.field[SHOT_DAMAGE][shots[0]], 2);
  EXPECT_EQ(ShotPool.field[SHOT_OWNER][shots[0]], p);
  // A moving bullet comes back the way it came.
  const int c = SpawnEnemyBullet(349, 240, 100, 256, 800, 0, 0);
  UpdateEnemyBullet(c);
  // A moving bullet's shot gets half a turn added to its heading: 100 + 512 = 612.
  EXPECT_EQ(ShotPool.field[SHOT_ANGLE][SlotsOf(ShotPool, OBJ_PLAYER_SHOT)[1]], 612);
  // Out of reach, or a familiar that does not swing: nothing.
  A[ACTOR_SPIN][fam] = 0;
  const int d = SpawnEnemyBullet(301, 240, 100, 0, 800, 0, 0);
  UpdateEnemyBullet(d);
  EXPECT_EQ(B[BULLET_TYPE][d], OBJ_ENEMY_BULLET);
}

// What patterns 18 to 22 send back: 18 and 19 always half a turn on; 20
// while it brakes only when the braking left it moving; 21 and 22 while they
// home, from the direction they home on.
TEST_F(EnemyBullets, ShieldFamiliarReflectsTurningPatternsByTheirOwnRules) {
  // AIMED stands for the angle from the spawn point to the target player, which is taken before
  // the update so that both sides use the same positions.
  constexpr int32_t AIMED = -1;   // the angle from the bullet to the target player
  struct Case {
    const char* what;
    int32_t pattern, level, speed, age;
    int32_t want;                 // the shot's angle: AIMED (+ 512) or a number
    int32_t halfTurn;
  };
  const Case cases[] = {
      {"18 turning, standing still", 18, 3, 0, 5, 100, 512},
      {"19 turning, standing still", 19, 3, 0, 5, 100, 512},
      {"20 braking and still moving", 20, 2, 10, 5, 100, 512},
      {"20 braked past 0", 20, 2, 1, 5, 100, 0},
      {"21 homing", 21, 3, 10, 32, AIMED, 512},
      {"22 homing", 22, 3, 10, 47, AIMED, 512},
      {"21 before it homes", 21, 3, 10, 20, 100, 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const int32_t p = PlacePlayer(0, 100, 100);
    const int fam = AllocActor();
    A[ACTOR_TYPE][fam] = OBJ_FAMILIAR;
    A[ACTOR_POS_X][fam] = 300;
    A[ACTOR_POS_Y][fam] = 240;
    A[ACTOR_SPIN][fam] = 10;
    A[ACTOR_OWNER][fam] = p;
    ShieldFamiliarSlot = fam;
    const int owner = PlaceOwner(c.level, 77);
    const int b = SpawnEnemyBullet(320, 240, 100, c.speed, 800, c.pattern, owner);
    // Setting the age directly puts the bullet inside or before the turning and homing window that
    // its pattern uses.
    B[BULLET_AGE][b] = c.age;
    const int32_t aimed = AimAtTargetPlayer(320, 240);
    UpdateEnemyBullet(b);
    EXPECT_EQ(B[BULLET_TYPE][b], 0);
    const std::vector<int> shots = SlotsOf(ShotPool, OBJ_PLAYER_SHOT);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(ShotPool.field[SHOT_ANGLE][shots[0]], (c.want == AIMED ? aimed : c.want) + c.halfTurn);
  }
}

// With slow motion or time stop, a bullet is drawn twice, a normal pass and a glow pass 128
// sprites on, and the two strengths add up to 255 (207 + 48, 215 + 40). At slow motion 16, only
// the glow pass is left, at full strength.
TEST_F(EnemyBullets, DrawingPassesFollowSlowMotionAndTimeStop) {
  struct Case {
    const char* what;
    int32_t slow, stop;
    std::vector<int> alphas;   // blend strength of each drawn bullet, in order
    std::vector<int> sprites;
  };
  const Case cases[] = {
      {"normal: one pass at full strength", 0, 0, {255}, {800 + 1}},
      {"slow motion 2: both passes", 2, 0, {207, 48}, {801, 801 + 128}},
      {"time stop 10: both passes", 0, 10, {215, 40}, {801, 929}},
      {"slow motion 16: the glow pass only, at full strength", 16, 0, {255}, {929}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetEnemyBullets();
    const int b = SpawnEnemyBullet(300, 240, 0, 0, 800, 0, 0);
    // Age 5 makes t = 4, which selects frame 1, so the sprite is the graphic plus 1.
    B[BULLET_AGE][b] = 5;   // t = 4: frame 1
    SlowMotion = c.slow;
    TimeStop = c.stop;
    HeadlessTraceClear();
    DrawEnemyBullets();
    const std::vector<TraceEntry> trace = Trace();
    ASSERT_EQ(trace.size(), c.alphas.size());
    for (size_t i = 0; i < trace.size(); ++i) {
      EXPECT_EQ(trace[i].blendMode, BLEND_ALPHA);
      EXPECT_EQ(trace[i].blendStrength, c.alphas[i]);
      EXPECT_EQ(trace[i].handle, c.sprites[i]);
    }
  }
}

// The cases fit a frame of (age - 1) / 4 mod 4: ages 5, 9 and 17 give frames 1, 2 and 0. Rotation
// is in radians, angle * PI / 512; graphic 812 uses t * 3 in place of the heading.
TEST_F(EnemyBullets, DrawnSpriteFrameAndRotation) {
  struct Case { int32_t graphic, age, angle; int32_t sprite; double rotation; };
  const Case cases[] = {
      {768, 1, 256, 768, 256 * PI / 512},        // needle-like kinds turn to their heading
      {800, 9, 256, 802, 0.0},                    // (800 & 0x7f) = 32: unrotated
      {812, 17, 256, 812, 16 * 3 * PI / 512},    // 812 spins with its age
      {768, 17, 100, 768, 100 * PI / 512},        // frames 0..3 repeat
  };
  for (const Case& c : cases) {
    ResetEnemyBullets();
    const int b = SpawnEnemyBullet(300, 240, c.angle, 0, c.graphic, 0, 0);
    B[BULLET_AGE][b] = c.age;
    HeadlessTraceClear();
    DrawEnemyBullets();
    ASSERT_EQ(HeadlessTraceCount(), 1);
    EXPECT_EQ(Trace()[0].handle, c.sprite) << c.graphic << " age " << c.age;
    EXPECT_DOUBLE_EQ(Trace()[0].angle, c.rotation) << c.graphic;
    EXPECT_EQ(Trace()[0].scale, 1.0);
  }
  // 30 frames per second: nothing on odd frames.
  Config.frameRate = 1;
  OddFrame = 1;
  HeadlessTraceClear();
  DrawEnemyBullets();
  EXPECT_EQ(HeadlessTraceCount(), 0);
}

}  // namespace
