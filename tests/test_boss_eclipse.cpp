#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

constexpr int32_t ECLIPSE = 596;
constexpr int32_t DANCING_EDGE = 563;

int32_t Trunc(double v) { return static_cast<int32_t>(v); }

class BossEclipseTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
    ScreenFlash = 0;
  }
  void TearDown() override { ScreenFlash = 0; }
  // Eclipse in the centre, its program idle: the next update's step sees age t.
  static int Eclipse(int32_t t, int32_t level) {
    const int s = SpawnEnemy(ECLIPSE, 320, 240);
    Idle(s);
    A[ACTOR_SPAWN_LEVEL][s] = level;
    A[ACTOR_AGE][s] = t;
    return s;
  }
};

TEST_F(BossEclipseTest, ShotsPassThroughItForNinetyFramesAndItFiresFirstAt128) {
  PlacePlayer(0, 100, 240);
  const int s = SpawnEnemy(ECLIPSE, 320, 240);
  std::vector<int32_t> hittableFrom, fired;
  for (int32_t t = 0; t < 140; ++t) {
    const int before = LiveBullets();
    UpdateEnemy(s);
    if (A[ACTOR_HIT_RADIUS][s] > 0 && hittableFrom.empty()) hittableFrom.push_back(t);
    if (LiveBullets() > before) fired.push_back(t);
  }
  EXPECT_EQ(hittableFrom, std::vector<int32_t>{90});
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][s], 6400);
  // In the first cycle the spirals (ages above 127 with u below 128) never
  // come: the double rings at 128 are its first shots. The next cycle opens
  // with them.
  EXPECT_EQ(fired, std::vector<int32_t>{128});
  A[ACTOR_AGE][s] = 960;
  const int before = LiveBullets();
  UpdateEnemy(s);
  EXPECT_EQ(LiveBullets(), before + 16);
  EXPECT_EQ(A[ACTOR_POS_X][s], 320);   // it never moves
  EXPECT_EQ(A[ACTOR_POS_Y][s], 240);
}

TEST_F(BossEclipseTest, TheDoubleRingsAddTwoRingsOf32AboveLevel15) {
  for (int32_t level : {15, 16}) {
    SCOPED_TRACE(level);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int s = Eclipse(128, level);
    UpdateEnemy(s);
    // Rings of 24 in patterns 6 and 7 at three speeds; the spirals stop at u 128.
    int rings24 = 0, rings32 = 0;
    for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET)) {
      EXPECT_EQ(B[BULLET_GRAPHIC][b], 824);
      if (B[BULLET_SPEED][b] == 512 + 32 * level) ++rings32;
      else ++rings24;
    }
    EXPECT_EQ(rings24, 6 * 24);
    EXPECT_EQ(rings32, level > 15 ? 64 : 0);
  }
}

TEST_F(BossEclipseTest, ItsDarknessCallsDancingEdgesOnACircle) {
  PlacePlayer(0, 100, 240);
  const int s = Eclipse(256, 10);
  std::vector<std::pair<int32_t, int32_t>> edges;
  for (int32_t u = 0; u < 40; ++u) {
    const int before = LiveActors(DANCING_EDGE);
    ScreenFlash = -100;
    UpdateEnemy(s);
    // With the loop's step of 4 toward 0 the screen darkens by 2, then lightens by 2.
    EXPECT_EQ(ScreenFlash, -100 - (u < 32 ? 6 : 2)) << u;
    if (LiveActors(DANCING_EDGE) > before) {
      const int e = SlotsOf(ActorPool, DANCING_EDGE).back();
      edges.push_back({A[ACTOR_POS_X][e], A[ACTOR_POS_Y][e]});
      EXPECT_EQ(A[ACTOR_POS_X][e], 320 + Trunc(std::cos(u * PI / 128) * 120));
      EXPECT_EQ(A[ACTOR_POS_Y][e], 240 + Trunc(std::sin(u * PI / 128) * 120));
    }
  }
  EXPECT_EQ(edges.size(), 3u);   // u 0, 16, 32
}

TEST_F(BossEclipseTest, InItsLastPatternTheScreenStaysDarkForMostOf128Frames) {
  PlacePlayer(0, 100, 240);
  const int s = Eclipse(768, 10);
  int dark = 0;
  for (int32_t u = 0; u < 192; ++u) {
    const int32_t before = ScreenFlash;
    UpdateEnemy(s);
    if (u > 63 && u < 192) EXPECT_EQ(ScreenFlash, before - 7) << u;
    else EXPECT_EQ(ScreenFlash, before) << u;
    // The game loop steps the flash 4 toward 0 and keeps it within -255.
    if (ScreenFlash < 0) ScreenFlash = std::max(std::min(ScreenFlash + 4, 0), -255);
    dark += ScreenFlash <= -128;
  }
  EXPECT_GT(dark, 80);
  EXPECT_EQ(A[ACTOR_AGE][s], 960);   // the next update starts the cycle again
}

