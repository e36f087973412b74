// PRACTICE's stage select driven by scripted input: the areas offered by
// difficulty, the cursor and its wrap, the preview and the music following
// the cursor, the preview restarts, backing out,
// the practice bests as drawn, and a practice game at a difficulty chosen
// here that plays back with the same state in every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <vector>

#include "battle/area/area_controller.h"
#include "battle/game_loop.h"
#include "battle/game_screens.h"
#include "battle/game_start.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "frontend/screens.h"
#include "program/startup.h"
#include "shell/config.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/replay.h"
#include "shell/sprite_rects.h"
#include "support/game_folder.h"
#include "support/screen_trace.h"
#include "tools/kvrun/preset_screens.h"

namespace {

using namespace testgame;
namespace st = screentrace;

constexpr uint32_t RAW_LEFT = 0x2;
constexpr uint32_t RAW_RIGHT = 0x4;

// Cleared-area bits of some areas at a difficulty.
int32_t Cleared(int difficulty, std::initializer_list<int> areas) {
  int32_t bits = 0;
  for (int a : areas) bits |= 1 << (difficulty * 6 + a - 1);
  return bits;
}

class StageSelect : public GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    StartGame();
    PadBits = 0;
    ResetForChoice();
    PracticeMode = true;
    Difficulty = 1;
  }
};

