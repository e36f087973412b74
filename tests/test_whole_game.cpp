// The whole game, end to end, through the real screens: NEW GAME from the
// title, the entry screen, the weapon ring, areas 1 to 5 played by the
// playtests' skilled player (tools/playtest/playtest_player.h), the ending, the
// result page saving the replay, the score records, and back at the title
// REPLAY, where the replay browser plays the saved game back frame for
// frame as it was recorded. Outside the game, scripted keys answer each
// screen from the frame it began.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "battle/game_screens.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "program/startup.h"
#include "shell/config.h"
#include "shell/hiscore.h"
#include "shell/replay.h"
#include "support/game_folder.h"
#include "support/game_segments.h"
#include "tools/playtest/playtest_player.h"

namespace {

using namespace testgame;
namespace gs = gamesegments;

// Where the run is, as the screens and the stream tell it.
enum class Stage { TITLE, ENTRY, RING, GAME, ENDING, RESULT, TITLE_AGAIN, PLAYBACK, DONE };

struct Road {
  Stage stage = Stage::TITLE;
  uint64_t stageFrom = 0;   // the pumps counted when the stage began
  int endings = 0;
  int endingPicture = -1;
  std::unique_ptr<playtest_player::GoodPlayer> player;
  GameScreenTable real;     // the front end's screens, which the markers run
};
Road TheRoad;

void Enter(Stage stage) {
  TheRoad.stage = stage;
  TheRoad.stageFrom = gs::Games.pumps;
}

bool Entry() {
  Enter(Stage::ENTRY);
  return TheRoad.real.RunEntryScreen();
}
bool Matrix(int player) {
  Enter(Stage::RING);
  return TheRoad.real.RunMatrixSelect(player);
}
bool Relic(int player) {
  Enter(Stage::RING);
  return TheRoad.real.RunRelicSelect(player);
}
bool Ending(int picture) {
  Enter(Stage::ENDING);
  TheRoad.endings += 1;
  TheRoad.endingPicture = picture;
  return TheRoad.real.RunEnding(picture);
}
bool Result() {
  Enter(Stage::RESULT);
  const bool closed = TheRoad.real.RunGameResult();
  Enter(Stage::TITLE_AGAIN);
  return closed;
}

// The keys of the coming frame: frame n + 1 of a screen reads what its
// pump n set (counted from the screen's start).
uint32_t Keys(bool inGame) {
  const uint64_t n = gs::Games.pumps - TheRoad.stageFrom;
  if (inGame && (TheRoad.stage == Stage::RING || TheRoad.stage == Stage::GAME)) {
    TheRoad.stage = Stage::GAME;
    return playtest_player::GoodInput(*TheRoad.player);
  }
  if (inGame && TheRoad.stage == Stage::TITLE_AGAIN) TheRoad.stage = Stage::PLAYBACK;
  switch (TheRoad.stage) {
    case Stage::TITLE:   // NEW GAME, the cursor's first place
      return n == 1 ? RAW_SHOT : 0;
    case Stage::ENTRY:   // player 1 joins as character 1 and confirms STANDARD
      return n == 1 || n == 20 ? RAW_SHOT : 0;
    case Stage::RING:    // the remembered weapon
      return n == 1 ? RAW_SHOT : 0;
    case Stage::ENDING:  // every page
      return n % 40 == 20 ? RAW_SHOT : 0;
    case Stage::RESULT:  // the replay saved; then the records left
      if (n == 1) return RAW_UP;
      if (n == 3) return RAW_SHOT;
      return n > 40 && n % 40 == 20 ? RAW_SHOT : 0;
    case Stage::TITLE_AGAIN:   // up from NEW GAME to REPLAY; the saved game from its first area
      if (n == 1 || n == 3 || n == 5) return RAW_UP;
      return n == 7 || (n > 40 && n % 40 == 20) ? RAW_SHOT : 0;
    default:
      return 0;
  }
}

void Hook(uint64_t pump, void* context) {
  headless_session::FrameHook(pump, context);
  const bool outside = ReplayCursor == gs::Games.cursorAtLastPump;
  gs::OnPump();
  if (outside && TheRoad.stage == Stage::PLAYBACK) {
    TheRoad.stage = Stage::DONE;
    HeadlessRequestClose();
  }
  HeadlessSetRawInput(0, Keys(!outside));
}

class WholeGame : public GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    StartGame();
    // As a player's settings: the story pictures off (a playback never
    // shows them, and their holds stand the game between its frames).
    Config.storyDemoOff = 1;
    TheRoad = Road{};
    TheRoad.real = GameScreens;
    GameScreens.RunEntryScreen = Entry;
    GameScreens.RunMatrixSelect = Matrix;
    GameScreens.RunRelicSelect = Relic;
    GameScreens.RunEnding = Ending;
    GameScreens.RunGameResult = Result;
    gs::Reset();
    session.keepFrames = false;
    session.onFrame = gs::OnFrame;
    HeadlessSetFrameHook(Hook, nullptr);
  }
  void TearDown() override {
    GameScreens = TheRoad.real;
    GameFolder::TearDown();
  }
};

TEST_F(WholeGame, FromTheTitleToTheEndingAndBackFromTheReplayBrowser) {
  TheRoad.player = std::make_unique<playtest_player::GoodPlayer>();
  RunTitleLoop();
  EXPECT_EQ(TheRoad.stage, Stage::DONE);

  // The game: every area to the ending, booked as a completed game.
  const std::vector<gs::Game>& games = gs::Games.games;
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(TheRoad.endings, 1);
  EXPECT_EQ(TheRoad.endingPicture, 1);   // character 1's
  EXPECT_EQ(Hiscore.missionComplete[1], 1);
  const ScoreRecord& best = ScoreTable(1, 1)[0];
  EXPECT_EQ((best.progress >> 8) & 0xFF, 6) << "the area the record reached";
  EXPECT_TRUE(std::filesystem::exists("replay/kvrpy001.rpy"));

  // Its playback from the browser: every frame as recorded but the last,
  // which reads the end record in place of its buttons.
  const std::vector<headless_session::FrameDigest>& recorded = games[0].frames;
  const std::vector<headless_session::FrameDigest>& played = games[1].frames;
  EXPECT_EQ(played.size(), recorded.size());
  EXPECT_EQ(gs::FirstDifference(recorded, played, recorded.size() - 1), "");
}

}  // namespace
