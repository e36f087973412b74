// The first boss fight of area 5: the director that sends the three PRIMROSE
// forms in turn, and each form's attacks (linden's rings, fluobits and fans,
// amitabha's dash, walls, sweep and rolling bombs, nirvana's cell automaton).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/bosses/boss_primrose.h"
#include "battle/contacts.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "battle/enemies/enemy_lasers.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::CONTROLLER_SLOT;
using battletest::DrawnCell;
using battletest::DrawsSinceSeed;
auto& A = ActorPool.field;
auto& B = BulletPool.field;
auto& P = PopupPool.field;

constexpr int32_t FILLER = OBJ_FAMILIAR;   // takes an actor slot and does nothing here

class Primrose : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
    ClearBossCellGrid();
  }
  static int32_t Clock() { return A[CTRL_AREA_CLOCK][CONTROLLER_SLOT]; }

  // One pass of the actor pool as the frame makes it: the enemies and the
  // bullet-cancel waves, in slot order.
  static void RunActors(int n = 1) {
    for (int i = 0; i < n; ++i) {
      for (int s = 0; s < ACTOR_SLOTS; ++s) {
        const int32_t type = A[ACTOR_TYPE][s];
        if (IsEnemyTypeCode(type)) UpdateEnemy(s);
        else if (type == OBJ_BULLET_CANCEL) UpdateBulletCancel(s);
      }
    }
  }

  // A form standing still under a director that already runs it.
  static int FormUnderDirector(int director, int32_t type, int32_t x, int32_t y) {
    const int form = SpawnEnemy(type, x, y);
    Idle(form);
    A[ACTOR_AGE][director] = 5;
    A[ACTOR_REL_X][director] = type;
    A[ACTOR_REL_Y][director] = form;
    A[ACTOR_STATE][director] = type - 616;
    return form;
  }

  // A bullet sitting in cell (c, r) of the grid, of the given age.
  // A fresh field with the player at (100, 240) and a linden at (400, 240)
  // of the given age and spawn level, its movement idle, stepped once.
  int StepLindenAt(int32_t age, int32_t level, bool timeOver = false) {
    SetUp();
    PlacePlayer(0, 100, 240);
    const int linden = SpawnEnemy(616, 400, 240);
    Idle(linden);
    A[ACTOR_AGE][linden] = age;
    A[ACTOR_SPAWN_LEVEL][linden] = level;
    if (timeOver) SetClock(PHASE_TIME_LIMIT, PHASE_TIME_LIMIT);
    UpdateEnemy(linden);
    return linden;
  }
  static int CellBullet(int32_t c, int32_t r, int32_t age) {
    const int b = SpawnEnemyBullet(32 * c, 32 * r, 0, 0, 856, 0, 0);
    B[BULLET_AGE][b] = age;
    BossCellGrid[c + 21 * r] = b;
    return b;
  }
  static int32_t Cell(int32_t c, int32_t r) { return BossCellGrid[c + 21 * r]; }
};

// --- the director ----------------------------------------------------------------------

