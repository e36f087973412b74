// The end of a mission game: the mission's best, the totals and times, the
// eternal babel list, the replay's end block with the mission named in its
// header, and the silent wait that follows (ended by quiet pads and silence,
// by a closing window, and never held for ever by a button).
#include <gtest/gtest.h>

#include <vector>

#include "battle/area/area_controller.h"
#include "battle/game_state.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "frontend/screens.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/replay.h"
#include "shell/sound.h"
#include "support/game_folder.h"
#include "support/screen_input.h"
#include "support/test_files.h"

namespace {

using namespace testgame;

// The replay cursor when the mission ends; the end block's nine words are expected from here on,
// and the cursor just past them.
constexpr int32_t CURSOR = 300;

class MissionEnd : public GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    StartGame();
  }

  // A mission game just ended with player 1's score (-1: player 1 gone).
  void EndMission(int32_t mode, int32_t mission, int32_t character, int32_t score) {
    ResetActors();
    PlayerSlots[0] = PlayerSlots[1] = 0;
    const int slot = SpawnPlayer(0, character + 1);
    ActorPool.field[PLAYER_SCORE][slot] = score;
    if (score < 0) ActorPool.field[PLAYER_TYPE][slot] = 0;
    GameMode = mode;
    MissionNumber = mission;
    MissionCharacter = character;
    Difficulty = 3;
    PhaseLevel = 21;
    StartLives = 1;
    NoAutoBomb = 1;
    SlowFrames = 0;
    GameFrames = 3000;
    MaxCombo = 12;
    MaxMultiplier = 2;
    ContinuesUsed = 0;
    AreaNumber = 7;
    BreakCount = 1;
    ReplayCursor = CURSOR;
    // Cleared here so that each test's check that FinishMission sets it again means something.
    LastReplayRecordable = false;
    // With music stopped and at volume zero, the silent wait after the end finds the music already
    // silent and adds no passes.
    StopAllMusic();
    MusicVolume = 0;
  }
};

