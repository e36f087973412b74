// The area-end watchers: the trigger, the end of the phase with its time
// bonus and its second of bursts, the last boss's flourish, the watcher of
// area 1 rising with its boss, and the challenge missions they end; the enemy
// missile's flight with its exhaust and its drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "battle/area/area_watchers.h"
#include "battle/area/background.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "battle/game_state.h"
#include "shell/hiscore.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::CONTROLLER_SLOT;
using battletest::DrawsSinceSeed;
auto& A = ActorPool.field;
auto& B = BulletPool.field;

constexpr int32_t WATCHER = 588;

class Watchers : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
    AreaNumber = 3;
    AreaPhase = 4;
    TimeBonus = 0;
    SlowWaitFlag = false;
    ScreenFlash = 0;
  }
  void TearDown() override {
    GameMode = GAME_MODE_NORMAL;
    MissionNumber = -1;
    AreaNumber = 1;
    AreaPhase = 1;
  }
  // A watcher standing at its program's end (type 512's lone END), alone on
  // the field, its age as given.
  static int Watcher(int32_t age, int32_t x = 480, int32_t y = 240) {
    const int w = SpawnEnemy(WATCHER, x, y);
    EXPECT_GE(w, 0);
    A[ACTOR_SCRIPT_PC][w] = 0;
    A[ACTOR_AGE][w] = age;
    return w;
  }
  static int32_t Clock() { return A[CTRL_AREA_CLOCK][CONTROLLER_SLOT]; }
  static int HarmlessBullets() {
    int n = 0;
    for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET)) n += B[BULLET_HIT_RADIUS][b] == 0;
    return n;
  }
};