TEST_F(Primrose, TheDirectorSendsTheFormsInTurnRidingEachAndEndsAsTheWatcher) {
  A[PlacePlayer(0, 100, 240)][PLAYER_INVULNERABLE] = 1 << 30;
  const int director = SpawnEnemy(624, 480, 320);
  RunEnemies();
  const int linden = Only(616);
  EXPECT_EQ(A[ACTOR_REL_X][linden], 0);
  EXPECT_EQ(A[ACTOR_REL_Y][linden], 0);
  EXPECT_EQ(A[ACTOR_REL_X][director], 616);
  EXPECT_EQ(A[ACTOR_REL_Y][director], linden);
  EXPECT_EQ(A[ACTOR_STATE][director], 0);
  EXPECT_EQ(A[ACTOR_POS_X][director], 480);   // it rides on the form, from (480, 576) on
  EXPECT_EQ(A[ACTOR_POS_Y][director], 576);
  RunEnemies(80);   // linden has risen and stopped
  A[ACTOR_POS_X][linden] = 300;   // and moved aside
  RunEnemies();
  EXPECT_EQ(A[ACTOR_POS_X][director], 300);
  EXPECT_EQ(A[ACTOR_POS_Y][director], A[ACTOR_POS_Y][linden]);

  for (int32_t next : {617, 618}) {
    SCOPED_TRACE(next);
    const int form = A[ACTOR_REL_Y][director];
    A[ACTOR_HP][form] = 0;
    RunEnemies();   // the form dies in its own update, after the director's
    const int32_t x = A[ACTOR_POS_X][director], y = A[ACTOR_POS_Y][director];
    RunEnemies();
    const int sent = Only(next);
    EXPECT_EQ(A[ACTOR_REL_X][director], next);
    EXPECT_EQ(A[ACTOR_REL_Y][director], sent);
    EXPECT_EQ(A[ACTOR_STATE][director], next - 616);
    EXPECT_NEAR(A[ACTOR_POS_X][sent], x, 1);   // where the form was (nirvana takes a first step)
    EXPECT_NEAR(A[ACTOR_POS_Y][sent], y, 1);
  }
  SetClock(1500, PHASE_TIME_LIMIT);
  A[ACTOR_HP][A[ACTOR_REL_Y][director]] = 0;
  RunEnemies(2);
  EXPECT_EQ(A[ACTOR_TYPE][director], 611);
  EXPECT_EQ(Clock(), 1);
}

// The clock it restarts is the controller's: a slot that no longer holds
// the controller is left alone.
TEST_F(Primrose, TheWatcherItBecomesRestartsOnlyTheControllersClock) {
  for (const bool controller : {true, false}) {
    SCOPED_TRACE(controller ? "the controller" : "another object in its slot");
    SetUp();
    const int director = SpawnEnemy(624, 480, 320);
    FreeActor(FormUnderDirector(director, 618, 300, 200));   // the third form is gone
    EnemyCount -= 1;
    SetClock(1500, PHASE_TIME_LIMIT);
    if (!controller) A[ACTOR_TYPE][CONTROLLER_SLOT] = FILLER;
    UpdateEnemy(director);
    EXPECT_EQ(A[ACTOR_TYPE][director], 611);
    EXPECT_EQ(Clock(), controller ? 1 : 1500);
  }
}

TEST_F(Primrose, AFullPoolSendsNoFormAndTheSameFormComesOnceThereIsRoom) {
  const int director = SpawnEnemy(624, 480, 320);
  std::vector<int> filler = FillActorPool();
  RunEnemies(3);
  EXPECT_EQ(LiveActors(616), 0);
  EXPECT_EQ(A[ACTOR_REL_X][director], 0);
  EXPECT_EQ(A[ACTOR_STATE][director], 0);
  FreeActor(filler.back());
  RunEnemies();
  const int linden = Only(616);
  EXPECT_EQ(A[ACTOR_REL_Y][director], linden);
  EXPECT_EQ(A[ACTOR_STATE][director], 0);

  // A later form waits the same way: the count of forms sent stays.
  FreeActor(linden);
  EnemyCount -= 1;
  filler = FillActorPool();
  RunEnemies(2);
  EXPECT_EQ(LiveActors(617), 0);
  EXPECT_EQ(A[ACTOR_REL_X][director], 616);
  EXPECT_EQ(A[ACTOR_STATE][director], 0);
  EXPECT_EQ(A[ACTOR_TYPE][director], 624);
  FreeActor(filler.back());
  RunEnemies();
  EXPECT_EQ(A[ACTOR_REL_Y][director], Only(617));
  EXPECT_EQ(A[ACTOR_STATE][director], 1);
}

