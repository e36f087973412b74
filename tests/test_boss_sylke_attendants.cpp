/*
 * Tests for the attendants that act alongside SYLKE's forms, each type spawned on its own through
 * the battle fixture. Each case resets the fixture and spawns one attendant at a chosen position,
 * level and age. It then runs UpdateEnemy or DrawEnemy once or a few times and reads the actor
 * table A, the bullet table B or the headless draw trace. Forms the attendants act on are placed
 * with PlaceForm and are never updated, so any change to their HP comes from the attendant alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/area/area_controller.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::DrawnCell;
using battletest::DrawnCells;
using battletest::DrawsSinceSeed;
// Short aliases for the pools' field tables, indexed as [field][slot] throughout.
auto& A = ActorPool.field;
auto& B = BulletPool.field;

// Case loops call SetUp again at the top of each case, so every case starts from the fixture's
// fresh state with the enemy kinds set up.
class Attendants : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
  }
  // A SYLKE form standing at (x, y) for the attendants to act on: its own
  // update is never run.
  static int PlaceForm(int32_t type, int32_t x, int32_t y, int32_t hp) {
    // The type is written after placement, so only ACTOR_TYPE differs from what PlaceEnemy set up.
    const int s = PlaceEnemy(x, y, hp, 6400);
    A[ACTOR_TYPE][s] = type;
    return s;
  }
  // Level and age are overwritten after spawning, so the next update steps from the given age. For
  // example, Spawn(612, 300, 240, 4, 64) fires a ring on its first update.
  static int Spawn(int32_t type, int32_t x, int32_t y, int32_t level, int32_t age = 0) {
    const int s = SpawnEnemy(type, x, y);
    A[ACTOR_SPAWN_LEVEL][s] = level;
    A[ACTOR_AGE][s] = age;
    return s;
  }
  // Tests read bullets[0] and bullets[1] as the first bullets fired, so they rely on this order.
  static std::vector<int> Bullets() { return SlotsOf(BulletPool, OBJ_ENEMY_BULLET); }
};

// --- KAWORI ----------------------------------------------------------------------------

TEST_F(Attendants, KaworiSlidesTowardTheCentreSettlesAndSpraysRings) {
  // spawnX, x after the first update, and x once settled. A spawn at exactly 320 moves right, as
  // one at 100 does. It steps 8 where the edges step 28, and it settles 144 away rather than 164.
  struct Case { int32_t spawnX, afterFirst, settled; };
  for (const Case& c : {Case{500, 472, 336}, Case{100, 128, 264}, Case{320, 328, 464}}) {
    SCOPED_TRACE(c.spawnX);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int s = Spawn(612, c.spawnX, 240, 1);
    UpdateEnemy(s);
    EXPECT_EQ(A[ACTOR_POS_X][s], c.afterFirst);
    // 41 updates in all; by then the velocity must also be zero.
    for (int i = 0; i < 40; ++i) UpdateEnemy(s);
    EXPECT_EQ(A[ACTOR_POS_X][s], c.settled);
    EXPECT_EQ(A[ACTOR_VEL_X][s], 0);
  }
  // From age 61 on, every fourth frame: a ring of 16 all round.
  struct Fire { int32_t age; int bullets; };
  // Each case spawns at the given age and runs a single update.
  for (const Fire& f : {Fire{60, 0}, Fire{62, 0}, Fire{64, 16}}) {
    SCOPED_TRACE(f.age);
    SetUp();
    const int s = Spawn(612, 300, 240, 4, f.age);
    UpdateEnemy(s);
    const std::vector<int> bullets = Bullets();
    ASSERT_EQ(static_cast<int>(bullets.size()), f.bullets);
    for (int b : bullets) {
      const int32_t g = B[BULLET_GRAPHIC][b];
      // At age 64, 64 % 3 = 1, so each graphic must be 804 or 820.
      EXPECT_TRUE(g == 800 + 4 * (f.age % 3) || g == 816 + 4 * (f.age % 3)) << g;
      // Level 4 gives a floor of 800 + 128 = 928.
      EXPECT_GE(B[BULLET_SPEED][b], 800 + 32 * 4);
    }
  }
}

// --- TOMOE -----------------------------------------------------------------------------

TEST_F(Attendants, TomoeFiresFromTheEdgeOnItsSideMoreOftenAtHigherLevels) {
  // Bullets counted over 8 updates. Levels 5, 6, 17 and 18 give 2, 4, 6 and 8. Spawns at 321 and
  // 320 pin the split: above 320 it fires from x = 640 at angle 512, otherwise from x = 0 at angle
  // 0.
  struct Case { int32_t x, level; int bullets; int32_t edgeX, angle; };
  const Case cases[] = {
      {480, 5, 2, 640, 512}, {480, 6, 4, 640, 512}, {480, 17, 6, 640, 512},
      {480, 18, 8, 640, 512}, {160, 5, 2, 0, 0},    {321, 1, 2, 640, 512},
      {320, 1, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " level " << c.level);
    SetUp();
    const int s = Spawn(613, c.x, 240, c.level, 1);
    for (int i = 0; i < 8; ++i) UpdateEnemy(s);   // ages 1..8
    const std::vector<int> bullets = Bullets();
    ASSERT_EQ(static_cast<int>(bullets.size()), c.bullets);
    for (int b : bullets) {
      EXPECT_EQ(B[BULLET_POS_X][b], c.edgeX);
      EXPECT_EQ(B[BULLET_ANGLE][b], c.angle);
      EXPECT_GE(B[BULLET_POS_Y][b], 0);
      EXPECT_LE(B[BULLET_POS_Y][b], 480);
      // The speed band moves up by 32 a level. At level 18 that is 1088 to 1600.
      EXPECT_GE(B[BULLET_SPEED][b], 512 + 32 * c.level);
      EXPECT_LE(B[BULLET_SPEED][b], 1024 + 32 * c.level);
    }
    // One spark for each bullet.
    EXPECT_EQ(LiveShots(OBJ_SPARK), c.bullets);
  }
}

TEST_F(Attendants, TomoeMarksOnlyTheFirstPlayerAndBurnsOutTakingTheJetFormWithIt) {
  struct Case { bool first, second; int32_t markX, markY; };
  // markX and markY are the offset after one update. With player 0 alive they are its position.
  // With player 0 dead they are 0, even though player 1 is alive.
  for (const Case& c : {Case{true, true, 150, 250}, Case{false, true, 0, 0}}) {
    SCOPED_TRACE(c.first);
    SetUp();
    const int32_t p0 = PlacePlayer(0, 150, 250);
    // Player 0 is dead with its life at 0.
    if (!c.first) A[PLAYER_LIFE][p0] = 0;
    PlacePlayer(1, 90, 300);
    // Age 32 makes this update a firing one in both cases.
    const int s = Spawn(613, 480, 240, 1, 32);
    // Preset to 7 so that a write of 0 can be seen.
    A[ACTOR_REL_X][s] = A[ACTOR_REL_Y][s] = 7;
    UpdateEnemy(s);
    EXPECT_EQ(A[ACTOR_REL_X][s], c.markX);
    EXPECT_EQ(A[ACTOR_REL_Y][s], c.markY);
    EXPECT_EQ(LiveBullets(), 1);   // it fires either way
  }
  // A hit point an update; at 0 it dies, and its death kills the jet form.
  SetUp();
  const int jet = PlaceForm(606, 480, 240, 300);
  const int s = Spawn(613, 160, 240, 1, 1);
  EXPECT_EQ(A[ACTOR_HP][s], 1600);
  UpdateEnemy(s);
  EXPECT_EQ(A[ACTOR_HP][s], 1599);
  // From 1 HP the next update takes it to 0 but it keeps its type. It is removed only on the
  // update after that, and by then the jet form's HP is 0.
  A[ACTOR_HP][s] = 1;
  UpdateEnemy(s);
  EXPECT_EQ(A[ACTOR_TYPE][s], 613);
  UpdateEnemy(s);
  EXPECT_EQ(A[ACTOR_TYPE][s], 0);
  EXPECT_EQ(A[ACTOR_HP][jet], 0);
}

TEST_F(Attendants, TomoesPicturesShakeOnEveryDrawnFrameFrozenOrNotAndFaceItsSide) {
  const int s = Spawn(613, 480, 240, 1, 0);
  TimeStop = 1;   // frozen: no step, the drawing only
  SeedRandom(3);
  UpdateEnemy(s);
  // Six draws: a y jitter and an x jitter for each of the three pictures. They are made even with
  // time stopped.
  EXPECT_EQ(DrawsSinceSeed(3), 6);
  Config.frameRate = 1;
  OddFrame = 1;
  SeedRandom(3);
  UpdateEnemy(s);
  // At 30 frames per second an odd frame draws nothing, so no numbers are drawn either.
  EXPECT_EQ(DrawsSinceSeed(3), 0);
  Config.frameRate = 0;
  OddFrame = 0;
  TimeStop = 0;
  struct Case { int32_t x; TraceOp op; int32_t firstBeamX; };
  // firstBeamX is the beam's unjittered x. It is 160 on the right half, drawn plain, and -32 on
  // the left half, drawn mirrored. The jitter only adds up to 3 to it.
  for (const Case& c : {Case{480, TRACE_GRAPH, 640 - 480}, Case{160, TRACE_MIRRORED, 480 - 512}}) {
    SCOPED_TRACE(c.x);
    A[ACTOR_POS_X][s] = c.x;
    A[ACTOR_AGE][s] = 70;   // slid all the way in
    HeadlessTraceClear();
    DrawEnemy(s);
    // Cell 4084 is drawn twice, once for the beam and once for the far beam. Cell 4083, the flash,
    // is drawn once.
    const std::vector<TraceEntry> beams = DrawnCell(4084);
    ASSERT_EQ(beams.size(), 2u);
    EXPECT_EQ(beams[0].op, c.op);
    EXPECT_GE(beams[0].coords[0], c.firstBeamX);
    EXPECT_LE(beams[0].coords[0], c.firstBeamX + 3);
    EXPECT_EQ(DrawnCell(4083).size(), 1u);
    // The body's cell is 2079 plus the ping-pong frame of age 70 over 10. It is drawn at full
    // strength and faces the same way as the beams.
    const std::vector<TraceEntry> body = DrawnCell(2079 + GetPingPongFrame(70, 10));
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].op, c.op);
    EXPECT_EQ(body[0].blendStrength, 255);
  }
}

// Each of TOMOE's three pictures shakes by up to 3 pixels each way, its
// vertical jitter drawn before its horizontal, picture by picture: the beam
// at row 160, its flash at the top and the far beam at row 240, 256 pixels
// further toward the other side.
TEST_F(Attendants, TomoesPicturesDrawTheirYJitterBeforeTheirX) {
  // q is the beam's base x. At age 20 it is still sliding, so q is 640 - 160 = 480 instead of 160.
  // far is the far beam's offset from q, negative on the mirrored side.
  struct Case { int32_t x, age, q, far; };
  const Case cases[] = {
      {480, 70, 640 - 480, 256},   // right half: from x = 640 in, plain
      {480, 20, 640 - 160, 256},   // still sliding in
      {160, 70, 480 - 512, -256},  // left half: from x = 0 in, mirrored
  };
  // Counts the pictures whose x and y jitter differ. If every one were equal, the order checks
  // below could not fail.
  int differ = 0;
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(testing::Message() << "x " << c.x << " age " << c.age << " seed " << seed);
      SetUp();
      const int s = Spawn(613, c.x, 240, 1, c.age);
      // The same seed is drawn first by hand, in the expected order of y then x per picture, and
      // again by DrawEnemy.
      SeedRandom(seed);
      int32_t jy[3], jx[3];
      for (int i = 0; i < 3; ++i) {
        jy[i] = GetRandomInt(3);
        jx[i] = GetRandomInt(3);
        differ += jx[i] != jy[i];
      }
      SeedRandom(seed);
      HeadlessTraceClear();
      DrawEnemy(s);
      const std::vector<TraceEntry> pictures = DrawnCells({4083, 4084});
      ASSERT_EQ(pictures.size(), 3u);
      // Base positions in draw order: the beam at (q, 160), the flash at (q - 1, -1) and the far
      // beam at (q + far, 240).
      const int32_t at[3][2] = {{c.q, 160}, {c.q - 1, -1}, {c.q + c.far, 240}};
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pictures[i].handle, i == 1 ? 4083 : 4084) << i;
        EXPECT_EQ(pictures[i].op, c.x > 320 ? TRACE_GRAPH : TRACE_MIRRORED) << i;
        EXPECT_EQ(pictures[i].coords[0], at[i][0] + jx[i]) << i;
        EXPECT_EQ(pictures[i].coords[1], at[i][1] + jy[i]) << i;
      }
    }
  }
  EXPECT_GT(differ, 0);   // the seeds tell the two orders apart
}

// --- KAREN -----------------------------------------------------------------------------

TEST_F(Attendants, KarensHitsWoundEveryPearlFormForAsLongAsItsFlashStaysAbove18) {
  // drained is the HP that each pearl form loses over the 10 updates. Both forms lose the same
  // amount whatever their HP.
  struct Case { const char* what; int hits; bool thirtyFps; int32_t drained; };
  const Case cases[] = {
      {"one hit", 1, false, 4},
      {"a hit every update for five", 5, false, 10 + 2},
      {"one hit at 30 frames per second, first frame undrawn", 1, true, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const int pearl1 = PlaceForm(607, 560, 240, 500);
    const int pearl2 = PlaceForm(607, 560, 300, 100);
    const int s = Spawn(614, 300, 240, 1, 130);
    Config.frameRate = c.thirtyFps ? 1 : 0;
    for (int i = 0; i < 10; ++i) {
      // At 30 frames per second, updates 0, 2, 4 and so on run as odd frames, the first being the
      // hit's own update.
      OddFrame = c.thirtyFps && i % 2 == 0 ? 1 : 0;
      // A flash of 20 stands for a hit on each of the first c.hits updates.
      if (i < c.hits) A[ACTOR_HIT_FLASH][s] = 20;
      UpdateEnemy(s);
    }
    Config.frameRate = 0;
    OddFrame = 0;
    EXPECT_EQ(A[ACTOR_HP][pearl1], 500 - c.drained);
    EXPECT_EQ(A[ACTOR_HP][pearl2], 100 - c.drained);
  }
}

TEST_F(Attendants, KarenThrowsWideningStarsBetweenAges31And119) {
  struct Case { int32_t age, level; int points; };
  // Each point throws two bullets. Ages 30 and 120 lie outside the window, and the count grows
  // with level, from 2 at level 1 to 8 at level 21.
  for (const Case& c : {Case{30, 1, 0}, Case{31, 1, 2}, Case{31, 7, 4}, Case{119, 21, 8}, Case{120, 21, 0}}) {
    SCOPED_TRACE(testing::Message() << "age " << c.age << " level " << c.level);
    SetUp();
    const int s = Spawn(614, 300, 240, c.level, c.age);
    UpdateEnemy(s);
    const std::vector<int> bullets = Bullets();
    ASSERT_EQ(static_cast<int>(bullets.size()), 2 * c.points);
    if (c.points == 0) continue;
    // The first point straight right at 6 x (age - 24); a pair of curling bullets from each.
    EXPECT_EQ(B[BULLET_POS_X][bullets[0]], 300 + 6 * (c.age - 24));
    EXPECT_EQ(B[BULLET_POS_Y][bullets[0]], 240);
    EXPECT_EQ(B[BULLET_ANGLE][bullets[0]], 7 * c.age);
    EXPECT_EQ(B[BULLET_ANGLE][bullets[1]], 7 * c.age + 512);
    EXPECT_EQ(B[BULLET_FLAGS][bullets[0]], 21);
    EXPECT_EQ(B[BULLET_FLAGS][bullets[1]], 22);
    // Level 21 gives 512 + 504 = 1016.
    EXPECT_EQ(B[BULLET_SPEED][bullets[0]], 512 + 24 * c.level);
    // One spark for each point.
    EXPECT_EQ(LiveShots(OBJ_SPARK), c.points);
  }
}

TEST_F(Attendants, KarenLeavesAfter192UpdatesWithoutLoweringTheEnemyCount) {
  const int s = Spawn(614, 300, 240, 1, 191);
  EXPECT_EQ(EnemyCount, 1);
  UpdateEnemy(s);
  EXPECT_EQ(A[ACTOR_TYPE][s], 614);
  HeadlessTraceClear();
  UpdateEnemy(s);   // age 192
  EXPECT_EQ(A[ACTOR_TYPE][s], 0);
  // Its leaving keeps the count, unlike a wheel that goes off screen.
  EXPECT_EQ(EnemyCount, 1);
  // Nothing is drawn on the update that removes it.
  EXPECT_EQ(HeadlessTraceCount(), 0);
}

TEST_F(Attendants, KarenFadesInAndOutWithItsBladeOnItsSide) {
  // Above 320 the blade is 2087 and the body is plain. Below, the blade is 2088 and the body is
  // mirrored. alpha rises from 80 at age 10 to 255, then falls to 95 at age 180 and 0 at age 192.
  struct Case { int32_t x, age; int32_t blade; TraceOp body; int alpha; };
  const Case cases[] = {
      {400, 10, 2087, TRACE_GRAPH, 80},    {400, 100, 2087, TRACE_GRAPH, 255},
      {200, 180, 2088, TRACE_MIRRORED, 95}, {200, 192, 2088, TRACE_MIRRORED, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    SetUp();
    const int s = Spawn(614, c.x, 240, 1, c.age);
    HeadlessTraceClear();
    DrawEnemy(s);
    const std::vector<TraceEntry> blade = DrawnCell(c.blade);
    ASSERT_EQ(blade.size(), 1u);
    EXPECT_EQ(blade[0].blendMode, BLEND_ADD);
    // Age 10 gives 5 % 3 = 2, so cell 2091. Age 180 gives 90 % 3 = 0, so cell 2089.
    const std::vector<TraceEntry> body = DrawnCell(2089 + (c.age / 2) % 3);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].op, c.body);
    EXPECT_EQ(body[0].blendStrength, c.alpha);
  }
}

// --- FORTUNER WHEEL --------------------------------------------------------------------

TEST_F(Attendants, AWheelLeavingTheScreenIsCountedOutAndNotDrawn) {
  struct Case { int32_t x, y; bool gone; };
  // A wheel stays for x from -32 to 672 and for y up to 512. It goes at -33 on either axis, at x
  // 673 and at y 513.
  const Case cases[] = {
      {-33, 240, true},  {-32, 240, false}, {673, 240, true}, {672, 240, false},
      {320, -33, true},  {320, 513, true},  {320, 512, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    SetUp();
    const int s = Spawn(615, c.x, c.y, 1, 5);
    HeadlessTraceClear();
    UpdateEnemy(s);
    EXPECT_EQ(A[ACTOR_TYPE][s], c.gone ? 0 : 615);
    EXPECT_EQ(EnemyCount, c.gone ? 0 : 1);
    // The update itself draws a wheel that stays, and draws nothing for one that goes.
    EXPECT_EQ(DrawnCell(2201).size(), c.gone ? 0u : 1u);
  }
}

TEST_F(Attendants, AWheelsCrossTurnsFasterAtHigherLevels) {
  struct Case { int32_t age, level; int bullets; };
  // (age x level) / 2, not age x (level / 2): an odd level tells them apart.
  for (const Case& c : {Case{0, 10, 0}, Case{4, 10, 4}, Case{5, 10, 0}, Case{8, 10, 4}, Case{8, 20, 4}, Case{4, 11, 4}}) {
    SCOPED_TRACE(testing::Message() << "age " << c.age << " level " << c.level);
    SetUp();
    const int s = Spawn(615, 300, 240, c.level, c.age);
    // A set velocity shows that the update moves it by that velocity and does not stop it.
    A[ACTOR_VEL_X][s] = 8;
    UpdateEnemy(s);
    const std::vector<int> bullets = Bullets();
    ASSERT_EQ(static_cast<int>(bullets.size()), c.bullets);
    EXPECT_EQ(LiveShots(OBJ_SPARK), c.bullets > 0 ? 1 : 0);
    EXPECT_EQ(A[ACTOR_POS_X][s], 308);   // thrown: it keeps its velocity
    if (c.bullets == 0) continue;
    EXPECT_EQ(B[BULLET_ANGLE][bullets[0]], (c.age * c.level / 2 - 384 + 1024) % 1024);
    // Level 10 gives 512 + 80 = 592.
    EXPECT_EQ(B[BULLET_SPEED][bullets[0]], 512 + 8 * c.level);
  }
}

// --- PROTECTION ------------------------------------------------------------------------

TEST_F(Attendants, GuardsHoldTheirPlacesUntilAllAreMadeThenTheMiddleRingTurnsAgainstTheOthers) {
  struct Case { int32_t radius, level, anim, stateAfter; };
  const Case cases[] = {
      {96, 1, 0, 100},  // not yet turning
      {96, 1, 1, 99}, {192, 1, 1, 101}, {288, 1, 1, 99}, {288, 7, 1, 98}, {96, 13, 1, 98}, {192, 21, 1, 104},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius << " level " << c.level << " anim " << c.anim);
    SetUp();
    const int pearl = PlaceForm(607, 400, 240, 500);
    // Spawned at (5, 6). The test expects these as its offset until a turning update rewrites it.
    const int s = Spawn(627, 5, 6, c.level, 1);
    // The pearl form at (400, 240) is the parent whose position the offset is added to.
    A[ACTOR_PARENT][s] = pearl;
    A[ACTOR_STATE][s] = 100;
    A[ACTOR_HEADING][s] = c.radius;
    A[ACTOR_ANIM][s] = c.anim;
    UpdateEnemy(s);
    EXPECT_EQ(A[ACTOR_STATE][s], c.stateAfter);
    // The offset it writes places it from its next update on.
    const int32_t rx = c.anim > 0 ? CosLength(100, c.radius) : 5;
    const int32_t ry = c.anim > 0 ? SinLength(100, c.radius) : 6;
    EXPECT_EQ(A[ACTOR_REL_X][s], rx);
    EXPECT_EQ(A[ACTOR_REL_Y][s], ry);
    // This update still places it at the pearl form plus the old offset (5, 6).
    EXPECT_EQ(A[ACTOR_POS_X][s], 405);
    A[ACTOR_ANIM][s] = 0;
    UpdateEnemy(s);
    EXPECT_EQ(A[ACTOR_POS_X][s], 400 + rx);
    EXPECT_EQ(A[ACTOR_POS_Y][s], 240 + ry);
  }
}

TEST_F(Attendants, GuardsFireAwayFromThePearlFormsSideAtHighLevelsAndAreNeverCulled) {
  struct Case { int32_t level, age, pearlX; int bullets; int32_t angle; };
  // Levels 10 and below fire nothing, and age 54 fires nothing at level 11. A pearl form right of
  // 320 makes it fire at 512; one at 320 makes it fire at 0.
  const Case cases[] = {
      {10, 54, 400, 0, 0}, {11, 53, 400, 1, 512}, {11, 53, 320, 1, 0}, {11, 54, 400, 0, 0}, {21, 86, 560, 1, 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " age " << c.age);
    SetUp();
    const int pearl = PlaceForm(607, c.pearlX, 240, 500);
    const int s = Spawn(627, 0, 0, c.level, c.age);
    A[ACTOR_PARENT][s] = pearl;
    UpdateEnemy(s);
    const std::vector<int> bullets = Bullets();
    ASSERT_EQ(static_cast<int>(bullets.size()), c.bullets);
    if (c.bullets == 0) continue;
    EXPECT_EQ(B[BULLET_ANGLE][bullets[0]], c.angle);
    // Level 11 gives 512 + 264 = 776.
    EXPECT_EQ(B[BULLET_SPEED][bullets[0]], 512 + 24 * c.level);
  }
  // Far off screen and old, it stays.
  SetUp();
  const int pearl = PlaceForm(607, 560, 240, 500);
  const int s = Spawn(627, 288, 0, 1, 200);
  A[ACTOR_PARENT][s] = pearl;
  UpdateEnemy(s);
  EXPECT_EQ(A[ACTOR_TYPE][s], 627);
  // An offset of 288 from the pearl form at 560 puts it at 848, past the right edge. It is still
  // kept at age 200.
  EXPECT_EQ(A[ACTOR_POS_X][s], 848);
}

TEST_F(Attendants, AGuardFlashesInOverItsFirst25Frames) {
  for (const int32_t age : {0, 24, 25}) {
    SCOPED_TRACE(age);
    SetUp();
    const int s = Spawn(627, 300, 240, 1, age);
    HeadlessTraceClear();
    DrawEnemy(s);
    const std::vector<TraceEntry> flash = DrawnCell(3077);
    ASSERT_EQ(flash.size(), age < 25 ? 1u : 0u);
    if (!flash.empty()) {
      // Age 24 gives strength 200 - 192 = 8 and scale 0.04.
      EXPECT_EQ(flash[0].blendStrength, 200 - 8 * age);
      EXPECT_DOUBLE_EQ(flash[0].scale, (100 - 4 * age) / 100.0);
    }
    const std::vector<TraceEntry> guard = DrawnCell(2083);
    ASSERT_EQ(guard.size(), 1u);
    // The guard's own picture is drawn at every age with no blending.
    EXPECT_EQ(guard[0].blendMode, BLEND_NONE);
  }
}

}  // namespace
