// The game frame: the order of the passes over the pools, where each frame's
// buttons land in the replay stream, the quit combination while recording
// and while playing back, the pause hold, the 30-frames-per-second mode,
// the slowdown meter and the pacing of 17, 17 and 16 ms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "battle/area/area_controller.h"
#include "battle/game_loop.h"
#include "battle/game_start.h"
#include "battle/game_state.h"
#include "battle/object_dispatch.h"
#include "battle/pools.h"
#include "frontend/screens.h"
#include "program/startup.h"
#include "shell/config.h"
#include "shell/input.h"
#include "shell/replay.h"
#include "support/game_folder.h"

namespace {

using namespace testgame;

enum PoolId { SCENERY, ACTORS, SHOTS, POPUPS, BULLETS };

struct Call {
  int pool;
  int slot;
  int32_t type;
  bool operator==(const Call&) const = default;
};
std::vector<Call> Calls;

int32_t TypeIn(int pool, int slot) {
  switch (pool) {
    case SCENERY: return SceneryPool.field[0][slot];
    case ACTORS: return ActorPool.field[0][slot];
    case SHOTS: return ShotPool.field[0][slot];
    case POPUPS: return PopupPool.field[0][slot];
    default: return BulletPool.field[0][slot];
  }
}

// An update operation that notes which pool's slot it was called for.
template <int Pool>
void RecordCall(int slot) {
  Calls.push_back({Pool, slot, TypeIn(Pool, slot)});
}

// What each player update saw: pumps so far, its buttons, the frame parity
// and how far the draw trace had grown.
struct PlayerFrame {
  uint64_t pumps;
  int32_t buttons;
  int32_t oddFrame;
  int traceCount;
};
std::vector<PlayerFrame> PlayerFrames;
void RecordPlayer(int slot) {
  if (slot != PlayerSlots[0]) return;
  PlayerFrames.push_back({PumpsSinceArm(), GetPlayerInput(0), OddFrame, HeadlessTraceCount()});
}

// The ending as the game loop hands it over: the picture it got, and the
// area-5 summary words as they were when it began.
std::vector<int> EndingPictures;
int32_t AreaFiveStatusAtEnding = 0;
bool RecordEnding(int picture) {
  EndingPictures.push_back(picture);
  AreaFiveStatusAtEnding = ReplayBuffer[RH_AREA_STATUS + 4];
  BookEnding();
  return true;
}

// The millisecond clock at each message pump, and a frame made slower: the
// frame whose pump is the n-th since arming takes `ms` more milliseconds of
// work (its pump comes between its start and its meters).
struct SlowFrame {
  uint64_t pump = 0;
  uint32_t ms = 0;
};
SlowFrame Slow;
std::vector<int32_t> ClockAtPump;
void TimingHook(uint64_t pump, void* context) {
  InputHook(pump, context);
  ClockAtPump.push_back(GetTimeMilliseconds(0));
  if (PumpsSinceArm() == Slow.pump) HeadlessAdvanceMicros(uint64_t{Slow.ms} * 1000u);
}

class GameLoop : public GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    StartGame();
    UsePresetScreens();
    Calls.clear();
    PlayerFrames.clear();
    PresetPlayers[1] = PresetPlayer{0, 0};
  }
  void TearDown() override {
    InitUpdateTable();
    PresetPlayers[0] = PresetPlayers[1] = PresetPlayer{0, 0};
    GameFolder::TearDown();
  }

  // A new recorded game in area 1, players named as the entry screen would.
  void StartRecordedGame(bool practice = false) {
    UsePresetScreens();
    ResetForChoice();
    if (PresetPlayers[0].character == 0) PresetPlayers[0] = PresetPlayer{1, 0};
    PresetArea = 1;
    AreaNumber = 1;
    PracticeMode = practice;
    ASSERT_TRUE(StartNormalGame(0));
  }

  // A game's frame g reads script(g - 1): SHOT in frame g - 1, the quit
  // combination in frame g.
  static InputScript QuitInFrame(uint64_t g) {
    std::map<uint64_t, uint32_t> taps;
    AddQuit(taps, 0, g);
    return Taps(taps);
  }
};