TEST_F(Primrose, TenFramesBeforeTimeOverLindenAndAmitabhaGoWithoutScoreNirvanaDies) {
  struct Case { int32_t form, clock; bool acts; };
  const Case cases[] = {
      {616, PHASE_TIME_LIMIT - 10, false}, {616, PHASE_TIME_LIMIT - 9, true},
      {617, PHASE_TIME_LIMIT - 9, true},   {618, PHASE_TIME_LIMIT - 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.form << " at " << c.clock);
    SetUp();
    const int32_t player = PlacePlayer(0, 100, 240);
    const int director = SpawnEnemy(624, 480, 320);
    const int form = FormUnderDirector(director, c.form, 300, 200);
    A[ACTOR_LAST_HITTER][form] = player;
    SetClock(c.clock, PHASE_TIME_LIMIT);
    UpdateEnemy(director);
    if (!c.acts) {
      EXPECT_EQ(A[ACTOR_HP][form], A[ACTOR_MAX_HP][form]);
      EXPECT_EQ(A[ACTOR_REL_X][director], c.form);
      continue;
    }
    if (c.form == 618) {   // killed: it dies in its own update, with its score
      EXPECT_EQ(A[ACTOR_TYPE][form], 618);
      EXPECT_EQ(A[ACTOR_HP][form], 0);
      EXPECT_EQ(A[ACTOR_POS_X][director], 300);
      UpdateEnemy(form);
      EXPECT_EQ(ShootDowns, 1);
      EXPECT_GT(A[PLAYER_SCORE][player], 0);
      continue;
    }
    // Removed: no score, one counted enemy less, and the next form at once.
    EXPECT_EQ(ShootDowns, 0);
    EXPECT_EQ(A[PLAYER_SCORE][player], 0);
    EXPECT_EQ(EnemyCount, 2);   // the director and the next form
    EXPECT_EQ(A[ACTOR_REL_X][director], c.form + 1);
    EXPECT_EQ(A[ACTOR_TYPE][A[ACTOR_REL_Y][director]], c.form + 1);
    EXPECT_EQ(A[ACTOR_POS_X][A[ACTOR_REL_Y][director]], 480);   // the director's stored position
  }
}

// --- linden -------------------------------------------------------------------------------

