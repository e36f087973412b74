#include <gtest/gtest.h>

#include <vector>

#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "shell/replay.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::CONTROLLER_SLOT;
auto& A = ActorPool.field;

constexpr int32_t DIRECTOR = 601;

class BossChain : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
    Config.breakFlags = 0;
    ReplayPlayback = false;
    SetClock(0, MISSION_TIME_LIMIT);
  }
  void TearDown() override { ReplayPlayback = false; }

  static int32_t Player(int playerNo, int32_t character, int32_t weapon, int32_t life = 3) {
    const int32_t p = PlacePlayer(playerNo, 100, 240 + 40 * playerNo);
    A[PLAYER_CHARACTER][p] = character;
    A[PLAYER_WEAPON][p] = weapon;
    A[PLAYER_LIFE][p] = life;
    A[PLAYER_INVULNERABLE][p] = 1 << 30;
    return p;
  }
  // The ActorPool's forms of any chain, and any regular enemy a stale field would spawn.
  static int FormsAndStrays() {
    int n = 0;
    for (int32_t t = 514; t <= 610; ++t) n += t == DIRECTOR ? 0 : LiveActors(t);
    return n;
  }
};

// The players' characters pick the rival: the first form rises at (480, 512),
// and the fight's break quota (none) and quota bit replace the phase's.
TEST_F(BossChain, ThePlayersCharactersPickTheChain) {
  struct Player_ { int32_t character, weapon, life; };
  const struct Case {
    const char* what;
    std::vector<Player_> players;   // player 1, then player 2
    int32_t form;
  } cases[] = {
      {"a lone character 1", {{1, 8, 3}}, 602},
      {"a lone character 2", {{2, 0, 3}}, 602},
      {"a lone character 3 with weapon 7", {{3, 7, 3}}, 605},
      {"a lone character 3 with weapon 9", {{3, 9, 3}}, 605},
      {"a lone character 3 with weapon 8", {{3, 8, 3}}, 608},
      {"characters 1 and 3", {{1, 0, 3}, {3, 0, 3}}, 608},
      {"characters 3 and 1", {{3, 8, 3}, {1, 8, 3}}, 608},
      {"characters 2 and 3", {{2, 0, 3}, {3, 8, 3}}, 605},
      {"characters 1 and 2", {{1, 0, 3}, {2, 0, 3}}, 602},
      {"characters 3 and 3", {{3, 8, 3}, {3, 8, 3}}, 602},
      // With one of two alive, a slot of character 3 decides, alive or not.
      {"1 alive, 3 with weapon 8 fallen", {{1, 0, 3}, {3, 8, 0}}, 608},
      {"3 alive, 1 fallen", {{3, 0, 3}, {1, 0, 0}}, 605},
      {"2 fallen, 3 with weapon 8 alive", {{2, 0, 0}, {3, 8, 3}}, 608},
      {"1 and 2, one fallen", {{1, 0, 0}, {2, 0, 3}}, 602},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (size_t i = 0; i < c.players.size(); ++i)
      Player(static_cast<int>(i), c.players[i].character, c.players[i].weapon, c.players[i].life);
    A[CTRL_BREAK_QUOTA][CONTROLLER_SLOT] = 77;
    const int director = SpawnEnemy(DIRECTOR, 560, 576);
    RunEnemies();
    const int form = Only(c.form);
    ASSERT_GE(form, 0);
    EXPECT_EQ(FormsAndStrays(), 1);
    EXPECT_EQ(A[ACTOR_POS_X][form], 480);
    EXPECT_EQ(A[ACTOR_POS_Y][form], 512);
    EXPECT_EQ(A[ACTOR_REL_X][form], 0);
    EXPECT_EQ(A[ACTOR_REL_Y][form], 0);
    EXPECT_EQ(A[ACTOR_REL_X][director], c.form);
    EXPECT_EQ(A[ACTOR_REL_Y][director], form);
    EXPECT_EQ(A[ACTOR_STATE][director], 0);
    EXPECT_EQ(A[CTRL_BREAK_QUOTA][CONTROLLER_SLOT], 0);
    EXPECT_EQ(A[CTRL_QUOTA_BIT][CONTROLLER_SLOT], (c.form - 602) / 3 + 18);
  }
}

