// Drawing one frame's background, scenery objects, player panels and HUD in
// each area, with the stand-in set loaded: draw calls per frame, time per
// frame and heap allocations per frame, on the GL renderer (headless, every
// frame presented into the hidden window, 1280x960 unless --window WxH says
// otherwise, and finished; on one core and with llvmpipe's default
// threads, with the frame-time distribution over all areas) and with the
// draw trace only (no renderer, every draw hashed, one core). Each run is a
// child process set up before its renderer starts.
//
// `bench_background_hud --help` prints its use (USAGE below).

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
#include "tools/bench/bench_support.h"   // the C library's allocator declarations ahead of the stand-ins
#include "tools/bench/bench_allocations.h"
#include "tools/kvrun/arguments.h"
#include "tools/kvrun/headless_loading.h"

namespace {

constexpr char USAGE[] = R"(bench_background_hud: one frame's background, scenery, panels and HUD in each area

  bench_background_hud [--window WxH]
  --window WxH          the window GL frames are presented into (default 1280x960)
  --help                this text

Prints, area by area, the draw calls, the time and the allocations a frame on the GL renderer
(on one core and with llvmpipe's default threads, with the frame-time distribution over all
areas) and with the draw trace only.
Exit status: 0 done; 1 the library did not start; 2 the command line is refused.
)";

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

bench::FrameTimes Times;   // every GL frame of a run

Figures Run(int area, bool render) {
  SetUpArea(area);
  uint64_t draws = 0;
  const uint64_t allocations0 = AllocationCount();
  const auto t0 = std::chrono::steady_clock::now();
  for (int frame = 0; frame < FRAMES; frame++) {
    const auto f0 = std::chrono::steady_clock::now();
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
    if (render) {
      FlipScreen();
      Times.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count());
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return {static_cast<double>(draws) / FRAMES, seconds * 1e6 / FRAMES,
          static_cast<double>(AllocationCount() - allocations0) / FRAMES};
}

bool StartLoaded(bool render) {
  HeadlessOptions options;
  options.render = render;
  options.trace = true;
  options.keepPresentedFrames = false;
  options.presentFrames = true;
  bench::UseWindow(options);
  HeadlessStart(options);
  if (StartDxLib() != 0) return false;
  headless_loading::BeginLoading();
  LoadGraphics();
  InitUpdateTable();
  Config.frameRate = 0;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bench::TakeWindowOption(argc, argv, "bench_background_hud");
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help")) tool_arguments::PrintUsage(USAGE);
    tool_arguments::RefuseCommandLine("bench_background_hud", std::string("unknown option ") + argv[i]);
  }
  std::string folder;
  if (!bench::EnterStandInFolder("kv_bench_bg_", folder)) return 1;
  std::printf("background, scenery, two player panels and the HUD, %d frames per area (half with the tally)\n", FRAMES);
  // Trace-only first: its figures go into every table.
  const std::vector<double> trace = bench::InChild(bench::ONE_CORE, [] {
    std::vector<double> out;
    if (!StartLoaded(false)) return out;
    for (int area : AREAS) {
      const Figures f = Run(area, false);
      out.insert(out.end(), {f.drawCalls, f.microseconds, f.allocations});
    }
    EndDxLib();
    return out;
  });
  int status = trace.size() == 3 * std::size(AREAS) ? 0 : 1;
  for (bench::Cores cores : {bench::ONE_CORE, bench::DEFAULT_THREADS}) {
    if (status != 0) break;
    const bool done = !bench::InChild(cores, [&] {
                         if (!StartLoaded(true)) return std::vector<double>{};
                         Run(1, true);   // warm up the renderer
                         Times = bench::FrameTimes{};
                         std::printf("GL renderer, %s\n", bench::CoresName(cores).c_str());
                         std::printf("area  draws/frame  GL us/frame  GL allocs/frame  trace-only us/frame  trace allocs/frame\n");
                         for (size_t i = 0; i < std::size(AREAS); i++) {
                           const Figures gl = Run(AREAS[i], true);
                           std::printf("%4d  %11.1f  %11.1f  %15.1f  %19.1f  %18.1f\n", AREAS[i], gl.drawCalls,
                                       gl.microseconds, gl.allocations, trace[3 * i + 1], trace[3 * i + 2]);
                         }
                         std::printf("  all areas: %s; %s\n", Times.Describe().c_str(), bench::GlConditions().c_str());
                         EndDxLib();
                         return std::vector<double>{1};
                       }).empty();
    if (!done) status = 1;
  }
  bench::RemoveFolder(folder);
  if (status != 0) std::fprintf(stderr, "the library did not start\n");
  return status;
}
