/*
 * Pins the exact integer results of the battle's angle, velocity, turning, distance and
 * screen-bound helpers, the phase level's bounds by mode and difficulty, the choice of player that
 * aiming picks, and the draw order of a chain. Tests that touch shared state write the globals
 * they read (game mode, difficulty, phase level, actor pool fields, player slots, sprite handles)
 * and reset some of them afterwards. The chain test starts a headless run with the draw trace on,
 * clears the trace, draws, and reads the entries back in order.
 */
#include <gtest/gtest.h>

#include "battle/angles.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"

namespace {

TEST(Angles, AngleToEightDirectionsFallsShortOfWholeValues) {
  struct Case { int x, y, angle; };
  // Angles run over 1024 units with y growing downward; the expected values sit one off the
  // multiples of 128, one below up to 511 (127, 255, 383, 511) and one above from there on (641,
  // 769, 897).
  const Case cases[] = {
      {10, 0, 0},     {10, 10, 127},  {0, 10, 255},  {-10, 10, 383},
      {-10, 0, 511},  {-10, -10, 641}, {0, -10, 769}, {10, -10, 897},
      {0, 0, 0},      // toward itself
  };
  for (const Case& c : cases) EXPECT_EQ(GetAngleTo(0, 0, c.x, c.y), c.angle) << c.x << "," << c.y;
  EXPECT_EQ(GetAngleTo(100, 50, 110, 60), 127);   // only the difference counts
}

TEST(Angles, VelocitiesFromTheWidenedPi) {
  struct Case { int angle, vx, vy; };
  // At length 256 the cosine of 0 reaches 256 while the sine of 256 and the cosine of 512 reach
  // only 255, and the diagonal gives 181 on both axes.
  const Case cases[] = {{0, 256, 0}, {128, 181, 181}, {256, 0, 255}, {512, -255, 0}};
  for (const Case& c : cases) {
    int32_t vx = 0, vy = 0;
    VelocityFromAngle(c.angle, 256, &vx, &vy);
    EXPECT_EQ(vx, c.vx) << "angle " << c.angle;
    EXPECT_EQ(vy, c.vy) << "angle " << c.angle;
  }
  EXPECT_EQ(CosLength(768, 256), 0);
  EXPECT_EQ(SinLength(768, 256), -255);
}

TEST(Angles, TurnTowardMovesOneUnitWithoutWrapping) {
  struct Case { int a, b, result; };
  // TurnToward steps one unit toward b: 1023 toward 0 gives 1024 and 0 toward 1023 gives -1, while
  // 2058 toward 20 gives 11, one up from 10.
  const Case cases[] = {
      {1023, 0, 1024}, {0, 1023, -1}, {100, 612, 100},   // exactly opposite: unchanged
      {300, 300, 301},                                   // already there: one up
      {-5, 10, -4},                                      // negative angles keep their sign
      {2048 + 10, 20, 11},
  };
  for (const Case& c : cases) EXPECT_EQ(TurnToward(c.a, c.b), c.result) << c.a << " -> " << c.b;
}

TEST(Angles, DistanceSquaredWrapsIn32Bits) {
  EXPECT_EQ(GetDistanceSquared(3, 4, 0, 0), 25);
  EXPECT_EQ(GetDistanceSquared(-3, 0, 0, -4), 25);
  // 65536^2 wraps to 0; 46341^2 wraps past INT32_MAX.
  EXPECT_EQ(GetDistanceSquared(65536, 0, 0, 0), 0);
  EXPECT_EQ(GetDistanceSquared(46341, 0, 0, 0), static_cast<int32_t>(46341u * 46341u));
  // INT32_MIN minus INT32_MAX wraps to 1 in 32 bits, so its square is 1.
  EXPECT_EQ(GetDistanceSquared(INT32_MIN, 0, INT32_MAX, 0), 1);
}

TEST(Angles, OffScreenBoundsAreInclusive) {
  // The visible area counts -32..672 across and -32..512 down as on screen, both ends included.
  EXPECT_FALSE(IsOffScreen(672, 512));
  EXPECT_FALSE(IsOffScreen(-32, -32));
  EXPECT_TRUE(IsOffScreen(673, 0));
  EXPECT_TRUE(IsOffScreen(0, -33));
  EXPECT_TRUE(IsOffScreen(-33, 0));
  EXPECT_TRUE(IsOffScreen(0, 513));
}

TEST(Angles, LeftwardAndPingPong) {
  // Leftward spans 256 through 768, both ends included.
  EXPECT_FALSE(IsAngleLeftward(255));
  EXPECT_TRUE(IsAngleLeftward(256));
  EXPECT_TRUE(IsAngleLeftward(768));
  EXPECT_FALSE(IsAngleLeftward(769));
  // With 4 ticks per step the frame runs 0, 1, 2, 1 and repeats every 16 ticks; a step of 0 gives
  // frame 0.
  const int expected[16] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1};
  for (int t = 0; t < 16; ++t) EXPECT_EQ(GetPingPongFrame(t, 4), expected[t]) << t;
  EXPECT_EQ(GetPingPongFrame(16, 4), 0);
  EXPECT_EQ(GetPingPongFrame(5, 0), 0);
}

