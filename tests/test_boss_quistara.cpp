/*
 * Checks three boss forms, enemy types 608, 609 and 610, through a battle fixture that places
 * players and either spawns an enemy or opens a boss at a chosen position, age and level. Each
 * test sets globals such as phase level, clock, slow motion or game mode. It then steps the boss
 * with UpdateEnemy or RunEnemies, or draws it with DrawEnemy, and reads the actor, bullet and shot
 * pools through short aliases to count and place what came out. Table-driven tests call SetUp
 * again at the start of every case, so each case begins from the fixture's own starting state
 * rather than from the last case's leftovers. Drawing tests clear the headless trace before each
 * draw, and random-number tests reseed first so they can count how many numbers one step or draw
 * consumes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/area/background.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::CONTROLLER_SLOT;
using battletest::DrawnCell;
using battletest::DrawsSinceSeed;
// Aliases for the pools' field arrays, indexed as field[attribute][slot].
auto& A = ActorPool.field;
auto& B = BulletPool.field;
auto& S = ShotPool.field;

class Quistara : public BattleTest {
 protected:
  // Runs the base setup, loads the enemy kinds and zeroes DestructionHeat, because the dath and
  // eden test checks exact heat values.
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
    DestructionHeat = 0;
  }
  // The tests index this list by position and take its first entries as the first group fired.
  static std::vector<int> Bullets() { return SlotsOf(BulletPool, OBJ_ENEMY_BULLET); }
};

// --- 608 re:kether ---------------------------------------------------------------------

TEST_F(Quistara, KetherRisesFiresNothingInItsEntryThenSpraysFromAgeZero) {
  // A very large invulnerability count keeps the player out of the way for all of the up to 200
  // entry steps.
  const int32_t player = PlacePlayer(0, 100, 240);
  A[PLAYER_INVULNERABLE][player] = 1 << 30;
  PhaseLevel = 8;
  const int s = SpawnEnemy(608, 480, 512);
  int frames = 0;
  // A zero hit radius marks the entry. Each step asserts that nothing has been fired yet, and the
  // 200-step cap stops the loop if the boss never becomes hittable.
  while (A[ACTOR_HIT_RADIUS][s] == 0 && frames < 200) {
    RunEnemies();
    frames += 1;
    ASSERT_EQ(LiveBullets(), 0) << frames;
  }
  // 20 frames up at 8, 32 slowing to a stop: it can be shot, its age at 0.
  EXPECT_EQ(frames, 53);
  EXPECT_EQ(A[ACTOR_AGE][s], 0);
  EXPECT_EQ(A[ACTOR_POS_X][s], 480);
  EXPECT_EQ(A[ACTOR_VEL_Y][s], 0);
  // Twenty frames at speed 8 alone lift it by 160, to 352. The slowing frames add more rise on
  // top, so the check is strict.
  EXPECT_LT(A[ACTOR_POS_Y][s], 512 - 8 * 20);
  // The first step after the entry, at age 0, already fires both sprays.
  RunEnemies();
  EXPECT_EQ(LiveBullets(), 8);   // both sprays at level 8
}

TEST_F(Quistara, KetherSpraysAndAddsItsRingLowOnHitPoints) {
  // all, left and ring are the counts expected from the aimed spray, the leftward spray and the
  // ring. Sprays come on ages divisible by 4, so 36 fires and 35 does not. Below 400 hit points
  // the ring needs level 11 and comes every 9 frames: 36 fires it, 35 does not. Below 200 it comes
  // every 5 frames: 35 fires it, 36 does not.
  struct Case { const char* what; int32_t level, hp, age; int all, left, ring; };
  const Case cases[] = {
      {"level 5: one spray", 5, 400, 4, 4, 0, 0},
      {"level 6: the spray to the left too", 6, 400, 4, 4, 4, 0},
      {"off the fourth frame", 6, 400, 5, 0, 0, 0},
      {"below 400 at level 10: no ring", 10, 399, 36, 4, 4, 0},
      {"below 400 at level 11: a ring every 9", 11, 399, 36, 4, 4, 16},
      {"below 400, age 35: none", 11, 399, 35, 0, 0, 0},
      {"below 200: every 5", 11, 199, 35, 0, 0, 16},
      {"below 200, age 36: none", 11, 199, 36, 4, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PlacePlayer(0, 480, 40);   // straight above it: aimed sprays would not come out leftward
    const int s = OpenBoss(608, 480, 240, c.age, c.level);
    A[ACTOR_HP][s] = c.hp;
    UpdateEnemy(s);
    const std::vector<int> bullets = Bullets();
    ASSERT_EQ(static_cast<int>(bullets.size()), c.all + c.left + c.ring);
    for (int i = 0; i < c.all + c.left; ++i) {
      const int b = bullets[i];
      // These are speed floors only. At level 6 the aimed spray is at least 608 and the leftward
      // spray at least 912. The leftward angles must lie within 128 of 512.
      const int32_t base = i < c.all ? 512 + 16 * c.level : 768 + 24 * c.level;
      EXPECT_GE(B[BULLET_SPEED][b], base);
      if (i >= c.all) {   // centred on straight left, never on the player
        EXPECT_GE(B[BULLET_ANGLE][b], 512 - 128);
        EXPECT_LE(B[BULLET_ANGLE][b], 512 + 128);
      }
    }
    if (c.ring > 0) {
      const int b = bullets[c.all + c.left];
      EXPECT_EQ(B[BULLET_SPEED][b], 640 + 16 * c.level);
      // This is the ring's first bullet. At age 36 and level 11 it expects angle (108 - 480 +
      // 1024) % 1024 = 652 and speed 640 + 176 = 816.
      EXPECT_EQ(B[BULLET_ANGLE][b], (3 * c.age - 15 * 64 / 2 + 1024) % 1024);
    }
  }
}

TEST_F(Quistara, KetherFollowsTheTargetUpAndDownOnly) {
  // movedY is the expected y after one step: one pixel toward the player, none when level with it.
  // It does not move past 119 going up or past 320 going down, and x never changes.
  struct Case { const char* what; bool player; int32_t px, py, y, movedY; };
  const Case cases[] = {
      {"above", true, 100, 100, 240, 239},
      {"below", true, 100, 400, 240, 241},
      {"level with it", true, 100, 240, 240, 240},
      {"above, at its upper bound", true, 100, 0, 119, 119},
      {"below, at its lower bound", true, 100, 479, 320, 320},
      {"no living player (aim 512)", false, 0, 0, 240, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.player) PlacePlayer(0, c.px, c.py);
    const int s = OpenBoss(608, 480, c.y, 1, 1);
    UpdateEnemy(s);
    EXPECT_EQ(A[ACTOR_POS_Y][s], c.movedY);
    EXPECT_EQ(A[ACTOR_POS_X][s], 480);
  }
  // No one alive, on the left half: aim 0, no move either.
  SetUp();
  const int s = OpenBoss(608, 200, 240, 1, 1);
  UpdateEnemy(s);
  EXPECT_EQ(A[ACTOR_POS_Y][s], 240);
}

// --- 609 dath --------------------------------------------------------------------------

TEST_F(Quistara, DathAndEdenHeatTheFieldAndKeepSlowMotionOffFromTheirEntryOn) {
  // Both forms go through the same entry checks. The age-0 step clears slow motion, adds 2 heat
  // (55 to 57) and leaves exactly one spin sprite with graphic 98.
  for (const int32_t type : {609, 610}) {
    SCOPED_TRACE(type);
    SetUp();
    const int s = SpawnEnemy(type, 480, 240);
    DestructionHeat = 55;
    SlowMotion = 9;
    UpdateEnemy(s);   // age 0: the arrival flash
    EXPECT_EQ(SlowMotion, 0);
    EXPECT_EQ(DestructionHeat, 57);
    const std::vector<int> flashes = SlotsOf(ShotPool, OBJ_SPIN_SPRITE);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(S[SHOT_GRAPHIC][flashes[0]], 98);
    SlowMotion = 9;
    // Slow motion is set again to show the entry keeps clearing it. The heat goes 57, 59, 61: the
    // last +2 is made while it is still at 59.
    RunEnemies(3);
    EXPECT_EQ(SlowMotion, 0);
    EXPECT_EQ(DestructionHeat, 61);   // +2 while below 60
    EXPECT_EQ(LiveBullets(), 0);       // nothing else in the entry
  }
}

TEST_F(Quistara, DathsRingBurstsAlternateAndNeverComeWhileDashing) {
  PlacePlayer(0, 100, 240);
  // flags is the pattern expected on the ring bullets. At age 78 the angle is 254 + 312 = 566 with
  // pattern 11. At age 117 it is 722, stored negated, with pattern 12. Level 7 gives n = 2, which
  // doubles the count to 32. A nonzero x speed suppresses the ring.
  struct Case { const char* what; int32_t age, vx, level; int bullets; int32_t flags; };
  const Case cases[] = {
      {"age 78, pattern 11", 78, 0, 6, 16, 11},
      {"age 117, pattern 12", 117, 0, 6, 16, 12},
      {"level 7: two a point", 78, 0, 7, 32, 11},
      {"dashing: none", 78, -5, 6, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int s = OpenBoss(609, 400, 240, c.age, c.level);
    A[ACTOR_VEL_X][s] = c.vx;
    UpdateEnemy(s);
    std::vector<int> ring;
    for (int b : Bullets())
      if (B[BULLET_GRAPHIC][b] == 776) ring.push_back(b);
    ASSERT_EQ(static_cast<int>(ring.size()), c.bullets);
    if (c.bullets == 0) continue;
    const int32_t n = c.level / 7 + 1;
    const int b = ring[0];
    EXPECT_EQ(B[BULLET_FLAGS][b], c.flags);
    EXPECT_EQ(B[BULLET_SPEED][b], 480 + 32 * c.level);
    const int32_t angle = 254 + 4 * c.age;
    EXPECT_EQ(B[BULLET_ANGLE][b], c.flags == 12 ? -angle : angle);
    // On an ellipse 60 wide and 40 high.
    EXPECT_EQ(B[BULLET_POS_X][b], 400 + CosLength(4 * c.age + 4 * n, 60));
    EXPECT_EQ(B[BULLET_POS_Y][b], 240 + SinLength(4 * c.age + 4 * n, 40));
    if (n > 1) {
      EXPECT_EQ(B[BULLET_ANGLE][ring[1]], angle - 6);
    }
  }
}

// Ages 224 and 736 start a dash but 480 does not, so the check repeats every 512 frames. The dash
// direction follows which half of the field the form is on. At the time limit there is no dash.
TEST_F(Quistara, DathDashesAt224OnlyBeforeTimeOverAndBrakesNearTheFarSide) {
  PlacePlayer(0, 100, 240);
  struct Case { const char* what; int32_t x, age, clock, vx; };
  const Case cases[] = {
      {"right half: to the left", 400, 224, 100, -5},
      {"left half: to the right", 300, 512 + 224, 100, 5},
      {"another age", 400, 256 + 224, 100, 0},
      {"time over", 400, 224, PHASE_TIME_LIMIT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int s = OpenBoss(609, c.x, 240, c.age, 1);
    SetClock(c.clock, PHASE_TIME_LIMIT);
    UpdateEnemy(s);
    EXPECT_EQ(A[ACTOR_VEL_X][s], c.vx);
  }
  // Dashing left, it brakes once left of 120 until it stands.
  SetUp();
  PlacePlayer(0, 100, 240);
  const int s = OpenBoss(609, 130, 240, 1, 1);
  A[ACTOR_VEL_X][s] = -5;
  std::vector<int32_t> vx;
  for (int i = 0; i < 8; ++i) {
    UpdateEnemy(s);
    vx.push_back(A[ACTOR_VEL_X][s]);
  }
  // Three steps keep full speed. After that the speed drops by one each step until it reaches zero
  // and stays there.
  EXPECT_EQ(vx, (std::vector<int32_t>{-5, -5, -5, -4, -3, -2, -1, 0}));
}

// --- 610 eden --------------------------------------------------------------------------

TEST_F(Quistara, EdensEntryShakesTheScreenAndHitsNoOne) {
  const int32_t player = PlacePlayer(0, 120, 240);
  const int s = SpawnEnemy(610, 480, 240);
  int entry = 0;
  // ScreenShake is cleared before each step, so each assert sees only that step's shake. The count
  // of 100 guards against an entry that never ends.
  while (A[ACTOR_HIT_RADIUS][s] == 0) {
    ScreenShake = 0;
    RunEnemies();
    ASSERT_EQ(ScreenShake, 8) << entry;
    ASSERT_LT(++entry, 100);
  }
  EXPECT_EQ(entry, 61);
  EXPECT_EQ(A[PLAYER_INVULNERABLE][player], 0);
  EXPECT_EQ(LiveBullets(), 0);
  ScreenShake = 0;
  // The first hittable step strikes: the player gets 120 frames of invulnerability and the shake
  // stops.
  RunEnemies();   // hittable now: the zone strikes
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][s], 6400);
  EXPECT_EQ(ScreenShake, 0);
  EXPECT_EQ(A[PLAYER_INVULNERABLE][player], 120);
}

TEST_F(Quistara, EdensZoneHitsEveryPlayerNearTheLeftEdgeWhereverTheFormIs) {
  // This uses player slot 1, so the zone is shown to hit a player other than slot 0. It hits at
  // 252 pixels from x 120 but not at 253, and not while invulnerable. The hit sets the countdown
  // to 32.
  struct Case { const char* what; int32_t px, py, invulnerable; bool hit; };
  const Case cases[] = {
      {"on the zone's centre", 120, 240, 0, true},
      {"252 pixels off", 372, 240, 0, true},
      {"253 pixels off", 373, 240, 0, false},
      {"invulnerable", 120, 240, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const int32_t player = PlacePlayer(1, c.px, c.py);
    A[PLAYER_INVULNERABLE][player] = c.invulnerable;
    // Age 200 puts it past the entry. The form at (600, 100) is far from the zone, which shows the
    // hit does not depend on where the form stands.
    const int s = OpenBoss(610, 600, 100, 200, 1);   // far from the zone
    UpdateEnemy(s);
    EXPECT_EQ(A[PLAYER_HIT_COUNTDOWN][player], c.hit ? 32 : 0);
  }
}

// Only challenge mode together with character 2 widens the hit radius, from 6400 to 66000.
TEST_F(Quistara, EdenCanBeShotFromFurtherOffInAChallengeWithTheThirdCharacter) {
  struct Case { int32_t mode, character, radius; };
  for (const Case& c : {Case{GAME_MODE_CHALLENGE, 2, 66000}, Case{GAME_MODE_CHALLENGE, 1, 6400},
                        Case{GAME_MODE_NORMAL, 2, 6400}}) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.character);
    SetUp();
    GameMode = c.mode;
    MissionCharacter = c.character;
    const int s = OpenBoss(610, 400, 240, 200, 1);
    UpdateEnemy(s);
    EXPECT_EQ(A[ACTOR_HIT_RADIUS][s], c.radius);
  }
  // Both globals are put back by hand so later tests start in normal mode with character 0.
  GameMode = GAME_MODE_NORMAL;
  MissionCharacter = 0;
}

// Wall rows sit 96 apart at full health. At age 24 they start at 48, and at 72 they start at 0.
// Below half health the spacing is 48 with ten rows, starting at 24 at age 120. Age 25 fires no
// wall.
TEST_F(Quistara, EdensWallComesFromTheLeftEdgeInRowsThatCloseUpBelowHalfHitPoints) {
  struct Case { int32_t age, hp; std::vector<int32_t> rows; };
  const Case cases[] = {
      {24, 800, {48, 144, 240, 336, 432}},
      {72, 800, {0, 96, 192, 288, 384}},
      {72, 400, {0, 96, 192, 288, 384}},   // half its hit points is not below half
      {72, 399, {0, 48, 96, 144, 192, 240, 288, 336, 384, 432}},
      {96, 399, {0, 48, 96, 144, 192, 240, 288, 336, 384, 432}},
      {120, 399, {24, 72, 120, 168, 216, 264, 312, 360, 408, 456}},
      {25, 800, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "age " << c.age << " hp " << c.hp);
    SetUp();
    PlacePlayer(0, 600, 40);
    const int s = OpenBoss(610, 200, 240, c.age, 3);
    A[ACTOR_HP][s] = c.hp;
    UpdateEnemy(s);
    std::vector<int32_t> rows;
    for (int b : Bullets()) {
      EXPECT_EQ(B[BULLET_POS_X][b], 0);
      EXPECT_EQ(B[BULLET_ANGLE][b], 0);
      // The wall's speed at level 3 is 512 + 48 = 560.
      EXPECT_EQ(B[BULLET_SPEED][b], 512 + 16 * 3);
      rows.push_back(B[BULLET_POS_Y][b]);
    }
    EXPECT_EQ(rows, c.rows);
  }
}

// The age selects a cycle from (age / 512) % 3, so 1536 + 98 is cycle 0 again. The cycle 0 line
// needs age 61 or later within the cycle, so 58 fires nothing. In cycle 2, level 6 adds an
// 8-bullet fan. The laser and its flash come at 64 but not at 72.
TEST_F(Quistara, EdenCyclesLinesFansAndLasers) {
  struct Case { const char* what; int32_t age, level; int lines, fans, lasers, flashes; int32_t recoil; };
  const Case cases[] = {
      {"cycle 0: an aimed line of six", 98, 6, 6, 0, 0, 0, 20},
      {"cycle 0 before p 61", 58, 6, 0, 0, 0, 0, 0},
      {"cycle 1: a fan of five to the right", 512 + 98, 6, 0, 5, 0, 0, 20},
      {"cycle 2: the laser and its flash", 1024 + 64, 5, 0, 0, 1, 1, 0},
      {"cycle 2: the laser and a curling fan at level 6", 1024 + 64, 6, 0, 8, 1, 1, 0},
      {"cycle 2 on the eighth frame", 1024 + 72, 6, 0, 8, 0, 0, 0},
      {"cycle 0 again after 1536", 1536 + 98, 6, 6, 0, 0, 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PlacePlayer(0, 600, 40);
    const int s = OpenBoss(610, 200, 240, c.age, c.level);
    UpdateEnemy(s);
    int lines = 0, fans = 0;
    for (int b : Bullets()) {
      if (B[BULLET_POS_X][b] == 0) continue;   // the wall
      // Wall bullets start at x 0 and line bullets at x 224. Any other bullet is counted as a fan.
      if (B[BULLET_POS_X][b] == 224) lines += 1;
      else fans += 1;
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(fans, c.fans);
    EXPECT_EQ(LiveShots(OBJ_ENEMY_LASER), c.lasers);
    const std::vector<int> flashes = SlotsOf(ShotPool, OBJ_SPIN_SPRITE);
    ASSERT_EQ(static_cast<int>(flashes.size()), c.flashes);
    if (c.flashes > 0) {   // at the form, standing still
      EXPECT_EQ(S[SHOT_POS_X][flashes[0]], 200);
      EXPECT_EQ(S[SHOT_POS_Y][flashes[0]], 240);
      EXPECT_EQ(S[SHOT_SPEED][flashes[0]], 0);
      EXPECT_EQ(S[SHOT_SCALE][flashes[0]], 200);
    }
    EXPECT_EQ(A[ACTOR_REL_X][s], c.recoil > 0 ? c.recoil - 1 : 0);   // drawn once already
  }
}

TEST_F(Quistara, EdenClosesInOnTheLeftAndSwingsUpAndDown) {
  PlacePlayer(0, 600, 40);
  const int s = OpenBoss(610, 300, 300, 61, 1);
  UpdateEnemy(s);
  // One step from (300, 300) at age 61 moves it 8 left and 8 toward the player above.
  EXPECT_EQ(A[ACTOR_POS_X][s], 292);
  EXPECT_EQ(A[ACTOR_POS_Y][s], 292);
  // Not from age 96 on, and not after time over.
  A[ACTOR_AGE][s] = 96;
  UpdateEnemy(s);
  EXPECT_EQ(A[ACTOR_POS_X][s], 292);
  // At age mod 256 = 128 it swings toward the target (above: up).
  A[ACTOR_AGE][s] = 128;
  UpdateEnemy(s);
  // Age 128 gives a speed of -5 toward the player. At age 256 one step brings that down to -4.
  EXPECT_EQ(A[ACTOR_VEL_Y][s], -5);
  // Then, in the first half of each 256 frames, it slows again.
  A[ACTOR_AGE][s] = 256;
  UpdateEnemy(s);
  EXPECT_EQ(A[ACTOR_VEL_Y][s], -4);
  // Held between 40 and 440, bouncing.
  A[ACTOR_POS_Y][s] = 30;
  UpdateEnemy(s);
  // At y 30 it is below the 40 floor, so it is set to 48 and its speed flips to 8 downward.
  EXPECT_EQ(A[ACTOR_POS_Y][s], 48);
  EXPECT_EQ(A[ACTOR_VEL_Y][s], 8);
}

// --- the drawing -----------------------------------------------------------------------

TEST_F(Quistara, TheFrontArmRecoilsInTheDrawingAndCarriesItsShiftToTheRearArm) {
  // REL_X starts at 20 and each draw lowers it by one, down to 0. v is its value after draw i.
  PlacePlayer(0, 100, 240);   // on the left: the figure faces left
  const int s = OpenBoss(609, 400, 240, 64, 1);
  A[ACTOR_REL_X][s] = 20;
  std::vector<int32_t> front, rear;
  for (int i = 0; i < 22; ++i) {
    HeadlessTraceClear();
    DrawEnemy(s);
    // Cells 1112..1116 are the front arm facing left, 1111 the rear arm.
    int32_t f = 0, r = 0, fx = 0, rx = 0;
    for (const TraceEntry& e : battletest::Drawn()) {
      if (e.handle == 1111) r = e.handle, rx = e.coords[0];
      if (e.handle == 1112 || e.handle == 1114 || e.handle == 1116) f = e.handle, fx = e.coords[0];
    }
    front.push_back(f);
    rear.push_back(r);
    const int32_t x = 400 - 4 + 24;
    const int32_t v = 19 - i;
    if (i < 16) {
      // The base x is 420. At i = 0, v = 19, so the front arm is at 420 - 16 - 64 = 340 and the
      // rear arm at 352. From i = 16 (v = 3) the shift is zero.
      EXPECT_EQ(fx, x + (3 - v) - 12 - 52) << i;
      EXPECT_EQ(rx, x + (3 - v) - 16 - 36) << i;
    } else {
      EXPECT_EQ(fx, x - 12 - 52) << i;
      EXPECT_EQ(rx, x - 16 - 36) << i;
    }
  }
  EXPECT_EQ(A[ACTOR_REL_X][s], 0);
  for (int i = 0; i < 22; ++i) {
    // The front cell is 1114 for 16 draws, then 1116 for four, then 1112. The rear cell never
    // changes.
    EXPECT_EQ(front[i], i < 16 ? 1114 : i < 20 ? 1116 : 1112) << i;
    EXPECT_EQ(rear[i], 1111) << i;
  }
}

TEST_F(Quistara, EdensDrawingDrawsTwoRandomWordsOnEveryDrawnFrameFrozenOrNot) {
  PlacePlayer(0, 600, 40);
  const int s = OpenBoss(610, 200, 240, 5, 1);
  A[ACTOR_HIT_RADIUS][s] = 0;   // in its entry: the step draws nothing
  SeedRandom(5);
  // Two random numbers are used even during the entry and with time stopped. With frameRate 1 on
  // an odd frame, none are used.
  UpdateEnemy(s);
  EXPECT_EQ(DrawsSinceSeed(5), 2);
  TimeStop = 1;
  SeedRandom(5);
  UpdateEnemy(s);
  EXPECT_EQ(DrawsSinceSeed(5), 2);
  Config.frameRate = 1;
  OddFrame = 1;
  SeedRandom(5);
  UpdateEnemy(s);
  EXPECT_EQ(DrawsSinceSeed(5), 0);
  TimeStop = 0;
  Config.frameRate = 0;
  OddFrame = 0;
  // The zone's outline shows only in slow motion; the other forms draw no field.
  for (const int32_t slow : {0, 3}) {
    SCOPED_TRACE(slow);
    HeadlessTraceClear();
    SlowMotion = slow;
    DrawEnemy(s);
    int circles = 0;
    for (const TraceEntry& e : battletest::Drawn()) circles += e.op == TRACE_CIRCLE;
    EXPECT_EQ(circles, slow > 0 ? 1 : 0);
    EXPECT_EQ(DrawnCell(4092).size(), 1u);
  }
  // Form 608 uses no random numbers, draws no cell 4092 and draws cell 1121 twice.
  const int other = OpenBoss(608, 400, 240, 0, 1);
  HeadlessTraceClear();
  SeedRandom(5);
  DrawEnemy(other);
  EXPECT_EQ(DrawsSinceSeed(5), 0);
  EXPECT_EQ(DrawnCell(4092).size(), 0u);
  EXPECT_EQ(DrawnCell(1121).size(), 2u);   // the wings, plain and mirrored
}

// eden's sweep picture slides in at the lower left, shaken by up to 8 pixels
// each way: the vertical jitter is drawn first, then the horizontal.
TEST_F(Quistara, EdensSweepDrawsItsYJitterBeforeItsX) {
  PlacePlayer(0, 600, 40);
  const int s = OpenBoss(610, 200, 240, 0, 1);
  int differ = 0;
  for (const int32_t age : {40, 55, 70}) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(testing::Message() << "age " << age << " seed " << seed);
      // Reading two numbers after the seed gives the jitter pair. Reseeding makes the draw consume
      // those same two numbers.
      SeedRandom(seed);
      const int32_t jy = GetRandomInt(8);
      const int32_t jx = GetRandomInt(8);
      differ += jx != jy;
      A[ACTOR_AGE][s] = age;
      SeedRandom(seed);
      HeadlessTraceClear();
      DrawEnemy(s);
      const std::vector<TraceEntry> sweep = DrawnCell(4092);
      ASSERT_EQ(sweep.size(), 1u);
      // At age 40, q = 320 - 384 = -64. At 55 it is 56, and at 70 it is capped at 120. The
      // expected position is x = q + jx, y = 440 - q + jy.
      const int32_t q = std::min(8 * age - 384, 120);
      EXPECT_EQ(sweep[0].coords[0], q + jx);
      EXPECT_EQ(sweep[0].coords[1], 440 - q + jy);
      EXPECT_DOUBLE_EQ(sweep[0].scale, 1.5);
      EXPECT_DOUBLE_EQ(sweep[0].angle, 0.0);
    }
  }
  // Seeds that give two different numbers are what let the test tell the two drawing orders apart.
  EXPECT_GT(differ, 0);   // the seeds tell the two orders apart
}

}  // namespace