TEST_F(GameLoop, PassesRunThePoolsInTheirFixedOrder) {
  PresetPlayers[0] = PresetPlayer{1, 0};
  PresetPlayers[1] = PresetPlayer{2, 6};
  StartRecordedGame();
  // player 0 in the higher slot: the player pass goes by player number
  std::swap(PlayerSlots[0], PlayerSlots[1]);
  const int p0 = PlayerSlots[0], p1 = PlayerSlots[1];
  ASSERT_GT(p0, p1);
  ASSERT_EQ(ActorPool.field[0][AreaControllerSlot], OBJ_AREA_CONTROLLER);

  struct Placed {
    int pool;
    int slot;
    int32_t type;
  };
  // Kinds placed in a pool whose pass does not list them stay still.
  const Placed placed[] = {
      {SCENERY, 10, OBJ_DRIFT_SIGN}, {SCENERY, 20, OBJ_BUBBLE}, {SCENERY, 30, OBJ_DEBRIS},
      {SCENERY, 40, OBJ_WRECK}, {SCENERY, 50, OBJ_ENEMY_BULLET},
      {ACTORS, 20, 600}, {ACTORS, 21, OBJ_FAMILIAR}, {ACTORS, 22, 513}, {ACTORS, 23, OBJ_BOMB},
      {ACTORS, 24, OBJ_BULLET_CANCEL}, {ACTORS, 25, OBJ_SATELLITE}, {ACTORS, 26, OBJ_THROWN_WEAPON},
      {ACTORS, 27, OBJ_GEM}, {ACTORS, 28, OBJ_PLAYER},   // a player outside PlayerSlots
      {SHOTS, 2, OBJ_PLAYER_SHOT}, {SHOTS, 100, OBJ_GEM}, {SHOTS, 101, OBJ_SPARK}, {SHOTS, 102, OBJ_FADE_PARTICLE},
      {SHOTS, 103, OBJ_SPIN_SPRITE}, {SHOTS, 104, OBJ_SPIN_SPRITE_SUB}, {SHOTS, 105, OBJ_SHELL_CASING},
      {SHOTS, 106, OBJ_BOMB_BEAM}, {SHOTS, 107, OBJ_ENEMY_LASER}, {SHOTS, 108, OBJ_TEXT_POPUP},
      {SHOTS, 799, OBJ_LIFE_UP},
      {POPUPS, 5, OBJ_NUMBER_POPUP}, {POPUPS, 6, OBJ_GRAVITY_WELL}, {POPUPS, 7, OBJ_ROLLING_BOMB},
      {POPUPS, 8, OBJ_SPRITE_POPUP}, {POPUPS, 9, OBJ_TEXT_POPUP}, {POPUPS, 10, OBJ_HOMING_STRIKE},
      {POPUPS, 11, OBJ_GEM},
      {BULLETS, 4, OBJ_ENEMY_BULLET}, {BULLETS, 5, OBJ_SPARK}, {BULLETS, 797, OBJ_ENEMY_BULLET},
  };
  for (const Placed& p : placed) {
    switch (p.pool) {
      case SCENERY: SceneryPool.field[0][p.slot] = p.type; break;
      case ACTORS: ActorPool.field[0][p.slot] = p.type; break;
      case SHOTS: ShotPool.field[0][p.slot] = p.type; break;
      case POPUPS: PopupPool.field[0][p.slot] = p.type; break;
      default: BulletPool.field[0][p.slot] = p.type; break;
    }
  }
  // Every kind's entry records; the controller's entry proves it is not run.
  for (int32_t t : {OBJ_BUBBLE, OBJ_WRECK, OBJ_DEBRIS, OBJ_DRIFT_SIGN}) UpdateTable[t] = RecordCall<SCENERY>;
  for (int32_t t : {OBJ_THROWN_WEAPON, OBJ_FAMILIAR, OBJ_SATELLITE, OBJ_BOMB, OBJ_BULLET_CANCEL, OBJ_PLAYER,
                    OBJ_AREA_CONTROLLER})
    UpdateTable[t] = RecordCall<ACTORS>;
  UpdateEnemyOperation = RecordCall<ACTORS>;
  for (int32_t t : {OBJ_GEM, OBJ_LIFE_UP, OBJ_PLAYER_SHOT, OBJ_ENEMY_LASER, OBJ_SPARK, OBJ_SPIN_SPRITE,
                    OBJ_SPIN_SPRITE_SUB, OBJ_FADE_PARTICLE, OBJ_SHELL_CASING, OBJ_BOMB_BEAM})
    UpdateTable[t] = RecordCall<SHOTS>;
  for (int32_t t : {OBJ_SPRITE_POPUP, OBJ_ROLLING_BOMB, OBJ_TEXT_POPUP, OBJ_NUMBER_POPUP, OBJ_HOMING_STRIKE,
                    OBJ_GRAVITY_WELL})
    UpdateTable[t] = RecordCall<POPUPS>;
  UpdateTable[OBJ_ENEMY_BULLET] = RecordCall<BULLETS>;

  ArmInput(nullptr, 1);   // the first frame's message pump reports the window closing
  EXPECT_TRUE(RunGameLoop(0));

  const std::vector<Call> expected = {
      {SCENERY, 20, OBJ_BUBBLE}, {SCENERY, 30, OBJ_DEBRIS}, {SCENERY, 40, OBJ_WRECK},   // pass 1
      {SCENERY, 10, OBJ_DRIFT_SIGN},                                                    // pass 2
      {ACTORS, 20, 600}, {ACTORS, 21, OBJ_FAMILIAR}, {ACTORS, 22, 513}, {ACTORS, 23, OBJ_BOMB},
      {ACTORS, 24, OBJ_BULLET_CANCEL}, {ACTORS, 25, OBJ_SATELLITE}, {ACTORS, 26, OBJ_THROWN_WEAPON},
      {ACTORS, p0, OBJ_PLAYER}, {ACTORS, p1, OBJ_PLAYER},
      {SHOTS, 2, OBJ_PLAYER_SHOT}, {SHOTS, 100, OBJ_GEM}, {SHOTS, 101, OBJ_SPARK}, {SHOTS, 102, OBJ_FADE_PARTICLE},
      {SHOTS, 103, OBJ_SPIN_SPRITE}, {SHOTS, 104, OBJ_SPIN_SPRITE_SUB}, {SHOTS, 105, OBJ_SHELL_CASING},
      {SHOTS, 106, OBJ_BOMB_BEAM}, {SHOTS, 107, OBJ_ENEMY_LASER}, {SHOTS, 799, OBJ_LIFE_UP},
      {POPUPS, 5, OBJ_NUMBER_POPUP}, {POPUPS, 6, OBJ_GRAVITY_WELL}, {POPUPS, 7, OBJ_ROLLING_BOMB},
      {POPUPS, 8, OBJ_SPRITE_POPUP}, {POPUPS, 9, OBJ_TEXT_POPUP}, {POPUPS, 10, OBJ_HOMING_STRIKE},
      {BULLETS, 4, OBJ_ENEMY_BULLET}, {BULLETS, 797, OBJ_ENEMY_BULLET},
  };
  ASSERT_EQ(Calls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); i++) {
    EXPECT_EQ(Calls[i], expected[i]) << "call " << i << ": pool " << Calls[i].pool << " slot " << Calls[i].slot
                                     << " type " << Calls[i].type;
  }
}

