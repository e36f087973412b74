// katharine: its orbs fire from their full radius from the first frame while
// they are drawn growing out to it; the lasers have no owner; the rings of its
// third attack come from level 9, six from level 14, and eight pairs of small
// enemies come in from the edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::DrawnCell;
auto& A = ActorPool.field;
auto& B = BulletPool.field;
auto& S = ShotPool.field;

constexpr int32_t KATHARINE = 592;
constexpr int32_t ATTACK = 192;

class Katharine : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
    const int32_t p = PlacePlayer(0, 100, 240);
    A[PLAYER_INVULNERABLE][p] = 1 << 30;
  }
  // The boss standing at (320, 240) (its program idle), its next update
  // seeing this age.
  static int Boss(int32_t age, int32_t level = 10) {
    const int b = SpawnEnemy(KATHARINE, 320, 240);
    EXPECT_GE(b, 0);
    Idle(b);
    A[ACTOR_AGE][b] = age;
    A[ACTOR_SPAWN_LEVEL][b] = level;
    return b;
  }
  static std::pair<int32_t, int32_t> Orb(int32_t i, int32_t age, int32_t r) {
    const int32_t a = 341 * i - (13 * age % 1024);
    return {320 + CosLength(a, r), 240 + SinLength(a, r)};
  }
};

TEST_F(Katharine, TheOrbsFireFromTheirFullRadiusWhileDrawnGrowingOut) {
  const int b = Boss(62);   // the first attack, t = 62
  HeadlessTraceClear();
  UpdateEnemy(b);
  std::set<std::pair<int32_t, int32_t>> origins;
  for (int s : SlotsOf(BulletPool, OBJ_ENEMY_BULLET)) origins.insert({B[BULLET_POS_X][s], B[BULLET_POS_Y][s]});
  EXPECT_EQ(LiveBullets(), 9);
  EXPECT_EQ(origins, (std::set<std::pair<int32_t, int32_t>>{Orb(0, 62, 160), Orb(1, 62, 160), Orb(2, 62, 160)}));
  // Drawn at the stored age, 63: radius 63, eight trail images an orb.
  const std::vector<TraceEntry> orbs = DrawnCell(2223);
  ASSERT_EQ(orbs.size(), 24u);
  for (int32_t i = 0; i < 3; ++i) {
    for (int32_t j = 0; j < 8; ++j) {
      const TraceEntry& e = orbs[i * 8 + j];
      const auto [x, y] = Orb(i, 63 + j, 63);
      EXPECT_EQ(e.coords[0], x) << i << " " << j;
      EXPECT_EQ(e.coords[1], y) << i << " " << j;
      EXPECT_EQ(e.blendStrength, 31 + 32 * j);
    }
  }
  // The lasers of the second attack start at an orb and have no owner.
  const int laserBoss = Boss(ATTACK + 96);
  UpdateEnemy(laserBoss);
  const std::vector<int> lasers = SlotsOf(ShotPool, OBJ_ENEMY_LASER);
  ASSERT_EQ(lasers.size(), 1u);
  EXPECT_EQ(S[SHOT_OWNER_SLOT][lasers[0]], -1);
  EXPECT_EQ(std::make_pair(S[SHOT_POS_X][lasers[0]], S[SHOT_POS_Y][lasers[0]]), Orb((ATTACK + 96) / 8 % 3, ATTACK + 96, 160));
}