TEST_F(Primrose, LindensRingsFluobitsAndFans) {
  struct Case { const char* what; int32_t age, level; bool timeOver; int bullets, fluobits; };
  const Case cases[] = {
      {"before age 60", 59, 10, false, 0, 0},
      {"the ring at 60", 60, 10, false, 32, 0},
      {"no ring after time over", 60, 10, true, 0, 0},
      {"no fluobits after time over", 120, 10, true, 0, 0},
      {"fluobits at 120, level 10", 120, 10, false, 0, 4},
      {"fluobits at 120, level 21", 120, 21, false, 0, 6},
      {"no fans at level 5", 150, 5, false, 0, 0},
      {"two fans of three at level 6", 150, 6, false, 6, 0},
      {"three fans of three at level 11", 171, 11, false, 9, 0},
      {"after 1600: two rings of 8 every 7 frames", 1603, 1, false, 16, 0},
      {"after 1600, off the beat", 1604, 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepLindenAt(c.age, c.level, c.timeOver);
    EXPECT_EQ(LiveBullets(), c.bullets);
    EXPECT_EQ(LiveActors(599), c.fluobits);
    if (c.age == 60 && c.bullets > 0) {
      const int b = SlotsOf(BulletPool, OBJ_ENEMY_BULLET)[0];   // i = 0: angle 16, radius 80
      EXPECT_EQ(B[BULLET_POS_X][b], 400 + CosLength(16, 80));
      EXPECT_EQ(B[BULLET_ANGLE][b], 16 + 256);
      EXPECT_EQ(B[BULLET_START_SPEED][b], 512 + 32 * 10);
      EXPECT_EQ(B[BULLET_FLAGS][b], 23);
    }
    if (c.fluobits > 0) {
      // At age 120 the first comes at 2 x (256 / n), the others 1024 / n apart.
      const int32_t n = c.fluobits;
      const std::vector<int> bits = SlotsOf(ActorPool, 599);
      for (int32_t i = 0; i < n; ++i) {
        const int32_t t = 2 * (256 / n) + i * (1024 / n);
        EXPECT_EQ(A[ACTOR_STATE][bits[i]], t) << i;
        EXPECT_EQ(A[ACTOR_HEADING][bits[i]], 2) << i;
        EXPECT_EQ(A[ACTOR_POS_X][bits[i]], 400 + CosLength(t, 64)) << i;
        EXPECT_EQ(A[ACTOR_POS_Y][bits[i]], 240 + SinLength(t, 64)) << i;
      }
    }
  }
}

// Above level 5, in p = age mod 120 from 30 to 51, linden fires fans of
// three 6 apart at 1024, 768 and (above level 10) 512 plus 16 per level, their
// centre sweeping 32 a frame: down from 564 in even 120-frame blocks (s = 0,
// sprite 800), up from 488 in odd ones (s = 1, sprite 804).
TEST_F(Primrose, LindensFansSweepDownThenUpWithTheirBlocksSprite) {
  struct Case { int32_t age, level; };
  const Case cases[] = {{150, 6}, {151, 6}, {171, 11}, {270, 6}, {271, 11}, {291, 6}, {390, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "age " << c.age << " level " << c.level);
    StepLindenAt(c.age, c.level);
    const int32_t s = (c.age / 120) % 2, j = c.age % 120 - 30;
    const int32_t centre = s == 0 ? 564 - 32 * j : 488 + 32 * j;
    const int32_t first = (centre - 6 + 1024) % 1024;
    std::vector<int32_t> speeds = {1024 + 16 * c.level, 768 + 16 * c.level};
    if (c.level > 10) speeds.push_back(512 + 16 * c.level);
    const std::vector<int> bullets = SlotsOf(BulletPool, OBJ_ENEMY_BULLET);
    ASSERT_EQ(bullets.size(), 3 * speeds.size());
    for (size_t i = 0; i < bullets.size(); ++i) {
      const int b = bullets[i];
      EXPECT_EQ(B[BULLET_ANGLE][b], first + 6 * static_cast<int32_t>(i % 3)) << i;
      EXPECT_EQ(B[BULLET_SPEED][b], speeds[i / 3]) << i;
      EXPECT_EQ(B[BULLET_GRAPHIC][b], 800 + 4 * s) << i;
      EXPECT_EQ(B[BULLET_FLAGS][b], 13) << i;
    }
  }
}

TEST_F(Primrose, LindensDeathTakesTheFluobits) {
  const int32_t player = PlacePlayer(0, 100, 240);
  const int linden = SpawnEnemy(616, 400, 240);
  Idle(linden);
  A[ACTOR_AGE][linden] = 120;
  UpdateEnemy(linden);
  ASSERT_EQ(LiveActors(599), 4);
  A[ACTOR_HP][linden] = 0;
  A[ACTOR_LAST_HITTER][linden] = player;
  RunEnemies(2);
  EXPECT_EQ(LiveActors(599), 0);
}

// --- amitabha -------------------------------------------------------------------------------

TEST_F(Primrose, AmitabhaPushesOffEveryPlayerSlotTooCloseEvenAnAbsentOne) {
  // No player at all: both entries read slot 0, which stands at (0, 0).
  const int boss = SpawnEnemy(617, 40, 40);
  Idle(boss);
  A[ACTOR_AGE][boss] = 8;
  UpdateEnemy(boss);
  ASSERT_EQ(LiveBullets(), 2);
  for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET)) {
    EXPECT_EQ(B[BULLET_ANGLE][b], GetAngleTo(40, 40, 0, 0) + 512);
    EXPECT_EQ(B[BULLET_SPEED][b], 2400);
  }
  // Off the fourth frame, or far enough: nothing.
  SetUp();
  PlacePlayer(0, 100, 240);
  const int far = SpawnEnemy(617, 180, 240);
  Idle(far);
  A[ACTOR_AGE][far] = 8;
  UpdateEnemy(far);
  EXPECT_EQ(LiveBullets(), 0);
}

