// Drawing one frame's background, scenery objects, player panels and HUD in
// each area, with the stand-in set loaded: draw calls per frame, time per
// frame and heap allocations per frame, on the GL renderer (headless,
// presented) and with the draw trace only (no renderer).

#include <chrono>
#include <cstdio>
#include <string>

#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/area/background_state.h"
#include "battle/game_state.h"
#include "battle/area/hud.h"
#include "battle/object_dispatch.h"
#include "battle/pools.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/random.h"
#include "tools/bench_support.h"   // the C library's allocator declarations ahead of the stand-ins
#include "tools/bench_allocations.h"
#include "tools/headless_loading.h"

namespace {

constexpr int FRAMES = 600;
constexpr int AREAS[] = {1, 2, 3, 4, 5, 7, 8};

struct Figures {
  double drawCalls = 0;      // per frame
  double microseconds = 0;   // per frame
  double allocations = 0;    // per frame
};

int32_t PlacePlayer(int p, int32_t x, int32_t y, int32_t character) {
  const int slot = AllocActor();
  auto& f = ActorPool.field;
  f[PLAYER_TYPE][slot] = OBJ_PLAYER;
  f[PLAYER_POS_X][slot] = x;
  f[PLAYER_POS_Y][slot] = y;
  f[PLAYER_LIFE][slot] = 3;
  f[PLAYER_MAX_LIFE][slot] = 5;
  f[PLAYER_MANA][slot] = 80;
  f[PLAYER_BOMB_GAUGE][slot] = 100;
  f[PLAYER_SCORE][slot] = 1234567;
  f[PLAYER_COMBO][slot] = 37;
  f[PLAYER_COMBO_TIMER][slot] = 60;
  f[PLAYER_CHARACTER][slot] = character;
  f[PLAYER_PLAYER_NO][slot] = p;
  PlayerSlots[p] = slot;
  return slot;
}

// A running phase of the area: two players and a boss with a gauge.
void SetUpArea(int area) {
  ResetActors();
  ResetEnemyBullets();
  ResetObjectPools();
  ClearBossGauges();
  SeedRandom(1);
  GameMode = area == 7 ? GAME_MODE_CHALLENGE : (area == 8 ? GAME_MODE_ETERNAL_BABEL : GAME_MODE_NORMAL);
  AreaNumber = area;
  AreaPhase = 2;
  WorldRunning = true;
  TimeStop = ImpactPause = SlowMotion = 0;
  ScrollPosA = 0;
  ScrollPosB = area == 2 ? -560 : 0;
  ScrollSpeed = 8;
  BackgroundTimer = 2000;
  PlacePlayer(0, 160, 200, 1);
  PlacePlayer(1, 320, 300, 2);
  AreaControllerSlot = AllocActor();
  auto& f = ActorPool.field;
  f[CTRL_TYPE][AreaControllerSlot] = OBJ_AREA_CONTROLLER;
  f[CTRL_TIME_LIMIT][AreaControllerSlot] = 2400;
  f[CTRL_BREAK_QUOTA][AreaControllerSlot] = 120;
  const int boss = AllocActor();
  f[ACTOR_TYPE][boss] = 534;
  f[ACTOR_HP][boss] = 900;
  f[ACTOR_MAX_HP][boss] = 1800;
  AddBossGauge(boss, 534 - OBJ_ENEMY_FIRST);
  AreaSpawns = 40;
  AreaShootDowns = 30;
  AreaBonusValid = true;
  AreaBonus = 12000;
}

void RunScenery() {
  for (int slot = 0; slot < SCENERY_SLOTS; slot++) {
    const int32_t type = SceneryPool.field[SCENERY_TYPE][slot];
    if (type == 0) continue;
    if (UpdateOperation update = UpdateFor(type)) update(slot);
  }
}

Figures Run(int area, bool render) {
  SetUpArea(area);
  uint64_t draws = 0;
  const uint64_t allocations0 = AllocationCount();
  const auto t0 = std::chrono::steady_clock::now();
  for (int frame = 0; frame < FRAMES; frame++) {
    HeadlessTraceClear();
    AdvanceFrameCounter();
    // The phase clock sweeps from late play into the tally: half the frames show it.
    AreaTimer = 2200 + frame % 400;
    DrawBackground(area);
    RunScenery();
    SetBlend(BLEND_NONE, 255);
    DrawPlayerPanel(0);
    DrawPlayerPanel(1);
    DrawGameHud();
    draws += static_cast<uint64_t>(HeadlessTraceCount());
    if (render) FlipScreen();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return {static_cast<double>(draws) / FRAMES, seconds * 1e6 / FRAMES,
          static_cast<double>(AllocationCount() - allocations0) / FRAMES};
}

bool StartLoaded(bool render) {
  HeadlessOptions options;
  options.render = render;
  options.trace = true;
  HeadlessStart(options);
  if (StartDxLib() != 0) return false;
  headless_loading::BeginLoading();
  LoadGraphics();
  InitUpdateTable();
  Config.frameRate = 0;
  return true;
}

}  // namespace

int main() {
  std::string folder;
  if (!bench::EnterStandInFolder("kv_bench_bg_", folder)) return 1;

  Figures gl[std::size(AREAS)], trace[std::size(AREAS)];
  for (bool render : {true, false}) {
    if (!StartLoaded(render)) {
      std::fprintf(stderr, "the library did not start\n");
      return 1;
    }
    if (render) Run(1, true);   // warm up the renderer
    for (size_t i = 0; i < std::size(AREAS); i++) (render ? gl : trace)[i] = Run(AREAS[i], render);
    EndDxLib();
  }
  bench::RemoveFolder(folder);

  std::printf("background, scenery, two player panels and the HUD, %d frames per area (half with the tally)\n", FRAMES);
  std::printf("area  draws/frame  GL us/frame  GL allocs/frame  trace-only us/frame  trace allocs/frame\n");
  for (size_t i = 0; i < std::size(AREAS); i++)
    std::printf("%4d  %11.1f  %11.1f  %15.1f  %19.1f  %18.1f\n", AREAS[i], gl[i].drawCalls, gl[i].microseconds,
                gl[i].allocations, trace[i].microseconds, trace[i].allocations);
  return 0;
}
