// Benchmark: the enemy stress scene (tools/stress_scene.h): eight turrets
// keeping 700 and more bullets alive, with lasers and a gravity well, over
// the stand-in data set. Frames per second with the draw trace only on one
// core, and with the GL renderer (headless, llvmpipe); the heap allocations
// of the whole process per frame while the scene runs.
//
//   bench_enemies [frames] [trace]   measured frames after a warm-up of 60 (default 600);
//                                    "trace": the trace-only run alone (for profiling)
//   bench_enemies --phase A:P [--difficulty D] [--frames N] [--player C:W]
//                                    a real area phase in place of the scene: a practice
//                                    game of area A played by the playtests' good player
//                                    (tools/playtest_player.h) is recorded, then played
//                                    back, and the first N frames (default 1200) of
//                                    phase P's scripted part are measured the same ways;
//                                    difficulty default 3 (DEMONIC); the player's character
//                                    1..3 and weapon 0..9 default 1:0 (area 4's phase 4
//                                    picks its rival by them)
//   bench_enemies --mission N:C [--frames N]
//                                    the same with the boss fight of demonic-challenge
//                                    mission N played with character C (0..2) by the
//                                    good player (the area bosses are missions 4, 12, 24)

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/graphics.h"
#include "tools/bench_support.h"   // the C library's allocator declarations ahead of the stand-ins
#include "tools/bench_allocations.h"
#include "tools/headless_loading.h"
#include "tools/headless_session.h"
#include "tools/playtest_player.h"
#include "tools/stress_scene.h"

namespace {

struct Figures {
  double fps = 0;
  double cpuFps = 0;   // by the processor time of the main thread: what other load takes away does not count
  double allocationsPerFrame = 0;
  int fewestBullets = 1 << 30, mostBullets = 0, mostLasers = 0, wells = 0;
};

constexpr int WARM_UP = 60;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

Figures Run(bool render, int frames) {
  Figures out;
  HeadlessOptions options;
  options.render = render;
  options.trace = !render;
  HeadlessStart(options);
  if (StartDxLib() != 0) {
    std::fprintf(stderr, "the library did not start\n");
    return out;
  }
  headless_loading::BeginLoading();
  LoadGraphics();
  InitUpdateTable();
  stress_scene::Start(1);
  auto frame = [&] {
    stress_scene::Frame();
    ProcessWindowMessages();
    FlipScreen();
    if (!render) HeadlessTraceClear();
  };
  for (int f = 0; f < WARM_UP; ++f) frame();
  const uint64_t allocationsBefore = AllocationCount();
  double seconds = 0;
  const double cpuBefore = ThreadSeconds();
  for (int f = 0; f < frames; ++f) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Counted outside the timing: four scans of the pools.
    const stress_scene::Counts c = stress_scene::Count();
    if (c.bullets < out.fewestBullets) out.fewestBullets = c.bullets;
    if (c.bullets > out.mostBullets) out.mostBullets = c.bullets;
    if (c.lasers > out.mostLasers) out.mostLasers = c.lasers;
    if (c.wells > out.wells) out.wells = c.wells;
  }
  out.allocationsPerFrame = static_cast<double>(AllocationCount() - allocationsBefore) / frames;
  out.fps = frames / seconds;
  out.cpuFps = frames / (ThreadSeconds() - cpuBefore);
  EndDxLib();
  return out;
}

void Print(const char* what, const Figures& f) {
  std::printf("  %-34s %8.0f frames per second (%.0f by its thread's processor time), %.2f allocations per frame\n",
              what, f.fps, f.cpuFps, f.allocationsPerFrame);
  std::printf("  %-34s bullets %d..%d, lasers up to %d, wells %d\n", "", f.fewestBullets, f.mostBullets,
              f.mostLasers, f.wells);
}

// --- a real area phase ---------------------------------------------------------

namespace hs = headless_session;

struct PhaseRun {
  int area = 3, phase = 1, difficulty = 3;
  int frames = 1200;
  int mission = -1, character = 0;   // a mission's boss fight in place of a practice phase
  int playerCharacter = 1, playerWeapon = 0;   // the practice game's player
};

