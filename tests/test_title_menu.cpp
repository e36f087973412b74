// The title menu driven by scripted keyboard input, frame by frame: cursor
// moves and their wrap, MISSION MODE passed over until a game was cleared,
// the press rule, the attract rule and the credits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "frontend/title_menu.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "support/game_folder.h"

namespace {

using namespace testgame;

class TitleMenu : public GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    StartGame();
    PadBits = 0;
  }
};

struct CursorCase {
  const char* what;
  int startCursor;
  int clearedCharacters;
  std::vector<uint32_t> frames;   // keyboard bits of frames 1.. (then SHOT on a released pad)
  int expected;
};

// Each script ends with a release and a SHOT; the choice returned is where the
// cursor stood.
TEST_F(TitleMenu, CursorMovesUnderThePressRule) {
  const CursorCase cases[] = {
      {"UP on NEW GAME wraps to QUIT GAME", 0, 0, {RAW_UP}, 7},
      {"DOWN on QUIT GAME wraps to NEW GAME", 7, 0, {RAW_DOWN}, 0},
      {"DOWN from PRACTICE passes MISSION MODE", 2, 0, {RAW_DOWN}, 4},
      {"UP from RESULT passes MISSION MODE", 4, 0, {RAW_UP}, 2},
      {"MISSION MODE open once a game was cleared", 2, 1, {RAW_DOWN}, 3},
      {"MANA ACTION goes to QUIT GAME without confirming", 1, 0, {RAW_MANA}, 7},
      {"MANA ACTION and DOWN together wrap to NEW GAME", 5, 0, {RAW_MANA | RAW_DOWN}, 0},
      {"two separate presses both count", 0, 0, {RAW_DOWN, 0, RAW_DOWN}, 2},
      {"a held DOWN moves once", 0, 0, {RAW_DOWN, RAW_DOWN, RAW_DOWN}, 1},
      {"UP after DOWN without a release is blocked", 0, 0, {RAW_DOWN, RAW_UP}, 1},
      {"a button the menu ignores blocks the next press", 0, 0, {RAW_BOMB, RAW_DOWN}, 0},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.what);
    LastTitleChoice = c.startCursor;
    Config.clearedCharacters = c.clearedCharacters;
    std::vector<uint32_t> frames = c.frames;
    frames.push_back(0);
    frames.push_back(RAW_SHOT);
    ArmInput([frames](uint64_t n) { return n < frames.size() ? frames[n] : 0u; });
    EXPECT_EQ(RunTitleMenu(), c.expected);
    EXPECT_EQ(LastTitleChoice, c.expected);
    // the confirm frame, then the 30-frame exit fade
    EXPECT_EQ(PumpsSinceArm(), frames.size() + 29);
  }
}

TEST_F(TitleMenu, HeldButtonFromTheScreenBeforeBlocksTheFirstFrame) {
  LastTitleChoice = 0;
  PadBits = BTN_BOMB;   // still held from the screen before
  ArmInput(Taps({{0, RAW_DOWN}, {2, RAW_SHOT}}));
  EXPECT_EQ(RunTitleMenu(), 0);
}

TEST_F(TitleMenu, IdleMenuGivesTheAttractChoice) {
  Hiscore.playTime = 18000;
  LastTitleChoice = 2;
  ArmInput(nullptr);
  EXPECT_EQ(RunTitleMenu(), TITLE_ATTRACT_DEMO);
  // the count passes 2000 in frame 2000; the attract exit takes 16 frames
  EXPECT_EQ(PumpsSinceArm(), 2015u);
  EXPECT_EQ(LastTitleChoice, 2);
  EXPECT_EQ(CreditsLeft, 3);
}

TEST_F(TitleMenu, AttractRuleOverridesALateConfirm) {
  LastTitleChoice = 0;
  // cursor moves do not restart the count; SHOT in frame 1995 starts an exit
  ArmInput(Taps({{10, RAW_DOWN}, {1500, RAW_DOWN}, {1994, RAW_SHOT}}));
  EXPECT_EQ(RunTitleMenu(), TITLE_ATTRACT_DEMO);
  EXPECT_EQ(LastTitleChoice, 2);   // the confirm was taken, then replaced
  EXPECT_EQ(PumpsSinceArm(), 2012u);   // exit 1 at frame 1995, then +2 a frame from frame 2000
}

TEST_F(TitleMenu, ClosingWindowReturnsTheAttractChoiceAtOnce) {
  LastTitleChoice = 1;
  ArmInput(nullptr, 5);
  EXPECT_EQ(RunTitleMenu(), TITLE_ATTRACT_DEMO);
  EXPECT_EQ(PumpsSinceArm(), 5u);
}

// A records file whose running time is near the top of its word: the time
// booked on entering the title once wrapped it negative in the file.
TEST_F(TitleMenu, RunningTimeStopsAtTheTopOfItsWord) {
  Hiscore.totalTime = INT32_MAX - 10;
  TotalTimeClock = GetTimeMilliseconds(0) - 60000;   // a minute since it was last booked
  ArmInput(nullptr, 1);
  RunTitleMenu();
  EXPECT_EQ(Hiscore.totalTime, INT32_MAX);
  const std::vector<int32_t> file = testfiles::ReadFileWords(HISCORE_FILE_NAME);
  ASSERT_EQ(file.size(), static_cast<size_t>(HISCORE_WORDS));
  EXPECT_EQ(file[HS_TOTAL_TIME], INT32_MAX);
}

TEST(TitleCredits, OneMoreContinuePerFiveHoursUpTo99) {
  const struct {
    int32_t seconds;
    int32_t credits;
  } cases[] = {{0, 2}, {17999, 2}, {18000, 3}, {36000, 4}, {96 * 18000, 98}, {97 * 18000, 99}, {200 * 18000, 99}};
  for (const auto& c : cases) EXPECT_EQ(CreditsForPlayTime(c.seconds), c.credits) << c.seconds;
}

// The runner keeps presented frames only for a screenshot: the title screen
// asked for is written; a run without one keeps nothing to read.
TEST_F(TitleMenu, RunnerScreenshotOnTheRenderer) {
  StopGame();
  for (bool asked : {true, false}) {
    SCOPED_TRACE(asked ? "screenshot asked for" : "none asked for");
    headless_session::Session shot;
    shot.screenshotAtPump = asked ? 40 : 0;
    shot.screenshotPath = folder + "/title.png";
    shot.stopAtPump = 45;
    ASSERT_TRUE(headless_session::Start(shot, true, true));
    RunTitleLoop();
    EXPECT_EQ(HeadlessReadPixel(320, 240) >= 0, asked);
    headless_session::Stop();
    const std::vector<uint8_t> png = testfiles::ReadFileBytes<uint8_t>(shot.screenshotPath);
    if (asked) {
      ASSERT_GT(png.size(), 8u);
      EXPECT_EQ(png[1], 'P');
      std::remove(shot.screenshotPath.c_str());
    } else {
      EXPECT_TRUE(png.empty());
    }
  }
}

}  // namespace
