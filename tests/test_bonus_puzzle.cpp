/*
 * Tests for the bonus puzzle: a host enemy feeds coloured blocks into a grid of 8 columns by 5
 * rows (cell = 8 × row + column), one-colour lines of resting blocks burst and pay player 1,
 * bursting blocks take time off the area clock, grey blocks fire, and kills of one colour build
 * chains. The host and blocks share state only through the puzzle globals, PuzzleGrid and the
 * controller slot's fields, so the fixture resets those globals after the base setup. Most tests
 * put blocks straight into the grid, call UpdateEnemy or DrawEnemy once, and then check pools,
 * scores, popups and draw traces. Table-driven tests call SetUp again for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/area/bonus_puzzle.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::DrawnCell;
// The controller's fields live in the actor pool, read at battletest::CONTROLLER_SLOT.
auto& A = ActorPool.field;
auto& C = ActorPool.field;   // the controller's fields

// Colour 0. A grey block spawns with 999999 hp instead of 4, as checked in the feed test.
constexpr int32_t GREY = 0;

class BonusPuzzle : public BattleTest {
 protected:
  // The base setup runs first, then the enemy kinds. The puzzle globals are reset last because
  // they outlive each case, and table loops call SetUp again between cases.
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
    PuzzleKills = PuzzleChainColour = PuzzleChainCount = PuzzleChainLevel = 0;
    for (int32_t& cell : PuzzleGrid) cell = 0;
  }

  // A host past its first frame (so the grid it finds is kept).
  static int Host() {
    const int h = SpawnEnemy(OBJ_PUZZLE_HOST, 320, 240);
    EXPECT_GE(h, 0);
    // Any age above zero skips the host's first-frame work, which wipes the grid and zeroes
    // PuzzleKills, as the feed test shows.
    A[ACTOR_AGE][h] = 5;
    return h;
  }
  // A block standing in its cell (at rest unless told), in play unless told.
  static int Block(int32_t cell, int32_t colour, bool atRest = true, int32_t state = 0) {
    // A block's fields: ACTOR_REL_X is its colour, ACTOR_REL_Y is the x of its column's cell,
    // ACTOR_HEADING is its cell, and ACTOR_STATE is 0 in play or counts up once bursting.
    const int b = SpawnEnemy(OBJ_PUZZLE_BLOCK, 0, PuzzleCellY(cell / 8));
    EXPECT_GE(b, 0);
    A[ACTOR_REL_X][b] = colour;
    A[ACTOR_REL_Y][b] = PuzzleCellX(cell % 8);
    // An offset of 8 leaves the block one slide step short of its cell, so line checks treat it as
    // still moving.
    A[ACTOR_POS_X][b] = A[ACTOR_REL_Y][b] + (atRest ? 0 : 8);
    A[ACTOR_HEADING][b] = cell;
    A[ACTOR_STATE][b] = state;
    PuzzleGrid[cell] = b;
    return b;
  }
  // Returns a reference, so tests can both preset and read controller fields.
  static int32_t& Ctrl(int field) { return C[field][battletest::CONTROLLER_SLOT]; }
  static std::vector<int32_t> Colours(const std::vector<int>& blocks) {
    std::vector<int32_t> out;
    for (int b : blocks) out.push_back(A[ACTOR_REL_X][b]);
    return out;
  }
};

// --- Feeding ------------------------------------------------------------------

TEST_F(BonusPuzzle, TheFeedPushesBlocksInFromBothSidesInTheColourCycle) {
  struct Case { int32_t level; std::vector<int32_t> colours; };
  const Case cases[] = {
      {1, {2, 3, 1, 2, 3, 1, 2, 3, 1, 2}},     // three colours, no grey
      {5, {2, 3, 0, 1, 2, 3, 1, 2, 3, 0}},     // one grey in seven
      {12, {2, 3, 0, 1, 2, 3, 0, 1, 2, 3}},    // one grey in four
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetUp();
    PhaseLevel = c.level;
    const int host = SpawnEnemy(OBJ_PUZZLE_HOST, 320, 240);
    // A spawn level of 10 with no kills gives a feed two columns wide on each side.
    A[ACTOR_SPAWN_LEVEL][host] = 10;   // feed width 2 at first
    // Both stale values must be gone after the first frame, which shows that frame starts a fresh
    // grid and count.
    PuzzleGrid[20] = 99;               // the first frame starts a fresh grid
    PuzzleKills = 7;
    UpdateEnemy(host);
    EXPECT_EQ(PuzzleKills, 0);
    // Spawned on the outer columns, left then right, rows 0..4; then pulled
    // inward at once into columns 1 and 6, their outer cells left empty.
    std::vector<int> spawned;
    for (int32_t column : {1, 6})
      for (int32_t row = 0; row < 5; ++row) {
        const int32_t cell = 8 * row + column;
        const int b = PuzzleGrid[cell];
        ASSERT_GT(b, 0) << cell;
        EXPECT_EQ(A[ACTOR_HEADING][b], cell);
        EXPECT_EQ(A[ACTOR_REL_Y][b], PuzzleCellX(column));
        // The blocks are still off screen but already own their inner cell. They slide in later.
        EXPECT_EQ(A[ACTOR_POS_X][b], column == 1 ? -112 : 768);
        EXPECT_EQ(A[ACTOR_POS_Y][b], PuzzleCellY(row));
        EXPECT_EQ(A[ACTOR_HP][b], A[ACTOR_REL_X][b] == GREY ? 999999 : 4);
        spawned.push_back(b);
        EXPECT_EQ(PuzzleGrid[8 * row + (column == 1 ? 0 : 7)], 0);
      }
    // Spawn order is the left column top to bottom, then the right column, so the colour cycle
    // reads straight across both.
    EXPECT_EQ(Colours(spawned), c.colours);
    EXPECT_EQ(LiveActors(OBJ_PUZZLE_BLOCK), 10);
    // The next frame fills the outer columns; the inner ones stay as they are.
    UpdateEnemy(host);
    EXPECT_EQ(LiveActors(OBJ_PUZZLE_BLOCK), 20);
    EXPECT_GT(PuzzleGrid[0], 0);
    // The first block keeps cell 1. With a width of 2, column 2 is never fed.
    EXPECT_EQ(PuzzleGrid[1], spawned[0]);
    EXPECT_EQ(PuzzleGrid[2], 0);
  }
}

TEST_F(BonusPuzzle, TheFeedWidensWithTheBlocksDestroyed) {
  struct Case { int32_t kills, spawnLevel; bool babel; int columnsFedEachSide; };
  // Columns fed per side grow with PuzzleKills: 2 below 20 kills, 3 at 20, 4 at 40. Eternal Babel
  // feeds 4 from the start.
  const Case cases[] = {
      {0, 10, false, 2},  {19, 10, false, 2}, {20, 10, false, 3},
      {40, 10, false, 4}, {90, 21, false, 4}, {0, 10, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kills << " kills at level " << c.spawnLevel << (c.babel ? " babel" : ""));
    SetUp();
    GameMode = c.babel ? GAME_MODE_ETERNAL_BABEL : GAME_MODE_NORMAL;
    const int host = Host();
    A[ACTOR_SPAWN_LEVEL][host] = c.spawnLevel;
    PuzzleKills = c.kills;
    // Enough frames for the blocks to reach every column the feed reaches.
    for (int frame = 0; frame < 6; ++frame) UpdateEnemy(host);
    int fedLeft = 0;
    for (int32_t column = 0; column < 8; ++column) {
      const bool filled = PuzzleGrid[column] != 0;
      EXPECT_EQ(filled, column < c.columnsFedEachSide || column > 7 - c.columnsFedEachSide) << column;
      // Counting the left half alone checks that the feed is symmetric.
      fedLeft += filled && column < 4;
    }
    EXPECT_EQ(fedLeft, c.columnsFedEachSide);
  }
}

TEST_F(BonusPuzzle, AFullPoolLeavesTheCellEmptyAndNothingWritesSlotZero) {
  const int host = Host();
  A[ACTOR_SPAWN_LEVEL][host] = 10;
  const int32_t counter = A[ACTOR_STATE][host];
  while (AllocActor() >= 0) A[ACTOR_TYPE][ActorCursor] = OBJ_BOMB;
  UpdateEnemy(host);
  for (int32_t cell = 0; cell < PUZZLE_CELLS; ++cell) EXPECT_EQ(PuzzleGrid[cell], 0) << cell;
  // The host's state, used as its colour counter, does not move when no block is made.
  EXPECT_EQ(A[ACTOR_STATE][host], counter);
  // Column 1 found column 0 empty: nothing moved in, slot 0 untouched.
  for (int field = 0; field < POOL_FIELDS; ++field) EXPECT_EQ(A[field][0], 0) << field;
}

// --- Lines -----------------------------------------------------------------------

TEST_F(BonusPuzzle, LinesOfOneColourAtRestClearAndPayPlayerOne) {
  struct Piece { int32_t cell, colour; bool atRest; int32_t state; };
  struct Case {
    const char* what;
    std::vector<Piece> board;
    int32_t timerBefore, comboBefore;
    bool playerOne;
    std::vector<int32_t> cleared;     // cells whose blocks now burst
    int32_t burstAngle, timer, combo;
  };
  auto column = [](int32_t c, int32_t colour) {
    std::vector<Piece> out;
    for (int32_t r = 0; r < 5; ++r) out.push_back({8 * r + c, colour, true, 0});
    return out;
  };
  auto row = [](int32_t r, int32_t colour) {
    std::vector<Piece> out;
    for (int32_t c = 0; c < 8; ++c) out.push_back({8 * r + c, colour, true, 0});
    return out;
  };
  auto with = [](std::vector<Piece> board, Piece p) {
    for (Piece& q : board)
      if (q.cell == p.cell) q = p;
    return board;
  };
  // Expected cell lists for a full column 0 and a full row 2.
  const std::vector<int32_t> col0 = {0, 8, 16, 24, 32};
  const std::vector<int32_t> row2 = {16, 17, 18, 19, 20, 21, 22, 23};
  const Case cases[] = {
      {"a column", column(0, 2), 0, 0, true, col0, 256, 100, 1},
      {"five grey blocks", column(0, GREY), 0, 0, true, col0, 256, 100, 1},
      {"one still sliding", with(column(0, 2), {16, 2, false, 0}), 0, 0, true, {}, 0, 0, 0},
      {"one already bursting", with(column(0, 2), {32, 2, true, 3}), 0, 0, true, {}, 0, 0, 0},
      {"one of another colour", with(column(0, 2), {8, 3, true, 0}), 0, 0, true, {}, 0, 0, 0},
      {"the row-0 block sets the colour", with(column(0, 2), {0, 1, true, 0}), 0, 0, true, {}, 0, 0, 0},
      {"a row", row(2, 3), 0, 0, true, row2, 0, 120, 1},
      {"a row of seven", with(row(2, 3), {20, 1, true, 0}), 0, 0, true, {}, 0, 0, 0},
      {"a line within 40 frames raises the combo", column(0, 1), 62, 2, true, col0, 256, 100, 3},
      {"at 60 frames left the combo starts again", column(0, 1), 61, 2, true, col0, 256, 100, 1},
      {"with player 1 absent nobody is paid", column(0, 2), 0, 0, false, col0, 256, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PhaseLevel = 7;
    // Slot 0 stands for "no player 1" here. The score check below is skipped for it.
    const int32_t p1 = c.playerOne ? PlacePlayer(0, 200, 300) : 0;
    const int32_t p2 = PlacePlayer(1, 400, 300);
    const int host = Host();
    for (const Piece& p : c.board) Block(p.cell, p.colour, p.atRest, p.state);
    std::vector<int> blocksBefore;
    for (int32_t cell = 0; cell < PUZZLE_CELLS; ++cell) blocksBefore.push_back(PuzzleGrid[cell]);
    Ctrl(CTRL_LINE_TIMER) = c.timerBefore;
    Ctrl(CTRL_LINE_COMBO) = c.comboBefore;
    // The story step starts at 4 so a line can be seen moving it to 5.
    Ctrl(CTRL_STORY_STEP) = 4;
    HeadlessTraceClear();
    UpdateEnemy(host);

    for (int32_t cell = 0; cell < PUZZLE_CELLS; ++cell) {
      const int b = blocksBefore[cell];
      if (b == 0) continue;
      const bool wanted = std::count(c.cleared.begin(), c.cleared.end(), cell) > 0;
      if (wanted) {
        EXPECT_EQ(A[ACTOR_STATE][b], 1) << cell;
        // Burst angle: 256 for a column line and 0 for a row line. The timer restarts at 100 or
        // 120 to match.
        EXPECT_EQ(A[ACTOR_ANIM][b], c.burstAngle) << cell;
      } else {
        EXPECT_NE(A[ACTOR_STATE][b], 1) << cell;
      }
    }
    const bool line = !c.cleared.empty();
    // The payment is combo² × PhaseLevel × 1000. With PhaseLevel 7, combo 1 pays 7000 and combo 3
    // pays 63000.
    const int32_t paid = static_cast<int32_t>(c.combo * c.combo * 7 * 1000);
    EXPECT_EQ(Ctrl(CTRL_STORY_STEP), line ? 5 : 4);
    EXPECT_EQ(Ctrl(CTRL_LINE_COMBO), line ? c.combo : c.comboBefore);
    // With no line, the timer only counts down by one and stays at 0.
    EXPECT_EQ(Ctrl(CTRL_LINE_TIMER), line ? c.timer : (c.timerBefore > 0 ? c.timerBefore - 1 : 0));
    if (p1 > 0) {
      EXPECT_EQ(A[PLAYER_SCORE][p1], line ? paid : 0);
    }
    EXPECT_EQ(A[PLAYER_SCORE][p2], 0);   // a second player is never paid
    // The popup rises over player 1 and shows what was paid, rows as columns.
    const std::vector<int> popups = SlotsOf(PopupPool, OBJ_NUMBER_POPUP);
    if (line && p1 > 0) {
      ASSERT_EQ(popups.size(), 1u);
      EXPECT_EQ(PopupPool.field[POPUP_CONTENT][popups[0]], paid);
      // The popup x is player 1's x minus 24, which is 176 here.
      EXPECT_EQ(PopupPool.field[POPUP_POS_X][popups[0]], 200 - 24);
      EXPECT_EQ(PopupPool.field[POPUP_NUMBER_STYLE][popups[0]], 6);
    } else {
      EXPECT_TRUE(popups.empty());
    }
  }
}

TEST_F(BonusPuzzle, AColumnLineBurstsBeforeTheRowThroughItIsTested) {
  const int host = Host();
  // Cell 0 belongs to both the column and row 0. The column is tested first, and once its blocks
  // burst they are no longer at rest, so the row fails.
  for (int32_t r = 0; r < 5; ++r) Block(8 * r, 2);
  for (int32_t c = 1; c < 8; ++c) Block(c, 2);
  PlacePlayer(0, 200, 300);
  UpdateEnemy(host);
  // The story step moves from 0 to 1 for the single column line.
  EXPECT_EQ(Ctrl(CTRL_STORY_STEP), 1);                 // the column only
  EXPECT_EQ(A[ACTOR_STATE][PuzzleGrid[3]], 0);
}

// --- Blocks ----------------------------------------------------------------------

TEST_F(BonusPuzzle, BlocksSlideToTheirCellsUntilTimeOver) {
  const int b = Block(0, 2);
  // The slide is 8 per frame: from -112 to column 0's x of 48 takes (48 + 112) / 8 = 20 updates,
  // and then the block stays put.
  A[ACTOR_POS_X][b] = -112;
  std::vector<int32_t> xs;
  for (int i = 0; i < 21; ++i) {
    UpdateEnemy(b);
    xs.push_back(A[ACTOR_POS_X][b]);
  }
  EXPECT_EQ(xs[0], -104);
  EXPECT_EQ(xs[19], 48);
  EXPECT_EQ(xs[20], 48);
  A[ACTOR_POS_X][b] = 30;
  // At the time limit a block stops sliding and keeps any position it holds.
  SetClock(PHASE_TIME_LIMIT, PHASE_TIME_LIMIT);
  UpdateEnemy(b);
  EXPECT_EQ(A[ACTOR_POS_X][b], 30);
}

TEST_F(BonusPuzzle, ABurstingBlockHoldsTheClockFlashesAndDies31FramesAfterItsLine) {
  const int b = Block(9, 3);
  A[ACTOR_STATE][b] = 1;
  A[ACTOR_ANIM][b] = 256;
  const int32_t start = Ctrl(CTRL_AREA_CLOCK);
  int frames = 0;
  while (A[ACTOR_TYPE][b] == OBJ_PUZZLE_BLOCK && frames < 40) {
    const int32_t state = A[ACTOR_STATE][b];
    // Reseeding just before the state-15 frame lets the flash position be replayed. The first draw
    // goes to y and the second to x.
    if (state == 15) SeedRandom(5);
    UpdateEnemy(b);
    ++frames;
    if (state == 15) {
      SeedRandom(5);
      const int32_t r2 = GetRandomInt(16);
      const int32_t r1 = GetRandomInt(16);
      const std::vector<int> flashes = SlotsOf(ShotPool, OBJ_SPIN_SPRITE);
      ASSERT_EQ(flashes.size(), 1u);
      EXPECT_EQ(ShotPool.field[SHOT_POS_X][flashes[0]], 128 - 8 + r1);
      EXPECT_EQ(ShotPool.field[SHOT_POS_Y][flashes[0]], 160 - 8 + r2);
      EXPECT_EQ(ShotPool.field[SHOT_ANGLE][flashes[0]], 256);
      const std::vector<int> waves = SlotsOf(ActorPool, OBJ_BULLET_CANCEL);
      ASSERT_EQ(waves.size(), 1u);
      // Along with the flash, a bullet-cancel wave of mode 5 with owner 0 appears.
      EXPECT_EQ(A[ACTOR_CANCEL_MODE][waves[0]], 5);
      EXPECT_EQ(A[ACTOR_CANCEL_OWNER][waves[0]], 0);
    }
  }
  // The line's own frame and 30 more bursting, each holding the clock; then the death.
  EXPECT_EQ(frames, 32);
  // Each of the 31 bursting frames takes one off the area clock, and the block then dies on its
  // 32nd update.
  EXPECT_EQ(Ctrl(CTRL_AREA_CLOCK), start - 31);
  EXPECT_EQ(PuzzleGrid[9], 0);
  EXPECT_EQ(PuzzleKills, 1);
  EXPECT_EQ(PuzzleChainColour, 0);       // a burst block never chains
  // The clock is held only while below the limit and above 2.
  for (int32_t clock : {2, PHASE_TIME_LIMIT}) {
    const int other = Block(10, 1);
    A[ACTOR_STATE][other] = 3;
    SetClock(clock, PHASE_TIME_LIMIT);
    UpdateEnemy(other);
    EXPECT_EQ(Ctrl(CTRL_AREA_CLOCK), clock);
  }
}

TEST_F(BonusPuzzle, GreyBlocksChargeAndRingFromTheOuterColumnsOnly) {
  struct Case { int32_t spawnLevel, x; int bullets; };
  // A spark appears at phase 64 only above spawn level 4. At phase 90 the bullet count grows with
  // level (4, 8, 16), but only for blocks in the outer columns (x 48 or 608).
  const Case cases[] = {{4, 48, 0}, {5, 48, 4}, {12, 608, 8}, {15, 48, 16}, {15, 320, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.spawnLevel << " at " << c.x);
    SetUp();
    const int b = Block(0, GREY);
    A[ACTOR_POS_X][b] = A[ACTOR_REL_Y][b] = c.x;
    A[ACTOR_SPAWN_LEVEL][b] = c.spawnLevel;
    // Ages are written as 300 plus a phase, so only the phase within the block's cycle matters.
    A[ACTOR_AGE][b] = 300 + 64;
    UpdateEnemy(b);                        // p = 64: a charge spark
    EXPECT_EQ(LiveShots(OBJ_SPARK), c.spawnLevel > 4 ? 1 : 0);
    A[ACTOR_AGE][b] = 300 + 90;
    UpdateEnemy(b);
    EXPECT_EQ(LiveBullets(), c.bullets);
    for (int s : SlotsOf(BulletPool, OBJ_ENEMY_BULLET)) {
      EXPECT_EQ(BulletPool.field[BULLET_SPEED][s], 400);
      EXPECT_EQ(BulletPool.field[BULLET_GRAPHIC][s], 804);
    }
  }
}

// --- The host -------------------------------------------------------------------

TEST_F(BonusPuzzle, TheHostDrainsWithTheKillsAndBurstsTheFieldWhenItDies) {
  struct Case { bool babel; int32_t level; int32_t kills; int32_t hp; };
  // Each kill takes 6 hp and hp never goes below 0. At level 7, 10 kills give 600 − 60. In Babel
  // at level 1, 33 kills leave 200 − 198 = 2, and 34 reach 0.
  const Case cases[] = {
      {false, 7, 10, 600 - 60},
      {false, 7, 100, 0},
      {true, 1, 33, 2},     // 100 x PhaseLevel + 100 = 200 at level 1: 34 blocks
      {true, 1, 34, 0},
      {true, 9, 50, 1000 - 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.babel ? "babel " : "") << c.kills << " kills");
    SetUp();
    GameMode = c.babel ? GAME_MODE_ETERNAL_BABEL : GAME_MODE_NORMAL;
    PhaseLevel = c.level;
    const int host = SpawnEnemy(OBJ_PUZZLE_HOST, 320, 240);
    UpdateEnemy(host);                     // the first frame
    if (c.babel) {
      EXPECT_EQ(A[ACTOR_MAX_HP][host], 100 * c.level + 100);
      // The colour counter starts at serial mod 4; the first block made was
      // pulled all the way in to column 3 (the feed is 4 wide).
      const int32_t m = c.level < 3 ? 3 : 7;
      EXPECT_EQ(A[ACTOR_REL_X][PuzzleGrid[3]], ((A[ACTOR_SERIAL][host] % 4 + 1) % m + 1) % 4);
    }
    PuzzleKills = c.kills;
    UpdateEnemy(host);
    EXPECT_EQ(A[ACTOR_HP][host], c.hp);
  }
  // At 0 the host dies on its next update, and every block starts to burst,
  // one draw per block in slot order (the last draws of its death).
  SetUp();
  const int host = Host();
  const std::vector<int> blocks = {Block(0, 1), Block(9, 2), Block(20, GREY)};
  // A block already bursting at state 4 reads 5 afterwards. The other blocks go from 0 to 1.
  A[ACTOR_STATE][blocks[0]] = 4;
  A[ACTOR_HP][host] = 0;
  SeedRandom(9);
  UpdateEnemy(host);
  EXPECT_EQ(LiveActors(OBJ_PUZZLE_HOST), 0);
  const int drawsBefore = battletest::DrawsSinceSeed(9);
  SeedRandom(9);
  // Replays the seeded sequence up to the last draws of the death, which go one per block in slot
  // order as each block's burst angle.
  for (int i = 0; i < drawsBefore - static_cast<int>(blocks.size()); ++i) GetRandomWord();
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(A[ACTOR_STATE][blocks[i]], i == 0 ? 5 : 1);
    EXPECT_EQ(A[ACTOR_ANIM][blocks[i]], GetRandomInt(1024));
  }
}

TEST_F(BonusPuzzle, AfterTimeOverTheHostStandsStill) {
  const int host = Host();
  A[ACTOR_SPAWN_LEVEL][host] = 10;
  Ctrl(CTRL_LINE_TIMER) = 50;
  // Past the limit, the host spawns nothing and the line timer stays at 50.
  SetClock(PHASE_TIME_LIMIT + 1, PHASE_TIME_LIMIT);
  UpdateEnemy(host);
  EXPECT_EQ(LiveActors(OBJ_PUZZLE_BLOCK), 0);
  EXPECT_EQ(Ctrl(CTRL_LINE_TIMER), 50);
}

// --- Chains ----------------------------------------------------------------------

TEST_F(BonusPuzzle, ChainsOfThreeRaiseTheLevelUpToEight) {
  struct Case { const char* what; std::vector<int32_t> colours; int32_t level; int64_t bonuses; };
  // Nine runs of three, cycling colours 1 to 3.
  std::vector<int32_t> nine;
  for (int32_t k = 0; k < 9; ++k)
    for (int i = 0; i < 3; ++i) nine.push_back(1 + k % 3);
  const Case cases[] = {
      {"1 1 1", {1, 1, 1}, 1, 100},
      {"1 1 2: the level falls back", {1, 1, 1, 1, 1, 2}, 0, 100},
      {"two chains", {2, 2, 2, 3, 3, 3}, 2, 100 + 400},
      {"nine chains stop at MAXCHAIN", nine, 8, 100 + 400 + 900 + 1600 + 2500 + 3600 + 4900 + 6400 + 6400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PhaseLevel = 3;
    const int32_t p = PlacePlayer(0, 100, 100);
    for (int32_t colour : c.colours) {
      // Each kill reuses cell 12. With hp 0 and a last hitter set, the update runs the block's
      // death, which feeds the chain.
      const int b = Block(12, colour);
      A[ACTOR_HP][b] = 0;
      A[ACTOR_LAST_HITTER][b] = p;
      UpdateEnemy(b);
    }
    EXPECT_EQ(PuzzleChainLevel, c.level);
    EXPECT_EQ(A[PLAYER_SCORE][p], c.bonuses);   // blocks score nothing themselves
  }
}

// --- Drawing ---------------------------------------------------------------------

TEST_F(BonusPuzzle, BlockAndHostDrawings) {
  const int b = Block(9, 3);
  A[ACTOR_AGE][b] = 10;
  A[ACTOR_STATE][b] = 18;
  DrawEnemy(b);
  const auto ring = DrawnCell(2201);
  ASSERT_EQ(ring.size(), 1u);
  EXPECT_DOUBLE_EQ(ring[0].scale, 0.8);
  // The ring turns ±40 in units of 1024 per full turn, with the sign set by serial parity,
  // converted to radians with π / 512.
  const double spin = (A[ACTOR_SERIAL][b] % 2 == 0 ? 40 : -40) * 3.1415927410125732 / 512;
  EXPECT_DOUBLE_EQ(ring[0].angle, spin);
  ASSERT_EQ(DrawnCell(2237).size(), 1u);
  const auto flash = DrawnCell(102);
  ASSERT_EQ(flash.size(), 1u);
  EXPECT_DOUBLE_EQ(flash[0].scale, 2.0);
  EXPECT_EQ(flash[0].blendMode, BLEND_ADD);
  EXPECT_EQ(flash[0].blendStrength, 96);

  // The host: eight orbs at radius min(age, 200), tinted by a running chain.
  HeadlessTraceClear();
  const int host = Host();
  // At age 150 the orbs sit at radius min(150, 200) = 150, at angles 128 × i + 150.
  A[ACTOR_AGE][host] = 150;
  PuzzleChainColour = 2;
  PuzzleChainCount = 2;
  DrawEnemy(host);
  const auto orbs = DrawnCell(2208);
  ASSERT_EQ(orbs.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    const int32_t a = 128 * i + 150;
    EXPECT_EQ(orbs[i].coords[0], 320 + CosWobble(150, a, 1024)) << i;
    EXPECT_EQ(orbs[i].coords[1], 240 + SinWobble(150, a, 1024)) << i;
    EXPECT_EQ(orbs[i].blendStrength, 150);
    // This tint is expected while a chain of colour 2 stands at count 2.
    EXPECT_EQ(orbs[i].brightR, 95);
    EXPECT_EQ(orbs[i].brightB, 255);
  }
  EXPECT_DOUBLE_EQ(DrawnCell(3077)[0].scale, 150 / 250.0);
  EXPECT_DOUBLE_EQ(DrawnCell(2092)[0].scale, 2.0);
}

}  // namespace
