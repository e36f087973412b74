// Fixture of the battle tests that watch what one update draws: the library
// started headless with the draw trace only, every sprite id's handle equal
// to the id (so a trace entry names its sprite), the pools and the time
// effects cleared, the generator seeded. Helpers read the trace and count
// the generator's draws.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/area/background_state.h"
#include "battle/area/scenery.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/random.h"

namespace battletrace {

constexpr uint32_t SEED = 20240601;

class BattleTrace : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    HeadlessOptions options;
    options.render = false;
    options.trace = true;
    HeadlessStart(options);
    ASSERT_EQ(StartDxLib(), 0);
  }
  static void TearDownTestSuite() { EndDxLib(); }

  void SetUp() override {
    for (int id = 0; id < SPRITE_IDS; id++) GraphHandles[id] = id;
    ResetActors();
    ResetEnemyBullets();
    ResetObjectPools();
    PlayerSlots[0] = PlayerSlots[1] = 0;
    AreaControllerSlot = 0;
    Config.frameRate = 0;
    FrameCounter = 0;
    AdvanceFrameCounter();       // frame 1: odd, drawn at 60 frames per second
    WorldRunning = true;
    TimeStop = ImpactPause = SlowMotion = DestructionHeat = 0;
    ScreenShake = ScreenFlash = 0;
    SlowWaitFlag = false;
    WreckSlot = 0;
    AreaTimer = 0;
    AreaNumber = 1;
    AreaPhase = 1;
    GameMode = 0;
    MissionNumber = -1;
    ScrollPosA = ScrollPosB = BackgroundTimer = 0;
    ScrollSpeed = 8;
    BlendModeCache = BLEND_NONE;
    BlendValueCache = 255;
    SetBlendingMode(BLEND_NONE, 255);
    SetDrawBrightness(255, 255, 255);
    SeedRandom(SEED);
    HeadlessTraceClear();
  }
  void TearDown() override {
    for (int id = 0; id < SPRITE_IDS; id++) GraphHandles[id] = 0;
    Config.frameRate = 0;
  }

  // The trace since the last clear, as a copy.
  static std::vector<TraceEntry> Trace() {
    std::vector<TraceEntry> out;
    const int n = HeadlessTraceCount();
    for (int i = 0; i < n; i++) out.push_back(HeadlessTraceEntries()[i]);
    return out;
  }
  // The entries of one operation and sprite.
  static std::vector<TraceEntry> Drawn(TraceOp op, int32_t sprite) {
    std::vector<TraceEntry> out;
    for (const TraceEntry& e : Trace())
      if (e.op == op && e.handle == sprite) out.push_back(e);
    return out;
  }
  // Words drawn from the generator since SeedRandom(SEED) (reseeds it).
  static int DrawsSinceSeed() {
    const uint64_t now = RandomStateDigest();
    for (int n = 0; n < 5000; n++) {
      SeedRandom(SEED);
      for (int i = 0; i < n; i++) GetRandomWord();
      if (RandomStateDigest() == now) return n;
    }
    return -1;
  }
  // A player in the lowest free actor slot at (x, y).
  static int32_t PlacePlayer(int playerNo, int32_t x, int32_t y) {
    const int slot = AllocActor();
    ActorPool.field[PLAYER_TYPE][slot] = OBJ_PLAYER;
    ActorPool.field[PLAYER_POS_X][slot] = x;
    ActorPool.field[PLAYER_POS_Y][slot] = y;
    ActorPool.field[PLAYER_LIFE][slot] = 3;
    ActorPool.field[PLAYER_PLAYER_NO][slot] = playerNo;
    PlayerSlots[playerNo] = slot;
    return slot;
  }
  static void NextFrame() { AdvanceFrameCounter(); }
};

}  // namespace battletrace
