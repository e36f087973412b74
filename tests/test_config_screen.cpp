// CONFIG and the key assignment driven by scripted keyboard input and by a
// controller plugged in through SDL: row limits and effects (the story
// demo's music stop and restart among them), values from a damaged settings
// file, leaving with a save and a restart, the settings read back at the
// next start, the key masks and their button numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "frontend/config_screen.h"
#include "frontend/screens.h"
#include "frontend/title_menu.h"
#include "program/startup.h"
#include "shell/config.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "support/game_folder.h"
#include "support/screen_trace.h"

namespace {

using namespace testgame;
namespace st = screentrace;

constexpr uint32_t RAW_LEFT = 0x2;
constexpr uint32_t RAW_RIGHT = 0x4;
constexpr uint32_t RAW_Q = 0x400;
constexpr uint32_t RAW_W = 0x800;

std::vector<uint32_t> Repeat(uint32_t key, int n) { return std::vector<uint32_t>(static_cast<size_t>(n), key); }

std::vector<uint32_t> Join(std::initializer_list<std::vector<uint32_t>> parts) {
  std::vector<uint32_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The linear gain of a SetSoundVolume value: (10000 - v) hundredths of a decibel.
double GainOfVolume(int v) { return std::pow(10.0, -(10000 - v) / 2000.0); }

class ConfigScreen : public GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    StartGame();
    defaults_ = Config;
    PadBits = 0;
  }
  // Runs the screen on the taps, leaving by MANA ACTION and SHOT after them.
  bool RunWith(const std::vector<uint32_t>& keys) {
    std::vector<uint32_t> all = keys;
    all.push_back(RAW_MANA);
    all.push_back(RAW_SHOT);
    st::ArmCapture(Taps(SpacedPresses(all)));
    return RunConfigScreen();
  }
  ConfigRecord defaults_{};
};