TEST_F(Katharine, RingsComeFromLevelNineSixFromLevelFourteen) {
  struct Case { int32_t level, bullets; };
  const Case cases[] = {{8, 0}, {9, 3}, {13, 3}, {14, 6}, {21, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetUp();
    UpdateEnemy(Boss(2 * ATTACK + 64, c.level));
    EXPECT_EQ(LiveBullets(), c.bullets);
  }
}

// Every 24 frames of the third attack a pair: 520 from the right edge going
// down, 529 from the left edge going up.
TEST_F(Katharine, EightPairsOfSmallEnemiesComeInFromTheEdges) {
  const int b = Boss(2 * ATTACK, 8);
  std::vector<std::pair<int32_t, int32_t>> right, left;
  for (int f = 0; f < ATTACK; ++f) {
    const int32_t serial = SerialCounter;
    UpdateEnemy(b);
    for (int s = 0; s < ACTOR_SLOTS; ++s) {
      if (A[ACTOR_SERIAL][s] < serial) continue;
      if (A[ACTOR_TYPE][s] == 520) right.push_back({A[ACTOR_POS_X][s], A[ACTOR_POS_Y][s]});
      if (A[ACTOR_TYPE][s] == 529) left.push_back({A[ACTOR_POS_X][s], A[ACTOR_POS_Y][s]});
    }
  }
  std::vector<std::pair<int32_t, int32_t>> expectRight, expectLeft;
  for (int32_t k = 0; k < 8; ++k) {
    expectRight.push_back({640, 80 + 48 * k});
    expectLeft.push_back({0, 432 - 48 * k});
  }
  EXPECT_EQ(right, expectRight);
  EXPECT_EQ(left, expectLeft);
}

// Its fans by the numbers. Attack 0 (t = age mod 192 above 60, even ages):
// from each orb three bullets at 512 + 18 lvl + t. Attack 3 (t from 32 to
// below 128, every fourth age): from orb (age / 4) mod 3 a fan of 16, 64
// apart, aimed from the orb, at 384 + 8 lvl.
TEST_F(Katharine, ItsFansByTheNumbers) {
  struct Case { const char* what; int32_t age, level; int bullets; int32_t speed; };
  const Case cases[] = {
      {"attack 0, t 60: not yet", 60, 10, 0, 0},
      {"attack 0, t 62", 62, 10, 9, 512 + 18 * 10 + 62},
      {"attack 0, t 62, level 1", 62, 1, 9, 512 + 18 * 1 + 62},
      {"attack 0, t 190, level 21", 190, 21, 9, 512 + 18 * 21 + 190},
      {"attack 0 of the second cycle, t 100", 768 + 100, 5, 9, 512 + 18 * 5 + 100},
      {"attack 0, an odd age", 101, 10, 0, 0},
      {"attack 3, t 28: not yet", 3 * ATTACK + 28, 10, 0, 0},
      {"attack 3, t 32", 3 * ATTACK + 32, 10, 16, 384 + 8 * 10},
      {"attack 3, t 36, level 1", 3 * ATTACK + 36, 1, 16, 384 + 8 * 1},
      {"attack 3, t 124, level 21", 3 * ATTACK + 124, 21, 16, 384 + 8 * 21},
      {"attack 3, t 128: over", 3 * ATTACK + 128, 10, 0, 0},
      {"attack 3, t 33: not a fourth age", 3 * ATTACK + 33, 10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    UpdateEnemy(Boss(c.age, c.level));
    const std::vector<int> bullets = SlotsOf(BulletPool, OBJ_ENEMY_BULLET);
    ASSERT_EQ(bullets.size(), static_cast<size_t>(c.bullets));
    for (int b : bullets) EXPECT_EQ(B[BULLET_SPEED][b], c.speed);
    if (c.bullets != 16) continue;
    // The aimed fan: from the orb, centred on the aim from there.
    const auto [ox, oy] = Orb(c.age / 4 % 3, c.age, 160);
    const int32_t first = (AimAtTargetPlayer(ox, oy) - 15 * 64 / 2 + 1024) % 1024;
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(B[BULLET_POS_X][bullets[i]], ox);
      EXPECT_EQ(B[BULLET_POS_Y][bullets[i]], oy);
      EXPECT_EQ(B[BULLET_ANGLE][bullets[i]], first + 64 * i) << i;
    }
  }
}

// Its program: up from below the field to rest at (520, 248), then passes of
// a sway and two dashes, each pass ending 63 pixels left of where it began (the
// leftward dash brakes every fourth frame, the rightward one every frame).
TEST_F(Katharine, EachPassOfItsProgramEndsFurtherLeft) {
  const int b = SpawnEnemy(KATHARINE, 520, 576);
  std::vector<std::pair<int32_t, int32_t>> passEnds;
  int32_t passes = 0;
  for (int f = 0; f < 3000; ++f) {
    UpdateEnemy(b);
    ASSERT_EQ(A[ACTOR_TYPE][b], KATHARINE) << f;
    if (A[ACTOR_STATE][b] != passes) {
      passes = A[ACTOR_STATE][b];
      passEnds.push_back({A[ACTOR_POS_X][b], A[ACTOR_POS_Y][b]});
    }
  }
  EXPECT_EQ(passEnds, (std::vector<std::pair<int32_t, int32_t>>{{457, 248}, {394, 248}}));
}

}  // namespace