TEST_F(Primrose, ABombClearsEveryRollingBombAndTheDashStartsAgainTwentyUpdatesLater) {
  PlacePlayer(0, 100, 240);
  const int boss = SpawnEnemy(617, 480, 240);
  Idle(boss);
  A[ACTOR_AGE][boss] = 100;
  A[ACTOR_STATE][boss] = 50;
  A[ACTOR_VEL_Y][boss] = 3;
  SpawnRollingBomb(530, 162, 512, boss);
  SpawnRollingBomb(110, 84, 512, 0);   // another's
  const int bomb = AllocActor();
  A[ACTOR_TYPE][bomb] = OBJ_BOMB;
  UpdateEnemy(boss);
  EXPECT_EQ(LivePopups(OBJ_ROLLING_BOMB), 0);
  EXPECT_EQ(A[ACTOR_STATE][boss], -19);
  EXPECT_EQ(A[ACTOR_VEL_Y][boss], 0);
  FreeActor(bomb);
  A[ACTOR_VEL_X][boss] = 0;
  int dashUpdates = 0;
  for (int i = 0; i < 40 && A[ACTOR_STATE][boss] < 1; ++i) {
    const int32_t before = A[ACTOR_STATE][boss];
    // A bullet on the field shows whether a wave came in this update (its
    // own full-screen waves cancel every bullet and go in their first update).
    const int bullet = SpawnEnemyBullet(200, 100, 0, 0, 800, 0, 0);
    RunActors();
    const bool cancelled = B[BULLET_TYPE][bullet] != OBJ_ENEMY_BULLET;
    EXPECT_EQ(cancelled, before >= -1) << "counter " << before;   // a wave on every update of the dash
    EXPECT_EQ(LiveActors(OBJ_BULLET_CANCEL), 0);                   // and none stops it
    if (!cancelled) FreeEnemyBullet(bullet);
    if (before >= -1) dashUpdates += 1;
    if (before < -1) {
      EXPECT_EQ(A[ACTOR_STATE][boss], before + 1);
    }
  }
  EXPECT_EQ(A[ACTOR_STATE][boss], 2);   // past 560 the walls begin in the same update
  EXPECT_GT(dashUpdates, 5);   // about 10 at 8 pixels each
  EXPECT_GT(A[ACTOR_POS_X][boss], 560);
}

TEST_F(Primrose, TheSweepDrawsItsRandomTurnWhetherTheFluobitComesOrNot) {
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "pool full" : "room");
    SetUp();
    PlacePlayer(0, 100, 240);
    const int boss = SpawnEnemy(617, 480, 200);   // 200 mod 80 = 40
    Idle(boss);
    A[ACTOR_AGE][boss] = 101;
    A[ACTOR_STATE][boss] = 30;
    if (full) FillActorPool();
    SeedRandom(5);
    UpdateEnemy(boss);
    EXPECT_EQ(DrawsSinceSeed(5), 1);
    EXPECT_EQ(A[ACTOR_POS_Y][boss], 196);   // up 4 while st < 80
    EXPECT_EQ(A[ACTOR_STATE][boss], 31);
    if (full) {
      EXPECT_EQ(LiveActors(599), 0);
      continue;
    }
    SeedRandom(5);
    const int32_t r = GetRandomInt(4);
    const int bit = Only(599);
    EXPECT_EQ(A[ACTOR_VEL_X][bit], -8);
    EXPECT_EQ(A[ACTOR_STATE][bit], 4 * r + 36 + 2 * ((200 / 80) % 2));
    EXPECT_EQ(A[ACTOR_HEADING][bit], 3);
  }
}