TEST_F(GameLoop, GameAfterATwoPlayerGameHasOnlyItsOwnPlayers) {
  for (bool mission : {false, true}) {
    SCOPED_TRACE(mission);
    PresetPlayers[0] = PresetPlayer{1, 0};
    PresetPlayers[1] = PresetPlayer{3, 7};
    StartRecordedGame();
    ArmInput(QuitInFrame(3));
    ASSERT_FALSE(RunGameLoop(0));
    ASSERT_GT(PlayerSlots[1], 0);
    PresetPlayers[1] = PresetPlayer{0, 0};
    ResetActors();   // as the title does
    ResetForChoice();
    if (mission) {
      GameMode = GAME_MODE_CHALLENGE;
      MissionNumber = 3;
      ASSERT_TRUE(StartDemonicChallenge(0));
    } else {
      StartRecordedGame();
    }
    EXPECT_EQ(PlayerSlots[1], 0);
    EXPECT_EQ(ReplayBuffer[RH_PLAYER2_SLOT], 0);
  }
}

TEST_F(GameLoop, FrameKHasItsButtonsAtWord100PlusK) {
  constexpr int32_t STALE = 0x0BADF00D;
  StartRecordedGame();
  ASSERT_EQ(ReplayCursor, REPLAY_GAME_HEADER_WORDS + REPLAY_AREA_HEADER_WORDS);
  for (int i = 100; i < 120; i++) ReplayBuffer[i] = STALE;
  UpdateTable[OBJ_PLAYER] = RecordPlayer;
  // frame f holds direction bits (f % 15) + 1: a different word each frame
  auto word = [](uint64_t f) { return static_cast<uint32_t>(f % 15 + 1); };
  ArmInput([word](uint64_t n) { return word(n + 1); }, 10);
  EXPECT_TRUE(RunGameLoop(0));

  EXPECT_EQ(ReplayBuffer[100], STALE);   // never written, never input
  for (int f = 1; f <= 10; f++) EXPECT_EQ(ReplayBuffer[100 + f], static_cast<int32_t>(word(f))) << f;
  EXPECT_EQ(ReplayBuffer[111], STALE);
  EXPECT_EQ(ReplayCursor, 110);
  // the players read the word just captured
  ASSERT_EQ(PlayerFrames.size(), 10u);
  for (int f = 1; f <= 10; f++) EXPECT_EQ(PlayerFrames[f - 1].buttons, static_cast<int32_t>(word(f))) << f;
}