TEST(PhaseLevelTest, BoundsByDifficultyAndEternalBabel) {
  struct Case { int mode, difficulty, level, delta, after, timer; };
  // Difficulty 0 holds the level at 10 at most and difficulty 3 pins it at 21; otherwise 20+3
  // stops at 21 and 3-5 stops at 1, and mode 2 ignores a fall and leaves the timer at 0.
  const Case cases[] = {
      {0, 1, 20, +3, 21, 60},
      {0, 1, 3, -5, 1, 60},
      {0, 0, 10, +1, 10, 60},     // NOVICE stops at 10
      {0, 0, 12, -1, 10, 60},     // and brings a higher level down to 10
      {0, 3, 21, -4, 21, 60},     // DEMONIC stays at 21
      {0, 3, 5, 0, 21, 60},
      {0, 2, 7, 0, 7, 60},        // a delta of 0 still shows the level
      {2, 1, 8, -1, 8, 0},        // eternal babel: a fall changes nothing
      {2, 1, 8, +2, 10, 60},
  };
  for (const Case& c : cases) {
    GameMode = c.mode;
    Difficulty = c.difficulty;
    PhaseLevel = c.level;
    PhaseLevelShowTimer = 0;
    AddPhaseLevel(c.delta);
    EXPECT_EQ(PhaseLevel, c.after) << c.mode << "/" << c.difficulty << " " << c.level << "+" << c.delta;
    EXPECT_EQ(PhaseLevelShowTimer, c.timer);
  }
  // Only the game mode is put back; difficulty and phase level keep the last case's values.
  GameMode = 0;
}

class Aim : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetActors();
    // Player 1 sits in actor slot 4 and player 2 in slot 5, both alive with equal scores.
    PlayerSlots[0] = MakePlayer(4, 100, 100, 3, 500);
    PlayerSlots[1] = MakePlayer(5, 600, 100, 3, 500);
  }
  void TearDown() override { PlayerSlots[0] = PlayerSlots[1] = 0; }
  static int MakePlayer(int slot, int x, int y, int life, int score) {
    auto& f = ActorPool.field;
    f[PLAYER_TYPE][slot] = OBJ_PLAYER;
    f[PLAYER_POS_X][slot] = x;
    f[PLAYER_POS_Y][slot] = y;
    f[PLAYER_LIFE][slot] = life;
    f[PLAYER_SCORE][slot] = score;
    return slot;
  }
};

TEST_F(Aim, ChoosesTheLivingPlayerWithTheHigherScore) {
  EXPECT_EQ(CountLivingPlayers(), 2);
  EXPECT_EQ(AimAtTargetPlayer(600, 200), 769);   // equal scores: player 2, straight up
  ActorPool.field[PLAYER_SCORE][4] = 501;
  EXPECT_EQ(AimAtTargetPlayer(100, 200), 769);   // player 1 now
  ActorPool.field[PLAYER_LIFE][4] = 0;
  EXPECT_EQ(CountLivingPlayers(), 1);
  EXPECT_EQ(AimAtTargetPlayer(600, 90), 255);    // the one living player
  // Clearing the type alone takes player 2 out of the living count.
  ActorPool.field[PLAYER_TYPE][5] = 0;
  EXPECT_EQ(CountLivingPlayers(), 0);
  EXPECT_EQ(AimAtTargetPlayer(321, 0), 512);     // nobody alive: left from the right half
  EXPECT_EQ(AimAtTargetPlayer(320, 0), 0);
}

TEST(Chain, DeepestPieceFirstAndOnlyTheEndTurned) {
  HeadlessOptions options;
  options.render = false;
  options.trace = true;
  HeadlessStart(options);
  ASSERT_EQ(StartDxLib(), 0);
  GraphHandles[2210] = 901;
  GraphHandles[2211] = 902;
  GraphHandles[2212] = 903;
  // The counter is zeroed and the trace cleared so the three chain draws are the only entries and
  // land on fixed values.
  FrameCounter = 0;
  HeadlessTraceClear();
  DrawChain(100, 100, 0, 2210, 2, 0, 6);
  ASSERT_EQ(HeadlessTraceCount(), 3);
  const TraceEntry* e = HeadlessTraceEntries();
  // Each step falls a hair short of 6 pixels straight down; the wobble of
  // the deeper pieces bends the chain to the left.
  struct Want { int handle, x, y; double angle; };
  // Drawn deepest first: handle 903 lowest and turned, the two upper pieces unturned.
  const Want want[3] = {{903, 99, 115, 289 * PI / 512}, {902, 100, 110, 0.0}, {901, 100, 105, 0.0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(e[i].op, TRACE_ROTA);
    EXPECT_EQ(e[i].handle, want[i].handle) << i;
    EXPECT_EQ(e[i].coords[0], want[i].x) << i;
    EXPECT_EQ(e[i].coords[1], want[i].y) << i;
    EXPECT_EQ(e[i].angle, want[i].angle) << i;
    EXPECT_EQ(e[i].scale, 1.0);
  }
  // The handles are zeroed again so later tests find no sprites in these slots.
  GraphHandles[2210] = GraphHandles[2211] = GraphHandles[2212] = 0;
  EndDxLib();
}

}  // namespace
