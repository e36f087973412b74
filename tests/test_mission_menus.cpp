// MISSION MODE's menus driven by scripted input: the modes offered, the
// challenge's missions unlocked by break bits, its cursor, focus and
// counters, the last mission's replay saved once, eternal babel's music
// preview, character and top list, and the series run from the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "battle/game_state.h"
#include "frontend/mission_menus.h"
#include "frontend/screens.h"
#include "frontend/title_menu.h"
#include "program/startup.h"
#include "shell/config.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/replay.h"
#include "shell/sound.h"
#include "support/game_folder.h"
#include "support/screen_trace.h"

namespace {

using namespace testgame;
namespace st = screentrace;

constexpr uint32_t RAW_LEFT = 0x2;
constexpr uint32_t RAW_RIGHT = 0x4;

int32_t Bits(std::initializer_list<int> bits) {
  int32_t flags = 0;
  for (int b : bits) flags |= 1 << b;
  return flags;
}

TEST(ChallengeUnlock, EachBreakBitUnlocksItsRunOfMissions) {
  struct Case {
    const char* what;
    int area;
    int32_t flags;
    std::vector<int32_t> firstSlots;
  };
  const Case cases[] = {
      {"area 1, bits 0 and 2", 0, Bits({0, 2}), {0, -1, 2, 3, -1, -1}},
      {"area 1, every bit", 0, -1, {0, 1, 2, 3, 4, -1}},
      {"area 2 covers eight missions", 1, Bits({4, 5, 6, 7}), {6, 7, 8, 9, 10, 11, 12, 13, -1}},
      {"area 4, bit 18 opens three", 3, Bits({18}), {-1, -1, -1, -1, -1, -1, 31, 32, 33, -1}},
      {"area 5, bit 22 after bit 21's seven", 4, Bits({22}), {-1, -1, -1, -1, -1, -1, -1, 47, 48, 49, 50, -1}},
      {"bits of the other areas open nothing", 0, ~Bits({0, 1, 2, 3}), {-1, -1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t slots[CHALLENGE_SLOTS];
    UnlockChallengeSlots(c.area, c.flags, slots);
    for (size_t s = 0; s < c.firstSlots.size(); s++) EXPECT_EQ(slots[s], c.firstSlots[s]) << "slot " << s;
  }
}

class MissionMenus : public GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    StartGame();
    PadBits = 0;
    ResetForChoice();
    ChallengeCursor = 0;
    ChallengeArea = 0;
    ChallengeListMode = true;
    ModeCharacter = 0;
    LastReplayRecordable = false;
  }
  // Runs a screen on keys every other frame from its frame 1 on.
  static void Keys(const std::vector<uint32_t>& keys, uint64_t closeAt = 0) {
    st::ArmCapture(Taps(SpacedPresses(keys)), closeAt);
  }
};

TEST_F(MissionMenus, TheMenuOffersTheModesUnlockedByClearedCharacters) {
  struct Case {
    const char* what;
    int32_t cleared;
    std::vector<uint32_t> keys;
    int32_t mode;
    int namesShown;
  };
  const Case cases[] = {
      {"one character: the challenge alone", 1, {RAW_DOWN, RAW_SHOT}, GAME_MODE_CHALLENGE, 1},
      {"two characters: eternal babel too", 5, {RAW_DOWN, RAW_SHOT}, GAME_MODE_ETERNAL_BABEL, 2},
      {"three characters: still two modes", 7, {RAW_DOWN, RAW_DOWN, RAW_SHOT}, GAME_MODE_ETERNAL_BABEL, 2},
      {"UP from the first stays", 3, {RAW_UP, RAW_SHOT}, GAME_MODE_CHALLENGE, 2},
      {"MANA ACTION goes back", 3, {RAW_DOWN, RAW_MANA}, GAME_MODE_NORMAL, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Config.clearedCharacters = c.cleared;
    GameMode = GAME_MODE_MISSION_MENU;
    Keys(c.keys);
    EXPECT_FALSE(RunMissionMenu());
    EXPECT_EQ(GameMode, c.mode);
    const st::Frame& f = st::FrameAt(0);
    EXPECT_EQ(st::TextAt(f, 64, 96), "demonic challenge");
    EXPECT_EQ(st::TextAt(f, 64, 128), c.namesShown > 1 ? "eternal babel" : "");
    EXPECT_EQ(st::TextAt(f, 64, 160), "");
  }
  EXPECT_EQ(FadeTrack, 99);   // a choice leaves no track to fade
}

TEST_F(MissionMenus, TheChallengeListsMissionsWithCountersAndTheBest) {
  Config.breakFlags = Bits({0, 2});
  ChallengeRecordOf(0).byCharacter[1] = ChallengeCounts{2, 5};
  ChallengeRecordOf(0).maxScore = 777;
  ChallengeRecordOf(3).byCharacter[0].clears = 1;
  ChallengeRecordOf(1).byCharacter[2].clears = 4;   // locked, but done: counted
  ChallengeListMode = false;
  Keys({}, 2);
  EXPECT_TRUE(RunChallengeSelect());
  const st::Frame& f = st::FrameAt(0);
  EXPECT_EQ(st::NumberAt(f, 512, 40, 3), "3");
  EXPECT_EQ(st::NumberAt(f, 560, 40, 3), "46");
  const char* rows[] = {"SHARLEY", "? ? ?", "ATODELIE", "MARIENORE", "? ? ?", ""};
  for (int s = 0; s < 6; s++) EXPECT_EQ(st::TextAt(f, 48, 160 + 16 * s), rows[s]) << s;
  EXPECT_EQ(st::AlphaAt(f, 48, 160), 255);
  EXPECT_EQ(st::AlphaAt(f, 48, 192), 96);
  // Two characters selectable: counters of characters 0 and 1 only.
  EXPECT_EQ(st::NumberAt(f, 312, 160, 3), "0");
  EXPECT_EQ(st::NumberAt(f, 408, 160, 3), "2");
  EXPECT_EQ(st::TextAt(f, 448, 160), "\\");
  EXPECT_EQ(st::NumberAt(f, 456, 160, 3), "5");
  EXPECT_EQ(st::NumberAt(f, 504, 160, 3), "");
  EXPECT_EQ(st::TextAt(f, 64, 104), "SHARLEY");
  EXPECT_EQ(st::TextAt(f, 48, 120), "MAXSCORE");
  EXPECT_EQ(st::NumberAt(f, 192, 120, 10), "7770");
  EXPECT_EQ(st::TextAt(f, 48, 72), "area");   // the current tab sits lower
  EXPECT_EQ(st::TextAt(f, 144, 64), "area");
}

TEST_F(MissionMenus, TheChallengeCursorFocusAndChoice) {
  struct Case {
    const char* what;
    std::vector<uint32_t> keys;
    int32_t mission;
    int32_t character;
    int32_t area;
    int32_t mode;
    int32_t cursorBefore = 0;   // kept from the visit before
  };
  Config.breakFlags = Bits({0, 2, 4, 5, 6, 7});
  Config.noContinueClears = 0;
  const Case cases[] = {
      {"a mission of area 1", {RAW_SHOT, RAW_DOWN, RAW_DOWN, RAW_RIGHT, RAW_SHOT}, 2, 1, 0, GAME_MODE_CHALLENGE},
      {"a locked row starts nothing", {RAW_SHOT, RAW_DOWN, RAW_SHOT}, -1, 0, 0, GAME_MODE_CHALLENGE},
      {"the cursor stops at the last row", {RAW_SHOT, RAW_DOWN, RAW_DOWN, RAW_DOWN, RAW_DOWN, RAW_DOWN, RAW_DOWN, RAW_SHOT},
       -1, 0, 0, GAME_MODE_CHALLENGE},
      {"two characters: RIGHT stops at the second", {RAW_SHOT, RAW_RIGHT, RAW_RIGHT, RAW_SHOT}, 0, 1, 0,
       GAME_MODE_CHALLENGE},
      {"a change of area puts the cursor on the first row", {RAW_RIGHT, RAW_SHOT, RAW_DOWN, RAW_SHOT}, 7, 0, 1,
       GAME_MODE_CHALLENGE, 3},
      {"the tabs stop at area 1", {RAW_LEFT, RAW_SHOT, RAW_SHOT}, 0, 0, 0, GAME_MODE_CHALLENGE},
      {"MANA ACTION returns to the tabs, then leaves", {RAW_SHOT, RAW_MANA, RAW_MANA}, -1, 0, 0, GAME_MODE_NORMAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChallengeCursor = c.cursorBefore;
    ChallengeArea = 0;
    ChallengeListMode = true;
    ModeCharacter = 0;
    MissionNumber = -1;
    MissionCharacter = 0;
    GameMode = GAME_MODE_CHALLENGE;
    Keys(c.keys);
    EXPECT_FALSE(RunChallengeSelect());
    EXPECT_EQ(MissionNumber, c.mission);
    EXPECT_EQ(MissionCharacter, c.character);
    EXPECT_EQ(ChallengeArea, c.area);
    EXPECT_EQ(GameMode, c.mode);
  }
}

TEST_F(MissionMenus, BombSavesTheLastMissionsReplayOnce) {
  ReplayCursor = 150;
  for (int i = 0; i < 150; i++) ReplayBuffer[i] = i;
  LastReplayRecordable = true;
  // BOMB in frame 1 saves; again in frame 3 while the message shows: nothing.
  Keys({RAW_BOMB, RAW_BOMB}, 70);
  EXPECT_TRUE(RunChallengeSelect());
  EXPECT_FALSE(LastReplayRecordable);
  EXPECT_TRUE(std::filesystem::exists("replay/kvrpy001.rpy"));
  EXPECT_FALSE(std::filesystem::exists("replay/kvrpy002.rpy"));
  EXPECT_EQ(st::TextAt(st::FrameAt(0), 48, 440), "c: RECORD LAST REPLAY");
  EXPECT_EQ(st::TextAt(st::FrameAt(1), 48, 440), "record success");
  EXPECT_EQ(st::TextAt(st::FrameAt(60), 48, 440), "record success");
  EXPECT_EQ(st::TextAt(st::FrameAt(61), 48, 440), "");   // the hint is gone

  // A save that fails leaves the replay recordable; the key works again
  // once the message is over.
  StopGame();
  StartGame();
  std::filesystem::remove_all("replay");
  testfiles::WriteFileBytes("replay", std::string_view("not a folder"));
  LastReplayRecordable = true;
  ReplayCursor = 150;
  std::map<uint64_t, uint32_t> taps{{0, RAW_BOMB}, {2, RAW_BOMB}, {62, RAW_BOMB}};
  st::ArmCapture(Taps(taps), 66);
  const uint64_t before = HeadlessSoundPlays(SoundHandles[16]);
  EXPECT_TRUE(RunChallengeSelect());
  EXPECT_TRUE(LastReplayRecordable);
  EXPECT_EQ(st::TextAt(st::FrameAt(1), 48, 440), "record failed");
  EXPECT_EQ(HeadlessSoundPlays(SoundHandles[16]) - before, 2u);   // frames 1 and 63
}

TEST_F(MissionMenus, EternalBabelPreviewsTheMusicAndStartsTheRun) {
  Config.bgmVolume = 100;
  Config.noContinueClears = 0;
  Hiscore.eternalTop[0] = EternalEntry{1234, 1, 61, 42};
  Hiscore.eternalTop[1] = EternalEntry{0, 0, 0, 0};
  Hiscore.eternalTop[2] = EternalEntry{50, 7, 5, 3};
  // DOWN in frame 1: track 8 under the cursor; the music then fades out by
  // 150 a frame from 9500 and track 8 starts once silent.
  std::vector<int32_t> volumes;
  std::vector<int32_t> tracks;
  st::ArmCapture([&](uint64_t n) -> uint32_t {
    volumes.push_back(MusicVolume);
    tracks.push_back(CurrentTrack);
    if (n == 0) return RAW_DOWN;
    if (n == 80) return RAW_RIGHT;
    if (n == 82) return RAW_SHOT;
    return 0;
  });
  GameMode = GAME_MODE_ETERNAL_BABEL;
  EXPECT_FALSE(RunEternalBabelMenu());
  EXPECT_EQ(volumes[1], 9500);        // frame 1: track 7 at full volume
  EXPECT_EQ(volumes[2], 9500 - 150);  // frame 2 fades
  EXPECT_EQ(volumes[64], 50);
  EXPECT_EQ(tracks[64], 7);
  EXPECT_EQ(tracks[65], 8);           // frame 65: silent, track 8 starts
  EXPECT_EQ(volumes[65], 10000);
  EXPECT_EQ(FadeTrack, 8);
  EXPECT_EQ(MissionNumber, 0);
  EXPECT_EQ(MissionCharacter, 1);
  EXPECT_EQ(GameMode, GAME_MODE_ETERNAL_BABEL);

  const st::Frame& f = st::FrameAt(0);
  const std::vector<st::Sprite> sprites = st::Sprites(f);
  EXPECT_EQ(st::TextAt(f, 48, 372), "JORDE AMPHITRYON");
  EXPECT_EQ(st::AlphaAt(f, 48, 372), 255);
  EXPECT_NE(st::SpriteAt(sprites, 88, 96, 1096, 1096), nullptr);
  EXPECT_EQ(st::SpriteAt(sprites, 152, 96, 1124, 1124), nullptr);   // two characters selectable
  EXPECT_EQ(st::NumberAt(f, 320, 128, 9), "12340");
  EXPECT_NE(st::SpriteAt(sprites, 296, 128, 172, 172), nullptr);
  EXPECT_EQ(st::NumberAt(f, 560, 128, 5), "42");
  EXPECT_EQ(st::TextAt(f, 524, 128), "01");   // 61 seconds: 0:00:01:01
  EXPECT_EQ(st::NumberAt(f, 320, 152, 9), "");   // no score: no row
  EXPECT_EQ(st::TextAt(f, 296, 176), "?");       // a character outside the three

  // MANA ACTION leaves mission mode.
  Keys({RAW_MANA});
  EXPECT_TRUE(RunEternalBabelMenu());
  EXPECT_EQ(GameMode, GAME_MODE_NORMAL);
}

TEST_F(MissionMenus, TheSeriesRunsFromTheTitleUntilBackedOutOf) {
  Config.clearedCharacters = 3;
  Config.breakFlags = 0;
  LastTitleChoice = TITLE_MISSION_MODE;
  st::Visits v;
  v.Screen({RAW_SHOT});                      // title: MISSION MODE
  v.Screen({RAW_SHOT});                      // the challenge
  v.Screen({RAW_SHOT, RAW_DOWN, RAW_SHOT});  // a locked mission: the select opens again
  v.Screen({RAW_MANA, RAW_MANA});            // back to the tabs, and out
  v.Screen({RAW_SHOT});                      // title: MISSION MODE again
  v.Screen({RAW_DOWN, RAW_SHOT});            // eternal babel
  v.Screen({RAW_MANA});                      // and out
  v.Screen({RAW_MANA, RAW_SHOT});            // title: QUIT GAME
  ArmInput(Taps(v.taps), v.at + 100);
  RunTitleLoop();
  EXPECT_EQ(PumpsSinceArm(), v.at);
  EXPECT_EQ(GameMode, GAME_MODE_NORMAL);
}

}  // namespace