TEST_F(GameLoop, QuitCombinationWhileRecordingEndsTheStream) {
  for (bool practice : {false, true}) {
    SCOPED_TRACE(practice);
    StartRecordedGame(practice);
    for (int i = 100; i < 140; i++) ReplayBuffer[i] = 0;
    ArmInput(QuitInFrame(6));
    EXPECT_FALSE(RunGameLoop(0));   // the game ended through its after-game steps
    EXPECT_EQ(PumpsSinceArm(), 6u);   // the quitting frame was completed
    EXPECT_EQ(ReplayBuffer[106], REPLAY_QUIT_MARKER);
    int end = 107;
    if (practice) {
      EXPECT_EQ(ReplayBuffer[end++], REPLAY_QUIT_MARKER);
    }
    EXPECT_EQ(ReplayBuffer[end], REPLAY_END_MARKER);
    EXPECT_EQ(ReplayCursor, end + REPLAY_END_RECORD_WORDS);
    EXPECT_EQ(ReplayBuffer[RH_AREA_STATUS], 0x1100 + BreakCount);   // area 1 left
  }
}

TEST_F(GameLoop, AClearedGameRunsTheEndingWithOrWithoutItsPictureAfterStoringItsLastArea) {
  const struct {
    const char* what;
    bool cleared, practice;
    int32_t picture;
    bool ending;
  } cases[] = {
      {"cleared, no picture", true, false, 0, true},
      {"cleared, picture 2", true, false, 2, true},
      {"not cleared", false, false, 0, false},
      {"cleared in practice", true, true, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameCleared = true;
    StartRecordedGame(c.practice);
    EXPECT_FALSE(GameCleared);   // every game start clears it
    GameScreens.RunEnding = RecordEnding;
    EndingPictures.clear();
    AreaFiveStatusAtEnding = 0;
    AreaNumber = 5;
    ReplayBuffer[RH_AREA_STATUS + 4] = 0;
    GameCleared = c.cleared;
    EndingPicture = c.picture;
    // No player left: the game fades out and ends by itself, without a quit
    // that would store the summary on its own.
    for (int32_t& slot : PlayerSlots) {
      if (slot > 0) FreeActor(slot);
      slot = 0;
    }
    ArmInput(nullptr, 400);
    EXPECT_FALSE(RunGameLoop(0));
    if (!c.ending) {
      EXPECT_TRUE(EndingPictures.empty());
      continue;
    }
    EXPECT_EQ(EndingPictures, std::vector<int>{c.picture});
    EXPECT_EQ(AreaFiveStatusAtEnding, 0x1100 + BreakCount);
    EXPECT_EQ(AreaNumber, 6);
  }
}

TEST_F(GameLoop, PlaybackStopsAtTheRecordedQuitOrALiveOneWithoutWriting) {
  StartRecordedGame();
  ArmInput(QuitInFrame(6));
  ASSERT_FALSE(RunGameLoop(0));
  const std::vector<int32_t> recorded(ReplayBuffer, ReplayBuffer + 200);

  const struct {
    const char* what;
    uint64_t liveQuitFrame;   // 0: none
    uint64_t frames;
    int32_t cursor;
  } cases[] = {
      {"the recorded quit ends the frame it replaced", 0, 6, 107},
      {"the quit combination on the live pad", 3, 3, 103},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetForChoice();
    ReplayPlayback = true;
    AreaNumber = 1;
    ASSERT_TRUE(StartNormalGame(0));
    ArmInput(c.liveQuitFrame ? QuitInFrame(c.liveQuitFrame) : nullptr, 50);
    EXPECT_FALSE(RunGameLoop(0));
    EXPECT_EQ(PumpsSinceArm(), c.frames);
    EXPECT_EQ(GameFrames, static_cast<int32_t>(c.frames));
    EXPECT_EQ(ReplayCursor, c.cursor);
    EXPECT_EQ(std::memcmp(recorded.data(), ReplayBuffer, recorded.size() * 4), 0) << "the stream was written";
  }
}

TEST_F(GameLoop, PauseHoldsANormalGameButNeverAMission) {
  const struct {
    const char* what;
    bool mission;
    std::vector<uint64_t> pumpsAtPlayerUpdate;
    int32_t pauseRequestAfter;
  } cases[] = {
      // held after frame 3 until PAUSE is pressed again
      {"normal game", false, {0, 1, 2, 10, 11, 12, 13}, 0},
      {"mission", true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.mission) {
      ResetForChoice();
      GameMode = GAME_MODE_CHALLENGE;
      MissionNumber = 3;
      ModeCharacter = 0;
      ASSERT_TRUE(StartDemonicChallenge(0));
    } else {
      StartRecordedGame();
    }
    PlayerFrames.clear();
    UpdateTable[OBJ_PLAYER] = RecordPlayer;
    // PAUSE in frame 3; released; pressed again once 10 pumps have passed
    ArmInput(Taps({{2, RAW_PAUSE}, {10, RAW_PAUSE}}), 14);
    EXPECT_TRUE(RunGameLoop(0));
    std::vector<uint64_t> pumps;
    for (const PlayerFrame& f : PlayerFrames) pumps.push_back(f.pumps);
    EXPECT_EQ(pumps, c.pumpsAtPlayerUpdate);
    EXPECT_EQ(PauseRequest, c.pauseRequestAfter);
    StopGame();
    StartGame();
  }
}

TEST_F(GameLoop, ThirtyFramesPerSecondDrawsNothingOnOddFrames) {
  for (int32_t frameRate : {0, 1}) {
    SCOPED_TRACE(frameRate);
    StartRecordedGame();
    Config.frameRate = frameRate;
    ScreenFlash = 255;   // a full-screen flash to draw in every drawn frame
    PlayerFrames.clear();
    UpdateTable[OBJ_PLAYER] = RecordPlayer;
    ArmInput(nullptr, 9);
    EXPECT_TRUE(RunGameLoop(0));
    ASSERT_EQ(PlayerFrames.size(), 9u);
    // From one frame's player update to the next: the rest of that frame.
    int skipped = 0;
    for (size_t i = 0; i + 1 < PlayerFrames.size(); i++) {
      bool flip = false, rectangle = false;
      for (int e = PlayerFrames[i].traceCount; e < PlayerFrames[i + 1].traceCount; e++) {
        flip |= HeadlessTraceEntries()[e].op == TRACE_FLIP;
        // The flash, not the next frame's background fill.
        rectangle |= HeadlessTraceEntries()[e].op == TRACE_RECTANGLE &&
                     HeadlessTraceEntries()[e].handle == static_cast<int32_t>(GetColorValue(255, 255, 255));
      }
      const bool drawn = frameRate == 0 || PlayerFrames[i].oddFrame == 0;
      skipped += drawn ? 0 : 1;
      EXPECT_EQ(flip, drawn) << "frame " << i + 1;
      EXPECT_EQ(rectangle, drawn) << "frame " << i + 1;
    }
    EXPECT_EQ(skipped, frameRate == 0 ? 0 : 4);
    StopGame();
    StartGame();
  }
}

// A frame whose work took more than 18 ms (36 at 30 frames per second)
// counts as slow, and the slowdown mark (sprite 159 at (96, 468)) shows in
// the next 30 frames, fading from 232 by 8 a frame.
TEST_F(GameLoop, AFrameOverItsBudgetCountsAsSlowAndShowsTheSlowdownMark) {
  struct Case { int32_t frameRate; uint32_t ms; bool slow; };
  const Case cases[] = {{0, 18, false}, {0, 19, true}, {0, 20, true}, {1, 36, false}, {1, 37, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ms << " ms at frame rate setting " << c.frameRate);
    StartRecordedGame();
    Config.frameRate = c.frameRate;
    ArmInput(nullptr, 40);   // 39 whole frames
    HeadlessSetFrameHook(TimingHook, nullptr);
    Slow = SlowFrame{3, c.ms};
    HeadlessTraceClear();
    EXPECT_TRUE(RunGameLoop(0));
    EXPECT_EQ(SlowFrames, c.slow ? 1 : 0);
    std::vector<int> marks;
    for (int e = 0; e < HeadlessTraceCount(); e++) {
      const TraceEntry& t = HeadlessTraceEntries()[e];
      if (t.op == TRACE_GRAPH && t.handle == GraphHandles[159] && t.coords[0] == 96 && t.coords[1] == 468)
        marks.push_back(t.blendStrength);
    }
    std::vector<int> expected;
    if (c.slow)
      for (int alpha = 232; alpha >= 0; alpha -= 8) expected.push_back(alpha);
    EXPECT_EQ(marks, expected);
    Slow = SlowFrame{};
    StopGame();
    StartGame();
  }
}

// With the TIMER pacing the game's frames last 17, 17 and 16 ms in turn
// (50 ms every three), each measured from the end of the frame before: a
// frame whose work took longer ends at once, and the next again waits its
// whole turn.
TEST_F(GameLoop, TimerPacingMakesFramesOf17_17And16Milliseconds) {
  constexpr size_t SLOW = 4;   // the gap from pump 5 to pump 6
  std::vector<int32_t> plain;
  for (const uint32_t work : {0u, 10u, 30u}) {
    SCOPED_TRACE(work);
    StartRecordedGame();
    Config.frameControl = FRAME_TIMER;
    SetFlipWaitsForVSync(0);
    ArmInput(nullptr, 14);
    HeadlessSetFrameHook(TimingHook, nullptr);
    Slow = SlowFrame{SLOW + 1, work};
    ClockAtPump.clear();
    EXPECT_TRUE(RunGameLoop(0));
    Slow = SlowFrame{};
    Config.frameControl = FRAME_VSYNC;
    SetFlipWaitsForVSync(1);
    ASSERT_EQ(ClockAtPump.size(), 14u);
    // From one frame's pump to the next: the rest of that frame and its wait
    // (nothing else moves the clock).
    std::vector<int32_t> gaps;
    for (size_t i = 1; i < ClockAtPump.size(); i++) gaps.push_back(ClockAtPump[i] - ClockAtPump[i - 1]);
    if (work == 0) {
      plain = gaps;
      EXPECT_EQ(gaps[0] + gaps[1] + gaps[2], 50);
      for (size_t i = 0; i < gaps.size(); i++) {
        EXPECT_TRUE(gaps[i] == 16 || gaps[i] == 17) << i;
        if (i + 3 < gaps.size()) {
          EXPECT_EQ(gaps[i], gaps[i + 3]) << i;
        }
      }
    } else {
      std::vector<int32_t> expected = plain;
      expected[SLOW] = std::max(expected[SLOW], static_cast<int32_t>(work));
      EXPECT_EQ(gaps, expected);
    }
    StopGame();
    StartGame();
  }
}

}  // namespace
