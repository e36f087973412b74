// A whole game around the battle, played through the real screens by
// scripted keys: NEW GAME from the title, the entry screen, the matrix
// ring, a short game, the result with its replay saved, the score records
// and back to the title; the saved replay reads back and plays to its end.
// Then PRACTICE twice in a row, the second game starting with no player of
// the first left in the pool.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "battle/game_loop.h"
#include "battle/game_start.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "frontend/title_menu.h"
#include "program/startup.h"
#include "shell/config.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/replay.h"
#include "support/game_folder.h"
#include "support/test_files.h"

namespace {

using namespace testgame;

constexpr uint64_t TITLE_VISIT = 31;    // SHOT in its frame 2
constexpr uint64_t ENTRY_VISIT = 41;    // join in frame 1, confirm in frame 12
constexpr uint64_t RING_VISIT = 30;     // SHOT in its frame 1
constexpr uint64_t GAME_FRAMES = 10;    // the quit combination in frame 10
constexpr uint64_t RESULT_PAGE = 33;    // an answer in frame 2, SHOT in frame 4
constexpr uint64_t RECORDS_VISIT = 31;  // SHOT in its frame 2
constexpr uint64_t QUIT_VISIT = 33;     // MANA ACTION in frame 2, SHOT in frame 4
constexpr uint64_t STAGE_VISIT = 31;    // area 1 confirmed in frame 2

// Player 1 joins, confirms the difficulty and the remembered matrix order.
uint64_t AddEntryAndRing(std::map<uint64_t, uint32_t>& taps, uint64_t base) {
  taps[base] = RAW_SHOT;
  taps[base + 11] = RAW_SHOT;
  taps[base + ENTRY_VISIT] = RAW_SHOT;
  return base + ENTRY_VISIT + RING_VISIT;
}

uint64_t AddStage(std::map<uint64_t, uint32_t>& taps, uint64_t base) {
  taps[base + 1] = RAW_SHOT;
  return base + STAGE_VISIT;
}

uint64_t AddAnswer(std::map<uint64_t, uint32_t>& taps, uint64_t base, uint32_t answer) {
  taps[base + 1] = answer;
  taps[base + 3] = RAW_SHOT;
  return base + RESULT_PAGE;
}

class GameRoad : public GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    StartGame();
    PadBits = PrevPadBits = 0;
    std::filesystem::remove_all("replay");
  }
};

TEST_F(GameRoad, NewGameThroughEveryScreenAndItsReplay) {
  LastTitleChoice = TITLE_NEW_GAME;
  Config.lastMatrix = 2;
  std::map<uint64_t, uint32_t> taps{{1, RAW_SHOT}};
  uint64_t at = AddEntryAndRing(taps, TITLE_VISIT);
  AddQuit(taps, at, GAME_FRAMES);
  at = AddAnswer(taps, at + GAME_FRAMES, RAW_UP);
  taps[at + 1] = RAW_SHOT;
  at += RECORDS_VISIT;
  taps[at + 1] = RAW_MANA;
  taps[at + 3] = RAW_SHOT;
  ArmInput(Taps(taps), 5000);
  RunTitleLoop();
  EXPECT_EQ(PumpsSinceArm(), at + QUIT_VISIT);
  EXPECT_FALSE(IsWindowClosing());

  // Booked: one play of matrix order 2 at STANDARD, its record in the table.
  EXPECT_EQ(PlaysByWeapon(2, 1), 1);
  EXPECT_EQ(Hiscore.totalCredits[1], 1);
  int records = 0;
  for (int k = 0; k < SCORE_TABLE_ENTRIES; k++) {
    const ScoreRecord& r = ScoreTable(1, 3)[k];
    records += r.weapons == 3 && r.levels == 256 + 6 && r.progress == 1 * 256;
  }
  EXPECT_EQ(records, 1);
  EXPECT_EQ(testfiles::ReadFileWords(HISCORE_FILE_NAME),
            std::vector<int32_t>(HiscoreWords(), HiscoreWords() + HISCORE_WORDS));

  // The saved replay reads back and plays the ten frames to the recorded quit.
  const int32_t end = REPLAY_GAME_HEADER_WORDS + REPLAY_AREA_HEADER_WORDS + 1 + GAME_FRAMES;
  ASSERT_GT(LoadReplayFile("replay/kvrpy001.rpy", false), 0) << ReplayLoadError;
  EXPECT_EQ(ReplayBuffer[end - 1], REPLAY_QUIT_MARKER);
  EXPECT_EQ(ReplayBuffer[end], REPLAY_END_MARKER);
  EXPECT_EQ(ReplayBuffer[end + 2], 3) << "the end record's weapons word";
  ResetForChoice();
  ReplayPlayback = true;
  AreaNumber = 1;
  ASSERT_TRUE(StartNormalGame(0));
  ArmInput(nullptr, 500);
  EXPECT_FALSE(RunGameLoop(0));
  EXPECT_EQ(GameFrames, static_cast<int32_t>(GAME_FRAMES));
  EXPECT_EQ(ReplayCursor, end);
}

TEST_F(GameRoad, PracticeAgainStartsWithOnlyItsOwnPlayer) {
  LastTitleChoice = TITLE_PRACTICE;
  std::map<uint64_t, uint32_t> taps{{1, RAW_SHOT}};
  uint64_t at = AddStage(taps, AddEntryAndRing(taps, TITLE_VISIT));
  AddQuit(taps, at, GAME_FRAMES);
  at = AddAnswer(taps, at + GAME_FRAMES, RAW_DOWN);   // no score records after practice
  at = AddStage(taps, AddEntryAndRing(taps, at));
  ArmInput(Taps(taps), at + 2);   // closed in the second game's frame 2
  RunTitleLoop();
  EXPECT_EQ(PumpsSinceArm(), at + 2);
  EXPECT_TRUE(PracticeMode);
  EXPECT_EQ(GameFrames, 1);
  int players = 0;
  for (int slot = 0; slot < ACTOR_SLOTS; slot++) players += ActorPool.field[ACTOR_TYPE][slot] == OBJ_PLAYER;
  EXPECT_EQ(players, 1);
  EXPECT_EQ(PlayerSlots[0], POOL_FIRST_SLOT);
}

}  // namespace