// The director rides on its form; each next form comes where the one before
// was last, whether it was culled off screen or shot down; after the third
// the director records the rival's bit and ends the phase as a watcher.
TEST_F(BossChain, FormsFollowOneAnotherWhereTheLastOneWas) {
  Player(0, 1, 0);
  const int director = SpawnEnemy(DIRECTOR, 560, 576);
  RunEnemies();
  const int first = Only(602);
  for (int f = 0; f < 150; ++f) {
    const int32_t x = A[ACTOR_POS_X][first], y = A[ACTOR_POS_Y][first];
    RunEnemies();
    ASSERT_EQ(A[ACTOR_POS_X][director], x) << f;   // where its form stood as it moved
    ASSERT_EQ(A[ACTOR_POS_Y][director], y) << f;
  }
  ASSERT_GT(A[ACTOR_HIT_RADIUS][first], 0);
  // It flies off the right edge: culled the moment it leaves.
  A[ACTOR_POS_X][first] = 672;
  A[ACTOR_VEL_X][first] = 9;
  const int32_t lastY = A[ACTOR_POS_Y][first];
  RunEnemies();
  ASSERT_EQ(LiveActors(602), 0);
  EXPECT_EQ(A[ACTOR_TYPE][director], DIRECTOR);   // it stood on the screen's edge
  RunEnemies();
  const int second = Only(603);
  EXPECT_EQ(A[ACTOR_POS_X][second], 672);
  EXPECT_EQ(A[ACTOR_POS_Y][second], lastY);
  EXPECT_EQ(A[ACTOR_STATE][director], 1);
  // Shot down where it stands.
  RunEnemies(80);
  A[ACTOR_POS_X][second] = 480;
  A[ACTOR_POS_Y][second] = 200;
  A[ACTOR_HP][second] = 0;
  RunEnemies(2);
  const int third = Only(604);
  EXPECT_EQ(A[ACTOR_POS_X][third], 480);   // (its first update came in the same frame)
  EXPECT_EQ(A[ACTOR_POS_Y][third], 200);
  EXPECT_EQ(A[ACTOR_STATE][director], 2);
  EXPECT_EQ(Config.breakFlags, 0);
  // The third form falls: the rival's bit, then the watch for the area's end.
  A[ACTOR_HP][third] = 0;
  RunEnemies(2);
  EXPECT_EQ(A[ACTOR_TYPE][director], 611);
  EXPECT_EQ(Config.breakFlags, 1 << 18);
  EXPECT_EQ(EnemyCount, 1);
  RunEnemies();
  EXPECT_EQ(A[ACTOR_HEADING][director], 2);   // triggered, one burst out
  EXPECT_EQ(A[CTRL_AREA_CLOCK][CONTROLLER_SLOT], MISSION_TIME_LIMIT - 60);
  EXPECT_GE(TimeBonus, 1);
}

// The director records the form it sends before spawning it: a form that
// finds no room moves the chain on to the next form, never to the type after
// a stale field (a spawn position read as a type and a slot).
TEST_F(BossChain, AFormThatFindsNoRoomMovesTheChainOn) {
  Player(0, 2, 0);
  const int director = SpawnEnemy(DIRECTOR, 560, 576);
  std::vector<int> taken = FillActorPool();
  RunEnemies();
  EXPECT_EQ(A[ACTOR_REL_X][director], 602);
  EXPECT_EQ(A[ACTOR_REL_Y][director], -1);
  EXPECT_EQ(A[CTRL_QUOTA_BIT][CONTROLLER_SLOT], 18);
  // Still no room: the next update sends the next form, which finds none either.
  RunEnemies();
  EXPECT_EQ(A[ACTOR_REL_X][director], 603);
  EXPECT_EQ(A[ACTOR_REL_Y][director], -1);
  EXPECT_EQ(A[ACTOR_STATE][director], 1);
  // Room again: the third form comes, at the director's own place.
  FreeActor(taken.back());
  RunEnemies();
  const int third = Only(604);
  EXPECT_EQ(A[ACTOR_REL_Y][director], third);
  EXPECT_EQ(A[ACTOR_POS_X][third], 560);
  EXPECT_EQ(A[ACTOR_POS_Y][third], 576);
  EXPECT_EQ(FormsAndStrays(), 1);
  A[ACTOR_HP][third] = 0;
  RunEnemies(2);
  EXPECT_EQ(A[ACTOR_TYPE][director], 611);
  EXPECT_EQ(Config.breakFlags, 1 << 18);

  // With no room at all the chain still runs through its three forms.
  SetUp();
  Player(0, 3, 0);
  const int director2 = SpawnEnemy(DIRECTOR, 560, 576);
  FillActorPool();
  std::vector<int32_t> tried;
  for (int f = 0; f < 4; ++f) {
    RunEnemies();
    tried.push_back(A[ACTOR_REL_X][director2]);
    EXPECT_EQ(FormsAndStrays(), 0);
  }
  EXPECT_EQ(tried, (std::vector<int32_t>{605, 606, 607, 607}));
  EXPECT_EQ(A[ACTOR_TYPE][director2], 611);
  EXPECT_EQ(Config.breakFlags, 1 << 19);
}

// The rival's bit, 18 to 20 by the chain, is recorded only outside replays.
TEST_F(BossChain, TheRivalsBitOnlyOutsideReplays) {
  const struct { int32_t lastForm; bool replay; int32_t flags; } cases[] = {
      {604, false, 1 << 18}, {607, false, 1 << 19}, {610, false, 1 << 20},
      {604, true, 0},        {607, true, 0},        {610, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastForm + (c.replay ? 1000 : 0));
    SetUp();
    Config.breakFlags = 1;   // the bits already won stay
    ReplayPlayback = c.replay;
    const int director = SpawnEnemy(DIRECTOR, 300, 200);
    A[ACTOR_AGE][director] = 500;
    A[ACTOR_REL_X][director] = c.lastForm;
    A[ACTOR_REL_Y][director] = -1;
    A[ACTOR_STATE][director] = 2;
    RunEnemies();
    EXPECT_EQ(A[ACTOR_TYPE][director], 611);
    EXPECT_EQ(Config.breakFlags, 1 | c.flags);
  }
}

}  // namespace
