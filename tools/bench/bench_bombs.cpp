// Benchmark: bombs over a full screen of bullets. The enemy stress scene
// (tools/bench/stress_scene.h) with a second player; every 200 frames the bullet
// pool is topped up to 700 and both players bomb at once, each with the
// wave the launch adds (the time stop makes its own), going through the
// seven bomb kinds in turn. Frames per second with the draw trace only
// (every draw hashed) on one core, and on the GL renderer (headless,
// llvmpipe, every frame presented into the hidden window, 1280x960 unless
// --window WxH says otherwise, and finished) on one core and with llvmpipe's
// default threads,
// over all frames and over the frames the bombs are at work; the frame-time
// distribution; the heap allocations of the whole process per frame. Each
// run is a child process set up before its renderer starts.
//
// `bench_bombs --help` prints its use (USAGE below).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/players/bomb_effects.h"
#include "battle/players/bombs.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/graphics.h"
#include "tools/bench/bench_support.h"   // the C library's allocator declarations ahead of the stand-ins
#include "tools/bench/bench_allocations.h"
#include "tools/kvrun/arguments.h"
#include "tools/kvrun/headless_loading.h"
#include "tools/bench/stress_scene.h"

namespace {

constexpr char USAGE[] = R"(bench_bombs: two players bombing together over a full screen of bullets

  bench_bombs [--window WxH] [FRAMES] [trace]
  FRAMES                measured frames after a warm-up of 60 (1 or more; default 1400)
  trace                 the trace-only run alone (for profiling)
  --window WxH          the window GL frames are presented into (default 1280x960)
  --help                this text

Prints, with the draw trace only on one core and on the GL renderer on one core and with
llvmpipe's default threads: frames per second over all frames and while the bombs work, the
frame-time distribution, the allocations a frame.
Exit status: 0 done; 1 a run failed; 2 the command line is refused.
)";

constexpr int WARM_UP = 60;
constexpr int CYCLE = 200;            // frames between the players' bombs
constexpr int FULL_SCREEN = 700;      // bullets on the screen when they bomb

struct Figures {
  bench::FrameTimes times;
  double bombFps = 0;
  double allocationsPerFrame = 0;
  long bulletsAtBombs = 0;
  int bombs = 0;
};

int32_t SecondPlayer = 0;

void AddSecondPlayer() {
  auto& A = ActorPool.field;
  SecondPlayer = AllocActor();
  A[PLAYER_TYPE][SecondPlayer] = OBJ_PLAYER;
  A[PLAYER_POS_X][SecondPlayer] = 160;
  A[PLAYER_POS_Y][SecondPlayer] = 360;
  A[PLAYER_LIFE][SecondPlayer] = A[PLAYER_MAX_LIFE][SecondPlayer] = 3;
  A[PLAYER_INVULNERABLE][SecondPlayer] = stress_scene::NEVER;
  A[PLAYER_CHARACTER][SecondPlayer] = 1;
  A[PLAYER_PLAYER_NO][SecondPlayer] = 1;
  A[PLAYER_SERIAL][SecondPlayer] = PLAYER_SERIAL_BASE + SecondPlayer;
  PlayerSlots[1] = SecondPlayer;
}

// Slow bullets over the whole screen until the pool holds `count`.
void TopUpBullets(int count) {
  int live = stress_scene::Count().bullets;
  for (int i = 0; live < count && i < 4 * count; ++i) {
    const int32_t x = 16 + (i * 37) % 608;
    const int32_t y = 16 + (i * 53) % 448;
    if (SpawnEnemyBullet(x, y, (i * 97) % 1024, 64, 768 + 4 * (i % 8), 0, 0) >= 0) ++live;
  }
}

// Both players bomb: player 1 with kind k, player 2 with the next kind.
void BothBomb(int k) {
  for (int n = 0; n < 2; ++n) {
    const int32_t p = PlayerSlots[n];
    const int32_t weapon = (k + n) % BOMB_KINDS;
    auto& A = ActorPool.field;
    A[PLAYER_WEAPON][p] = weapon;
    A[PLAYER_CHARACTER][p] = weapon == 6 ? 2 : 1;
    A[PLAYER_BOMB_GAUGE][p] = 100;
    SpawnBombObject(A[PLAYER_POS_X][p], A[PLAYER_POS_Y][p], 0, p, 0);
    if (weapon != 2) SpawnBulletCancel(A[PLAYER_POS_X][p], A[PLAYER_POS_Y][p], WAVE_BOMB, p);
  }
}

bool BombsAtWork() {
  for (int s = 0; s < ACTOR_SLOTS; ++s) {
    const int32_t t = ActorPool.field[ACTOR_TYPE][s];
    if (t == OBJ_BOMB || t == OBJ_BULLET_CANCEL) return true;
  }
  return false;
}

