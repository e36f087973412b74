// Replay files, as the replay browser and the demonstrations load them: any
// bytes are taken or refused without harm, and an accepted replay plays back
// bounded: its game ends by itself within as many frames as the file has
// words (each frame reads at least one), without reading or writing outside
// the stream.
//
// The browser lets the player start a replay at any area 1..7; the harness
// takes the area from reserved header word 9 (1 + word mod 7) when it is not
// 0, otherwise from the first area header, so that the seeds start where
// they were recorded and the fuzzer reaches every other start as well.
#include <cstdint>
#include <cstdio>

#include "battle/game_loop.h"
#include "battle/game_start.h"
#include "battle/game_state.h"
#include "battle/object_dispatch.h"
#include "battle/pools.h"
#include "frontend/title_menu.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "program/startup.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/hiscore.h"
#include "shell/replay.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Frames a playback may run beyond the words it was given.
constexpr int64_t FRAME_SLACK = 64;

struct Playback {
  int64_t frames = 0;
  int64_t frameLimit = 0;
  int32_t lastFrameCounter = 0;
  bool overran = false;
};
Playback Current;

// Counts game frames at every message pump; a playback that outlives its
// stream is stopped there and reported after the game loop returns.
void CountFrames(uint64_t, void*) {
  if (FrameCounter != Current.lastFrameCounter) {
    Current.frames += 1;
    Current.lastFrameCounter = FrameCounter;
  }
  if (Current.frames > Current.frameLimit && !Current.overran) {
    Current.overran = true;
    HeadlessRequestClose();
  }
}

int32_t StartArea(int words) {
  const uint32_t reserved = static_cast<uint32_t>(ReplayBuffer[9]);
  if (reserved != 0) return static_cast<int32_t>(1 + reserved % 7);
  if (words > REPLAY_GAME_HEADER_WORDS) {
    const int32_t area = (ReplayBuffer[REPLAY_GAME_HEADER_WORDS] >> 24) & 0xFF;
    if (area >= 1 && area <= 7) return area;
  }
  return 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterScratchFolder("kv_fuzz_replay_");
  HeadlessOptions options;
  options.render = false;
  HeadlessStart(options);
  InitUpdateTable();
  FillGameScreens();
  if (LoadConfig() == -1 || LoadHiscore() == -1 || InitSystem() == -1) {
    std::fprintf(stderr, "fuzz: the game cannot start\n");
    std::exit(1);
  }
  HeadlessSetFrameHook(CountFrames, nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int words = LoadReplayBytes(data, size, false);
  if (words < 0) {
    FUZZ_CHECK(ReplayLoadError[0] != '\0');
    return 0;
  }
  FUZZ_CHECK(static_cast<size_t>(words) * 4 == size);
  // A mission replay is checked for its mission number too.
  const int32_t area = StartArea(words);
  if (area == 7 && LoadReplayBytes(data, size, true) < 0) return 0;

  // As the title loop starts a replay chosen in the browser.
  ResetActors();
  ResetObjectPools();
  ResetForChoice();
  ReplayPlayback = true;
  AreaNumber = area;
  if (area == 7) {
    MissionNumber = ReplayBuffer[RH_AREA_STATUS];
    MissionCharacter = ReplayBuffer[RH_AREA_SCORES];
    GameMode = GAME_MODE_CHALLENGE;
  }
  Current = Playback{};
  Current.frameLimit = words + FRAME_SLACK;
  Current.lastFrameCounter = FrameCounter;
  const bool started = area == 7 ? StartDemonicChallenge(0) : StartNormalGame(0);
  if (started) RunGameLoop(0);
  FUZZ_CHECK(!Current.overran);
  FUZZ_CHECK(ReplayCursor >= 0 && ReplayCursor <= REPLAY_BUFFER_WORDS);
  return 0;
}