TEST_F(Primrose, TheBombsAreLaidEveryTwoSecondsAndSetGoingAsItPasses) {
  PlacePlayer(0, 100, 240);
  const int boss = SpawnEnemy(617, 480, 240);
  Idle(boss);
  A[ACTOR_AGE][boss] = 240;
  A[ACTOR_STATE][boss] = 300;
  A[ACTOR_SPAWN_LEVEL][boss] = 14;
  const int near = SpawnRollingBomb(480, 250, 512, 0);
  SeedRandom(1);
  ASSERT_EQ(GetRandomInt(4), 4);   // this seed's first row is the last: the rows wrap round
  SeedRandom(1);
  UpdateEnemy(boss);
  std::vector<int32_t> ys;
  for (int s = 0; s < POPUP_SLOTS; ++s) {
    if (P[POPUP_TYPE][s] != OBJ_ROLLING_BOMB || s == near) continue;
    EXPECT_EQ(P[POPUP_POS_X][s], 530);
    ys.push_back(P[POPUP_POS_Y][s]);
  }
  // 14 / 7 + 1 bombs on rows k = 4, 0, 1.
  EXPECT_EQ(ys, (std::vector<int32_t>{78 * 5 + 6, 78 * 1 + 6, 78 * 2 + 6}));
  EXPECT_EQ(P[POPUP_TOUCHES][near], 1);
  UpdateEnemy(boss);   // every update, not only when it lays bombs
  EXPECT_EQ(P[POPUP_TOUCHES][near], 2);
}

// A fluobit that finds the pool full is skipped: nothing is written for it.
TEST_F(Primrose, WithThePoolFullAFluobitIsSkippedAndNothingIsWrittenForIt) {
  struct Case { int32_t type, age, state, y; };
  const Case cases[] = {
      {616, 120, 0, 240},   // linden's fluobits flung out
      {617, 101, 30, 200},  // amitabha's sweep (200 mod 80 = 40)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int boss = SpawnEnemy(c.type, 480, c.y);
    Idle(boss);
    A[ACTOR_AGE][boss] = c.age;
    A[ACTOR_STATE][boss] = c.state;
    FillActorPool();
    const ObjectPool<ACTOR_SLOTS> before = ActorPool;
    UpdateEnemy(boss);
    EXPECT_EQ(LiveActors(599), 0);
    for (int field = 0; field < POOL_FIELDS; ++field) {
      for (int s = 0; s < ACTOR_SLOTS; ++s) {
        if (s == boss) continue;
        EXPECT_EQ(A[field][s], before.field[field][s]) << "field " << field << " of slot " << s;
      }
    }
  }
}

// --- nirvana ---------------------------------------------------------------------------------

TEST_F(Primrose, NirvanaClearsTheGridOnItsFirstUpdateAndSeedsThirtyUpdatesAfterTheLastWave) {
  PlacePlayer(0, 100, 240);
  std::fill(std::begin(BossCellGrid), std::end(BossCellGrid), 77);
  const int boss = SpawnEnemy(618, 320, 240);
  Idle(boss);
  A[ACTOR_SPAWN_LEVEL][boss] = 1;   // a generation every 31 updates
  RunActors();
  EXPECT_TRUE(std::all_of(std::begin(BossCellGrid), std::end(BossCellGrid), [](int32_t e) { return e == 0; }));
  EXPECT_EQ(A[ACTOR_STATE][boss], -29);   // its own wave counted, then one update at the centre
  RunActors(28);
  EXPECT_EQ(A[ACTOR_STATE][boss], -1);
  EXPECT_EQ(Cell(11, 8) + Cell(8, 8) + Cell(8, 6) + Cell(11, 6), 0);
  RunActors();
  for (const auto& [c, r] : {std::pair{11, 8}, {8, 8}, {8, 6}, {11, 6}}) {
    const int32_t b = Cell(c, r);
    ASSERT_GT(b, 0) << c << "," << r;
    EXPECT_EQ(B[BULLET_POS_X][b], 32 * c);
    EXPECT_EQ(B[BULLET_GRAPHIC][b], 856);
  }
}

TEST_F(Primrose, NirvanaGoesToTheCentreAtUpToFourPixelsAFrame) {
  const int boss = SpawnEnemy(618, 480, 100);
  Idle(boss);
  A[ACTOR_AGE][boss] = 1;
  for (int i = 0; i < 6; ++i) UpdateEnemy(boss);
  EXPECT_EQ(A[ACTOR_VEL_X][boss], -4);
  EXPECT_EQ(A[ACTOR_VEL_Y][boss], 4);
}

