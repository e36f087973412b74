// The ending, its inputs set directly: the pages turned by SHOT (also
// during a fade-in), the ending picture or none, the music dying away page
// by page, the clear booked, and a closing window booking nothing.
#include <gtest/gtest.h>

#include <vector>

#include "battle/game_state.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "frontend/screens.h"
#include "shell/config.h"
#include "shell/graphics.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "support/game_folder.h"
#include "support/screen_input.h"

namespace {

using namespace testgame;

constexpr int32_t DIFFICULTY = 2;
constexpr uint64_t PAGE_FRAMES = 31;   // SHOT in a page's first frame turns it 31 frames later

class Ending : public GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    StartGame();
    PadBits = PrevPadBits = 0;
  }

  void ClearGame(int32_t first, int32_t second, int32_t continues) {
    ResetActors();
    PlayerSlots[0] = PlayerSlots[1] = 0;
    if (first > 0) SpawnPlayer(0, first);
    if (second > 0) SpawnPlayer(1, second);
    Difficulty = DIFFICULTY;
    ContinuesUsed = continues;
    AreaNumber = 5;
    Config.clearedCharacters = 0;
    Config.noContinueClears = 0;
    Hiscore.missionComplete[DIFFICULTY] = 3;
  }
};

// SHOT in the first frame of each page but the last, which is read for 40
// frames first.
constexpr uint64_t LAST_PAGE_READ = 40;
std::vector<uint32_t> TurnPages(int pages) {
  const uint64_t last = PAGE_FRAMES * static_cast<uint64_t>(pages - 1);
  std::vector<uint32_t> frames(last + LAST_PAGE_READ + 1, 0);
  for (uint64_t f = 0; f < last; f += PAGE_FRAMES) frames[f] = RAW_SHOT;
  frames[last + LAST_PAGE_READ] = RAW_SHOT;
  return frames;
}

bool DrewAnyEndingPicture(const std::vector<std::vector<TraceEntry>>& frames) {
  for (const std::vector<TraceEntry>& frame : frames)
    for (const TraceEntry& t : frame)
      for (int id = 4005; id <= 4008; id++)
        if (t.handle == GraphHandles[id] && t.op == TRACE_GRAPH) return true;
  return false;
}

TEST_F(Ending, PagesAndTheBooking) {
  const struct {
    const char* what;
    int picture;
    int32_t characters[2];
    int32_t continues;
    int pages;
    int32_t cleared;
    int32_t noContinueClears;
  } cases[] = {
      {"characters 1 and 3 with picture 1", 1, {1, 3}, 0, 3, 0b101, 1},
      {"a continued clear counts no clear without CONTINUE", 2, {2, 0}, 1, 3, 0b010, 0},
      {"a pair without a picture gets the credits and the completion page", 0, {0, 3}, 0, 2, 0b100, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearGame(c.characters[0], c.characters[1], c.continues);
    HeadlessTraceClear();
    ArmInput(Frames(TurnPages(c.pages)), 500);
    EXPECT_TRUE(RunEnding(c.picture));
    const uint64_t last = PAGE_FRAMES * static_cast<uint64_t>(c.pages - 1);
    EXPECT_EQ(PumpsSinceArm(), last + LAST_PAGE_READ + PAGE_FRAMES);
    if (c.pages == 3) {
      EXPECT_EQ(MusicVolume, 0) << "silent after the third page";
    }

    const std::vector<std::vector<TraceEntry>> frames = TraceFrames();
    ASSERT_FALSE(frames.empty());
    if (c.picture > 0) {
      EXPECT_TRUE(DrewSprite(frames[0], 4005 + c.picture, 0, 0));
      for (const TraceEntry& t : frames[0]) {
        if (t.handle == GraphHandles[4005 + c.picture]) {
          EXPECT_EQ(t.blendStrength, 8) << "fading in";
        }
      }
    } else {
      EXPECT_FALSE(DrewAnyEndingPicture(frames));
      EXPECT_EQ(FontTextAt(frames[0], 160, 160), "project VARGHEIM2");
    }
    // A page turned at once scarcely shows; the last one is read a while.
    ASSERT_GT(frames.size(), last + LAST_PAGE_READ);
    EXPECT_EQ(FontTextAt(frames[last + LAST_PAGE_READ - 1], 200, 200), "MISSION COMPLETED");

    EXPECT_EQ(Config.clearedCharacters, c.cleared);
    EXPECT_EQ(Config.noContinueClears, c.noContinueClears);
    EXPECT_EQ(Hiscore.missionComplete[DIFFICULTY], 4);
    EXPECT_EQ(AreaNumber, 6);
  }
}

TEST_F(Ending, PageWaitsForShotAndMusicFallsPerTurn) {
  ClearGame(1, 0, 0);
  // No press for a while: the first page stays; SHOT then turns it.
  std::vector<uint32_t> frames(100, 0);
  frames[60] = RAW_SHOT;
  ArmInput(Frames(frames), 61 + PAGE_FRAMES);
  EXPECT_FALSE(RunEnding(1));   // the window closes in the second page's first frame
  const int32_t full = MusicVolume + 3100;
  FadeTrack = 9;
  PlayMusic(9);
  EXPECT_EQ(full, MusicVolume) << "one page turn lowers the music by 3100";
  // Nothing was booked.
  EXPECT_EQ(Config.clearedCharacters, 0);
  EXPECT_EQ(Hiscore.missionComplete[DIFFICULTY], 3);
  EXPECT_EQ(AreaNumber, 5);
}

}  // namespace