// One game frame's pools in their order, every actor kind included.
void Frame() {
  AdvanceFrameCounter();
  if (TimeStop > 0) TimeStop -= 1;
  SetBlend(BLEND_NONE, 255);
  DrawRectangle(0, 0, 640, 480, GetColorValue(8, 8, 24), 1);
  SetDrawFilterMode(1);
  for (int slot = 0; slot < ACTOR_SLOTS; ++slot) {
    const int32_t type = ActorPool.field[ACTOR_TYPE][slot];
    if (IsEnemyType(type)) {
      UpdateEnemyOperation(slot);
    } else if (type != OBJ_PLAYER && type != OBJ_AREA_CONTROLLER && type != 0) {
      if (UpdateOperation update = UpdateFor(type)) update(slot);
    }
  }
  stress_scene::RunPool(ShotPool);
  stress_scene::RunPool(PopupPool);
  SetBlend(BLEND_NONE, 255);
  stress_scene::RunPool(BulletPool);
  DrawEnemyBullets();
  SetDrawFilterMode(0);
  SetBlend(BLEND_NONE, 255);
}

Figures Run(bool render, int frames) {
  Figures out;
  HeadlessOptions options;
  options.render = render;
  options.trace = !render;
  options.keepPresentedFrames = false;
  options.presentFrames = true;
  bench::UseWindow(options);
  HeadlessStart(options);
  if (StartDxLib() != 0) {
    std::fprintf(stderr, "the library did not start\n");
    return out;
  }
  headless_loading::BeginLoading();
  LoadGraphics();
  InitUpdateTable();
  stress_scene::Start(1);
  AddSecondPlayer();
  PhaseLevel = 10;
  int kind = 0;
  auto frame = [&](int f) {
    if (f % CYCLE == 0) {
      TopUpBullets(FULL_SCREEN);
      out.bulletsAtBombs += stress_scene::Count().bullets;
      BothBomb(kind);
      kind = (kind + 2) % BOMB_KINDS;
      out.bombs += 2;
    }
    Frame();
    ProcessWindowMessages();
    FlipScreen();
    if (!render) HeadlessTraceClear();
  };
  for (int f = 0; f < WARM_UP; ++f) frame(f + 1);   // no bomb in the warm-up
  out.bombs = 0;
  out.bulletsAtBombs = 0;
  const uint64_t allocationsBefore = AllocationCount();
  double bombSeconds = 0;
  int bombFrames = 0;
  for (int f = 0; f < frames; ++f) {
    const auto t0 = std::chrono::steady_clock::now();
    frame(f);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    out.times.Add(s * 1000);
    if (BombsAtWork()) {
      bombSeconds += s;
      bombFrames += 1;
    }
  }
  out.allocationsPerFrame = static_cast<double>(AllocationCount() - allocationsBefore) / frames;
  out.bombFps = bombFrames > 0 ? bombFrames / bombSeconds : 0;
  EndDxLib();
  return out;
}

void Print(const std::string& what, const Figures& f, bool render) {
  if (render) std::printf("  %-40s %s; %s\n", what.c_str(), f.times.Describe().c_str(), bench::GlConditions().c_str());
  std::printf("  %-40s %8.0f frames per second, %8.0f while bombs work%s%s\n", render ? "" : what.c_str(),
              f.times.FramesPerSecond(), f.bombFps, render ? "" : "; ", render ? "" : bench::RunConditions().c_str());
  std::printf("  %-40s %d bombs over %ld bullets on average, %.2f allocations per frame\n", "", f.bombs,
              f.bombs > 0 ? 2 * f.bulletsAtBombs / f.bombs : 0, f.allocationsPerFrame);
}

}  // namespace

int main(int argc, char** argv) {
  bench::TakeWindowOption(argc, argv, "bench_bombs");
  int frames = 1400;
  bool traceOnly = false;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") tool_arguments::PrintUsage(USAGE);
    if (a.size() > 1 && a[0] == '-') {
      tool_arguments::RefuseCommandLine("bench_bombs", "unknown option " + a);
    } else if (positional == 0 && tool_arguments::ReadNumber(a, 1, INT32_MAX, frames)) {
      positional = 1;
    } else if (positional < 2 && a == "trace") {
      traceOnly = true;
      positional = 2;
    } else {
      tool_arguments::RefuseCommandLine("bench_bombs", "it takes [FRAMES] [trace], FRAMES 1 or more, not \"" + a + "\"");
    }
  }
  std::string folder;
  if (!bench::EnterStandInFolder("kv_bench_bombs_", folder)) return 1;
  std::printf("two players bombing over %d bullets every %d frames, %d frames after %d of warm-up\n", FULL_SCREEN,
              CYCLE, frames, WARM_UP);
  int status = 0;
  const bool traced = !bench::InChild(bench::ONE_CORE, [&] {
                         Print("draw trace (each draw hashed), one core:", Run(false, frames), false);
                         return std::vector<double>{1};
                       }).empty();
  if (!traced) status = 1;
  for (bench::Cores cores : {bench::ONE_CORE, bench::DEFAULT_THREADS}) {
    if (traceOnly || status != 0) break;
    const bool done = !bench::InChild(cores, [&] {
                         Run(true, 10);   // warms the renderer up
                         Print("GL renderer, " + bench::CoresName(cores) + ":", Run(true, frames), true);
                         return std::vector<double>{1};
                       }).empty();
    if (!done) status = 1;
  }
  bench::RemoveFolder(folder);
  return status;
}