TEST_F(StageSelect, OffersTheAreasClearedAtTheDifficulty) {
  struct Case {
    const char* what;
    int32_t cleared;
    int32_t difficulty;
    std::vector<uint32_t> keys;
    int32_t area;
    int32_t difficultyAfter;
  };
  const Case cases[] = {
      {"nothing cleared offers area 1 alone", 0, 1, {RAW_DOWN, RAW_UP, RAW_DOWN}, 1, 1},
      {"three areas cleared", Cleared(1, {1, 2, 3}), 1, {RAW_DOWN, RAW_DOWN}, 3, 1},
      {"the highest cleared area counts", Cleared(1, {3}), 1, {RAW_DOWN, RAW_DOWN}, 3, 1},
      {"UP from the first wraps to the last", Cleared(1, {1, 2, 3}), 1, {RAW_UP}, 3, 1},
      {"DOWN from the last wraps to the first", Cleared(1, {1, 2}), 1, {RAW_DOWN, RAW_DOWN}, 1, 1},
      {"areas cleared at another difficulty are not offered", Cleared(2, {1, 2, 3}), 1, {RAW_DOWN}, 1, 1},
      {"fewer areas at the new difficulty pull the cursor back",
       Cleared(1, {1, 2, 3, 4}) | Cleared(2, {1, 2}), 1, {RAW_DOWN, RAW_DOWN, RAW_DOWN, RAW_RIGHT}, 2, 2},
      {"LEFT from NOVICE wraps to DEMONIC", Cleared(3, {5}), 0, {RAW_LEFT, RAW_UP}, 5, 3},
      {"RIGHT from DEMONIC wraps to NOVICE", Cleared(0, {1, 2}), 3, {RAW_RIGHT, RAW_DOWN}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Config.clearedAreas = c.cleared;
    Difficulty = c.difficulty;
    std::vector<uint32_t> keys = c.keys;
    keys.push_back(RAW_SHOT);
    ArmInput(Taps(SpacedPresses(keys)));
    EXPECT_TRUE(RunStageSelect(5));
    EXPECT_EQ(AreaNumber, c.area);
    EXPECT_EQ(Difficulty, c.difficultyAfter);
    EXPECT_TRUE(PracticeMode);
  }
}

TEST_F(StageSelect, EveryMoveRestartsThePreviewWithItsIntro) {
  Config.clearedAreas = 0;
  AreaTimer = 5000;
  // DOWN in frames 1, 3 and 5 (one area: the cursor stays), SHOT in frame 7;
  // the exit fade ends in frame 36.
  ArmInput(Taps(SpacedPresses({RAW_DOWN, RAW_UP, RAW_DOWN, RAW_SHOT})));
  EXPECT_TRUE(RunStageSelect(5));
  EXPECT_EQ(PumpsSinceArm(), 36u);
  EXPECT_EQ(AreaTimer, PHASE_INTRO_CLOCK + (36 - 5));
  EXPECT_EQ(AreaNumber, 1);
}

// The preview shows the background of the area under the cursor at once;
// the music of the area before fades out at 200 a frame, and the area's own
// starts once it is silent.
TEST_F(StageSelect, TheMusicAndThePreviewFollowTheCursor) {
  // Drawn by the backgrounds of areas 1 and 2 alone: the moon, a strip of the sky.
  constexpr int MOON = 3074, SKY = STRIPS_SKY, SKY_STRIPS = 16;
  Config.clearedAreas = Cleared(1, {1, 2});
  std::map<uint64_t, std::pair<int32_t, int32_t>> music;   // pump: the track and its volume
  st::ArmCapture([&music](uint64_t n) -> uint32_t {
    music[n] = {CurrentTrack, MusicVolume};
    return n == 0 ? RAW_DOWN : 0u;   // DOWN in frame 1
  }, 80);
  EXPECT_FALSE(RunStageSelect(5));
  auto draws = [](size_t frame, int first, int count) {
    for (const TraceEntry& e : st::FrameAt(frame)) {
      if (e.op > TRACE_MODI) continue;
      for (int id = first; id < first + count; id++)
        if (e.handle == GraphHandles[id]) return true;
    }
    return false;
  };
  EXPECT_TRUE(draws(0, MOON, 1));
  EXPECT_FALSE(draws(0, SKY, SKY_STRIPS));
  for (size_t frame = 1; frame < 79; frame++) {
    EXPECT_TRUE(draws(frame, SKY, SKY_STRIPS)) << "frame " << frame + 1;
    EXPECT_FALSE(draws(frame, MOON, 1)) << "frame " << frame + 1;
  }
  // Area 1's track (1) fades out, area 2's (3) follows at its full volume.
  const int32_t full = music[1].second;
  EXPECT_EQ(music[1].first, 1);
  uint64_t started = 0;
  for (uint64_t n = 2; n < 80 && started == 0; n++) {
    if (music[n].first == 3) {
      started = n;
    } else {
      EXPECT_EQ(music[n], std::make_pair(1, std::max(0, full - 200 * static_cast<int32_t>(n - 1)))) << "pump " << n;
    }
  }
  ASSERT_GT(started, 2u);
  // Before it, one more step of 200 took area 1's music to silence.
  EXPECT_GT(music[started - 1].second, 0);
  EXPECT_LE(music[started - 1].second, 200);
  EXPECT_GT(music[started].second, 0);
  for (uint64_t n = started; n < 80; n++) EXPECT_EQ(music[n], music[started]) << "pump " << n;
}

TEST_F(StageSelect, BackingOutEndsPractice) {
  struct Case {
    const char* what;
    uint32_t keys;
    bool result;
    bool practice;
    uint64_t pumps;
  };
  const Case cases[] = {
      {"SHOT starts the game", RAW_SHOT, true, true, 30},
      {"MANA ACTION backs out", RAW_MANA, false, false, 30},
      {"both at once: MANA ACTION wins and the fade starts a step on", RAW_SHOT | RAW_MANA, false, false, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PracticeMode = true;
    ArmInput(Taps({{0, c.keys}}));
    EXPECT_EQ(RunStageSelect(5), c.result);
    EXPECT_EQ(PracticeMode, c.practice);
    EXPECT_EQ(PumpsSinceArm(), c.pumps);
  }
  ArmInput(nullptr, 3);
  EXPECT_FALSE(RunStageSelect(5));
  EXPECT_EQ(PumpsSinceArm(), 3u);
}

TEST_F(StageSelect, ShowsThePracticeBestsOfTheDifficulty) {
  Config.clearedAreas = Cleared(1, {1, 2});
  ScoreRecord& best = *AreaBest(2, 1);
  best = ScoreRecord{12345, 0x21, 1 * 256 + 9, 3 + 16, 4, 321, 7, 0x0205};
  AreaBest(1, 1)->score = 0;
  AreaBest(2, 2)->score = 999;   // another difficulty: not shown
  st::ArmCapture(Taps({{0, RAW_DOWN}}), 3);
  EXPECT_FALSE(RunStageSelect(5));
  const st::Frame& f = st::FrameAt(1);   // the cursor on area 2
  const std::vector<st::Sprite> sprites = st::Sprites(f);
  // Area 1: its picture and name, no best.
  EXPECT_NE(st::SpriteAt(sprites, 40, 80, 4085, 4085), nullptr);
  EXPECT_EQ(st::TextAt(f, 24, 80), "stage");
  EXPECT_EQ(st::NumberAt(f, 84, 80, 1), "1");
  EXPECT_EQ(st::TextAt(f, 480, 112), "NO DATA");
  EXPECT_EQ(st::AlphaAt(f, 480, 112), 128);
  EXPECT_EQ(st::AlphaAt(f, 24, 80), 63);
  // Area 2, under the cursor: every part of its best.
  const int y = 152;
  EXPECT_EQ(st::AlphaAt(f, 24, y), 255);
  EXPECT_EQ(st::NumberAt(f, 480, y + 32, 10), "123450");
  EXPECT_NE(st::SpriteAt(sprites, 440, y + 48, 133, 133), nullptr);   // player 1: weapon 0
  EXPECT_NE(st::SpriteAt(sprites, 456, y + 48, 134, 134), nullptr);   // player 2: weapon 1
  EXPECT_EQ(st::TextAt(f, 476, y + 48), "LV");
  EXPECT_EQ(st::NumberAt(f, 496, y + 48, 2), "9");
  EXPECT_NE(st::SpriteAt(sprites, 528, y + 48, 84, 84), nullptr);
  EXPECT_EQ(st::NumberAt(f, 538, y + 48, 1), "3");
  EXPECT_NE(st::SpriteAt(sprites, 556, y + 48, 143, 143), nullptr);  // AUTO BOMB on
  EXPECT_EQ(st::NumberAt(f, 440, y + 64, 5), "321");
  EXPECT_EQ(st::TextAt(f, 505, y + 64), "HT");
  EXPECT_EQ(st::NumberAt(f, 565, y + 64, 2), "5");
  EXPECT_EQ(st::TextAt(f, 593, y + 64), "BR");
  // No third area; the title and the difficulty.
  EXPECT_EQ(st::TextAt(f, 24, 224), "");
  EXPECT_EQ(st::TextAt(f, 440, 56), "hiscore");
  EXPECT_EQ(st::TextAt(f, 520, 72), "STANDARD");
}

// --- a practice game recorded here and played back -----------------------------

struct FrameDigests {
  bool on = false;
  std::vector<uint64_t> states;
};
FrameDigests Digests;

void DigestHook(uint64_t pump, void* context) {
  InputHook(pump, context);
  if (Digests.on) Digests.states.push_back(headless_session::GameStateDigest());
}

// Runs the game loop of a started game with a digest at every frame.
std::vector<uint64_t> RunWithDigests() {
  headless_session::Stream = headless_session::StreamHash{};
  Digests = FrameDigests{};
  Digests.on = true;
  RunGameLoop(0);
  Digests.on = false;
  return Digests.states;
}

TEST_F(StageSelect, APracticeReplayPlaysBackAtTheChosenDifficulty) {
  // The players join and the game ends without anyone at those screens;
  // the stage select is this one.
  UsePresetScreens();
  GameScreens.RunStageSelect = RunStageSelect;
  PresetPlayers[0] = PresetPlayer{1, 2};
  Config.difficulty = 1;
  Config.clearedAreas = Cleared(2, {1, 2, 3});
  // The stage select: RIGHT to ADVANCED, DOWN twice to area 3, SHOT. The
  // game then quits in its frame 90.
  std::map<uint64_t, uint32_t> taps = SpacedPresses({RAW_RIGHT, RAW_DOWN, RAW_DOWN, RAW_SHOT});
  uint64_t gameStart = 0;
  ArmInput([&](uint64_t n) -> uint32_t {
    if (gameStart == 0) {
      auto it = taps.find(n);
      return it == taps.end() ? 0u : it->second;
    }
    const uint64_t g = n - gameStart + 1;   // the game frame reading this input
    if (g == 89) return RAW_SHOT;
    if (g == 90) return RAW_QUIT;
    return g % 16 < 6 ? RAW_DOWN : 0u;
  }, 2000);
  HeadlessSetFrameHook(DigestHook, nullptr);
  ASSERT_TRUE(StartNormalGame(0));
  EXPECT_EQ(AreaNumber, 3);
  EXPECT_EQ(Difficulty, 2);
  gameStart = PumpsSinceArm();
  const std::vector<uint64_t> recorded = RunWithDigests();
  ASSERT_EQ(recorded.size(), 90u);
  EXPECT_EQ(ReplayBuffer[RH_DIFFICULTY], 2);
  ASSERT_GT(SaveReplayFile(), 0);

  // Played back as REPLAY does: chosen in the browser, from its first area.
  std::fill(std::begin(ReplayBuffer), std::end(ReplayBuffer), 0);
  ResetForChoice();
  PadBits = 0;
  ArmInput(Taps({{0, RAW_SHOT}, {2, RAW_SHOT}}), 2000);
  HeadlessSetFrameHook(DigestHook, nullptr);
  ASSERT_FALSE(RunReplayBrowser());
  ASSERT_TRUE(ReplayPlayback);
  EXPECT_EQ(AreaNumber, 3);
  ASSERT_TRUE(StartNormalGame(0));
  EXPECT_EQ(Difficulty, 2);
  const std::vector<uint64_t> played = RunWithDigests();
  ASSERT_EQ(played.size(), recorded.size());
  // The last frame excepted: in playback it reads the input word that the
  // end record replaced.
  for (size_t i = 0; i + 1 < played.size(); i++)
    ASSERT_EQ(played[i], recorded[i]) << "first differing frame " << i + 1;
}

}  // namespace
