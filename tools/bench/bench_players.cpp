// Two players firing at full rate, headless: character 2 tapping SHOT (volleys,
// lances and bursts) beside character 3 holding it (blades and the
// familiar's shots), the game's own passes over the pools each frame. On the
// draw trace only (every draw hashed; one core) and on the GL renderer (every
// frame presented into the hidden window, 1280x960 unless --window WxH says
// otherwise, and finished; on one core and with llvmpipe's default threads, each a
// child process set up before its renderer starts): frames per second and
// the frame-time distribution, heap allocations per frame (every malloc of
// the process, the GL driver's included), the shots in flight and the peak
// memory.
//
// `bench_players --help` prints its use (USAGE below).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/players/player.h"
#include "shell/input.h"
#include "shell/random.h"
#include "tools/bench/bench_support.h"   // the C library's allocator declarations ahead of the stand-ins
#include "tools/bench/bench_allocations.h"
#include "tools/kvrun/arguments.h"
#include "tools/kvrun/headless_session.h"

namespace hs = headless_session;

namespace {

constexpr char USAGE[] = R"(bench_players: two players firing at full rate, headless

  bench_players [--frames N] [--mode trace|gl|both] [--window WxH]
  --frames N            frames measured (10 or more; default 3000)
  --mode trace|gl|both  which runs (default both; "trace": the draw trace only, "gl": the GL renderer)
  --window WxH          the window GL frames are presented into (default 1280x960)
  --help                this text

Prints, with the draw trace only on one core and on the GL renderer on one core and with
llvmpipe's default threads: frames per second and the frame-time distribution, the allocations a
frame, the shots in flight and the peak memory.
Exit status: 0 done; 1 a run failed; 2 the command line is refused.
)";

[[noreturn]] void Usage(const std::string& message) { tool_arguments::RefuseCommandLine("bench_players", message); }

template <int N>
void RunPool(ObjectPool<N>& pool) {
  for (int s = 0; s < N; ++s)
    if (UpdateOperation u = UpdateFor(pool.field[0][s])) u(s);
}

// The scene: an area in its scripted part, both players in place.
void SetUpScene() {
  ResetActors();
  ResetEnemyBullets();
  ResetObjectPools();
  SeedRandom(1);
  GameMode = GAME_MODE_NORMAL;
  AreaNumber = 1;
  AreaPhase = 1;
  PhaseLevel = 10;
  Difficulty = 1;
  WorldRunning = true;
  AreaControllerSlot = SpawnAreaController(1);
  ActorPool.field[CTRL_AREA_CLOCK][AreaControllerSlot] = 100;
  AreaTimer = 99;
  const int32_t settings[2][3] = {{2, 6, 160}, {3, 8, 320}};  // character, weapon, y
  for (int p = 0; p < 2; ++p) {
    const int slot = SpawnPlayer(p, settings[p][0]);
    ActorPool.field[PLAYER_WEAPON][slot] = settings[p][1];
    ActorPool.field[PLAYER_POS_X][slot] = 160;
    ActorPool.field[PLAYER_POS_Y][slot] = settings[p][2];
    ActorPool.field[PLAYER_VEL_X][slot] = 0;
  }
  ReplayCursor = 100;
}

// One game frame with the buttons of frame f: the passes the game loop makes
// over the player-side actors, the players, the shots, popups and bullets.
void RunFrame(int f, bool render) {
  AdvanceFrameCounter();
  ReplayCursor += 1;
  if (ReplayCursor > 200000) ReplayCursor = 100;
  const int32_t quistara = (f % 6 < 3 ? BTN_SHOT : 0) | (f % 240 < 120 ? BTN_UP : BTN_DOWN);
  const int32_t ruen = BTN_SHOT | ((f / 30) % 2 == 0 ? BTN_LEFT : BTN_RIGHT);
  ReplayBuffer[ReplayCursor] = quistara | (ruen << 16);
  if (!render) HeadlessTraceClear();
  SetBlend(BLEND_NONE, 255);
  if (render) DrawRectangle(0, 0, 640, 480, 0x102030, 1);
  for (int s = 0; s < ACTOR_SLOTS; ++s) {
    const int32_t t = ActorPool.field[ACTOR_TYPE][s];
    if (t == OBJ_FAMILIAR || t == OBJ_THROWN_WEAPON) UpdateFor(t)(s);
  }
  for (int p = 0; p < 2; ++p)
    if (HoldsPlayer(PlayerSlots[p])) UpdatePlayer(PlayerSlots[p]);
  RunPool(ShotPool);
  RunPool(PopupPool);
  RunPool(BulletPool);
  ProcessWindowMessages();
  if (render) FlipScreen();
}

int CountShots() {
  int n = 0;
  for (int s = 0; s < SHOT_SLOTS; ++s) n += ShotPool.field[0][s] == OBJ_PLAYER_SHOT;
  return n;
}

bool Run(bool render, int frames, const std::string& what) {
  hs::Session session;
  session.presentFrames = true;
  bench::UseWindow(session);
  if (!hs::Start(session, render, !render)) return false;
  SetFlipWaitsForVSync(0);
  SetUpScene();
  for (int f = 0; f < 120; ++f) RunFrame(f, render);  // warm up: the shots fill the screen
  long long shots = 0;
  bench::FrameTimes times;
  const uint64_t allocations0 = AllocationCount();
  for (int f = 0; f < frames; ++f) {
    const auto t0 = std::chrono::steady_clock::now();
    RunFrame(120 + f, render);
    times.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    shots += CountShots();   // outside the timing
  }
  const uint64_t allocations = AllocationCount() - allocations0;
  hs::Stop();
  std::printf("%-36s %d frames, %9.1f frames per second | %6.2f allocations per frame | "
              "%5.1f player shots in flight | peak memory %6.1f MiB\n",
              what.c_str(), frames, times.FramesPerSecond(), double(allocations) / frames, double(shots) / frames,
              bench::PeakMemoryMiB());
  if (render) std::printf("%-36s %s; %s\n", "", times.Describe().c_str(), bench::GlConditions().c_str());
  else std::printf("%-36s %s\n", "", bench::RunConditions().c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bench::TakeWindowOption(argc, argv, "bench_players");
  int frames = 3000;
  bool trace = true, gl = true;
  for (int i = 1; i < argc; i++) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--help") {
      tool_arguments::PrintUsage(USAGE);
    } else if (a == "--frames") {
      const std::string v = value();
      if (!tool_arguments::ReadNumber(v, 10, INT32_MAX, frames)) Usage("--frames takes 10 or more, not \"" + v + "\"");
    } else if (a == "--mode") {
      const std::string m = value();
      if (!bench::ReadRunMode(m, trace, gl)) Usage("--mode takes trace, gl or both, not \"" + m + "\"");
    } else {
      Usage("unknown option " + a);
    }
  }
  std::string data;
  if (!bench::EnterStandInFolder("kv_bench_players_", data)) return 1;
  bool ok = true;
  if (trace) {
    ok = !bench::InChild(bench::ONE_CORE, [&] {
            return Run(false, frames, "draw trace (hashed), one core:") ? std::vector<double>{1} : std::vector<double>{};
          }).empty();
  }
  for (bench::Cores cores : {bench::ONE_CORE, bench::DEFAULT_THREADS}) {
    if (!gl) break;
    ok = !bench::InChild(cores, [&] {
            const bool ran = Run(true, frames, "GL, " + bench::CoresName(cores) + ":");
            return ran ? std::vector<double>{1} : std::vector<double>{};
          }).empty() && ok;
  }
  bench::RemoveFolder(data);
  return ok ? 0 : 1;
}
