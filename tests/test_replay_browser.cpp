// REPLAY's browser: the summary of a recorded replay word by word, files
// the replay loader would refuse counted as errors, the list and the detail
// as drawn ("?" for a word out of range), the pages, NO DATA, the replay
// chosen for playback, and the series of browsing and playing from the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "battle/game_state.h"
#include "frontend/mission_menus.h"
#include "frontend/replay_browser.h"
#include "frontend/screens.h"
#include "frontend/title_menu.h"
#include "program/startup.h"
#include "shell/input.h"
#include "shell/replay.h"
#include "support/game_folder.h"
#include "support/screen_trace.h"
#include "support/test_files.h"
#include "tools/kvrun/preset_screens.h"

namespace {

using namespace testgame;
namespace st = screentrace;

constexpr uint32_t RAW_RIGHT = 0x4;

std::string FileName(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "replay/kvrpy%03d.rpy", n);
  return name;
}

size_t EndMarkerAt(const std::vector<int32_t>& words) {
  return static_cast<size_t>(std::find(words.begin(), words.end(), REPLAY_END_MARKER) - words.begin());
}

// Makes a replay's end record say it was a mission: the area byte 7 and
// the mission and its character in the header.
void MakeMission(std::vector<int32_t>& words, int32_t mission, int32_t character) {
  const size_t end = EndMarkerAt(words);
  words[end + 8] = (words[end + 8] & ~0xFF00) | (REPLAY_RESULT_MISSION << 8);
  words[RH_AREA_STATUS] = mission;
  words[RH_AREA_SCORES] = character;
}

class ReplayBrowser : public GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    StartGame();
    PadBits = 0;
  }

  // Records a game that quits in its frame g (one player, the preset
  // screens) and saves it as the next replay file: the file's words.
  std::vector<int32_t> RecordReplay(int area, bool practice, uint64_t g = 30) {
    const PresetPlayer players[2] = {{1, 2}, {3, 8}};
    std::map<uint64_t, uint32_t> taps;
    AddQuit(taps, 0, g);
    ArmInput(Taps(taps), 2000);
    EXPECT_TRUE(headless_session::RecordGame(session, players, area, practice));
    EXPECT_GT(SaveReplayFile(), 0);
    PadBits = 0;   // no button held into the screen that follows
    return testfiles::ReadFileWords(PathBuffer);
  }

  static void Write(int n, const std::vector<int32_t>& words, size_t extraBytes = 0) {
    std::filesystem::create_directories("replay");
    testfiles::WriteFileWords(FileName(n), words, extraBytes);
  }

  // Runs the browser on keys every other frame from its frame 1 on.
  static bool Browse(const std::vector<uint32_t>& keys, uint64_t closeAt = 0) {
    st::ArmCapture(Taps(SpacedPresses(keys)), closeAt);
    return RunReplayBrowser();
  }
};

TEST_F(ReplayBrowser, TheSummaryIsTheFilesOwnWords) {
  const std::vector<int32_t> words = RecordReplay(2, false, 40);
  std::fill(std::begin(ReplayBuffer), std::end(ReplayBuffer), 0x7777);
  ReplayEntry e;
  ASSERT_EQ(ReadReplayEntry(1, e), REPLAY_FILE_LISTED);
  EXPECT_EQ(e.number, 1);
  for (int k = 0; k < REPLAY_SUMMARY_AREAS; k++) {
    EXPECT_EQ(e.areaScores[k], words[RH_AREA_SCORES + k]) << k;
    EXPECT_EQ(e.areaStatus[k], words[RH_AREA_STATUS + k]) << k;
  }
  const size_t end = EndMarkerAt(words);
  ASSERT_LT(end + 8, words.size());
  for (int k = 0; k < 8; k++) EXPECT_EQ(e.result[k], words[end + 1 + k]) << k;
  // What those words say: area 2 was played and left, by two players.
  EXPECT_EQ(e.areaStatus[0], 0);
  EXPECT_EQ(e.areaStatus[1] & 0xFF00, 0x1100);
  EXPECT_EQ(ReplayResultArea(e), 2);
  EXPECT_EQ(e.result[1], 3 | (9 << 4));
}