TEST_F(Primrose, AGenerationFillsEmptyNeighboursAndDestroysTheOccupiedOnes) {
  PlacePlayer(0, 100, 240);
  const int boss = SpawnEnemy(618, 320, 240);
  Idle(boss);
  A[ACTOR_SPAWN_LEVEL][boss] = 5;   // period 27, no corner fans
  A[ACTOR_STATE][boss] = 1;
  A[ACTOR_AGE][boss] = 27 * 4;      // g = 4 mod 3 = 1
  const int live = CellBullet(10, 7, 5);
  const int right = CellBullet(11, 7, 5);
  const int fresh = CellBullet(12, 9, 0);   // made in this generation: skipped
  UpdateEnemy(boss);
  EXPECT_EQ(B[BULLET_TYPE][live], 0);
  EXPECT_EQ(B[BULLET_TYPE][right], 0);
  EXPECT_EQ(Cell(10, 7), 0);
  EXPECT_EQ(Cell(11, 7), 0);
  EXPECT_EQ(Cell(12, 9), fresh);
  for (const auto& [c, r, angle] : {std::tuple{10, 6, 768}, {9, 7, 512}, {10, 8, 256}}) {
    const int32_t b = Cell(c, r);
    ASSERT_GT(b, 0) << c << "," << r;
    EXPECT_EQ(B[BULLET_POS_X][b], 320);   // from the live cell toward the neighbour
    EXPECT_EQ(B[BULLET_POS_Y][b], 224);
    EXPECT_EQ(B[BULLET_ANGLE][b], angle);
    EXPECT_EQ(B[BULLET_GRAPHIC][b], 848 + 4 * 1);
    EXPECT_EQ(B[BULLET_FLAGS][b], 25);
  }
  // No volley this generation: the fan of 8 from nirvana.
  int fan = 0;
  for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET)) fan += B[BULLET_GRAPHIC][b] == 820;
  EXPECT_EQ(fan, 8);
}

TEST_F(Primrose, TheAutomatonKeepsToColumns5To15AndRows3To12) {
  PlacePlayer(0, 100, 240);
  const int boss = SpawnEnemy(618, 320, 240);
  Idle(boss);
  A[ACTOR_SPAWN_LEVEL][boss] = 5;
  A[ACTOR_STATE][boss] = 1;
  A[ACTOR_AGE][boss] = 27 * 4;
  CellBullet(5, 3, 5);     // its top-left corner
  CellBullet(15, 12, 5);   // its bottom-right corner
  UpdateEnemy(boss);
  struct Place { int32_t c, r; bool filled; };
  const Place places[] = {
      {5, 2, false}, {4, 3, false}, {5, 3, false}, {6, 3, true}, {5, 4, true},
      {15, 11, true}, {14, 12, true}, {15, 12, false}, {16, 12, false}, {15, 13, false},
  };
  for (const Place& k : places) EXPECT_EQ(Cell(k.c, k.r) > 0, k.filled) << k.c << "," << k.r;
}

TEST_F(Primrose, StaleGridEntriesLiveOnlyOnAnotherBulletAndFreeOnlyABullet) {
  PlacePlayer(0, 100, 240);
  const int boss = SpawnEnemy(618, 320, 240);
  Idle(boss);
  A[ACTOR_SPAWN_LEVEL][boss] = 5;
  A[ACTOR_STATE][boss] = 1;
  A[ACTOR_AGE][boss] = 27 * 4;
  // (6, 4) names a slot that another bullet (of positive age) now holds: live.
  // Its right neighbour (7, 4) names a slot whose bullet is gone, and (10, 7)
  // a slot no bullet holds: not live.
  const int other = CellBullet(6, 4, 5);
  B[BULLET_GRAPHIC][other] = 800;
  const int gone = CellBullet(7, 4, 5);
  FreeEnemyBullet(gone);
  BossCellGrid[10 + 21 * 7] = 300;
  BulletCursor = 100;   // new cells keep off the freed slot
  const int32_t count = BulletCount;
  UpdateEnemy(boss);
  EXPECT_EQ(Cell(10, 7), 300);                     // untouched: it filled no neighbour
  EXPECT_EQ(Cell(10, 6) + Cell(9, 7) + Cell(10, 8), 0);
  EXPECT_EQ(Cell(6, 4), 0);                        // it destroyed itself
  EXPECT_EQ(B[BULLET_TYPE][other], 0);
  EXPECT_EQ(Cell(7, 4), 0);                        // destroyed, its free slot left alone
  EXPECT_GT(Cell(6, 3), 0);
  EXPECT_GT(Cell(5, 4), 0);
  EXPECT_GT(Cell(6, 5), 0);
  // One bullet freed; three cells and the fan of 8 made.
  EXPECT_EQ(BulletCount, count - 1 + 3 + 8);
}