TEST_F(MissionEnd, ChallengeBestAndEndBlock) {
  const struct {
    const char* what;
    int32_t character;
    int32_t score;          // -1: player 1 gone
    int32_t bestAfter;
    int32_t bestCharacterAfter;
    int32_t recordScore;
    int32_t code;
  } cases[] = {
      {"a better score becomes the best", 2, 1500, 1500, 2, 1500, 8},
      {"a tie does not replace the best", 1, 1000, 1000, 0, 1000, 7},
      {"player 1 gone books 0 and no character", 0, -1, 1000, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The record is reset on each pass, so every case starts from a best of 1000 by character 0
    // and tries of 2, 4 and 6.
    ChallengeRecordOf(17) = ChallengeRecord{{{1, 2}, {3, 4}, {5, 6}}, 1000, 0};
    EndMission(GAME_MODE_CHALLENGE, 17, c.character, c.score);
    ArmInput(nullptr, 100);
    // No keys, and the window closes at pass 100 at the latest.
    EXPECT_FALSE(FinishMission());
    const ChallengeRecord& best = ChallengeRecordOf(17);
    EXPECT_EQ(best.maxScore, c.bestAfter);
    EXPECT_EQ(best.maxCharacter, c.bestCharacterAfter);
    // Character 2's tries stay 6 even when character 2 played (case one): the end does not add a
    // try.
    EXPECT_EQ(best.byCharacter[2].tries, 6);
    // The third word is 6 plus the character (2 gives 8, 1 gives 7), or 0 when player 1 is gone;
    // the fourth packs Difficulty 3 and PhaseLevel 21 as 3 * 256 + 21; the last packs AreaNumber 7
    // and BreakCount 1.
    const int32_t block[] = {REPLAY_END_MARKER, c.recordScore, c.code, 3 * 256 + 21, 1, 0, 12, 2, 7 * 256 + 1};
    for (int i = 0; i < 9; i++) EXPECT_EQ(ReplayBuffer[CURSOR + i], block[i]) << "end block word " << i;
    EXPECT_EQ(ReplayCursor, CURSOR + 9);
    EXPECT_EQ(ReplayBuffer[RH_AREA_STATUS], 17);
    EXPECT_EQ(ReplayBuffer[RH_AREA_SCORES], c.character);
    EXPECT_TRUE(LastReplayRecordable);
    // The hiscore file on disk must hold exactly the words in memory, so the end saves it.
    EXPECT_EQ(testfiles::ReadFileWords(HISCORE_FILE_NAME),
              std::vector<int32_t>(HiscoreWords(), HiscoreWords() + HISCORE_WORDS));
    EXPECT_EQ(ActorPool.field[ACTOR_TYPE][PlayerSlots[0]], 0) << "the objects are cleared";
  }
}

// Every mission game adds to the totals and the times, as a game's result
// does: shoot-downs, gems, the two-word total score with its carry.
TEST_F(MissionEnd, AddsToTheTotalsAndTheTimes) {
  const struct {
    const char* what;
    int32_t mode;
    int32_t score;            // -1: player 1 gone
    // The high word counts billions. 999999999 + 1500 gives 1000001499, so the expected words are
    // 2 and 1499.
    int32_t totalScore[2];    // afterwards
  } cases[] = {
      {"a mission carries into the billions", GAME_MODE_CHALLENGE, 1500, {2, 1499}},
      {"an eternal babel run", GAME_MODE_ETERNAL_BABEL, 20, {2, 19}},
      {"player 1 gone adds no score", GAME_MODE_CHALLENGE, -1, {1, 999999999}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EndMission(c.mode, 4, 0, c.score);
    ShootDowns = 120;
    GemsCollected = 340;
    Hiscore.totalShootDowns = 1000;
    Hiscore.totalGems = 2000;
    Hiscore.totalScore[0] = 1;
    Hiscore.totalScore[1] = 999999999;
    Hiscore.totalTime = 10;
    Hiscore.playTime = 20;
    const int32_t now = GetTimeMilliseconds(0);
    // 5500 ms on the total clock adds 5 s (10 becomes 15), and 61000 ms since the game started
    // adds 61 s (20 becomes 81): whole seconds only.
    TotalTimeClock = now - 5500;
    GameStartTime = now - 61000;
    ArmInput(nullptr, 100);
    EXPECT_FALSE(FinishMission());
    EXPECT_EQ(Hiscore.totalShootDowns, 1120);
    EXPECT_EQ(Hiscore.totalGems, 2340);
    EXPECT_EQ(Hiscore.totalScore[0], c.totalScore[0]);
    EXPECT_EQ(Hiscore.totalScore[1], c.totalScore[1]);
    EXPECT_EQ(Hiscore.totalTime, 15);
    EXPECT_EQ(Hiscore.playTime, 81);
    EXPECT_EQ(testfiles::ReadFileWords(HISCORE_FILE_NAME),
              std::vector<int32_t>(HiscoreWords(), HiscoreWords() + HISCORE_WORDS));
  }
}

TEST_F(MissionEnd, EternalBabelList) {
  // Twelve entries in falling order. Place 10 holds 80, so 81 enters there, while 80 is not listed
  // at all, even though place 11 is below it.
  const int32_t before[ETERNAL_ENTRIES] = {900, 800, 700, 600, 500, 400, 300, 200, 100, 90, 80, 70};
  const struct {
    const char* what;
    int32_t score;
    int place;   // -1: not listed
  } cases[] = {
      {"a score equal to place 3 goes below it", 600, 4},
      {"the best", 1000, 0},
      {"above place 10 only", 81, 10},
      {"equal to place 10 is not listed", 80, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The entries have character 0, seconds k and lines k, so only the new entry has character 1.
    for (int k = 0; k < ETERNAL_ENTRIES; k++) EternalTop(k) = EternalEntry{before[k], 0, k, k};
    EndMission(GAME_MODE_ETERNAL_BABEL, 0, 1, c.score);
    // The run's frames and its lines, as the area controller counted them.
    FrameCounter = 3599;
    const int controller = AllocActor();
    ActorPool.field[CTRL_TYPE][controller] = OBJ_AREA_CONTROLLER;
    ActorPool.field[CTRL_STORY_STEP][controller] = 17;
    AreaControllerSlot = controller;
    ArmInput(nullptr, 100);
    EXPECT_FALSE(FinishMission());

    std::vector<int32_t> expected(before, before + ETERNAL_ENTRIES);
    if (c.place >= 0) {
      // Ties go below: 600 lands after the existing 600 at place 4, and the last entry drops off.
      expected.insert(expected.begin() + c.place, c.score);
      expected.pop_back();
    }
    for (int k = 0; k < ETERNAL_ENTRIES; k++) EXPECT_EQ(EternalTop(k).score, expected[static_cast<size_t>(k)]) << k;
    if (c.place >= 0) {
      const EternalEntry& entry = EternalTop(c.place);
      EXPECT_EQ(entry.character, 1);
      EXPECT_EQ(entry.seconds, 60);
      EXPECT_EQ(entry.lines, 17);
    }
  }
}

TEST_F(MissionEnd, SilentWaitEnds) {
  const struct {
    const char* what;
    uint32_t heldUntil;     // SHOT held in the passes before this one
    uint64_t closeAt;
    uint64_t passes;        // beyond the passes the music needs to die away, s
    bool afterSilence;
  } cases[] = {
      {"quiet pads: as soon as the music is silent", 0, 0, 0, true},
      {"a button released later ends it at once", 0, 0, 10, true},
      {"a button held on ends it a second after the silence", 100000, 0, 59, true},
      {"a closing window ends it at once", 100000, 5, 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EndMission(GAME_MODE_CHALLENGE, 3, 0, 100);
    FadeTrack = 0;
    PlayMusic(0);
    // The fade lowers the volume by 300 a pass, so silence comes after the volume divided by 300,
    // rounded up.
    const uint64_t silent = static_cast<uint64_t>((MusicVolume + 299) / 300);
    // The release case needs the button to outlast the fade, so at least ten passes of fade are
    // needed.
    ASSERT_GT(silent, 10u);
    // For the release case the button is held until 10 passes after silence. The other cases use
    // their own heldUntil, where 100000 means held for the whole wait.
    const uint64_t heldUntil = c.heldUntil == 0 && c.passes == 10 ? silent + 10 : c.heldUntil;
    ArmInput([heldUntil](uint64_t n) { return n < heldUntil ? RAW_SHOT : 0u; }, c.closeAt);
    EXPECT_FALSE(FinishMission());
    // A closing window ends the wait at its own pass (5), before the music is silent. Every other
    // case counts the fade's passes first.
    EXPECT_EQ(PumpsSinceArm(), c.afterSilence ? silent + c.passes : c.passes);
    EXPECT_TRUE(LastReplayRecordable);
  }
}

}  // namespace