playtest_player::GoodPlayer Player;
bool Recording = false;

void PlayerHook(uint64_t pump, void* context) {
  hs::FrameHook(pump, context);
  if (Recording) HeadlessSetRawInput(hs::PlayerDevice(0), playtest_player::GoodInput(Player));
}

// Records the practice game up to the end of the phase into path.
bool RecordPhase(const PhaseRun& r, const std::string& path) {
  hs::Session session;
  session.keepFrames = false;
  session.keepTraceEntries = false;
  session.onFrame = [&r](const hs::FrameDigest&) {
    if (AreaPhase > r.phase) HeadlessRequestClose();
  };
  if (!hs::Start(session, false, true)) return false;
  HeadlessSetFrameHook(PlayerHook, nullptr);
  Config.difficulty = r.difficulty;
  Config.storyDemoOff = 1;
  const PresetPlayer players[2] = {{r.playerCharacter, r.playerWeapon}, {0, 0}};
  Player = {};
  Recording = true;
  if (r.mission >= 0) {
    hs::GameStart start;
    start.mode = hs::GameStart::MISSION;
    start.mission = r.mission;
    start.character = r.character;
    hs::RecordGameAs(session, start);
  } else {
    hs::RecordGame(session, players, r.area, true);
  }
  Recording = false;
  const bool saved = hs::SaveStream(path.c_str(), false);
  hs::Stop();
  return saved;
}

// Plays the recorded game back and times the phase's frames: from the end of
// one game frame to the end of the next, so each measure holds a whole frame
// (its pump, update, drawing and presentation).
Figures PlayPhase(const PhaseRun& r, const std::string& path, bool render) {
  Figures out;
  hs::Session session;
  session.keepFrames = false;
  session.keepTraceEntries = false;
  if (!hs::Start(session, render, true)) return out;
  if (LoadReplayFile(path.c_str(), false) < 0) {
    hs::Stop();
    return out;
  }
  int measured = 0;
  double seconds = 0;
  double cpu = 0;
  uint64_t allocations = 0;
  auto last = std::chrono::steady_clock::now();
  double lastCpu = ThreadSeconds();
  uint64_t lastAllocations = AllocationCount();
  session.onFrame = [&](const hs::FrameDigest&) {
    const auto now = std::chrono::steady_clock::now();
    const double nowCpu = ThreadSeconds();
    const uint64_t nowAllocations = AllocationCount();
    const bool inPhase = AreaPhase == r.phase && AreaTimer > 0 && AreaTimer < AreaTimeLimit();
    if (inPhase && measured < r.frames) {
      measured += 1;
      seconds += std::chrono::duration<double>(now - last).count();
      cpu += nowCpu - lastCpu;
      allocations += nowAllocations - lastAllocations;
      const stress_scene::Counts c = stress_scene::Count();
      if (c.bullets < out.fewestBullets) out.fewestBullets = c.bullets;
      if (c.bullets > out.mostBullets) out.mostBullets = c.bullets;
      if (c.lasers > out.mostLasers) out.mostLasers = c.lasers;
      if (c.enemies > out.wells) out.wells = c.enemies;   // the most enemies, in the wells' place
    }
    if (measured >= r.frames || AreaPhase > r.phase) HeadlessRequestClose();
    last = std::chrono::steady_clock::now();
    lastCpu = ThreadSeconds();
    lastAllocations = AllocationCount();
  };
  hs::PlayStream(session);
  hs::Stop();
  if (measured > 0) {
    out.fps = measured / seconds;
    out.cpuFps = measured / cpu;
    out.allocationsPerFrame = static_cast<double>(allocations) / measured;
  }
  if (r.mission >= 0) std::printf("  %d frames of mission %d measured\n", measured, r.mission);
  else std::printf("  %d frames of area %d phase %d measured\n", measured, r.area, r.phase);
  return out;
}

