/*
 * Tests for the neige boss and its neigebits: how the four fly in and stop, how neige takes its
 * hit points and position from them each update, how a neigebit's death cancels bullets, how their
 * attack depends on how many are left, how the last two or one move, and how they are drawn. The
 * fixture spawns a neigebit with a chosen age and level. Fires then measures what a single update
 * of it adds. Loops call SetUp again so each case starts from a fresh field.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/bosses/boss_neige.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::DrawnCell;
auto& A = ActorPool.field;
auto& B = BulletPool.field;

constexpr int32_t NEIGE = 597;
constexpr int32_t DANCING_EDGE = 563;

class BossNeigeTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
  }
  // A neigebit at rest at (x, y), its next update's step at age t.
  static int Neigebit(int32_t x, int32_t y, int32_t t, int32_t level = 10) {
    // Unlike the other boss fixtures, there is no Idle here: the neigebit runs its own program, so
    // Fires sees its real attack step.
    const int s = SpawnEnemy(NEIGEBIT, x, y);
    A[ACTOR_SPAWN_LEVEL][s] = level;
    A[ACTOR_AGE][s] = t;
    return s;
  }
  // Bullets and DANCING EDGEs a neigebit adds in one update.
  static std::pair<int, int> Fires(int bit) {
    // Counts are taken before and after, so bullets or edges already on the field from earlier
    // updates are not counted.
    const int bullets = LiveBullets(), edges = LiveActors(DANCING_EDGE);
    UpdateEnemy(bit);
    return {LiveBullets() - bullets, LiveActors(DANCING_EDGE) - edges};
  }
};

TEST_F(BossNeigeTest, FourNeigebitsFlyInFromTheSidesAndComeToRest) {
  PlacePlayer(0, 100, 240);
  const int neige = SpawnEnemy(NEIGE, 620, 240);
  RunEnemies();
  const std::vector<int> bits = SlotsOf(ActorPool, NEIGEBIT);
  ASSERT_EQ(bits.size(), 4u);
  // Each row holds a start x, a start y and a velocity: bits from the left edge at -64 move right
  // at 18, and bits from the right edge at 704 move left.
  const int32_t want[4][3] = {{-64, 120, 18}, {704, 120, -18}, {-64, 360, 18}, {704, 360, -18}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Spawned after neige, so they run in the same frame: one step of 18 already.
    EXPECT_EQ(A[ACTOR_POS_X][bits[i]], want[i][0] + want[i][2]);
    EXPECT_EQ(A[ACTOR_POS_Y][bits[i]], want[i][1]);
    EXPECT_EQ(A[ACTOR_VEL_X][bits[i]], want[i][2]);
  }
  // Four neigebits at 300 each give neige 1200.
  EXPECT_EQ(A[ACTOR_HP][neige], 4 * 300);
  EXPECT_EQ(A[ACTOR_MAX_HP][neige], 1200);
  // With the first call, 120 updates in all since the spawn.
  RunEnemies(119);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(A[ACTOR_VEL_X][bits[i]], 0);
    // 3 x 18 + 4 x (17 + ... + 1) = 666 pixels: near the far side.
    EXPECT_EQ(A[ACTOR_POS_X][bits[i]], i % 2 == 0 ? -64 + 666 : 704 - 666);
  }
  // Neige sits on the last neigebit in slot order.
  EXPECT_EQ(A[ACTOR_POS_X][neige], 704 - 666);
  // Row 360 belongs to the fourth neigebit, the last one in slot order.
  EXPECT_EQ(A[ACTOR_POS_Y][neige], 360);
}

TEST_F(BossNeigeTest, WithTwoPlayersItsGaugeStartsBelowFull) {
  PlacePlayer(0, 100, 200);
  PlacePlayer(1, 100, 280);
  const int neige = SpawnEnemy(NEIGE, 620, 240);
  // At spawn the two-player maximum of 2100 is also its hit points. The first update replaces them
  // with the neigebits' sum of 4 x 300, while the maximum stays, so the gauge shows 1200 of 2100.
  EXPECT_EQ(A[ACTOR_HP][neige], 2100);
  RunEnemies();
  EXPECT_EQ(A[ACTOR_HP][neige], 1200);
  EXPECT_EQ(A[ACTOR_MAX_HP][neige], 2100);
}

TEST_F(BossNeigeTest, ItsHitPointsAndCountTakeDyingNeigebitsToo) {
  PlacePlayer(0, 100, 240);
  // Neige after the neigebits in slot order, so it sums before they die.
  const int a = Neigebit(100, 120, 200);
  const int b = Neigebit(540, 120, 200);
  const int c = Neigebit(100, 360, 200);
  const int neige = SpawnEnemy(NEIGE, 620, 240);
  // Idling neige leaves only its summing step to run in this update.
  Idle(neige);
  A[ACTOR_AGE][neige] = 5;
  A[ACTOR_HP][b] = -40;   // hit this frame: it dies at its next update
  A[ACTOR_HP][c] = 120;
  UpdateEnemy(neige);
  // a keeps its spawn value of 300, b adds -40 and c adds 120, giving 380. The position is copied
  // from c, the last neigebit in slot order.
  EXPECT_EQ(A[ACTOR_HP][neige], 300 - 40 + 120);
  EXPECT_EQ(A[ACTOR_POS_X][neige], 100);
  EXPECT_EQ(A[ACTOR_POS_Y][neige], 360);
  // a still counts three of them (the dying one included): crosses of four.
  EXPECT_EQ(Fires(a).first, 4);
  // Once none is left, neige has 0 hit points and dies where it last was.
  for (int s : {a, b, c}) A[ACTOR_HP][s] = 0;
  RunEnemies();
  EXPECT_EQ(LiveActors(NEIGEBIT), 0);
  EXPECT_EQ(A[ACTOR_HP][neige], 0);
  EXPECT_EQ(A[ACTOR_POS_X][neige], 100);
  RunEnemies();
  EXPECT_EQ(LiveActors(NEIGE), 0);
}

TEST_F(BossNeigeTest, ABlowBelowOneKillsItBeforeTheSumAndItsNeigebitsFightOn) {
  PlacePlayer(0, 100, 240);
  const int neige = SpawnEnemy(NEIGE, 620, 240);
  RunEnemies(130);
  A[ACTOR_HP][neige] = -5;   // a bomb beam, which ignores the hit radius
  RunEnemies();
  EXPECT_EQ(LiveActors(NEIGE), 0);
  // All four neigebits survive neige and go on firing within the next 8 updates.
  EXPECT_EQ(LiveActors(NEIGEBIT), 4);
  const int bullets = LiveBullets();
  RunEnemies(8);
  EXPECT_GT(LiveBullets(), bullets);
}

TEST_F(BossNeigeTest, KillingANeigebitCancelsEveryEnemyBullet) {
  PlacePlayer(0, 100, 240);
  const int bit = Neigebit(540, 240, 200);
  A[ACTOR_HP][bit] = 0;
  // Zeroed first, so the check sees exactly the 10 that the death sets.
  ScreenShake = 0;
  UpdateEnemy(bit);
  const std::vector<int> waves = SlotsOf(ActorPool, OBJ_BULLET_CANCEL);
  ASSERT_EQ(waves.size(), 1u);
  // The wave is centred on the screen middle, not on the dying bit at 540.
  EXPECT_EQ(A[ACTOR_POS_X][waves[0]], 320);
  EXPECT_EQ(A[ACTOR_POS_Y][waves[0]], 240);
  EXPECT_EQ(A[ACTOR_CANCEL_MODE][waves[0]], 1);
  EXPECT_EQ(A[ACTOR_CANCEL_OWNER][waves[0]], 0);
  EXPECT_EQ(ScreenShake, 10);
}

TEST_F(BossNeigeTest, TheirAttackChangesWithTheirNumber) {
  struct Case { const char* what; int bits; int32_t x, t, level; int bullets, edges; };
  // bits is the number of live neigebits, the tested one included. x places the tested one left or
  // right of 320, and t is the age its update sees.
  const Case cases[] = {
      {"four: swaying rings", 4, 540, 200, 10, 8, 0},
      {"four, off the beat", 4, 540, 201, 10, 0, 0},
      {"three: a cross", 3, 540, 196, 10, 4, 0},
      {"three at level 9 on the 32nd frame: and a ring", 3, 540, 192, 9, 4 + 8, 0},
      {"two, left half: a DANCING EDGE", 2, 100, 192, 8, 0, 1},
      {"two, left half, level 9: and a fan", 2, 100, 192, 9, 8, 1},
      {"two, right half: an aimed fan", 2, 540, 192, 8, 8, 0},
      {"two, off the beat", 2, 100, 200, 10, 0, 0},
      {"one: a spiral of 16", 1, 540, 194, 8, 16, 0},
      {"one, late in the beat", 1, 540, 204, 8, 0, 0},
      {"one at level 9, beat 20: a ring of 32", 1, 540, 212, 9, 32, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PlacePlayer(0, 300, 240);
    const int bit = Neigebit(c.x, 200, c.t, c.level);
    // The extra neigebits only raise the count: they are never updated and sit at separate
    // heights.
    for (int i = 1; i < c.bits; ++i) Neigebit(320, 20 * i, 0);
    const std::pair<int, int> fired = Fires(bit);
    EXPECT_EQ(fired.first, c.bullets);
    EXPECT_EQ(fired.second, c.edges);
  }
}

// Four of them: every fourth age from the muzzle (64 toward the centre) a
// ring of 8, 128 apart, at 768 + 32 lvl, centred on 512 in the right half or
// 0 in the left, swayed by trunc(sin(age pi / 128) (lvl + 20)).
TEST_F(BossNeigeTest, TheSwayOfFourByTheNumbers) {
  struct Case { int32_t x, t, level; };
  const Case cases[] = {{540, 200, 10}, {100, 160, 1}, {540, 132, 21}, {100, 228, 16}, {540, 940, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << ", age " << c.t << ", level " << c.level);
    SetUp();
    PlacePlayer(0, 300, 240);
    const int bit = Neigebit(c.x, 200, c.t, c.level);
    for (int i = 1; i < 4; ++i) Neigebit(320, 20 * i, 0);
    UpdateEnemy(bit);
    // Worked example for x 540, age 200, level 10: sin(200 pi / 128) x 30 is about -29.4, which
    // truncates to -29. The centre is then 512 - 29 = 483, and the first bullet is at (483 - 448 +
    // 1024) mod 1024 = 35.
    const int32_t sway = static_cast<int32_t>(std::sin(c.t * PI / 128) * (c.level + 20));
    const int32_t centre = (c.x > 320 ? 512 : 0) + sway;
    // Adding 1024 keeps the remainder non-negative when the centre is below 448, as in the left
    // half near 0.
    const int32_t first = (centre - 7 * 128 / 2 + 1024) % 1024;
    const std::vector<int> bullets = SlotsOf(BulletPool, OBJ_ENEMY_BULLET);
    ASSERT_EQ(bullets.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(B[BULLET_ANGLE][bullets[i]], first + 128 * i);
      EXPECT_EQ(B[BULLET_SPEED][bullets[i]], 768 + 32 * c.level);
      EXPECT_EQ(B[BULLET_POS_X][bullets[i]], c.x > 320 ? c.x - 64 : c.x + 64);
      EXPECT_EQ(B[BULLET_POS_Y][bullets[i]], 200);
    }
  }
}

TEST_F(BossNeigeTest, TwoLeftBounceAndTheLeftOneKeepsCallingDancingEdges) {
  PlacePlayer(0, 300, 240);
  // The right-hand bit stays at age 0 and is never updated, so only two are counted and the left
  // one takes the two-bit pattern.
  const int left = Neigebit(100, 300, 128, 5);
  Neigebit(540, 100, 0);   // the other, still entering
  std::vector<int32_t> edgesAt;
  int32_t lowest = 1000, highest = -1000;
  for (int32_t t = 128; t < 400; ++t) {
    // Fires updates the bit, so each pass advances it one age; edges come every 32 ages, starting
    // at 128.
    if (Fires(left).second > 0) edgesAt.push_back(t);
    lowest = std::min(lowest, A[ACTOR_POS_Y][left]);
    highest = std::max(highest, A[ACTOR_POS_Y][left]);
  }
  EXPECT_EQ(edgesAt, (std::vector<int32_t>{128, 160, 192, 224, 256, 288, 320, 352, 384}));
  EXPECT_EQ(A[ACTOR_POS_X][left], 100);
  EXPECT_LT(lowest, 80);
  EXPECT_GT(highest, 400);
  // It turns back past 80 and 400, overshooting by at most one step of 6.
  EXPECT_GE(lowest, 80 - 6);
  EXPECT_LE(highest, 400 + 6);
}

TEST_F(BossNeigeTest, TheLastOneSwingsThroughTheMiddleUntilTimeOver) {
  PlacePlayer(0, 300, 240);
  const int bit = Neigebit(540, 100, 131, 5);
  UpdateEnemy(bit);   // age 131, 3 mod 4: above the middle, it turns down
  EXPECT_EQ(A[ACTOR_VEL_Y][bit], 1);
  // Age 135 is again 3 mod 4. Placed below the middle at 300, this update leaves its vertical
  // speed at 0.
  A[ACTOR_AGE][bit] = 135;
  A[ACTOR_POS_Y][bit] = 300;
  UpdateEnemy(bit);
  EXPECT_EQ(A[ACTOR_VEL_Y][bit], 0);
  A[ACTOR_AGE][bit] = 139;
  // With the clock at the limit, the swing does not start again.
  SetClock(PHASE_TIME_LIMIT, PHASE_TIME_LIMIT);
  UpdateEnemy(bit);
  EXPECT_EQ(A[ACTOR_VEL_Y][bit], 0);
}

TEST_F(BossNeigeTest, ItIsUnseenAndItsNeigebitsFaceTheCentre) {
  const int neige = SpawnEnemy(NEIGE, 620, 240);
  HeadlessTraceClear();
  DrawEnemy(neige);
  // Neige itself draws nothing: only its neigebits are seen.
  EXPECT_EQ(HeadlessTraceCount(), 0);
  const int right = Neigebit(540, 200, 0);
  A[ACTOR_AGE][right] = 16;
  HeadlessTraceClear();
  DrawEnemy(right);
  // sin(pi / 4) x 16 is about 11.3, which truncates to 11, so dy is 200 + 11 - 24 = 187.
  const int32_t dy = 200 + static_cast<int32_t>(std::sin(16 * PI / 64) * 16) - 24;
  EXPECT_EQ(DrawnCell(2254).at(0).op, TRACE_GRAPH);
  EXPECT_EQ(DrawnCell(2254).at(0).coords[0], 540 - 32);
  EXPECT_EQ(DrawnCell(2252).at(0).coords[1], dy - 28);
  EXPECT_EQ(DrawnCell(2255).at(0).coords[0], 540 - 32 + 24);
  const int left = Neigebit(100, 200, 0);
  A[ACTOR_AGE][left] = 16;
  HeadlessTraceClear();
  DrawEnemy(left);
  // Left of the middle, the sprite is mirrored to face the centre. The body's x then gains 32 and
  // the 2255 part sits 8 from the edge instead of 24.
  EXPECT_EQ(DrawnCell(2254).at(0).op, TRACE_MIRRORED);
  EXPECT_EQ(DrawnCell(2254).at(0).coords[0], 100 - 32 + 32);
  EXPECT_EQ(DrawnCell(2253).at(0).coords[1], dy + 28);
  EXPECT_EQ(DrawnCell(2255).at(0).coords[0], 100 - 32 + 8);
}

}  // namespace
