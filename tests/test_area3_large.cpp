/*
 * Drives area 3's enemy kinds through the battle fixture: each test spawns enemies by type number,
 * writes pool fields by hand, runs UpdateEnemy, RunEnemies or DrawEnemy, and then checks pool
 * fields, live bullet and shot counts, or the cells drawn into the headless trace. Table-driven
 * tests call SetUp() again for each case so that one case's pools cannot reach the next. The wreck
 * tests share the WreckSlot global with the scenery pool, so that global is reset here and set
 * again by the cases that need it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/area/scenery.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::CONTROLLER_SLOT;
using battletest::DrawnCell;
// A and W are the field tables of the actor and scenery pools, indexed [field][slot]; tests read
// and write them directly instead of going through accessors.
auto& A = ActorPool.field;
auto& W = SceneryPool.field;

class Area3Large : public BattleTest {
 protected:
  // Reset per case as well as per test; setting WreckSlot to 0 keeps a wreck slot from an earlier
  // case from being steered by a later one.
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
    WreckSlot = 0;
  }
  // The area clock lives in the controller slot's CTRL_AREA_CLOCK field, not in a global.
  static int32_t Clock() { return A[CTRL_AREA_CLOCK][CONTROLLER_SLOT]; }
};

// --- the boss --------------------------------------------------------------------------

TEST_F(Area3Large, MichaelSleepsUnseenUntilThePhaseIsNearlyClear) {
  const int32_t player = PlacePlayer(0, 100, 240);
  A[PLAYER_INVULNERABLE][player] = 1 << 30;
  const int watcher = SpawnEnemy(588, 480, 240);
  const int other = SpawnEnemy(584, 416, -64);
  RunEnemies(200);
  // at(0) fails the test with an exception if the watcher has not produced a 589 within 200
  // frames, instead of reading past the end.
  const int boss = SlotsOf(ActorPool, 589).at(0);
  EXPECT_EQ(A[ACTOR_PARENT][boss], watcher);
  EXPECT_EQ(A[ACTOR_AGE][boss], 0);
  EXPECT_EQ(A[ACTOR_SHOT_GFX][boss], 0);
  HeadlessTraceClear();
  DrawEnemy(boss);
  // Before waking, the boss has age 0 and shot graphic 0, and drawing it records nothing at all.
  EXPECT_EQ(HeadlessTraceCount(), 0);
  // Its carrier falls (and its cubes with it): the boss wakes.
  A[ACTOR_HP][other] = 0;
  // Three frames cover the carrier's death and the boss reacting to it; the age is checked only
  // loosely (at most 2) for that reason.
  RunEnemies(3);
  EXPECT_EQ(A[ACTOR_SHOT_GFX][boss], 812);
  EXPECT_LE(A[ACTOR_AGE][boss], 2);
  EXPECT_EQ(A[ACTOR_POS_X][boss], 480);
  EXPECT_EQ(A[ACTOR_POS_Y][boss], 240);
}

TEST_F(Area3Large, MichaelsFightHittableOnlyInSlowMotionCubesAndHitPoints) {
  const int32_t player = PlacePlayer(0, 100, 240);
  A[PLAYER_INVULNERABLE][player] = 1 << 30;
  SpawnEnemy(588, 480, 240);
  RunEnemies();
  const int boss = SlotsOf(ActorPool, 589).at(0);
  std::vector<int32_t> cubesAt;
  int32_t hpAt600 = 0;
  for (int f = 0; f < 1100; ++f) {
    // The age is read before RunEnemies so t matches what this frame's step sees; slow motion is
    // on for exactly t = 700 to 709.
    const int32_t t = A[ACTOR_AGE][boss];   // the age this frame's step sees
    const int cubes = LiveActors(590);
    SlowMotion = t >= 700 && t < 710 ? 5 : 0;
    // The clock is reset to 500 every frame, so each check sees one frame's change: 499 means it
    // ran, 500 means it was held.
    SetClock(500, PHASE_TIME_LIMIT);
    RunEnemies();
    // Each cube wave is logged by the t at which the count rose; the expected waves are 256 frames
    // apart.
    if (LiveActors(590) > cubes) cubesAt.push_back(t);
    if (t <= 320) {
      EXPECT_EQ(A[ACTOR_HIT_RADIUS][boss], 0) << t;
    }
    if (t > 320) {
      EXPECT_EQ(A[ACTOR_HIT_RADIUS][boss], SlowMotion > 0 ? 8000 : 0) << t;
      EXPECT_EQ(Clock(), SlowMotion > 0 ? 499 : 500) << t;   // held while t < 1000
    }
    if (t == 600) hpAt600 = A[ACTOR_HP][boss];
  }
  EXPECT_EQ(hpAt600, 900);
  EXPECT_EQ(cubesAt, (std::vector<int32_t>{384, 640, 896}));
  // From t = 1000 slow motion only opens it to shots.
  A[ACTOR_AGE][boss] = 1200;
  SlowMotion = 5;
  SetClock(500, PHASE_TIME_LIMIT);
  RunEnemies();
  EXPECT_EQ(A[ACTOR_HIT_RADIUS][boss], 8000);
  EXPECT_EQ(Clock(), 500);
  // Its death takes every cube with it.
  ASSERT_GT(LiveActors(590), 0);
  A[ACTOR_HP][boss] = 0;
  // Two frames are needed: one for the boss's death and one for the cubes that follow it.
  RunEnemies(2);
  EXPECT_EQ(LiveActors(590), 0);
  EXPECT_EQ(LiveActors(589), 0);
}

TEST_F(Area3Large, MichaelAddsFansLowOnHitPointsOrLateInTheFight) {
  // Each t except 641 is a multiple of 64 (640 = 10 x 64, 1664 = 26 x 64, 2432 = 38 x 64, 2560 =
  // 40 x 64); 64 live bullets is one fan's worth and 128 is two.
  struct Case { const char* what; int32_t level, hp, t; int bullets; };
  const Case cases[] = {
      {"level 5 never", 5, 100, 2560, 0},
      {"level 6 above 440", 6, 440, 640, 0},
      {"level 6 below 440", 6, 439, 640, 64},
      {"level 6 late", 6, 900, 1664, 64},
      {"level 6 very late: the second fan", 6, 900, 2432, 128},
      {"level 11 below 640", 11, 639, 640, 64},
      {"level 11 below 240: the second fan", 11, 239, 640, 128},
      {"not on the 64th frame", 11, 100, 641, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int boss = SpawnEnemy(589, 480, 240);
    Idle(boss);
    // 812 is the shot graphic the boss was seen to take on waking in the first test.
    A[ACTOR_SHOT_GFX][boss] = 812;
    A[ACTOR_SPAWN_LEVEL][boss] = c.level;
    A[ACTOR_HP][boss] = c.hp;
    A[ACTOR_AGE][boss] = c.t;
    UpdateEnemy(boss);
    EXPECT_EQ(LiveBullets(), c.bullets);
    if (c.bullets == 0) continue;
    // The first fan: 8 bullets at speed 480 + 32 x level, centred on (t / 64) x 23.
    const std::vector<int> bullets = SlotsOf(BulletPool, OBJ_ENEMY_BULLET);
    EXPECT_EQ(BulletPool.field[BULLET_SPEED][bullets[0]], 480 + 32 * c.level);
    EXPECT_EQ(BulletPool.field[BULLET_GRAPHIC][bullets[0]], 820);
    if (c.bullets == 128) {
      // The second fan starts at bullets[8] with three quarters of the first fan's speed: level 6
      // gives 672 then 504, level 11 gives 832 then 624.
      EXPECT_EQ(BulletPool.field[BULLET_SPEED][bullets[8]], 3 * (480 + 32 * c.level) / 4);
      EXPECT_EQ(BulletPool.field[BULLET_GRAPHIC][bullets[8]], 816);
    }
  }
}

TEST_F(Area3Large, MichaelsEntranceDrawing) {
  const int boss = SpawnEnemy(589, 480, 240);
  A[ACTOR_SHOT_GFX][boss] = 812;
  struct Case { int32_t age; int orbs, beams, glows, bodies; bool ghostly; };
  // For each age: the orbs (2238 plus 2239), the beams (3078), the glows (3077) and the body cells
  // (2240 to 2242) expected; ghostly cases have a hit radius of 0, the others 8000.
  const Case cases[] = {
      {100, 2, 0, 0, 0, false},
      {250, 2, 0, 0, 4, true},
      {400, 0, 4, 1, 4, true},
      {700, 0, 0, 1, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    HeadlessTraceClear();
    A[ACTOR_AGE][boss] = c.age;
    A[ACTOR_HIT_RADIUS][boss] = c.ghostly ? 0 : 8000;
    DrawEnemy(boss);
    EXPECT_EQ(DrawnCell(2238).size() + DrawnCell(2239).size(), static_cast<size_t>(c.orbs));
    EXPECT_EQ(DrawnCell(3078).size(), static_cast<size_t>(c.beams));
    EXPECT_EQ(DrawnCell(3077).size(), static_cast<size_t>(c.glows));
    int bodies = 0;
    for (int32_t id = 2240; id < 2243; ++id) bodies += static_cast<int>(DrawnCell(id).size());
    EXPECT_EQ(bodies, c.bodies);
    if (c.bodies > 0) {
      const TraceEntry wing = DrawnCell(2087).at(0);
      // With f = min(age - 200, 128), age 250 gives f = 50 and an additive wing at strength 25,
      // while ages 400 and 700 both give f = 128.
      const int32_t f = std::min(c.age - 200, 128);
      EXPECT_EQ(wing.blendMode, c.ghostly ? BLEND_ADD : BLEND_ALPHA);
      EXPECT_EQ(wing.blendStrength, c.ghostly ? f / 2 : f);
    }
  }
  // The second orb keeps moving out until the halo has faded.
  HeadlessTraceClear();
  A[ACTOR_AGE][boss] = 300;
  DrawEnemy(boss);
  const TraceEntry orb = DrawnCell(2239).at(0);
  // At age 300 the orb's angle term is 300 / 2 + 256 = 406 on a circle of 1024 with radius 332,
  // measured from x 480 - 64.
  EXPECT_EQ(orb.coords[0], 480 - 64 + CosWobble(332, 300 / 2 + 256, 1024));
}

// --- attacks that change with the hit points ---------------------------------------------

TEST_F(Area3Large, TheSerpentAndTheCoreFireMoreWhenHurt) {
  struct Case { const char* what; int32_t type, phaseLevel, spawnLevel, hp, t; int bullets; };
  // Serpent cases change one thing at a time from the firing case: hp 80 against 79, t 45 against
  // 46, PhaseLevel 5 against 6. Core cases check the spawn level 21 threshold and the hp 200
  // threshold.
  const Case cases[] = {
      {"serpent at 80: nothing", 571, 6, 6, 80, 45, 0},
      {"serpent below 80: a line of 16", 571, 6, 6, 79, 45, 16},
      {"serpent below 80 off the beat", 571, 6, 6, 79, 46, 0},
      {"serpent below 80 before PhaseLevel 6", 571, 5, 6, 10, 45, 0},
      {"core at level 21: one fan", 576, 6, 21, 200, 3, 4},
      {"core at level 21 below 200: two fans", 576, 6, 21, 199, 3, 8},
      {"core at level 20 below 200: none", 576, 6, 20, 10, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PlacePlayer(0, 100, 240);
    PhaseLevel = c.phaseLevel;
    const int s = SpawnEnemy(c.type, 400, 240);
    Idle(s);
    A[ACTOR_SPAWN_LEVEL][s] = c.spawnLevel;
    A[ACTOR_HP][s] = c.hp;
    A[ACTOR_AGE][s] = c.t;
    UpdateEnemy(s);
    EXPECT_EQ(LiveBullets(), c.bullets);
  }
}

// --- the carrier of healing cubes -------------------------------------------------------

TEST_F(Area3Large, CubesCircleTheirCarrierAndHealItWhileHit) {
  const int carrier = SpawnEnemy(584, 416, 240);
  Idle(carrier);
  // At age 56 the carrier adds its four cubes; this single update is what links them.
  A[ACTOR_AGE][carrier] = 56;
  UpdateEnemy(carrier);
  const std::vector<int> cubes = SlotsOf(ActorPool, 585);
  ASSERT_EQ(cubes.size(), 4u);
  for (int c : cubes) EXPECT_EQ(A[ACTOR_PARENT][c], carrier);
  RunEnemies();
  for (int c : cubes) {
    const int32_t t = A[ACTOR_AGE][c] - 1;
    const int32_t level = A[ACTOR_SPAWN_LEVEL][c];
    // Serial mod 8 times 256, reduced mod 1024, places cubes at quarter turns; each turns (level /
    // 2 + 1) steps per frame. t is age - 1 because RunEnemies has already aged the cube once after
    // moving it.
    const int32_t a = (256 * (A[ACTOR_SERIAL][c] % 8) + (level / 2 + 1) * t) % 1024;
    EXPECT_EQ(A[ACTOR_POS_X][c], 416 + CosWobble(160, a, 1024));
    EXPECT_EQ(A[ACTOR_POS_Y][c], 240 + SinWobble(160, a, 1024));
  }
  // One hit heals 2 (the flash stays above 18 for two updates); none at full health.
  struct Case { int32_t hpBefore; int hits; int32_t healed; };
  // From 239 only 1 is healed and from 240 none, so healing stops at 240; three hits in a row heal
  // 4, not 6.
  for (const Case& c : {Case{100, 1, 2}, Case{100, 3, 4}, Case{239, 1, 1}, Case{240, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.hits << " hits in a row from " << c.hpBefore);
    A[ACTOR_HP][carrier] = c.hpBefore;
    // Four extra updates after the last hit let the flash fall below the healing threshold before
    // the hp is read.
    for (int i = 0; i < c.hits + 4; ++i) {
      if (i < c.hits) A[ACTOR_HIT_FLASH][cubes[0]] = 20;
      UpdateEnemy(cubes[0]);
    }
    EXPECT_EQ(A[ACTOR_HP][carrier], c.hpBefore + c.healed);
  }
}

TEST_F(Area3Large, ACarrierThatFindsThePoolFullLinksNoCube) {
  const int carrier = SpawnEnemy(584, 416, 240);
  Idle(carrier);
  while (AllocActor() >= 0) A[ACTOR_TYPE][ActorCursor] = OBJ_BOMB;
  A[ACTOR_AGE][carrier] = 56;
  UpdateEnemy(carrier);
  for (int s = 0; s < ACTOR_SLOTS; ++s) EXPECT_NE(A[ACTOR_PARENT][s], carrier) << s;
}

TEST_F(Area3Large, CubesFireRotatingPairsThenAimedVolleys) {
  struct Case { int32_t level, t; int bullets; };
  const Case cases[] = {
      {10, 16, 4}, {11, 16, 6}, {10, 17, 0},           // the pairs, the backward pair from 11
      {10, 288, 0}, {10, 336, 6}, {10, 480, 24},       // volleys of L/4 + 4 fans of 0..4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " t " << c.t);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int cube = SpawnEnemy(585, 300, 240);
    A[ACTOR_SPAWN_LEVEL][cube] = c.level;
    A[ACTOR_AGE][cube] = c.t;
    UpdateEnemy(cube);
    EXPECT_EQ(LiveBullets(), c.bullets);
  }
}

// --- the wreck forms -----------------------------------------------------------------------

TEST_F(Area3Large, TheFormsSteerTheWreckAndTheLastSinksIt) {
  struct Case { int32_t type; int32_t t; int32_t x, y, vx, vy, state; };
  // Expected wreck position, velocity and state per form type at age t, traced from a form at
  // (400, 300); form 579 leaves the wreck's starting state of 7 as it is.
  const Case cases[] = {
      {579, 10, 400 - 40, 300 + SinWobble(16, 10, 128) - 256, 8, -2, 7},   // its state left alone
      {581, 10, 400 - 120, SinWobble(16, 10, 128) - 256, -16, 1, 1},
      {582, 100, 400 + 160 - 1024, 300 + SinWobble(16, 100, 128) - 256, 8, 8, 2},
      {583, 20, 400 - 432, 300 - 80 + SinWobble(16, 20, 128), -2, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    WreckSlot = AllocSceneryObject();
    W[SCENERY_TYPE][WreckSlot] = OBJ_WRECK;
    W[SCENERY_STATE][WreckSlot] = 7;
    const int form = SpawnEnemy(c.type, 400, 300);
    Idle(form);
    A[ACTOR_AGE][form] = c.t;
    // The form's hit flash of 12 is expected to be copied onto the wreck.
    A[ACTOR_HIT_FLASH][form] = 12;
    UpdateEnemy(form);
    EXPECT_EQ(W[SCENERY_POS_X][WreckSlot], c.x);
    EXPECT_EQ(W[SCENERY_POS_Y][WreckSlot], c.y);
    EXPECT_EQ(W[SCENERY_VEL_X][WreckSlot], c.vx);
    EXPECT_EQ(W[SCENERY_VEL_Y][WreckSlot], c.vy);
    EXPECT_EQ(W[SCENERY_STATE][WreckSlot], c.state);
    EXPECT_EQ(W[SCENERY_HIT_FLASH][WreckSlot], 12);
    // A slot that no longer holds the wreck is left alone.
    W[SCENERY_TYPE][WreckSlot] = OBJ_BUBBLE;
    W[SCENERY_POS_X][WreckSlot] = 5;
    UpdateEnemy(form);
    EXPECT_EQ(W[SCENERY_POS_X][WreckSlot], 5);
  }
  // The last form's death sets the wreck sinking.
  SetUp();
  WreckSlot = AllocSceneryObject();
  W[SCENERY_TYPE][WreckSlot] = OBJ_WRECK;
  const int last = SpawnEnemy(583, 480, 300);
  RunEnemies();
  A[ACTOR_HP][last] = 0;
  RunEnemies();
  // State 4 is the value the wreck takes once the last form is destroyed.
  EXPECT_EQ(W[SCENERY_STATE][WreckSlot], 4);
}

// --- the ring round the centre, the flame runner, the serpent ------------------------------

TEST_F(Area3Large, TheRingsEmittersFireFromBeyondTheEdgesButOnlyTheVisibleOnesAreDrawn) {
  const int ring = SpawnEnemy(574, 320, 240);
  Idle(ring);
  A[ACTOR_REL_X][ring] = 512;
  // REL_X is the ring's turning angle and REL_Y its radius; at 360 some emitters lie off screen.
  A[ACTOR_REL_Y][ring] = 360;   // the radius it enters with
  A[ACTOR_SPAWN_LEVEL][ring] = 1;
  A[ACTOR_AGE][ring] = 64;
  HeadlessTraceClear();
  UpdateEnemy(ring);
  const std::vector<int> bullets = SlotsOf(BulletPool, OBJ_ENEMY_BULLET);
  ASSERT_EQ(bullets.size(), 16u);
  int beyond = 0;
  for (int b : bullets) {
    const int32_t y = BulletPool.field[BULLET_POS_Y][b];
    // A bullet counts as beyond the edge when its y is outside 0 to 480.
    beyond += y < 0 || y > 480;
  }
  EXPECT_GT(beyond, 0);
  // Each emitter's bullet comes with a small spark, not a muzzle spark.
  const std::vector<int> sparks = SlotsOf(ShotPool, OBJ_SPARK);
  ASSERT_EQ(sparks.size(), 16u);
  for (int k : sparks) EXPECT_EQ(ShotPool.field[SHOT_SCALE][k], 32);
  // At spawn level 1 the turn is 1 / 4 + 1 = 1, so 512 becomes 513.
  EXPECT_EQ(A[ACTOR_REL_X][ring], 513);   // the ring turns by spawn level / 4 + 1
  const size_t drawn = DrawnCell(2213).size();
  EXPECT_GT(drawn, 0u);
  EXPECT_LT(drawn, 16u);
  // Closed in to 240 every point shows.
  A[ACTOR_REL_Y][ring] = 240;
  HeadlessTraceClear();
  DrawEnemy(ring);
  EXPECT_EQ(DrawnCell(2213).size(), 16u);
}

TEST_F(Area3Large, TheCoreCallsItsRunnersAndTakesThemWithItWhenItDies) {
  const int core = SpawnEnemy(576, 560, 240);
  Idle(core);
  UpdateEnemy(core);   // age 0: the laser emitters at the left edge
  EXPECT_EQ(LiveActors(577), 2);
  A[ACTOR_AGE][core] = 40;
  UpdateEnemy(core);   // age 40: the flame runners above and below it
  EXPECT_EQ(LiveActors(578), 2);
  A[ACTOR_HP][core] = 0;
  UpdateEnemy(core);
  RunEnemies();
  EXPECT_EQ(LiveActors(576), 0);
  EXPECT_EQ(LiveActors(577), 0);
  EXPECT_EQ(LiveActors(578), 0);
}

TEST_F(Area3Large, TheFlameRunnerGoesByTheHalfItIsIn) {
  struct Case { int32_t y; int32_t vx, vy; };
  // The expected velocity for each starting y at age 1; at y 240 the runner stands still.
  const Case cases[] = {{100, 0, -2}, {20, 2, 0}, {300, 0, 2}, {460, -3, 0}, {240, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    SetUp();
    const int runner = SpawnEnemy(578, 300, c.y);
    A[ACTOR_AGE][runner] = 1;
    UpdateEnemy(runner);
    EXPECT_EQ(A[ACTOR_VEL_X][runner], c.vx);
    EXPECT_EQ(A[ACTOR_VEL_Y][runner], c.vy);
    EXPECT_EQ(LiveShots(OBJ_SPARK), 1);   // a flame every frame
  }
  // It turns back at the sides.
  SetUp();
  // Starting past x 640 with vx 2, one update reverses vx to -2.
  const int runner = SpawnEnemy(578, 641, 10);
  A[ACTOR_VEL_X][runner] = 2;
  UpdateEnemy(runner);
  EXPECT_EQ(A[ACTOR_VEL_X][runner], -2);
}

TEST_F(Area3Large, TheSerpentFacesItsTarget) {
  struct Case { int32_t playerX; int32_t body; };
  for (const Case& c : {Case{500, 2205}, Case{100, 2202}}) {
    SCOPED_TRACE(c.playerX);
    SetUp();
    PlacePlayer(0, c.playerX, 240);
    const int s = SpawnEnemy(571, 300, 240);
    HeadlessTraceClear();
    DrawEnemy(s);
    EXPECT_EQ(DrawnCell(c.body).size(), 1u);
    EXPECT_EQ(DrawnCell(2210).size(), 15u);   // the tail: 17 pieces, the last two its tip
    EXPECT_EQ(DrawnCell(2212).size(), 1u);
  }
}

}  // namespace
