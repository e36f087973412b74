// What a game's start and end count in the records and the settings: the
// plays by weapon, the credits, the practice plays, the completions and the
// clears without a continue stop at the top of their word, whatever a
// damaged or well-worn file held there; and where a game's PhaseLevel starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "battle/area/bonus_puzzle.h"
#include "battle/bosses/boss_primrose.h"
#include "battle/game_start.h"
#include "battle/game_state.h"
#include "frontend/screens.h"
#include "program/startup.h"
#include "shell/config.h"
#include "shell/hiscore.h"
#include "support/game_folder.h"

namespace {

using namespace testgame;

class GameStart : public GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    StartGame();
    UsePresetScreens();
  }
  void TearDown() override {
    FillGameScreens();
    PresetPlayers[0] = PresetPlayers[1] = PresetPlayer{0, 0};
    GameFolder::TearDown();
  }
};

TEST_F(GameStart, CountsStopAtTheTopOfTheirWord) {
  constexpr int32_t D = 1;   // STANDARD, the settings' difficulty
  const struct {
    const char* what;
    std::function<void()> play;
    std::vector<int32_t*> counts;
  } cases[] = {
      {"a new game",
       [] {
         PresetPlayers[0] = PresetPlayer{1, 2};
         AreaNumber = 1;
         ASSERT_TRUE(StartNormalGame(0));
       },
       {&PlaysByWeapon(2, D), &Hiscore.totalCredits[D]}},
      {"a continued game",
       [] {
         Config.continueCode = 0x1071;   // area 1, weapon 6, STANDARD
         ContinuesUsed = 1;
         AreaNumber = 1;
         ASSERT_TRUE(StartNormalGame(0));
       },
       {&PlaysByWeapon(6, D), &Hiscore.totalCredits[D]}},
      {"a practice game",
       [] {
         PresetPlayers[0] = PresetPlayer{3, 8};
         PresetArea = 2;
         PracticeMode = true;
         AreaNumber = 1;
         ASSERT_TRUE(StartNormalGame(0));
       },
       {&Hiscore.practicePlays[D]}},
      {"the ending",
       [] {
         Difficulty = D;
         ContinuesUsed = 0;
         BookEnding();
       },
       {&Hiscore.missionComplete[D], &Config.noContinueClears}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetForChoice();
    Config.difficulty = D;
    for (int32_t* count : c.counts) *count = INT32_MAX;
    c.play();
    for (int32_t* count : c.counts) EXPECT_EQ(*count, INT32_MAX);
  }
}

// A normal game starts at the PhaseLevel of its difficulty: 1, 6, 11 or 21
// for NOVICE, STANDARD, ADVANCED and DEMONIC, whether new (the settings'
// difficulty), continued (the code's) or a practice.
TEST_F(GameStart, ANormalGameStartsAtThePhaseLevelOfItsDifficulty) {
  const int32_t startLevel[4] = {1, 6, 11, 21};
  const struct {
    const char* what;
    std::function<void(int32_t)> start;
  } ways[] = {
      {"a new game",
       [](int32_t d) {
         Config.difficulty = d;
         PresetPlayers[0] = PresetPlayer{1, 2};
         AreaNumber = 1;
         ASSERT_TRUE(StartNormalGame(0));
       }},
      {"a continued game",
       [](int32_t d) {
         Config.difficulty = 3 - d;   // the code's difficulty counts, not the settings'
         Config.continueCode = (d << 12) | 0x71;   // area 1, weapon 6
         ContinuesUsed = 1;
         AreaNumber = 1;
         ASSERT_TRUE(StartNormalGame(0));
       }},
      {"a practice game",
       [](int32_t d) {
         Config.difficulty = d;
         PresetPlayers[0] = PresetPlayer{3, 8};
         PresetArea = 2;
         PracticeMode = true;
         AreaNumber = 1;
         ASSERT_TRUE(StartNormalGame(0));
       }},
  };
  for (const auto& way : ways) {
    for (int32_t d = 0; d < 4; ++d) {
      SCOPED_TRACE(testing::Message() << way.what << " at difficulty " << d);
      ResetForChoice();
      PhaseLevel = 0;
      way.start(d);
      EXPECT_EQ(Difficulty, d);
      EXPECT_EQ(PhaseLevel, startLevel[d]);
    }
  }
}

// The bonus puzzle of one game leaves nothing to the next: every start
// clears its grid, its kills and its chain; and nirvana's cell grid, which
// every frame's digest covers.
TEST_F(GameStart, EveryStartClearsTheLastGamesPuzzleAndCellGrid) {
  const struct {
    const char* what;
    std::function<bool()> start;
  } cases[] = {
      {"a new game", [] { PresetPlayers[0] = PresetPlayer{1, 2}; AreaNumber = 1; return StartNormalGame(0); }},
      {"a practice game",
       [] {
         PresetPlayers[0] = PresetPlayer{3, 8};
         PresetArea = 3;
         PracticeMode = true;
         return StartNormalGame(0);
       }},
      {"a mission", [] { ModeCharacter = 0; MissionNumber = 22; return StartDemonicChallenge(0); }},
      {"eternal babel", [] { ModeCharacter = 1; MissionNumber = 0; return StartEternalBabel(0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetForChoice();
    PuzzleGrid[0] = PuzzleGrid[PUZZLE_CELLS - 1] = 40;
    PuzzleKills = 29;
    PuzzleChainColour = 2;
    PuzzleChainCount = 2;
    PuzzleChainLevel = 5;
    BossCellGrid[0] = BossCellGrid[BOSS_CELL_GRID_SIZE - 1] = 233;
    ASSERT_TRUE(c.start());
    for (int32_t cell : PuzzleGrid) ASSERT_EQ(cell, 0);
    for (int32_t cell : BossCellGrid) ASSERT_EQ(cell, 0);
    EXPECT_EQ(PuzzleKills, 0);
    EXPECT_EQ(PuzzleChainColour, 0);
    EXPECT_EQ(PuzzleChainCount, 0);
    EXPECT_EQ(PuzzleChainLevel, 0);
  }
}

}  // namespace