int RunPhase(const PhaseRun& r, const std::string& folder) {
  const std::string path = folder + "/phase.rpy";
  if (!RecordPhase(r, path)) {
    std::fprintf(stderr, "bench_enemies: the phase could not be recorded\n");
    return 1;
  }
  if (r.mission >= 0)
    std::printf("mission %d with character %d, played by the good player, %d frames of its fight\n", r.mission,
                r.character, r.frames);
  else
    std::printf("area %d phase %d at difficulty %d, played by the good player (character %d, weapon %d), %d frames "
                "of its scripted part\n",
                r.area, r.phase, r.difficulty, r.playerCharacter, r.playerWeapon, r.frames);
  if (PlayPhase(r, path, true).fps == 0) {   // warms the renderer up
    if (r.mission >= 0)
      std::fprintf(stderr, "bench_enemies: the good player's mission %d ended before its fight\n", r.mission);
    else
      std::fprintf(stderr, "bench_enemies: the good player's game ended before area %d phase %d (try a lower difficulty)\n",
                   r.area, r.phase);
    return 1;
  }
  const Figures gl = PlayPhase(r, path, true);
  const bool pinned = bench::UseOneCore();
  const Figures trace = PlayPhase(r, path, false);
  auto print = [](const char* what, const Figures& f) {
    std::printf("  %-34s %8.0f frames per second (%.0f by its thread's processor time), %.2f allocations per frame\n",
                what, f.fps, f.cpuFps, f.allocationsPerFrame);
    std::printf("  %-34s bullets %d..%d, lasers up to %d, enemies up to %d\n", "", f.fewestBullets, f.mostBullets,
                f.mostLasers, f.wells);
  };
  print("GL renderer (llvmpipe, headless):", gl);
  print(pinned ? "draw trace only, one core:" : "draw trace only (not pinned):", trace);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && (std::string(argv[1]) == "--phase" || std::string(argv[1]) == "--mission")) {
    PhaseRun r;
    for (int i = 1; i + 1 < argc; i += 2) {
      const std::string a = argv[i];
      if (a == "--phase" && std::sscanf(argv[i + 1], "%d:%d", &r.area, &r.phase) == 2) continue;
      if (a == "--mission" && std::sscanf(argv[i + 1], "%d:%d", &r.mission, &r.character) == 2) {
        if (r.mission < 0 || r.mission > 47 || r.character < 0 || r.character > 2) return 2;
        r.phase = 4;   // a mission's fight is the boss phase of its area
        continue;
      }
      if (a == "--player" && std::sscanf(argv[i + 1], "%d:%d", &r.playerCharacter, &r.playerWeapon) == 2) {
        if (r.playerCharacter < 1 || r.playerCharacter > 3 || r.playerWeapon < 0 || r.playerWeapon > 9) return 2;
        continue;
      }
      if (a == "--difficulty") r.difficulty = std::atoi(argv[i + 1]);
      else if (a == "--frames") r.frames = std::atoi(argv[i + 1]);
      else return 2;
    }
    std::string folder;
    if (!bench::EnterStandInFolder("kv_bench_enemies_", folder)) return 1;
    const int status = RunPhase(r, folder);
    bench::RemoveFolder(folder);
    return status;
  }
  const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  if (frames < 1) return 2;
  std::string folder;
  if (!bench::EnterStandInFolder("kv_bench_enemies_", folder)) return 1;
  const bool traceOnly = argc > 2 && std::string(argv[2]) == "trace";
  Figures gl;
  if (!traceOnly) {
    Run(true, 10);   // warms the renderer up
    gl = Run(true, frames);
  }
  const bool pinned = bench::UseOneCore();
  const Figures trace = Run(false, frames);
  std::printf("enemy stress scene, %d frames after %d of warm-up\n", frames, WARM_UP);
  if (!traceOnly) Print("GL renderer (llvmpipe, headless):", gl);
  Print(pinned ? "draw trace only, one core:" : "draw trace only (not pinned):", trace);
  bench::RemoveFolder(folder);
  return 0;
}
