// The boss director of area 4: which boss the weapons, the phase or the
// mission bring; where each boss enters with its break quota; machina13th's
// drones in their spawn order; a spawn that finds the pool full; following the
// boss by slot and serial; and ending the phase once all it brought are gone.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "battle/area/boss_director.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "battle/game_state.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::CONTROLLER_SLOT;
auto& A = ActorPool.field;

constexpr int32_t DIRECTOR = 591;
constexpr int32_t MACHINA13TH = 593;

class BossDirectorTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
    AreaNumber = 4;
    AreaPhase = 1;
    MissionNumber = -1;
    TimeBonus = 0;
    SlowWaitFlag = false;
  }
  void TearDown() override {
    GameMode = GAME_MODE_NORMAL;
    MissionNumber = -1;
    AreaNumber = 1;
    AreaPhase = 1;
  }
  // A player of the weapon, invulnerable for the length of a test.
  static int32_t Player(int playerNo, int32_t weapon, int32_t life = 3) {
    const int32_t p = PlacePlayer(playerNo, 100 + 40 * playerNo, 240);
    A[PLAYER_WEAPON][p] = weapon;
    A[PLAYER_LIFE][p] = life;
    A[PLAYER_INVULNERABLE][p] = 1 << 30;
    return p;
  }
  // A director at the place the area script puts it, after its first update.
  static int Director() {
    const int d = SpawnEnemy(DIRECTOR, 320, 240);
    EXPECT_GE(d, 0);
    UpdateEnemy(d);
    return d;
  }
  static int BossOf(int director) { return A[ACTOR_REL_X][director]; }
};

