// The ending, its inputs set directly: the pages turned by SHOT (also
// during a fade-in), each fading in from the alpha the page before reached,
// the ending picture or none, the music dying away page by page, the clear
// booked, and a closing window booking nothing.
#include <gtest/gtest.h>

#include <vector>

#include "battle/game_state.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "frontend/screens.h"
#include "shell/bitmap_font.h"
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

// The blend strength of the first draw with this handle at (x, y) in a
// frame, or -1 when nothing was drawn there.
int AlphaOf(const std::vector<TraceEntry>& frame, int32_t handle, int x, int y) {
  for (const TraceEntry& t : frame)
    if (t.op == TRACE_GRAPH && t.handle == handle && t.coords[0] == x && t.coords[1] == y) return t.blendStrength;
  return -1;
}

// A page fades out 8 a frame for 31 frames; the next page fades in from the
// alpha reached, not from 0: after a page read at full strength it shows at
// 7 at once, after a page turned during its fade-in it waits a frame.
TEST_F(Ending, TheNextPageFadesInFromTheAlphaReached) {
  const struct {
    const char* what;
    size_t shotFrame;     // the frame (index) that reads SHOT
    int lastAlpha;        // the first page in the frame of its turn
    int nextAlphas[3];    // the second page in the three frames after
  } cases[] = {
      {"turned at full strength", 40, 15, {7, 15, 23}},
      {"turned during its fade-in", 4, -1, {-1, 8, 16}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearGame(1, 0, 0);
    // The other two pages are turned 40 frames apart.
    std::vector<uint32_t> input(c.shotFrame + 81, 0);
    for (size_t f : {c.shotFrame, c.shotFrame + 40, c.shotFrame + 80}) input[f] = RAW_SHOT;
    HeadlessTraceClear();
    ArmInput(Frames(input), 500);
    EXPECT_TRUE(RunEnding(1));
    const std::vector<std::vector<TraceEntry>> frames = TraceFrames();
    ASSERT_GE(frames.size(), c.shotFrame + 34);
    const size_t turn = c.shotFrame + 30;
    const int32_t picture = GraphHandles[4006];
    EXPECT_EQ(AlphaOf(frames[turn], picture, 0, 0), c.lastAlpha);
    const int32_t glyphP = GraphHandles['p' - FONT_FIRST_CODE];   // "project VARGHEIM2" at (160, 160)
    for (size_t k = 0; k < 3; k++) {
      EXPECT_EQ(AlphaOf(frames[turn + 1 + k], picture, 0, 0), -1);
      EXPECT_EQ(AlphaOf(frames[turn + 1 + k], glyphP, 160, 160), c.nextAlphas[k]) << "frame " << turn + 2 + k;
    }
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