TEST_F(Primrose, TheAimedVolleyComesWhenTheCountPassesFiveHundredAndTwelveLessTwiceTheLevel) {
  // With a live right neighbour: the volley (slot 502) resets the count, the
  // neighbour destroyed makes it 1, and only then is the cell below made
  // (slot 503); with the neighbours the other way round the count would
  // reach 504 and bring a second volley.
  struct Case { int32_t level; bool rightNeighbour; int aimed, fan; };
  const Case cases[] = {{5, false, 0, 8}, {6, false, 1, 0}, {11, false, 3, 0}, {6, true, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << (c.rightNeighbour ? " with its right neighbour" : ""));
    SetUp();
    PlacePlayer(0, 100, 240);
    const int boss = SpawnEnemy(618, 320, 240);
    Idle(boss);
    A[ACTOR_SPAWN_LEVEL][boss] = c.level;
    A[ACTOR_STATE][boss] = 1;
    A[ACTOR_AGE][boss] = 32 - c.level;   // a generation, no corner fans
    CellBullet(10, 7, 5);
    if (c.rightNeighbour) CellBullet(11, 7, 5);
    // The cells made before the live cell destroys itself take slots 500 and
    // 501: the count is 502 when it destroys itself.
    BulletCursor = 500;
    UpdateEnemy(boss);
    int aimed = 0, fan = 0;
    for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET)) {
      aimed += B[BULLET_GRAPHIC][b] == 796;
      fan += B[BULLET_GRAPHIC][b] == 820;
    }
    EXPECT_EQ(aimed, c.aimed);
    EXPECT_EQ(fan, c.fan);
  }
}

// --- drawings -----------------------------------------------------------------------------------

TEST_F(Primrose, TheFormsFaceTheTargetAndNirvanaGrowsItsAura) {
  const int32_t player = PlacePlayer(0, 100, 240);
  const int boss = SpawnEnemy(618, 320, 240);
  A[ACTOR_AGE][boss] = 40;
  HeadlessTraceClear();
  DrawEnemy(boss);
  const std::vector<TraceEntry> aura = DrawnCell(3077);
  ASSERT_EQ(aura.size(), 1u);
  EXPECT_DOUBLE_EQ(aura[0].scale, 0.4);
  EXPECT_DOUBLE_EQ(aura[0].angle, 40 * PI / 64);
  EXPECT_EQ(aura[0].blendMode, BLEND_ALPHA);
  EXPECT_EQ(aura[0].blendStrength, 95);
  const int32_t frame = 2256 + GetPingPongFrame(40, 8);
  const int32_t bob = static_cast<int32_t>(std::sin(40 * PI / 32) * 16);
  std::vector<TraceEntry> body = DrawnCell(frame);
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body[0].op, TRACE_GRAPH);   // the target on the left: plain
  EXPECT_EQ(body[0].coords[0], 320 - 56);
  EXPECT_EQ(body[0].coords[1], 240 + bob - 72);
  A[PLAYER_POS_X][player] = 600;
  HeadlessTraceClear();
  DrawEnemy(boss);
  body = DrawnCell(frame);
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body[0].op, TRACE_MIRRORED);
}

}  // namespace