TEST_F(BossDirectorTest, TheWeaponsAndThePhaseOrTheMissionChooseTheBoss) {
  struct Case {
    const char* what;
    std::vector<std::array<int32_t, 2>> players;   // weapon, life; absent players left out
    std::array<int32_t, 3> bosses;                 // phases 1, 2, 3
  };
  const Case cases[] = {
      {"weapon 4 alone", {{4, 3}}, {595, 592, 593}},
      {"weapon 6 alone", {{6, 3}}, {592, 595, 594}},
      {"two players", {{0, 3}, {9, 3}}, {592, 595, 594}},
      {"two players, other weapons", {{4, 3}, {2, 3}}, {592, 595, 594}},
      {"player 1 out: player 2's weapon", {{4, 0}, {7, 3}}, {595, 596, 593}},
      {"player 2 out: still player 2's weapon", {{4, 3}, {7, 0}}, {595, 596, 593}},
      {"a weapon beyond the table: the last row", {{37, 3}}, {592, 595, 594}},
      {"a negative weapon: the first row", {{-5, 3}}, {592, 595, 596}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (size_t p = 0; p < c.players.size(); ++p) Player(static_cast<int>(p), c.players[p][0], c.players[p][1]);
    for (int32_t phase = 1; phase <= 3; ++phase) {
      AreaPhase = phase;
      EXPECT_EQ(SelectBossType(), c.bosses[phase - 1]) << "phase " << phase;
    }
  }
  // The missions bring theirs whoever plays.
  GameMode = GAME_MODE_CHALLENGE;
  for (int32_t mission = 25; mission <= 30; ++mission) {
    MissionNumber = mission;
    EXPECT_EQ(SelectBossType(), 567 + mission);
  }
}

// The whole road: the area script of area 4 spawns the director at clock 0,
// whose first update brings the phase's boss.
TEST_F(BossDirectorTest, AreaFoursPhasesBringTheBossesOfWeaponFour) {
  const std::array<int32_t, 3> expected = {595, 592, 593};
  for (int32_t phase = 1; phase <= 3; ++phase) {
    SCOPED_TRACE(phase);
    SetUp();
    FreeActor(CONTROLLER_SLOT);
    AreaPhase = phase;
    AreaControllerSlot = SpawnAreaController(4);
    Player(0, 4);
    A[CTRL_AREA_CLOCK][AreaControllerSlot] = 0;
    UpdateAreaController();
    RunEnemies();
    const int d = Only(DIRECTOR);
    ASSERT_GE(d, 0);
    EXPECT_EQ(A[ACTOR_TYPE][BossOf(d)], expected[phase - 1]);
  }
}

TEST_F(BossDirectorTest, EachBossEntersAtItsPlaceWithItsOwnBreakQuota) {
  struct Case { int32_t weapon, phase, type, x, y, quota; };
  const Case cases[] = {
      {0, 1, 592, 520, 576, 120}, {2, 3, 593, 520, 576, 160}, {3, 1, 594, -48, 240, 80},
      {4, 1, 595, 520, -96, 240}, {5, 1, 596, 320, 240, 280}, {1, 1, 597, 620, 240, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    Player(0, c.weapon);
    AreaPhase = c.phase;
    A[CTRL_BREAK_QUOTA][CONTROLLER_SLOT] = 999;
    A[CTRL_QUOTA_BIT][CONTROLLER_SLOT] = 1;
    const int d = Director();
    const int boss = BossOf(d);
    ASSERT_EQ(A[ACTOR_TYPE][boss], c.type);
    EXPECT_EQ(A[ACTOR_REL_Y][d], A[ACTOR_SERIAL][boss]);
    EXPECT_EQ(A[ACTOR_POS_X][boss], c.x);
    EXPECT_EQ(A[ACTOR_POS_Y][boss], c.y);
    EXPECT_EQ(A[ACTOR_HP][boss], EnemyTypeOf(c.type).hp);
    // It sits on its boss from the first update.
    EXPECT_EQ(A[ACTOR_POS_X][d], c.x);
    EXPECT_EQ(A[ACTOR_POS_Y][d], c.y);
    EXPECT_EQ(A[CTRL_BREAK_QUOTA][CONTROLLER_SLOT], c.quota);
    EXPECT_EQ(A[CTRL_QUOTA_BIT][CONTROLLER_SLOT], c.type - 580);
  }
}

// In a mission the boss has the mission's hit points whatever the table and
// the number of players say, and the controller's quota is left alone.
TEST_F(BossDirectorTest, AMissionsBossHasTheMissionsHitPoints) {
  Player(0, 0);
  Player(1, 6);
  GameMode = GAME_MODE_CHALLENGE;
  MissionNumber = 26;
  AreaNumber = 7;
  AreaPhase = 4;
  A[CTRL_BREAK_QUOTA][CONTROLLER_SLOT] = 0;
  A[CTRL_QUOTA_BIT][CONTROLLER_SLOT] = 5;
  const int d = Director();
  const int boss = BossOf(d);
  ASSERT_EQ(A[ACTOR_TYPE][boss], MACHINA13TH);
  EXPECT_EQ(A[ACTOR_HP][boss], 600);
  EXPECT_EQ(A[ACTOR_MAX_HP][boss], 600);
  EXPECT_EQ(A[CTRL_BREAK_QUOTA][CONTROLLER_SLOT], 0);
  EXPECT_EQ(A[CTRL_QUOTA_BIT][CONTROLLER_SLOT], 5);
  // The director keeps its own (the mission start's share: test_area_watchers).
  EXPECT_EQ(A[ACTOR_HP][d], 999999);
}

// Three drones, the boss, the fourth drone: the order fixes the slots, the
// serials and the order of the updates. The boss lists them by field, the
// last one spawned first.
TEST_F(BossDirectorTest, Machina13thComesBetweenItsDronesInSpawnOrder) {
  Player(0, 2);
  AreaPhase = 3;
  const int d = Director();
  const int boss = BossOf(d);
  ASSERT_EQ(A[ACTOR_TYPE][boss], MACHINA13TH);
  const std::vector<int> drones = SlotsOf(ActorPool, OBJ_BOSS_DRONE);
  ASSERT_EQ(drones.size(), 4u);
  EXPECT_EQ(drones, (std::vector<int>{d + 1, d + 2, d + 3, d + 5}));
  EXPECT_EQ(boss, d + 4);
  for (int s = d + 1; s <= d + 5; ++s) {
    EXPECT_EQ(A[ACTOR_SERIAL][s], A[ACTOR_SERIAL][d] + (s - d));
    EXPECT_EQ(A[ACTOR_POS_X][s], 520);
    EXPECT_EQ(A[ACTOR_POS_Y][s], 576);
  }
  struct Link { int field; int drone; int32_t look; };
  const Link links[] = {
      {ACTOR_SHOT_GFX, d + 5, 1}, {ACTOR_SHOT_ANGLE, d + 1, 2},
      {ACTOR_SHOT_FLAGS, d + 2, 3}, {ACTOR_SHOT_SPEED_PER_LEVEL, d + 3, 4},
  };
  for (const Link& l : links) {
    EXPECT_EQ(A[l.field][boss], l.drone) << l.field;
    EXPECT_EQ(A[ACTOR_STATE][l.drone], l.look) << l.field;
  }
  EXPECT_EQ(EnemyCount, 6);
}

// A spawn that finds the pool full writes nothing: the director links no boss
// (its slot field says none, not its spawn x), stays where it is and acts as a
// watcher once its first second is over. A drone that found no slot leaves its
// field empty.
TEST_F(BossDirectorTest, AFullPoolLeavesTheDirectorWithoutABoss) {
  Player(0, 2);
  AreaPhase = 3;
  const int d = SpawnEnemy(DIRECTOR, 320, 240);
  ASSERT_GE(d, 0);
  std::vector<int> fillers;
  for (int s; (s = AllocActor()) >= 0;) {
    A[ACTOR_TYPE][s] = OBJ_THROWN_WEAPON;   // an object the enemy pass leaves alone
    fillers.push_back(s);
  }
  // Four slots free: three drones and the boss find room, the fourth drone none.
  for (int k = 0; k < 4; ++k) FreeActor(fillers[k]);
  UpdateEnemy(d);
  const int boss = BossOf(d);
  ASSERT_EQ(A[ACTOR_TYPE][boss], MACHINA13TH);
  EXPECT_EQ(A[ACTOR_SHOT_GFX][boss], 0);
  EXPECT_EQ(LiveActors(OBJ_BOSS_DRONE), 3);

  // Nothing free at all.
  SetUp();
  Player(0, 4);
  const int lone = SpawnEnemy(DIRECTOR, 320, 240);
  for (int s; (s = AllocActor()) >= 0;) A[ACTOR_TYPE][s] = OBJ_THROWN_WEAPON;
  for (int f = 0; f < 62; ++f) {
    SCOPED_TRACE(f);
    UpdateEnemy(lone);
    ASSERT_EQ(A[ACTOR_REL_X][lone], -1);
    EXPECT_EQ(A[ACTOR_POS_X][lone], 320);
    EXPECT_EQ(A[ACTOR_POS_Y][lone], 240);
    EXPECT_EQ(A[ACTOR_HEADING][lone], f < 61 ? 0 : 2);   // it watches from age 61 on
  }
  EXPECT_EQ(A[CTRL_BREAK_QUOTA][CONTROLLER_SLOT], 240);   // the quota of the boss it meant to bring
}

// The director follows the boss while the boss's slot holds its serial; a
// slot that another object took is not its boss. After the boss dies it
// explodes at the boss's last place.
TEST_F(BossDirectorTest, ItFollowsItsBossBySerialAndExplodesWhereTheBossFell) {
  Player(0, 0);
  const int d = Director();
  const int boss = BossOf(d);
  ASSERT_EQ(A[ACTOR_TYPE][boss], 592);
  // Spawned after the director, the boss moves after it: the director takes
  // the boss's place as of the frame before.
  for (int f = 0; f < 40; ++f) {
    const int32_t bx = A[ACTOR_POS_X][boss];
    const int32_t by = A[ACTOR_POS_Y][boss];
    RunEnemies();
    ASSERT_EQ(A[ACTOR_POS_X][d], bx);
    ASSERT_EQ(A[ACTOR_POS_Y][d], by);
  }
  EXPECT_LT(A[ACTOR_POS_Y][d], 576);   // the boss rose, and the director with it
  // The boss falls, and another enemy takes its slot at once: the director stays.
  const int32_t x = A[ACTOR_POS_X][boss];
  const int32_t y = A[ACTOR_POS_Y][boss];
  A[ACTOR_HP][boss] = 0;
  RunEnemies();
  ASSERT_EQ(A[ACTOR_TYPE][boss], 0);
  const int other = SpawnEnemy(514, 100, 100);
  ASSERT_EQ(other, boss);
  Idle(other);
  RunEnemies(30);
  EXPECT_EQ(A[ACTOR_HEADING][d], 0);   // not alone yet
  EXPECT_EQ(A[ACTOR_POS_X][d], x);
  EXPECT_EQ(A[ACTOR_POS_Y][d], y);
  // Alone: the phase ends, and the bursts walk out from where the boss fell.
  FreeActor(other);
  EnemyCount -= 1;
  RunEnemies();
  ASSERT_GT(A[ACTOR_HEADING][d], 0);
  EXPECT_EQ(A[ACTOR_POS_X][d], x);
  EXPECT_EQ(A[ACTOR_POS_Y][d], y);
}

// machina13th's director ends the phase only once the boss and all four
// drones are gone.
TEST_F(BossDirectorTest, Machina13thsDirectorWaitsForEveryDrone) {
  Player(0, 2);
  AreaPhase = 3;
  const int d = Director();
  RunEnemies(70);
  // The boss gone without its death case (its drones stay): the director waits.
  RemoveEveryEnemyOfType(MACHINA13TH);
  std::vector<int> drones = SlotsOf(ActorPool, OBJ_BOSS_DRONE);
  ASSERT_EQ(drones.size(), 4u);
  for (int drone : drones) {
    RunEnemies(3);
    EXPECT_EQ(A[ACTOR_HEADING][d], 0) << drone;
    A[ACTOR_HP][drone] = 0;
  }
  RunEnemies(2);   // the last drone dies after the director's update
  EXPECT_EQ(LiveActors(OBJ_BOSS_DRONE), 0);
  EXPECT_GT(A[ACTOR_HEADING][d], 0);

  // Its death bursts every drone at once: the end follows on the next frame.
  SetUp();
  Player(0, 2);
  AreaPhase = 3;
  const int d2 = Director();
  RunEnemies(70);
  A[ACTOR_HP][BossOf(d2)] = 0;
  RunEnemies();
  EXPECT_EQ(LiveActors(OBJ_BOSS_DRONE), 0);
  RunEnemies();
  EXPECT_GT(A[ACTOR_HEADING][d2], 0);
}

}  // namespace