TEST_F(ReplayBrowser, FilesTheLoaderWouldRefuseAreDamaged) {
  const std::vector<int32_t> valid = RecordReplay(1, false);
  const size_t end = EndMarkerAt(valid);
  struct Case {
    const char* what;
    std::function<void(std::vector<int32_t>&)> edit;
    size_t extraBytes;
    ReplayFileCheck expected;
  };
  auto keep = [](size_t n) { return [n](std::vector<int32_t>& w) { w.resize(n); }; };
  auto set = [](size_t at, int32_t v) { return [at, v](std::vector<int32_t>& w) { w[at] = v; }; };
  const Case cases[] = {
      {"a whole replay", nullptr, 0, REPLAY_FILE_LISTED},
      {"cut to 20 words, its version word still there", keep(20), 0, REPLAY_FILE_DAMAGED},
      {"cut to 32 words", keep(32), 0, REPLAY_FILE_DAMAGED},
      {"ending inside a word", nullptr, 2, REPLAY_FILE_DAMAGED},
      {"another version", set(RH_VERSION, 100), 0, REPLAY_FILE_DAMAGED},
      {"no magic word", set(RH_MAGIC, 0), 0, REPLAY_FILE_DAMAGED},
      {"a player slot out of range", set(RH_PLAYER1_SLOT, 200), 0, REPLAY_FILE_DAMAGED},
      {"a weapon out of range", set(RH_PLAYER1_WEAPON, 12), 0, REPLAY_FILE_DAMAGED},
      {"a difficulty out of range", set(RH_DIFFICULTY, 7), 0, REPLAY_FILE_DAMAGED},
      {"a mission replay", [](std::vector<int32_t>& w) { MakeMission(w, 7, 0); }, 0, REPLAY_FILE_LISTED},
      {"a mission that does not exist", [](std::vector<int32_t>& w) { MakeMission(w, 13, 0); }, 0,
       REPLAY_FILE_DAMAGED},
      {"a mission number past the table", [](std::vector<int32_t>& w) { MakeMission(w, 48, 0); }, 0,
       REPLAY_FILE_DAMAGED},
      {"larger than the stream", keep(REPLAY_BUFFER_WORDS + 1), 0, REPLAY_FILE_DAMAGED},
      {"no end record: listed with a zero result", keep(end), 0, REPLAY_FILE_LISTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int32_t> words = valid;
    if (c.edit) c.edit(words);
    Write(1, words, c.extraBytes);
    // A valid stream left in the buffer must not stand in for missing words.
    std::copy(valid.begin(), valid.end(), ReplayBuffer);
    ReplayEntry e;
    EXPECT_EQ(ReadReplayEntry(1, e), c.expected);
    if (c.expected == REPLAY_FILE_LISTED && words.size() <= end) {
      for (int k = 0; k < 8; k++) EXPECT_EQ(e.result[k], 0) << k;
    }
  }
  std::filesystem::remove(FileName(1));
  ReplayEntry e;
  EXPECT_EQ(ReadReplayEntry(1, e), REPLAY_FILE_MISSING);
}

TEST_F(ReplayBrowser, TheListAndTheDetailAsDrawn) {
  std::vector<int32_t> base = RecordReplay(1, false);
  std::filesystem::remove_all("replay");
  const size_t end = EndMarkerAt(base);
  auto withResult = [&](std::vector<int32_t> words, std::initializer_list<int32_t> result) {
    std::copy(result.begin(), result.end(), words.begin() + static_cast<long>(end) + 1);
    return words;
  };
  // 1: area 2 reached with one continue; 2: damaged; 3: a mission; 4: words out of range.
  std::vector<int32_t> first = withResult(base, {123456, 0x93, 1 * 256 + 7, 3 + 16, 12, 55, 3, (1 << 16) | (2 << 8) | 5});
  first[RH_AREA_SCORES] = 1000;
  first[RH_AREA_SCORES + 1] = 123456;
  first[RH_AREA_STATUS] = 0x1100 + 2;
  first[RH_AREA_STATUS + 1] = 0x1100 + 5;
  Write(1, first);
  Write(2, std::vector<int32_t>(base.begin(), base.begin() + 20));
  std::vector<int32_t> mission = withResult(base, {4000, 0x01, 3 * 256 + 21, 1, 0, 0, 0, 7 << 8});
  MakeMission(mission, 7, 1);
  Write(3, mission);
  Write(4, withResult(base, {5, 0x0C, 9 * 256 + 1, 1, 0, 0, 0, (12 << 16) | (1 << 8)}));

  EXPECT_TRUE(Browse({}, 2));
  const st::Frame& f = st::FrameAt(0);
  const std::vector<st::Sprite> sprites = st::Sprites(f);
  EXPECT_EQ(st::NumberAt(f, 440, 16, 3), "1");
  EXPECT_EQ(st::TextAt(f, 480, 16), "ERROR FILES");
  EXPECT_TRUE(st::StringAt(f, "Rep001", 16, 160));
  EXPECT_TRUE(st::StringAt(f, "Rep003", 16, 176));
  EXPECT_TRUE(st::StringAt(f, "Rep004", 16, 192));
  EXPECT_EQ(st::TextAt(f, 480, 448), ">NEXT PAGE");

  // Row 1, under the cursor, word by word.
  EXPECT_EQ(st::NumberAt(f, 64, 160, 10), "1234561");   // the score, then the continue digit
  EXPECT_EQ(st::AlphaAt(f, 176, 160), 255);
  EXPECT_EQ(st::TextAt(f, 400, 160), "AR");
  EXPECT_EQ(st::NumberAt(f, 424, 160, 1), "2");
  EXPECT_NE(st::SpriteAt(sprites, 196, 160, 135, 135), nullptr);   // weapon 2
  EXPECT_NE(st::SpriteAt(sprites, 212, 160, 141, 141), nullptr);   // weapon 8
  EXPECT_EQ(st::TextAt(f, 232, 160), "STD");
  EXPECT_EQ(st::NumberAt(f, 264, 160, 2), "7");
  int lives = 0;
  for (const st::Sprite& s : sprites) lives += s.id == 84 && s.y == 160;
  EXPECT_EQ(lives, 3);
  EXPECT_EQ(st::NumberAt(f, 310, 160, 1), "3");
  EXPECT_NE(st::SpriteAt(sprites, 328, 160, 143, 143), nullptr);   // AUTO BOMB on
  EXPECT_EQ(st::NumberAt(f, 346, 160, 3), "12");
  EXPECT_NE(st::SpriteAt(sprites, 386, 160, 11, 11), nullptr);
  EXPECT_EQ(st::NumberAt(f, 440, 160, 2), "5");
  EXPECT_EQ(st::TextAt(f, 468, 160), "BK");

  // The mission row: its label and name, one weapon icon.
  EXPECT_EQ(st::AlphaAt(f, 232, 176), 63);
  EXPECT_NE(st::SpriteAt(sprites, 232, 176, 170, 170), nullptr);
  EXPECT_EQ(st::TextAt(f, 344, 176), MissionNames[7]);
  EXPECT_NE(st::SpriteAt(sprites, 196, 176, 133, 133), nullptr);
  EXPECT_EQ(st::TextAt(f, 400, 176), "");

  // Words out of range show "?": the continue digit, a weapon, the difficulty.
  EXPECT_EQ(st::NumberAt(f, 64, 192, 10), "5?");
  EXPECT_EQ(st::TextAt(f, 196, 192), "?");
  EXPECT_EQ(st::TextAt(f, 232, 192), "?");

  // The detail of row 1: each area's score and its own breaks.
  EXPECT_EQ(st::TextAt(f, 320, 40), "AREA");
  EXPECT_EQ(st::NumberAt(f, 368, 40, 1), "1");
  EXPECT_EQ(st::NumberAt(f, 400, 40, 10), "10000");
  EXPECT_EQ(st::NumberAt(f, 528, 40, 2), "2");
  EXPECT_EQ(st::TextAt(f, 560, 40), "BREAK");
  EXPECT_EQ(st::NumberAt(f, 400, 56, 10), "1234560");
  EXPECT_EQ(st::NumberAt(f, 528, 56, 2), "3");
  EXPECT_EQ(st::TextAt(f, 404, 72), "??????????");
  EXPECT_EQ(st::AlphaAt(f, 404, 72), 63);
  EXPECT_EQ(st::AlphaAt(f, 320, 72), 63);
}

TEST_F(ReplayBrowser, PagesOfTwelveAndBackToTheFirst) {
  const std::vector<int32_t> words = RecordReplay(1, false);
  for (int n = 2; n <= 13; n++) Write(n, words);
  // RIGHT in frames 3 and 5: 13 alone from frame 4; the page after it is
  // empty in frame 6, and frame 7 shows the first page again.
  EXPECT_TRUE(Browse({0, RAW_RIGHT, RAW_RIGHT}, 7));
  auto listed = [](const st::Frame& f) {
    std::vector<int> numbers;
    for (int n = 1; n <= 13; n++) {
      char name[8];
      std::snprintf(name, sizeof name, "Rep%03d", n);
      for (int j = 0; j < REPLAY_PAGE_ENTRIES; j++)
        if (st::StringAt(f, name, 16, 160 + 16 * j)) numbers.push_back(n);
    }
    return numbers;
  };
  std::vector<int> first(12);
  for (int n = 0; n < 12; n++) first[static_cast<size_t>(n)] = n + 1;
  EXPECT_EQ(listed(st::FrameAt(0)), first);
  EXPECT_EQ(listed(st::FrameAt(3)), std::vector<int>{13});
  EXPECT_EQ(listed(st::FrameAt(5)), std::vector<int>{});
  EXPECT_EQ(listed(st::FrameAt(6)), first);
}

// Each page counts the error files met while filling it, a named pipe among
// them (opened without waiting); UP from the first row wraps to the last
// and DOWN from the last to the first.
TEST_F(ReplayBrowser, ErrorsAreCountedPerPageAndTheCursorWraps) {
  const std::vector<int32_t> words = RecordReplay(1, false);
  for (int n = 3; n <= 13; n++) Write(n, words);
  Write(2, std::vector<int32_t>(words.begin(), words.begin() + 20));
  Write(14, std::vector<int32_t>(words.begin(), words.begin() + 20));
  Write(16, words);
  testfiles::PipeWatch pipe({FileName(15)});
  // Keys read in frames 1, 3, 5, 7 and 9; the second page shows from frame
  // 8, the first again from frame 11 (after an empty one).
  EXPECT_TRUE(Browse({RAW_UP, RAW_DOWN, RAW_DOWN, RAW_RIGHT, RAW_RIGHT}, 12));
  EXPECT_FALSE(pipe.Blocked());
  const struct {
    size_t frame;       // FrameAt index: the frame after
    const char* errors;
    int cursorRow;
    const char* firstListed;
  } frames[] = {
      {0, "1", 0, "Rep001"},  {1, "1", 11, "Rep001"}, {3, "1", 0, "Rep001"},
      {5, "1", 1, "Rep001"},  {7, "2", 0, "Rep016"},  {10, "1", 0, "Rep001"},
  };
  for (const auto& c : frames) {
    SCOPED_TRACE(c.frame);
    const st::Frame& f = st::FrameAt(c.frame);
    EXPECT_EQ(st::NumberAt(f, 440, 16, 3), c.errors);
    EXPECT_TRUE(st::StringAt(f, c.firstListed, 16, 160));
    // Every row listed reads "AR" at x 400, at 255 on the cursor's row.
    for (int row = 0; row < 12; row++) {
      const int alpha = st::AlphaAt(f, 400, 160 + 16 * row);
      if (alpha >= 0) {
        EXPECT_EQ(alpha, row == c.cursorRow ? 255 : 63) << "row " << row;
      }
    }
    EXPECT_EQ(st::AlphaAt(f, 400, 160 + 16 * c.cursorRow), 255);
  }
}

TEST_F(ReplayBrowser, NoDataLeavesOnlyTheWayOut) {
  EXPECT_FALSE(Browse({RAW_DOWN, RAW_RIGHT, RAW_SHOT, RAW_MANA}));
  EXPECT_EQ(PumpsSinceArm(), 7u + 29u);
  EXPECT_FALSE(ReplayPlayback);
  const st::Frame& f = st::FrameAt(0);
  EXPECT_EQ(st::TextAt(f, 48, 48), "NO DATA");
  EXPECT_EQ(st::AlphaAt(f, 48, 48), 127);
  EXPECT_EQ(st::TextAt(f, 480, 448), "");
}

TEST_F(ReplayBrowser, TheChosenReplayIsLoadedForPlayback) {
  struct Case {
    const char* what;
    int area;
    bool practice;
    bool mission;
    std::vector<uint32_t> keys;
    bool removeBeforeConfirm;
    bool playback;
    int32_t startArea;
  };
  const Case cases[] = {
      {"a normal game starts at its first area", 1, false, false, {RAW_SHOT, RAW_SHOT}, false, true, 1},
      {"a practice game of area 3 starts there", 3, true, false, {RAW_SHOT, RAW_SHOT}, false, true, 3},
      {"a mission starts as one", 1, false, true, {RAW_SHOT, RAW_SHOT}, false, true, 7},
      {"MANA ACTION leaves the areas, then the browser", 1, false, false, {RAW_SHOT, RAW_MANA, RAW_MANA}, false,
       false, 0},
      {"a file gone before the confirm plays nothing", 1, false, false, {RAW_SHOT, RAW_SHOT}, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("replay");
    std::vector<int32_t> words = RecordReplay(c.area, c.practice);
    if (c.mission) {
      MakeMission(words, 17, 2);
      Write(1, words);
    }
    ResetForChoice();
    MissionNumber = -1;
    AreaNumber = 0;
    const std::map<uint64_t, uint32_t> taps = SpacedPresses(c.keys);
    const bool remove = c.removeBeforeConfirm;
    ArmInput([&, remove](uint64_t n) -> uint32_t {
      if (remove && n == 1) std::filesystem::remove(FileName(1));
      auto it = taps.find(n);
      return it == taps.end() ? 0u : it->second;
    }, 200);
    EXPECT_FALSE(RunReplayBrowser());
    EXPECT_EQ(ReplayPlayback, c.playback);
    if (!c.playback) continue;
    EXPECT_EQ(AreaNumber, c.startArea);
    EXPECT_EQ(MissionNumber, c.mission ? 17 : -1);
    if (c.mission) {
      EXPECT_EQ(MissionCharacter, 2);
    }
    EXPECT_EQ(ReplayBuffer[RH_VERSION], REPLAY_VERSION);
  }
}

TEST_F(ReplayBrowser, TheTitlesReplayChoicePlaysAndComesBack) {
  constexpr uint64_t GAME_FRAMES = 40;
  RecordReplay(2, true, GAME_FRAMES);
  LastTitleChoice = TITLE_REPLAY;
  st::Visits v;
  v.Screen({RAW_SHOT});             // title: REPLAY
  v.Screen({RAW_SHOT, RAW_SHOT});   // the replay, from its area
  v.at += GAME_FRAMES;              // played back to its quit
  v.Screen({RAW_MANA});             // the browser again, and out
  v.Screen({RAW_MANA, RAW_SHOT});   // title: QUIT GAME
  ArmInput(Taps(v.taps), v.at + 100);
  RunTitleLoop();
  EXPECT_EQ(PumpsSinceArm(), v.at);
  EXPECT_EQ(AreaNumber, 2);
  EXPECT_EQ(GameFrames, static_cast<int32_t>(GAME_FRAMES));
}

TEST_F(ReplayBrowser, ClosingTheWindowLeavesAtOnce) {
  RecordReplay(1, false);
  EXPECT_TRUE(Browse({RAW_SHOT}, 3));
  EXPECT_EQ(PumpsSinceArm(), 3u);
  EXPECT_FALSE(ReplayPlayback);
}

}  // namespace