TEST_F(Watchers, WatchesOnlyOnceAloneAfterItsFirstSecondAndBeforeTimeOver) {
  struct Case { const char* what; int32_t age; int others; int32_t clock; bool ends; };
  const Case cases[] = {
      {"alone at age 60", 60, 0, 100, false},
      {"alone at age 61", 61, 0, 100, true},
      {"with its boss", 200, 1, 100, false},
      {"at time over", 200, 0, PHASE_TIME_LIMIT, false},
      {"in the last frame", 200, 0, PHASE_TIME_LIMIT - 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const int w = Watcher(c.age);
    for (int i = 0; i < c.others; ++i) A[ACTOR_SCRIPT_PC][SpawnEnemy(589, 100, 100)] = 0;
    SetClock(c.clock, PHASE_TIME_LIMIT);
    UpdateEnemy(w);
    EXPECT_EQ(A[ACTOR_HEADING][w], c.ends ? 2 : 0);
    EXPECT_EQ(LiveActors(OBJ_BULLET_CANCEL), c.ends ? 1 : 0);
    EXPECT_EQ(SlowWaitFlag, c.ends);
  }
}

TEST_F(Watchers, TheEndOfAPhaseCancelsPaysWindsTheClockAndBurstsForASecond) {
  PhaseLevel = 10;
  const int w = Watcher(100);
  SetClock(1000, PHASE_TIME_LIMIT);
  const int32_t shootDowns = ShootDowns;
  for (int burst = 1; burst <= 60; ++burst) {
    SCOPED_TRACE(burst);
    HeadlessTraceClear();
    const int sparks = LiveShots(OBJ_SPARK);
    const int harmless = HarmlessBullets();
    ScreenShake = 0;
    SeedRandom(burst);
    UpdateEnemy(w);
    EXPECT_EQ(DrawsSinceSeed(burst), 1 + 16 + 16);   // the burst point's angle, then 8 + 8 pairs
    EXPECT_EQ(LiveShots(OBJ_SPARK) - sparks, 8);
    EXPECT_EQ(HarmlessBullets() - harmless, 8);
    EXPECT_EQ(A[ACTOR_HEADING][w], burst + 1);
    // Shaking at every 8th frame of its age (age 100 before the first burst).
    EXPECT_EQ(ScreenShake, (99 + burst) % 8 == 0 ? 8 : 0);
    EXPECT_EQ(A[ACTOR_HP][w] < 1, burst == 60);
    EXPECT_EQ(SlowWaitFlag, burst < 60);
    EXPECT_EQ(HeadlessTraceCount(), 0);   // nothing of it is drawn
    if (burst == 1) {
      // 1400 frames were left: 46 seconds' bonus, and time over in 60 frames.
      EXPECT_EQ(TimeBonus, 46);
      EXPECT_EQ(Clock(), PHASE_TIME_LIMIT - 60);
      const int cancel = SlotsOf(ActorPool, OBJ_BULLET_CANCEL).at(0);
      EXPECT_EQ(A[ACTOR_CANCEL_MODE][cancel], 1);
      EXPECT_EQ(A[ACTOR_CANCEL_OWNER][cancel], 0);
      EXPECT_EQ(A[ACTOR_POS_X][cancel], 320);
    }
    EXPECT_EQ(LiveActors(OBJ_BULLET_CANCEL), 1);   // the cancel only once
  }
  EXPECT_EQ(PhaseLevel, 11);
  EXPECT_EQ(TimeBonus, 46);
  // The bursts walk out along the diagonal: both offsets take the cosine,
  // up to 60 pixels out.
  for (int b : SlotsOf(BulletPool, OBJ_ENEMY_BULLET)) {
    const int32_t dx = B[BULLET_FIX_X][b] / 256 - 480;
    const int32_t dy = B[BULLET_FIX_Y][b] / 256 - 240;
    EXPECT_EQ(dx, dy);
    EXPECT_LE(std::abs(dx), 60);
  }
  // It dies on its next update, for nothing.
  const int gems = LiveShots(OBJ_GEM);
  UpdateEnemy(w);
  EXPECT_EQ(A[ACTOR_TYPE][w], 0);
  EXPECT_EQ(EnemyCount, 0);
  EXPECT_EQ(LiveShots(OBJ_GEM), gems);
  EXPECT_EQ(ShootDowns, shootDowns);
}

TEST_F(Watchers, TheTimeBonusCountsSecondsLeftFromOneToAHundred) {
  struct Case { int32_t area, phase; int32_t clock, limit; int32_t bonus, clockAfter; };
  const Case cases[] = {
      {1, 4, 0, 2400, 80, 2340},
      {2, 4, 2390, 2400, 1, 2340},     // the last 30 frames still pay 1
      {3, 4, -150, 2400, 85, 2340},    // during the intro
      {3, 4, 0, 3000, 100, 2940},      // 3000 frames or more left: 100
      {4, 4, -1000, 3000, 100, 2940},
      {5, 4, 1500, 3000, 50, 2940},
      {5, 3, 1500, 3000, 0, 1500},     // area 5's first phases: no bonus, the clock left alone
      {5, 1, 100, 2400, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "area " << c.area << " phase " << c.phase << " clock " << c.clock);
    SetUp();
    AreaNumber = c.area;
    AreaPhase = c.phase;
    const int w = Watcher(100);
    SetClock(c.clock, c.limit);
    UpdateEnemy(w);
    EXPECT_EQ(TimeBonus, c.bonus);
    EXPECT_EQ(Clock(), c.clockAfter);
    EXPECT_TRUE(SlowWaitFlag);
  }
}

TEST_F(Watchers, TheLastBossWatcherFadesTheMusicAndFlashesTheScreen) {
  for (int32_t phase : {3, 4}) {
    SCOPED_TRACE(phase);
    SetUp();
    AreaNumber = 5;
    AreaPhase = phase;
    PhaseLevel = 10;
    const int w = Watcher(96);
    int draws = 0;
    for (int burst = 1; burst <= 60; ++burst) {
      SeedRandom(burst);
      UpdateEnemy(w);
      draws += DrawsSinceSeed(burst);
    }
    const bool last = phase == 4;
    // Ages 96..155: a spin sprite at each age of 8k + 4, seven of them, three draws each.
    EXPECT_EQ(LiveShots(OBJ_SPIN_SPRITE), last ? 7 : 0);
    EXPECT_EQ(draws, 60 * 33 + (last ? 7 * 3 : 0));
    EXPECT_EQ(ScreenFlash, last ? 60 * 6 : 0);
    EXPECT_EQ(PhaseLevel, 11);
  }
}

// Area 1's watcher rises from below the field with its boss before it could be
// culled, and keeps the boss beside it.
TEST_F(Watchers, AreaOnesWatcherRisesWithItsBoss) {
  const int w = SpawnEnemy(534, 528, 704);
  ASSERT_GE(w, 0);
  int boss = -1;
  for (int f = 0; f < 200; ++f) {
    RunEnemies();
    if (boss < 0) boss = SlotsOf(ActorPool, 535).at(0);
    ASSERT_EQ(A[ACTOR_TYPE][w], 534) << f;
    if (A[ACTOR_AGE][w] > 60) {
      ASSERT_FALSE(IsOffScreen(A[ACTOR_POS_X][w], A[ACTOR_POS_Y][w])) << f;
    }
  }
  EXPECT_EQ(A[ACTOR_PARENT][boss], w);
  EXPECT_EQ(A[ACTOR_POS_X][boss], A[ACTOR_POS_X][w] - 48);
  EXPECT_EQ(A[ACTOR_POS_Y][boss], A[ACTOR_POS_Y][w] - 104);
  EXPECT_GT(A[ACTOR_POS_Y][w], 240);
  EXPECT_LT(A[ACTOR_POS_Y][w], 512);
  EXPECT_EQ(A[ACTOR_VEL_Y][w], 0);
  EXPECT_EQ(A[ACTOR_HEADING][w], 0);   // still watching
}

// The challenge missions whose boss is a watcher (or the boss director of
// area 4): the watcher keeps its table's hit points, so nothing the players
// throw at it can end the mission early; once it has ended the fight and is
// gone, the mission keeps the time bonus it paid and the clock where it wound
// it, so the time runs out once.
TEST_F(Watchers, WatcherMissionsKeepTheirHitPointsAndTheirTimeBonus) {
  struct Case { int32_t mission, watcher, hp; };
  const Case cases[] = {{4, 534, 9999999}, {12, 569, 9999999}, {24, 588, 999999}, {25, 591, 999999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mission);
    SetUp();
    FreeActor(CONTROLLER_SLOT);
    GameMode = GAME_MODE_CHALLENGE;
    AreaNumber = 7;
    AreaPhase = 4;
    MissionNumber = c.mission;
    MissionCharacter = 1;
    AreaControllerSlot = SpawnAreaController(AreaNumber);
    auto& ctrl = A;
    const int slot = AreaControllerSlot;
    PlacePlayer(0, 100, 240);
    A[PLAYER_INVULNERABLE][PlayerSlots[0]] = 1 << 30;
    ctrl[CTRL_AREA_CLOCK][slot] = 0;
    int timeOvers = 0;
    int32_t watcherBonus = -1;
    int32_t watcherSlot = -1;
    for (int f = 0; f < 260; ++f) {
      UpdateAreaController();
      timeOvers += AreaTimer == MISSION_TIME_LIMIT;
      if (f == 0) {
        watcherSlot = ctrl[CTRL_MISSION_BOSS_SLOT][slot];
        ASSERT_EQ(A[ACTOR_TYPE][watcherSlot], c.watcher);
        EXPECT_EQ(A[ACTOR_HP][watcherSlot], c.hp);
        EXPECT_EQ(A[ACTOR_MAX_HP][watcherSlot], c.hp);
      }
      for (int s = 0; s < ACTOR_SLOTS; ++s) {
        const int32_t type = A[ACTOR_TYPE][s];
        if (!IsEnemyTypeCode(type)) continue;
        if (type != c.watcher) A[ACTOR_HP][s] = 0;   // the boss and all it brings fall at once
        UpdateEnemy(s);
      }
      if (watcherBonus < 0 && TimeBonus > 0) {
        watcherBonus = TimeBonus;
        // Ended at clock 62: the bonus counts what was left of 3000.
        EXPECT_EQ(watcherBonus, (MISSION_TIME_LIMIT - 62) / 30);
        EXPECT_EQ(ctrl[CTRL_AREA_CLOCK][slot], MISSION_TIME_LIMIT - 60);
      }
    }
    EXPECT_EQ(LiveActors(c.watcher), 0);
    EXPECT_EQ(watcherBonus, 97);
    EXPECT_EQ(TimeBonus, watcherBonus);       // kept when the watcher was gone
    EXPECT_EQ(timeOvers, 1);
    EXPECT_GT(ctrl[CTRL_AREA_CLOCK][slot], MISSION_TIME_LIMIT + 100);
    EXPECT_EQ(ctrl[CTRL_MISSION_COUNTER][slot], 0);   // not failed by the time over
    EXPECT_GE(ctrl[CTRL_MISSION_STATE][slot], 2);
  }
}

// --- the enemy missile ---------------------------------------------------------

TEST_F(Watchers, TheMissileTrailsExhaustWhileFastAndRamsOnlyAtTheEnd) {
  const int32_t player = PlacePlayer(0, 100, 240);
  A[PLAYER_INVULNERABLE][player] = 1 << 30;
  const int m = SpawnEnemyMoving(OBJ_ENEMY_MISSILE, 500, 240, 0, 1400);
  ASSERT_GE(m, 0);
  std::vector<int> sparksAt;
  for (int f = 0; f < 106; ++f) {
    const int before = LiveShots(OBJ_SPARK);
    UpdateEnemy(m);
    if (LiveShots(OBJ_SPARK) > before) sparksAt.push_back(f);
  }
  // Straight on at 1400 for 12 frames: a spark every 4th frame, 48 pixels
  // behind it (heading 0: to its left; trunc(48 cos) of half a turn is 47
  // with the game's pi). Braking by 64 a frame takes it to 1024 or below by
  // frame 20, and the trail stops until its ram passes 1024 again (frame 89:
  // -136 + 96 x 13).
  EXPECT_EQ(sparksAt, (std::vector<int>{0, 4, 8, 12, 16, 92, 96, 100, 104}));
  const int first = SlotsOf(ShotPool, OBJ_SPARK).at(0);
  EXPECT_EQ(ShotPool.field[SHOT_POS_X][first], 500 + 5 - 47);   // after its first 5 pixels
  EXPECT_EQ(ShotPool.field[SHOT_POS_Y][first], 240);
  EXPECT_EQ(A[ACTOR_MOVE_SPEED][m], 1400 - 24 * 64 + 30 * 96);

  // Harmless while it homes, harmful to touch while it rams.
  struct Case { int32_t updates; bool contact; };
  for (const Case& c : {Case{40, false}, Case{80, true}}) {
    SCOPED_TRACE(c.updates);
    SetUp();
    const int32_t p = PlacePlayer(0, 100, 240);
    A[PLAYER_INVULNERABLE][p] = 1 << 30;
    const int k = SpawnEnemyMoving(OBJ_ENEMY_MISSILE, 300, 240, 0, 1024);
    for (int f = 0; f < c.updates; ++f) UpdateEnemy(k);
    A[PLAYER_POS_X][p] = A[ACTOR_POS_X][k];
    A[PLAYER_POS_Y][p] = A[ACTOR_POS_Y][k];
    UpdateEnemy(k);
    EXPECT_EQ(A[ACTOR_HP][k] < 1, c.contact);
  }
}

TEST_F(Watchers, AMissileLaunchedSlowBacksAwayWhileItHomes) {
  // A carrier's missile below spawn level 16 (1024 + 32 x 10) has a negative
  // speed after braking: it turns toward its target but backs away from it.
  PlacePlayer(0, 100, 240);
  const int m = SpawnEnemyMoving(OBJ_ENEMY_MISSILE, 400, 240, 832, 1024 + 32 * 10);
  for (int f = 0; f < 36; ++f) UpdateEnemy(m);
  ASSERT_LT(A[ACTOR_MOVE_SPEED][m], 0);
  // Moving toward (+) or away from (-) the target.
  auto closing = [&] {
    const int64_t dx = 100 - A[ACTOR_FIX_X][m] / 256;
    const int64_t dy = 240 - A[ACTOR_FIX_Y][m] / 256;
    return dx * A[ACTOR_VEL_X][m] + dy * A[ACTOR_VEL_Y][m];
  };
  for (int f = 0; f < 40; ++f) UpdateEnemy(m);   // 20 turns
  const int32_t aim = AimAtTargetPlayer(A[ACTOR_FIX_X][m] / 256, A[ACTOR_FIX_Y][m] / 256);
  EXPECT_NEAR(A[ACTOR_HEADING][m], aim, 32);      // facing the target...
  EXPECT_LT(closing(), 0);                        // ...moving away from it
  for (int f = 0; f < 30; ++f) UpdateEnemy(m);
  EXPECT_GT(closing(), 0);                        // the ram carries it at the target
}

TEST_F(Watchers, TheMissileIsDrawnAlongItsHeadingWithItsGlow) {
  struct Case { int32_t age, heading, slow; int32_t sprite; };
  const Case cases[] = {{0, 0, 0, 2118}, {7, 300, 0, 2119}, {15, 832, 16, 2121}, {16, 0, 1, 2118}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    SetUp();
    SlowMotion = c.slow;
    const int m = SpawnEnemyMoving(OBJ_ENEMY_MISSILE, 200, 100, c.heading, 1024);
    A[ACTOR_AGE][m] = c.age;
    HeadlessTraceClear();
    DrawEnemy(m);
    const std::vector<TraceEntry> t = Trace();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].handle, c.sprite);
    EXPECT_DOUBLE_EQ(t[0].angle, c.heading * PI / 512);
    EXPECT_EQ(t[1].handle, 928);
    EXPECT_EQ(t[1].blendStrength, std::min(24 * c.slow, 255));
  }
}

}  // namespace