TEST_F(ConfigScreen, RowsStopAtTheirLimits) {
  struct Case {
    const char* what;
    std::vector<uint32_t> keys;
    int word;
    int32_t expected;
  };
  const Case cases[] = {
      {"DEFAULT LIVES never below 1", Repeat(RAW_LEFT, 4), CFG_DEFAULT_LIVES, 1},
      {"DEFAULT LIVES never above 5", Repeat(RAW_RIGHT, 4), CFG_DEFAULT_LIVES, 5},
      {"AUTO BOMB stops at OFF", Join({{RAW_DOWN}, Repeat(RAW_RIGHT, 3)}), 35, 1},
      {"FRAME CONTROL stops at NONWAIT", Join({Repeat(RAW_DOWN, 4), Repeat(RAW_RIGHT, 3)}), CFG_FRAME_CONTROL, 2},
      {"FRAME CONTROL back to TIMER", Join({Repeat(RAW_DOWN, 4), Repeat(RAW_RIGHT, 3), {RAW_LEFT}}),
       CFG_FRAME_CONTROL, 1},
      {"STORY DEMO to OFF", Join({Repeat(RAW_DOWN, 6), {RAW_RIGHT}}), 40, 1},
      {"SE VOLUME stops at 100", Join({Repeat(RAW_UP, 3), Repeat(RAW_RIGHT, 12)}), CFG_SE_VOLUME, 100},
      {"UP from the first row wraps to EXIT, which keeps no value", Join({{RAW_UP}, Repeat(RAW_RIGHT, 2)}), 44, 0},
      {"KEY ASSIGN keeps no value either", Join({Repeat(RAW_UP, 2), {RAW_RIGHT}}), 43, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Config = defaults_;
    EXPECT_FALSE(RunWith(c.keys));
    EXPECT_EQ(ConfigWords()[c.word], c.expected);
  }
}

TEST_F(ConfigScreen, VolumesApplyAtOnceAndTheSampleKeepsItsDistance) {
  // BGM VOLUME 100 -> 99 reaches every track at once.
  Config.bgmVolume = 100;
  EXPECT_FALSE(RunWith({RAW_UP, RAW_UP, RAW_UP, RAW_UP, RAW_LEFT}));
  EXPECT_EQ(Config.bgmVolume, 99);
  for (int t = 0; t < MUSIC_TRACKS; t++)
    EXPECT_NEAR(HeadlessSoundGain(MusicHandles[t]), GainOfVolume(MusicBaseVolumes[t] * 99), 1e-9) << t;

  // Nine RIGHT presses two frames apart on SE VOLUME: the cursor sound each
  // time, the sample only every eighth frame.
  Config.seVolume = 50;
  const uint64_t cursorBefore = HeadlessSoundPlays(SoundHandles[2]);
  const uint64_t sampleBefore = HeadlessSoundPlays(SoundHandles[13]);
  EXPECT_FALSE(RunWith(Join({Repeat(RAW_UP, 3), Repeat(RAW_RIGHT, 9)})));
  EXPECT_EQ(Config.seVolume, 59);
  EXPECT_EQ(HeadlessSoundPlays(SoundHandles[2]) - cursorBefore, 3u + 9u + 1u);   // moves, presses, MANA ACTION
  EXPECT_EQ(HeadlessSoundPlays(SoundHandles[13]) - sampleBefore, 3u);
  EXPECT_NEAR(HeadlessSoundGain(SoundHandles[1]), GainOfVolume(SoundEffectBaseVolume(1) * 59), 1e-9);
}

// STORY DEMO: RIGHT stops all music (also when the row is OFF already);
// LEFT starts the current track again from its beginning, or nothing when
// no track is current.
TEST_F(ConfigScreen, StoryDemoStopsAndRestartsTheMusic) {
  const struct {
    const char* what;
    int32_t storyDemoOff;
    int32_t playing;   // the track playing as the screen opens, -1 none
    uint32_t key;
    int32_t trackAfter;
    uint64_t plays;    // of that track (or of any track) while the screen ran
  } cases[] = {
      {"RIGHT stops the music", 0, 2, RAW_RIGHT, -1, 0},
      {"RIGHT at OFF stops it too", 1, 2, RAW_RIGHT, -1, 0},
      {"LEFT starts the current track again", 1, 2, RAW_LEFT, 2, 1},
      {"LEFT with no track current starts nothing", 1, -1, RAW_LEFT, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Config = defaults_;
    Config.storyDemoOff = c.storyDemoOff;
    StopAllMusic();
    if (c.playing >= 0) PlayMusic(c.playing);
    uint64_t before = 0;
    for (int t = 0; t < MUSIC_TRACKS; t++) before += HeadlessSoundPlays(MusicHandles[t]);
    EXPECT_FALSE(RunWith(Join({Repeat(RAW_DOWN, 6), {c.key}})));
    EXPECT_EQ(Config.storyDemoOff, c.key == RAW_RIGHT ? 1 : 0);
    EXPECT_EQ(CurrentTrack, c.trackAfter);
    uint64_t after = 0;
    for (int t = 0; t < MUSIC_TRACKS; t++) {
      after += HeadlessSoundPlays(MusicHandles[t]);
      EXPECT_EQ(IsSoundPlaying(MusicHandles[t]), t == c.trackAfter ? 1 : 0) << "track " << t;
    }
    EXPECT_EQ(after - before, c.plays);
  }
}

TEST_F(ConfigScreen, DamagedSettingsShowWithinTheirRows) {
  Config.defaultLives = 40;
  Config.frameRate = 7;
  Config.frameControl = -1;
  Config.colourMode = 1 << 30;
  Config.bgmVolume = 500;
  st::ArmCapture(nullptr, 2);
  EXPECT_TRUE(RunConfigScreen());
  const st::Frame& f = st::FrameAt(0);
  const std::vector<st::Sprite> sprites = st::Sprites(f);
  int lives = 0;
  for (const st::Sprite& s : sprites) lives += s.id == 84 && s.y == 64;
  EXPECT_EQ(lives, 5);
  EXPECT_EQ(st::TextAt(f, 400, 160), "30FPS");
  EXPECT_EQ(st::AlphaAt(f, 400, 160), 255);
  EXPECT_EQ(st::AlphaAt(f, 320, 160), 127);
  EXPECT_EQ(st::TextAt(f, 320, 192), "VSYNC");
  EXPECT_EQ(st::AlphaAt(f, 320, 192), 255);
  EXPECT_EQ(st::TextAt(f, 400, 224), "16");
  EXPECT_EQ(st::AlphaAt(f, 400, 224), 255);
  EXPECT_EQ(st::NumberAt(f, 320, 288, 3), "100");
  EXPECT_TRUE(st::StretchedAt(f, 112, 400, 292, 500, 298));

  // A press edits the value shown: LEFT on FRAME RATE gives 60FPS.
  StopGame();
  StartGame();
  Config.frameRate = 7;
  EXPECT_FALSE(RunWith({RAW_DOWN, RAW_DOWN, RAW_DOWN, RAW_LEFT}));
  EXPECT_EQ(Config.frameRate, 0);
}

TEST_F(ConfigScreen, LeavingSavesAndRestartsOnlyForADisplayChange) {
  struct Case {
    const char* what;
    std::vector<uint32_t> keys;
    bool restart;
  };
  const Case cases[] = {
      {"FLUUSCREEN MODE changed", {RAW_DOWN, RAW_DOWN, RAW_LEFT, RAW_RIGHT, RAW_LEFT}, true},
      {"FLUUSCREEN MODE changed and back", {RAW_DOWN, RAW_DOWN, RAW_LEFT, RAW_RIGHT}, false},
      {"COLOUR MODE changed", Join({Repeat(RAW_DOWN, 5), {RAW_LEFT}}), true},
      {"FRAME CONTROL changed", Join({Repeat(RAW_DOWN, 4), {RAW_RIGHT}}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Config = defaults_;
    Config.windowed = 1;
    Config.colourMode = 1;
    RestartRequested = false;
    EXPECT_EQ(RunWith(c.keys), c.restart);
    EXPECT_EQ(RestartRequested, c.restart);
  }
}

TEST_F(ConfigScreen, SettingsWrittenHereAreReadBackAtTheNextStart) {
  Config.windowed = 1;
  EXPECT_FALSE(RunWith(Join({{RAW_RIGHT, RAW_DOWN, RAW_RIGHT}, Repeat(RAW_DOWN, 2), {RAW_RIGHT},
                             Repeat(RAW_DOWN, 3), {RAW_RIGHT}, {RAW_DOWN}, Repeat(RAW_LEFT, 3)})));
  const ConfigRecord written = Config;
  EXPECT_EQ(written.defaultLives, 4);
  EXPECT_EQ(written.autoBombOff, 1);
  EXPECT_EQ(written.frameRate, 1);
  EXPECT_EQ(written.storyDemoOff, 1);
  EXPECT_EQ(written.bgmVolume, 97);

  StopGame();
  Config = defaults_;
  StartGame();
  EXPECT_EQ(std::memcmp(&Config, &written, sizeof Config), 0);
}

TEST_F(ConfigScreen, ClosingTheWindowLeavesWithoutSaving) {
  const std::vector<char> before = testfiles::ReadFileBytes(CONFIG_FILE_NAME);
  st::ArmCapture(Taps(SpacedPresses({RAW_RIGHT, RAW_MANA})), 6);
  EXPECT_TRUE(RunConfigScreen());
  EXPECT_EQ(Config.defaultLives, defaults_.defaultLives + 1);
  EXPECT_EQ(testfiles::ReadFileBytes(CONFIG_FILE_NAME), before);
}

TEST_F(ConfigScreen, ADisplayChangeEndsTheTitleLoopForTheRestart) {
  Config.windowed = 1;
  Config.clearedCharacters = 0;
  LastTitleChoice = 0;
  // Title: down to CONFIG (MISSION MODE is passed over), confirm; then
  // FLUUSCREEN MODE to ON and leave.
  std::map<uint64_t, uint32_t> taps = SpacedPresses(Join({Repeat(RAW_DOWN, 5), {RAW_SHOT}}));
  for (const auto& [pump, key] : SpacedPresses({RAW_DOWN, RAW_DOWN, RAW_LEFT, RAW_MANA, RAW_SHOT}, 50)) taps[pump] = key;
  ArmInput(Taps(taps), 400);
  RestartRequested = false;
  RunTitleLoop();
  EXPECT_TRUE(RestartRequested);
  EXPECT_LT(PumpsSinceArm(), 400u);
  EXPECT_EQ(Config.windowed, 0);
}

// --- key assignment ------------------------------------------------------------

TEST(KeyAssignNumbers, EachSingleButtonMaskHasItsNumber) {
  const struct {
    int32_t mask;
    int number;
  } cases[] = {
      {0x10, 1},  {0x20, 2},  {0x40, 3},  {0x80, 4}, {0x100, 5}, {0x200, 6}, {0x400, 8}, {0x800, 7},
      {0x1000, 9}, {0x2000, 10}, {0, 0},  {0x1, 0},  {0x8, 0},   {0x30, 0},  {0x4000, 0}, {-1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GetPadButtonNumber(c.mask), c.number) << std::hex << c.mask;
}

class KeyAssign : public ConfigScreen {
 protected:
  // Runs the key assignment on the taps, then leaves: UP to EXIT (from
  // wherever the cursor is, the taps end on a known row) and Z.
  void RunKeys(const std::vector<uint32_t>& keys, int upsToExit) {
    std::vector<uint32_t> all = Join({keys, Repeat(RAW_UP, upsToExit), {RAW_SHOT}});
    st::ArmCapture(Taps(SpacedPresses(all)));
    EXPECT_TRUE(RunKeyAssign());
  }
};

TEST_F(KeyAssign, ButtonsBecomeTheMasksOfTheChosenColumn) {
  struct Case {
    const char* what;
    std::vector<uint32_t> keys;
    int upsToExit;
    int maskIndex;
    int32_t expected;
  };
  const Case cases[] = {
      {"Q on SHOT of player 1", {RAW_Q}, 1, 0, 0x400},
      {"W on MANA ACTION of player 1", {RAW_DOWN, RAW_W}, 2, 1, 0x800},
      {"RIGHT switches to player 2", {RAW_DOWN, RAW_DOWN, RAW_RIGHT, RAW_BOMB}, 3, 8, 0x40},
      {"LEFT switches back", {RAW_RIGHT, RAW_LEFT, RAW_BOMB}, 1, 0, 0x40},
      {"a direction held with a button assigns nothing", {RAW_RIGHT | RAW_Q}, 1, 6, 0x10},
      {"two buttons at once assign nothing", {RAW_Q | RAW_W}, 1, 0, 0x10},
      {"row 6 is passed over", Join({Repeat(RAW_DOWN, 6), {RAW_UP, RAW_Q}}), 6, 5, 0x400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Config = defaults_;
    RunKeys(c.keys, c.upsToExit);
    EXPECT_EQ(Config.keyMasks[c.maskIndex], c.expected);
  }
}

TEST_F(KeyAssign, ShowsTheButtonNumbersAndResetsToTheDefaultSetting) {
  Config.keyMasks[0] = 0x800;   // W shows 7
  Config.keyMasks[7] = 0x400;   // Q shows 8
  Config.keyMasks[3] = 0x30;    // no single button: 0
  Config.padIndex[0] = 3;
  // Down to DEFAULT SETTING (row 6 passed over), C resets, then down to EXIT.
  RunKeys(Join({Repeat(RAW_DOWN, 6), {RAW_BOMB, RAW_DOWN}}), 0);
  const st::Frame& f = st::FrameAt(0);
  EXPECT_EQ(st::NumberAt(f, 360, 64, 2), "7");
  EXPECT_EQ(st::NumberAt(f, 480, 96, 2), "8");
  EXPECT_EQ(st::NumberAt(f, 360, 160, 2), "0");
  EXPECT_EQ(st::TextAt(f, 320, 32), "PLAYER1");
  EXPECT_EQ(st::AlphaAt(f, 320, 32), 255);
  EXPECT_EQ(st::AlphaAt(f, 440, 32), 127);
  EXPECT_TRUE(st::StringAt(f, "ボタン割り当て：ショット(メニュー決定)", 120, 448));
  const int32_t expected[6] = {0x10, 0x20, 0x40, 0x80, 0x10, 0x1000};
  for (int k = 0; k < 12; k++) EXPECT_EQ(Config.keyMasks[k], expected[k % 6]) << k;
  EXPECT_EQ(Config.padIndex[0], 0);
  EXPECT_EQ(Config.padIndex[1], 1);
}

// --- a controller plugged in through SDL ---------------------------------------

// Virtual controller taps: the buttons listed at a pump count are pressed
// then and released at the next pump that has taps.
struct PadTaps {
  std::map<uint64_t, std::vector<int>> taps;
  std::vector<int> held;
};
PadTaps Pad;

void PadHook(uint64_t pump, void* context) {
  st::CaptureHook(pump, context);
  const uint64_t n = PumpsSinceArm();
  auto it = Pad.taps.find(n);
  if (it == Pad.taps.end()) {
    for (int b : Pad.held) HeadlessSetVirtualPadButton(1, b, false);
    Pad.held.clear();
    return;
  }
  for (int b : Pad.held) HeadlessSetVirtualPadButton(1, b, false);
  Pad.held = it->second;
  for (int b : Pad.held) HeadlessSetVirtualPadButton(1, b, true);
}

// Buttons tapped every other pump from pump `start` on.
void ArmPad(const std::vector<std::vector<int>>& presses, uint64_t start = 1) {
  st::ArmCapture(nullptr);
  Pad = PadTaps{};
  for (size_t i = 0; i < presses.size(); i++) Pad.taps[start + 2 * i] = presses[i];
  HeadlessSetFrameHook(PadHook, nullptr);
}

class ControllerConfig : public GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    StartGame(1);
    PadBits = 0;
  }
};

TEST_F(ControllerConfig, KeyAssignmentFromTheControllerDrivesTheMenusAfterTheNextStart) {
  ASSERT_EQ(JoypadCount, 1);
  ASSERT_EQ(Config.inputTypes[0] & 0xF, 1);   // pad index 0 reads the first joypad
  // Config: down to KEY ASSIGN, A (SHOT) opens it; Y on SHOT of player 1,
  // up to EXIT and A; back in the configuration, B (MANA ACTION) goes to
  // EXIT and Y, now SHOT, leaves.
  std::vector<std::vector<int>> presses(9, std::vector<int>{VPAD_DPAD_DOWN});
  presses.push_back({VPAD_A});
  presses.push_back({VPAD_Y});
  presses.push_back({VPAD_DPAD_UP});
  presses.push_back({VPAD_A});
  ArmPad(presses);
  Pad.taps[100] = {VPAD_B};
  Pad.taps[102] = {VPAD_A};   // A is SLOW MOVE alone now: nothing happens
  Pad.taps[104] = {VPAD_Y};
  EXPECT_FALSE(RunConfigScreen());
  EXPECT_EQ(Config.keyMasks[0], 0x80);
  EXPECT_EQ(PumpsSinceArm(), 105u + 29u);   // the confirm, then the exit fade

  StopGame();
  Config.keyMasks[0] = 0x10;
  StartGame(1);
  ASSERT_EQ(Config.keyMasks[0], 0x80);
  // The title: A does not confirm, Y does.
  LastTitleChoice = 0;
  ArmPad({{VPAD_A}, {VPAD_DPAD_DOWN}, {VPAD_Y}});
  EXPECT_EQ(RunTitleMenu(), TITLE_CONTINUE);
  EXPECT_EQ(PumpsSinceArm(), 6u + 29u);
}

}  // namespace
