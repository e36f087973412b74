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
// a stale field (a spawn position read as a type and a slot). Only a third
// form that came and went books the rival's bit.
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

  // With no room at all the chain still runs through its three forms and
  // ends the area through the watcher, but nobody beat the rival: no bit.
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
  EXPECT_EQ(Config.breakFlags, 0);
}

// The rival's bit, 18 to 20 by the chain, is booked when the third form came
// and went before the time over, and only outside replays. Once the time is
// over the chain is over: the director books nothing and stays what it is.
TEST_F(BossChain, TheRivalsBitForAThirdFormGoneBeforeTimeOverOutsideReplays) {
  const struct Case {
    int32_t lastForm;
    bool replay;
    int32_t clock;   // the controller's clock as the director finds its form gone
    int32_t flags;
    int32_t type;    // the director's afterwards
  } cases[] = {
      {604, false, 500, 1 << 18, 611},
      {607, false, 500, 1 << 19, 611},
      {610, false, 500, 1 << 20, 611},
      {604, true, 500, 0, 611},
      {607, true, 500, 0, 611},
      {610, true, 500, 0, 611},
      {604, false, MISSION_TIME_LIMIT - 1, 1 << 18, 611},
      {604, false, MISSION_TIME_LIMIT, 0, DIRECTOR},
      {610, false, MISSION_TIME_LIMIT + 150, 0, DIRECTOR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastForm + (c.replay ? 1000 : 0));
    SCOPED_TRACE(c.clock);
    SetUp();
    Config.breakFlags = 1;   // the bits already won stay
    ReplayPlayback = c.replay;
    SetClock(c.clock, MISSION_TIME_LIMIT);
    const int director = SpawnEnemy(DIRECTOR, 300, 200);
    const int form = SpawnEnemy(c.lastForm, 300, 200);
    FreeActor(form);   // it came and went
    EnemyCount -= 1;
    A[ACTOR_AGE][director] = 500;
    A[ACTOR_REL_X][director] = c.lastForm;
    A[ACTOR_REL_Y][director] = form;
    A[ACTOR_STATE][director] = 2;
    RunEnemies();
    EXPECT_EQ(A[ACTOR_TYPE][director], c.type);
    EXPECT_EQ(Config.breakFlags, 1 | c.flags);
    EXPECT_EQ(FormsAndStrays(), 0);
  }
}

// After the time over the form and the director drift toward the side edges
// on their own, and the form may be culled first. Over the form's place, its
// speed, the slot order and each form of each chain: the director sends no
// further form, never turns watcher, books nothing, and leaves with its form.
TEST_F(BossChain, AfterTheTimeOverTheChainSendsNoFormAndBooksNothing) {
  for (const int32_t first : {602, 605, 608}) {
    for (int32_t k = 0; k < 3; ++k) {
      for (const bool directorFirst : {true, false}) {
        for (const int32_t x : {60, 130, 200, 300, 319, 321, 340, 440, 510, 580}) {
          for (const int32_t vx : {-4, 0, 4}) {
            SCOPED_TRACE(testing::Message() << "form " << first + k << (directorFirst ? ", director first" : ", form first")
                                            << ", x " << x << ", vx " << vx);
            SetUp();
            Player(0, 1, 0);
            // Time over two frames ago: the clock past its limit, the drift on.
            SetClock(MISSION_TIME_LIMIT + 2, MISSION_TIME_LIMIT);
            const int32_t type = first + k;
            int director = -1, form = -1;
            if (directorFirst) director = SpawnEnemy(DIRECTOR, x, 240);
            form = OpenBoss(type, x, 240, 300, 10);
            if (!directorFirst) director = SpawnEnemy(DIRECTOR, x, 240);
            ASSERT_GE(director, 0);
            ASSERT_GE(form, 0);
            A[ACTOR_VEL_X][form] = vx;
            A[ACTOR_AGE][director] = 500;
            A[ACTOR_REL_X][director] = type;
            A[ACTOR_REL_Y][director] = form;
            A[ACTOR_STATE][director] = k;
            const int32_t serial = A[ACTOR_SERIAL][director];
            bool otherForm = false, watcher = false;
            for (int f = 0; f < 200; ++f) {
              RunEnemies();
              for (int32_t t = 602; t <= 610; ++t) otherForm |= t != type && LiveActors(t) > 0;
              watcher |= LiveActors(611) > 0;
            }
            EXPECT_FALSE(otherForm);
            EXPECT_FALSE(watcher);
            EXPECT_EQ(Config.breakFlags, 0);
            EXPECT_EQ(LiveActors(type), 0);
            EXPECT_FALSE(A[ACTOR_TYPE][director] == DIRECTOR && A[ACTOR_SERIAL][director] == serial);
          }
        }
      }
    }
  }
}

}  // namespace
