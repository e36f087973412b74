// Two players firing at full rate, headless: character 2 tapping SHOT (volleys,
// lances and bursts) beside character 3 holding it (blades and the
// familiar's shots), the game's own passes over the pools each frame. On the
// draw trace only and on the GL renderer: frames per second, heap
// allocations per frame (every malloc of the process, the GL driver's
// included), the shots in flight and the peak memory.
//
//   bench_players [--frames N] [--mode trace|gl|both]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "battle/players/player.h"
#include "shell/input.h"
#include "shell/random.h"
#include "tools/bench_support.h"   // the C library's allocator declarations ahead of the stand-ins
#include "tools/bench_allocations.h"
#include "tools/headless_session.h"

namespace hs = headless_session;

namespace {

[[noreturn]] void Usage(const char* message) {
  std::fprintf(stderr, "bench_players: %s (see the top of tools/bench_players.cpp)\n", message);
  std::exit(2);
}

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

bool Run(bool render, int frames) {
  hs::Session session;
  if (!hs::Start(session, render, !render)) return false;
  SetFlipWaitsForVSync(0);
  SetUpScene();
  for (int f = 0; f < 120; ++f) RunFrame(f, render);  // warm up: the shots fill the screen
  long long shots = 0;
  const uint64_t allocations0 = AllocationCount();
  const auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    RunFrame(120 + f, render);
    shots += CountShots();
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  const uint64_t allocations = AllocationCount() - allocations0;
  hs::Stop();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%-10s %d frames in %8.1f ms: %9.1f frames per second | %6.2f allocations per frame | "
              "%5.1f player shots in flight | peak memory %6.1f MiB\n",
              render ? "GL" : "trace-only", frames, ms, ms > 0 ? frames * 1000.0 / ms : 0.0,
              double(allocations) / frames, double(shots) / frames, usage.ru_maxrss / 1024.0);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 3000;
  bool trace = true, gl = true;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) Usage("a value is missing");
      return argv[++i];
    };
    if (!std::strcmp(a, "--frames")) {
      frames = std::atoi(value());
    } else if (!std::strcmp(a, "--mode")) {
      const char* m = value();
      trace = !std::strcmp(m, "trace") || !std::strcmp(m, "both");
      gl = !std::strcmp(m, "gl") || !std::strcmp(m, "both");
      if (!trace && !gl) Usage("--mode takes trace, gl or both");
    } else {
      Usage("unknown option");
    }
  }
  if (frames < 10) Usage("--frames takes 10 or more");
  bench::UseOneCore();
  std::string data;
  if (!bench::EnterStandInFolder("kv_bench_players_", data)) return 2;
  bool ok = true;
  if (trace) ok = Run(false, frames) && ok;
  if (gl) ok = Run(true, frames) && ok;
  bench::RemoveFolder(data);
  return ok ? 0 : 1;
}