// Pattern 2 (c = age mod 960 from 512, u = c mod 256): on even ages with
// 63 < u < 192 a fan of 12, 64 apart, centred on 8u + 512, at 768 + 40 lvl.
// Pattern 3 (c from 768): with u below 128, every ninth age, a ring of 4 at
// 39 age and 512 + 32 lvl, and above level 5 a ring of 8 at 17 age and
// 512 + 24 lvl.
TEST_F(BossEclipseTest, ItsSweepsAndSpiralsByTheNumbers) {
  struct Ring { int32_t centre, speed, n, spacing; };
  struct Case { const char* what; int32_t age, level; std::vector<Ring> rings; };
  const Case cases[] = {
      {"sweep, u 62: not yet", 512 + 62, 10, {}},
      {"sweep, u 64", 512 + 64, 10, {{8 * 64 + 512, 768 + 400, 12, 64}}},
      {"sweep, u 100, level 3", 512 + 100, 3, {{8 * 100 + 512, 768 + 120, 12, 64}}},
      {"sweep, u 190, level 21", 512 + 190, 21, {{8 * 190 + 512, 768 + 840, 12, 64}}},
      {"sweep, u 191: an odd age", 512 + 191, 10, {}},
      {"sweep, u 192: over", 512 + 192, 10, {}},
      {"spirals, age 774, level 5", 774, 5, {{39 * 774, 512 + 160, 4, 256}}},
      {"spirals, age 774, level 6", 774, 6, {{39 * 774, 512 + 192, 4, 256}, {17 * 774, 512 + 144, 8, 128}}},
      {"spirals, age 775", 775, 6, {}},
      {"spirals, age 776", 776, 6, {}},
      {"spirals, age 780", 780, 6, {}},
      {"spirals, age 891 (u 123)", 891, 5, {{39 * 891, 512 + 160, 4, 256}}},
      {"spirals, age 1854 (u 126, the last before 128)", 1854, 5, {{39 * 1854, 512 + 160, 4, 256}}},
      {"spirals, age 900 (u 132): over", 900, 6, {}},
      {"spirals of the second cycle, age 1728", 1728, 5, {{39 * 1728, 512 + 160, 4, 256}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PlacePlayer(0, 100, 240);
    UpdateEnemy(Eclipse(c.age, c.level));
    std::vector<std::pair<int32_t, int32_t>> want, got;   // (angle, speed) in the order fired
    for (const Ring& r : c.rings) {
      const int32_t first = (r.centre - (r.n - 1) * r.spacing / 2 + 1024) % 1024;
      for (int32_t i = 0; i < r.n; ++i) want.push_back({first + r.spacing * i, r.speed});
    }
    for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET)) got.push_back({B[BULLET_ANGLE][b], B[BULLET_SPEED][b]});
    EXPECT_EQ(got, want);
  }
}

TEST_F(BossEclipseTest, ItFadesInOutOfAFlash) {
  const int s = Eclipse(0, 10);
  struct Case { int32_t age; int flashes; int32_t flashBlend, brightness; int bodies; int32_t bodyBlend; };
  const Case cases[] = {
      {10, 1, 120, 255, 0, 0},
      {30, 1, 255, 255 - 128, 0, 0},   // 511 - 90 blends as 255
      {100, 1, 511 - 300, 0, 1, 80},
      {171, 0, 0, 0, 1, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    A[ACTOR_AGE][s] = c.age;
    HeadlessTraceClear();
    DrawEnemy(s);
    const std::vector<TraceEntry> flash = DrawnCell(3074);
    ASSERT_EQ(flash.size(), static_cast<size_t>(c.flashes));
    if (c.flashes) {
      EXPECT_EQ(flash[0].blendMode, BLEND_ALPHA);
      EXPECT_EQ(flash[0].blendStrength, c.flashBlend);
      EXPECT_EQ(flash[0].brightR, c.brightness);
      EXPECT_DOUBLE_EQ(flash[0].scale, 0.8);
    }
    const std::vector<TraceEntry> body = DrawnCell(2251);
    ASSERT_EQ(body.size(), static_cast<size_t>(c.bodies));
    if (c.bodies) {
      EXPECT_EQ(body[0].blendStrength, c.bodyBlend);
      EXPECT_EQ(body[0].brightR, 255);
      EXPECT_DOUBLE_EQ(body[0].angle, std::sin(c.age * PI / 128) * 64 * PI / 512);
      EXPECT_EQ(body[0].coords[1], 240 + Trunc(std::sin(c.age * PI / 64) * 16));
    }
  }
}

}  // namespace
