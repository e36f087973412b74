// Benchmark: the enemy stress scene (tools/bench/stress_scene.h): eight turrets
// keeping 700 and more bullets alive, with lasers and a gravity well, over
// the stand-in data set; or a real area phase. Frames per second without a
// renderer on one core, twice: with the draw trace (every draw hashed and,
// in a phase, the state and the stream hashed every frame, as the runner
// checks a replay) and with no trace and no digests (the game's own work);
// on the GL renderer (headless, llvmpipe, every frame presented into the
// hidden window, 1280x960 unless --window WxH says otherwise, and finished)
// on one core and with llvmpipe's default threads: the frame-time
// distribution, the fill (pixels the draws cover, in 640x480 screens a
// frame), the heap allocations per frame of the whole process (the game's
// own are the run without a renderer's; the rest are the GL driver's), the
// peak memory and where the memory is at the end (the libraries' code, the
// heap, our pictures' textures in it). Each run is a child process set up before its renderer
// starts; a one-core run takes the least busy core and names it.
//
//   bench_enemies [frames] [trace]   the scene: measured frames after a warm-up of 60 (default 600);
//                                    "trace": the runs without a renderer alone (for profiling)
//   bench_enemies --phase A:P [options]
//                                    a real area phase: a practice game of area A played by
//                                    the playtests' good player (tools/playtest/playtest_player.h) is
//                                    recorded, then played back, and every frame of phase P's
//                                    scripted part is measured (the frames before it are played
//                                    without drawing, but for a warm-up of 300 drawn frames)
//   bench_enemies --mission N:C [options]
//                                    the same with the boss fight of demonic-challenge mission N
//                                    played with character C (0..2) by the good player (the area
//                                    bosses are missions 4, 12, 24)
//   options: --difficulty D          0..3 (default 3, DEMONIC)
//            --player C:W[,C:W]      the practice game's player: character 1..3, weapon 0..9
//                                    (default 1:0; area 4 picks its bosses by them); a second
//                                    C:W: two players, both played by the good player
//            --frames N              at most N frames of the phase (default: all of it)
//            --mode trace|gl|both    which runs (default both; "trace": those without a renderer)
//            --save-replay FILE      keep the recorded game
//            --replay FILE           play FILE (made with --save-replay) instead of recording
//   every form: --window WxH            the window GL frames are presented into (default 1280x960)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/graphics.h"
#include "tools/bench/bench_support.h"   // the C library's allocator declarations ahead of the stand-ins
#include "tools/bench/bench_allocations.h"
#include "tools/kvrun/headless_loading.h"
#include "tools/kvrun/headless_session.h"
#include "tools/playtest/playtest_player.h"
#include "tools/bench/stress_scene.h"

namespace {

constexpr double SCREEN_PIXELS = 640.0 * 480.0;

struct Figures {
  bench::FrameTimes times;
  double cpuSeconds = 0;   // the main thread's processor time over the measured frames
  uint64_t allocations = 0;
  uint64_t filled = 0;     // pixels covered by the measured frames' draws
  uint64_t mostFilled = 0; // by the draws of one frame, at most
  std::string memory;      // where the memory was at the end (GL runs)
  int fewestBullets = 1 << 30, mostBullets = 0, mostLasers = 0, mostEnemies = 0, wells = 0;

  void Count(const stress_scene::Counts& c) {
    fewestBullets = std::min(fewestBullets, c.bullets);
    mostBullets = std::max(mostBullets, c.bullets);
    mostLasers = std::max(mostLasers, c.lasers);
    mostEnemies = std::max(mostEnemies, c.enemies);
    wells = std::max(wells, c.wells);
  }
  double AllocationsPerFrame() const { return times.Count() ? double(allocations) / times.Count() : 0; }
  double ScreensPerFrame() const { return times.Count() ? filled / SCREEN_PIXELS / times.Count() : 0; }
};

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The runs of a benchmark.
enum RunKind {
  TRACED,   // no renderer; every draw traced and hashed (in a phase also the state, every frame)
  BARE,     // no renderer, no trace, no digests: the game's own work
  GL,       // the GL renderer, every frame presented and finished
};

// The figures of one run as its child prints them. ours: the run without
// a renderer's allocations per frame (the game's own), or -1 when unknown.
void Print(const std::string& what, const Figures& f, RunKind kind, double ours) {
  if (kind != GL) {
    std::printf("  %-46s %9.0f frames per second (%.0f by its thread's processor time), %.2f allocations per frame; "
                "peak memory %.1f MiB; %s\n",
                what.c_str(), f.times.FramesPerSecond(), f.times.Count() / f.cpuSeconds, f.AllocationsPerFrame(),
                bench::PeakMemoryMiB(), bench::RunConditions().c_str());
  } else {
    std::printf("  %-46s %s\n", what.c_str(), f.times.Describe().c_str());
    std::printf("  %-46s fill %.2f screens a frame (%.2f at most); %.1f allocations per frame", "",
                f.ScreensPerFrame(), f.mostFilled / SCREEN_PIXELS, f.AllocationsPerFrame());
    if (ours >= 0) std::printf(" (the game's %.2f, the driver's %.1f)", ours, f.AllocationsPerFrame() - ours);
    std::printf("; peak memory %.1f MiB; %s\n", bench::PeakMemoryMiB(), bench::GlConditions().c_str());
    std::printf("  %-46s at the end %s\n", "", f.memory.c_str());
  }
  std::printf("  %-46s bullets %d..%d, lasers up to %d, enemies up to %d, wells %d\n", "", f.fewestBullets,
              f.mostBullets, f.mostLasers, f.mostEnemies, f.wells);
}

// --- the stress scene ----------------------------------------------------------

constexpr int WARM_UP = 60;

Figures RunScene(RunKind kind, int frames) {
  Figures out;
  const bool render = kind == GL;
  HeadlessOptions options;
  options.render = render;
  options.trace = kind == TRACED;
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
  auto frame = [&] {
    stress_scene::Frame();
    ProcessWindowMessages();
    FlipScreen();
    if (!render) HeadlessTraceClear();
  };
  for (int f = 0; f < WARM_UP; ++f) frame();
  const uint64_t allocationsBefore = AllocationCount();
  const uint64_t filledBefore = HeadlessFilledPixels();
  const double cpuBefore = ThreadSeconds();
  double uncounted = 0;
  for (int f = 0; f < frames; ++f) {
    const auto t0 = std::chrono::steady_clock::now();
    const uint64_t filled0 = HeadlessFilledPixels();
    frame();
    out.mostFilled = std::max(out.mostFilled, HeadlessFilledPixels() - filled0);
    out.times.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    const double c0 = ThreadSeconds();
    out.Count(stress_scene::Count());   // outside the timing: four scans of the pools
    uncounted += ThreadSeconds() - c0;
  }
  out.cpuSeconds = ThreadSeconds() - cpuBefore - uncounted;
  out.allocations = AllocationCount() - allocationsBefore;
  out.filled = HeadlessFilledPixels() - filledBefore;
  if (render) out.memory = bench::MemoryBreakdown();
  EndDxLib();
  return out;
}

int RunSceneMode(int frames, bool traceOnly) {
  std::printf("enemy stress scene, %d frames after %d of warm-up\n", frames, WARM_UP);
  const std::vector<double> traced = bench::InChild(bench::ONE_CORE, [&] {
    const Figures f = RunScene(TRACED, frames);
    Print("draw trace (each draw hashed), one core:", f, TRACED, -1);
    return std::vector<double>{1};
  });
  const std::vector<double> bare = bench::InChild(bench::ONE_CORE, [&] {
    const Figures f = RunScene(BARE, frames);
    Print("no renderer, no trace, one core:", f, BARE, -1);
    return std::vector<double>{f.AllocationsPerFrame()};
  });
  if (traced.empty() || bare.empty()) return 1;
  if (traceOnly) return 0;
  for (bench::Cores cores : {bench::ONE_CORE, bench::DEFAULT_THREADS}) {
    const std::vector<double> done = bench::InChild(cores, [&] {
      RunScene(GL, 10);   // warms the renderer up
      const Figures f = RunScene(GL, frames);
      Print("GL renderer, " + bench::CoresName(cores) + ":", f, GL, bare[0]);
      return std::vector<double>{1};
    });
    if (done.empty()) return 1;
  }
  return 0;
}

// --- a real area phase ---------------------------------------------------------

namespace hs = headless_session;

constexpr int PHASE_WARM_UP = 300;   // drawn frames before the measured ones

struct PhaseRun {
  int area = 3, phase = 1, difficulty = 3;
  int frames = 0;                      // 0: the whole phase
  int mission = -1, character = 0;     // a mission's boss fight in place of a practice phase
  PresetPlayer players[2] = {{1, 0}, {0, 0}};   // the practice game's players (character 0: none)
  bool trace = true, gl = true;
  std::string saveReplay, replay;
};

playtest_player::GoodPlayer Players[2];
int PlayerCount = 1;
bool Recording = false;

void PlayerHook(uint64_t pump, void* context) {
  hs::FrameHook(pump, context);
  if (!Recording) return;
  for (int p = 0; p < PlayerCount; ++p) HeadlessSetRawInput(hs::PlayerDevice(p), playtest_player::GoodInput(Players[p]));
}

bool InPhase(const PhaseRun& r) { return AreaPhase == r.phase && AreaTimer > 0 && AreaTimer < AreaTimeLimit(); }

// Records the practice game (or the mission) up to the end of the phase into path.
bool RecordPhase(const PhaseRun& r, const std::string& path) {
  hs::Session session;
  session.keepFrames = false;
  session.keepTraceEntries = false;
  session.onFrame = [&r](const hs::FrameDigest&) {
    if (AreaPhase > r.phase) HeadlessRequestClose();
  };
  session.joypads = hs::SESSION_JOYPADS;   // player 2 plays on a joypad
  if (!hs::Start(session, false, true)) return false;
  HeadlessSetFrameHook(PlayerHook, nullptr);
  Config.difficulty = r.difficulty;
  Config.storyDemoOff = 1;
  PlayerCount = r.players[1].character > 0 ? 2 : 1;
  for (int p = 0; p < 2; ++p) {
    Players[p] = {};
    Players[p].playerNo = p;
  }
  Recording = true;
  if (r.mission >= 0) {
    hs::GameStart start;
    start.mode = hs::GameStart::MISSION;
    start.mission = r.mission;
    start.character = r.character;
    hs::RecordGameAs(session, start);
  } else {
    hs::RecordGame(session, r.players, r.area, true);
  }
  Recording = false;
  const bool saved = hs::SaveStream(path.c_str(), false);
  hs::Stop();
  return saved;
}

// Plays the recorded game back and times the phase's frames: from the end
// of one game frame to the end of the next, so each measure holds a whole
// frame (its pump, update, drawing and presentation). firstFrame: the game
// frame where the phase begins, when known (the drawing starts a warm-up
// before it; until then the frames reach the trace only); the run finds it
// and leaves it there.
Figures PlayPhase(const PhaseRun& r, const std::string& path, RunKind kind, uint64_t& firstFrame) {
  Figures out;
  const bool render = kind == GL;
  hs::Session session;
  session.keepFrames = false;
  session.keepTraceEntries = false;
  session.takeDigests = kind == TRACED;
  session.joypads = hs::SESSION_JOYPADS;
  session.presentFrames = true;   // every frame presented and finished, as a window shows it
  bench::UseWindow(session);
  if (!hs::Start(session, render, kind == TRACED)) return out;
  if (LoadReplayFile(path.c_str(), false) < 0) {
    hs::Stop();
    return out;
  }
  if (render) HeadlessSetRendering(firstFrame == 0);
  auto last = std::chrono::steady_clock::now();
  double lastCpu = ThreadSeconds();
  uint64_t lastAllocations = AllocationCount();
  uint64_t lastFilled = HeadlessFilledPixels();
  bool measuring = false;
  session.onFrame = [&](const hs::FrameDigest& d) {
    const auto now = std::chrono::steady_clock::now();
    const double nowCpu = ThreadSeconds();
    const uint64_t nowAllocations = AllocationCount();
    const uint64_t nowFilled = HeadlessFilledPixels();
    if (render && firstFrame > 0 && d.frame + PHASE_WARM_UP + 1 >= firstFrame) HeadlessSetRendering(true);
    // A frame is measured from the end of the one before: the phase's
    // first frame is the one after the frame that began it.
    const bool limitReached = r.frames > 0 && out.times.Count() >= r.frames;
    if (measuring && !limitReached) {
      out.times.Add(std::chrono::duration<double, std::milli>(now - last).count());
      out.cpuSeconds += nowCpu - lastCpu;
      out.allocations += nowAllocations - lastAllocations;
      out.filled += nowFilled - lastFilled;
      out.mostFilled = std::max(out.mostFilled, nowFilled - lastFilled);
      out.Count(stress_scene::Count());
    }
    if (!measuring && InPhase(r)) {
      measuring = true;
      if (firstFrame == 0) firstFrame = d.frame;
    } else if (measuring && !InPhase(r)) {
      measuring = false;
    }
    if (limitReached || AreaPhase > r.phase) HeadlessRequestClose();
    if (!render) HeadlessTraceClear();
    last = std::chrono::steady_clock::now();
    lastCpu = ThreadSeconds();
    lastAllocations = AllocationCount();
    lastFilled = HeadlessFilledPixels();
  };
  hs::PlayStream(session);
  if (render) out.memory = bench::MemoryBreakdown();
  hs::Stop();
  return out;
}

std::string PhaseName(const PhaseRun& r) {
  char name[96];
  if (r.mission >= 0) std::snprintf(name, sizeof name, "mission %d with character %d", r.mission, r.character);
  else if (r.players[1].character > 0)
    std::snprintf(name, sizeof name, "area %d phase %d at difficulty %d (two players, %d:%d and %d:%d)", r.area,
                  r.phase, r.difficulty, r.players[0].character, r.players[0].weapon, r.players[1].character,
                  r.players[1].weapon);
  else
    std::snprintf(name, sizeof name, "area %d phase %d at difficulty %d (character %d, weapon %d)", r.area, r.phase,
                  r.difficulty, r.players[0].character, r.players[0].weapon);
  return name;
}

int RunPhase(const PhaseRun& r, const std::string& folder) {
  std::string path = r.replay.empty() ? folder + "/phase.rpy" : r.replay;
  uint64_t firstFrame = 0;
  if (r.replay.empty()) {
    const bool recorded = !bench::InChild(bench::ONE_CORE, [&] {
                             return RecordPhase(r, path) ? std::vector<double>{1} : std::vector<double>{};
                           }).empty();
    if (!recorded) {
      std::fprintf(stderr, "bench_enemies: the phase could not be recorded\n");
      return 1;
    }
    if (!r.saveReplay.empty()) {
      std::error_code error;
      std::filesystem::copy_file(path, r.saveReplay, std::filesystem::copy_options::overwrite_existing, error);
      if (error) std::fprintf(stderr, "bench_enemies: cannot keep the replay in %s\n", r.saveReplay.c_str());
    }
  }
  std::printf("%s, played by the good player: every frame of its %s\n", PhaseName(r).c_str(),
              r.mission >= 0 ? "fight" : "scripted part");
  // The run without a renderer or digests finds where the phase begins; it
  // runs even when only the GL runs are asked for.
  const std::vector<double> trace = bench::InChild(bench::ONE_CORE, [&] {
    const Figures f = PlayPhase(r, path, BARE, firstFrame);
    if (f.times.Count() == 0) return std::vector<double>{};
    std::printf("  %d frames measured, from game frame %llu\n", f.times.Count(),
                static_cast<unsigned long long>(firstFrame));
    if (r.trace) Print("no renderer, no trace, no digests, one core:", f, BARE, -1);
    return std::vector<double>{f.AllocationsPerFrame(), static_cast<double>(firstFrame)};
  });
  if (trace.size() == 2 && r.trace) {
    const bool traced = !bench::InChild(bench::ONE_CORE, [&] {
                           uint64_t first = 0;
                           const Figures f = PlayPhase(r, path, TRACED, first);
                           if (f.times.Count() == 0) return std::vector<double>{};
                           Print("draw trace, state digests, one core:", f, TRACED, -1);
                           return std::vector<double>{1};
                         }).empty();
    if (!traced) return 1;
  }
  if (trace.size() != 2) {
    if (r.mission >= 0)
      std::fprintf(stderr, "bench_enemies: the good player's mission %d ended before its fight\n", r.mission);
    else
      std::fprintf(stderr, "bench_enemies: the good player's game ended before area %d phase %d (try a lower difficulty)\n",
                   r.area, r.phase);
    return 1;
  }
  if (!r.gl) return 0;
  firstFrame = static_cast<uint64_t>(trace[1]);
  for (bench::Cores cores : {bench::ONE_CORE, bench::DEFAULT_THREADS}) {
    const std::vector<double> done = bench::InChild(cores, [&] {
      uint64_t first = firstFrame;
      const Figures f = PlayPhase(r, path, GL, first);
      if (f.times.Count() == 0) return std::vector<double>{};
      Print("GL renderer, " + bench::CoresName(cores) + ":", f, GL, trace[0]);
      return std::vector<double>{1};
    });
    if (done.empty()) return 1;
  }
  return 0;
}

[[noreturn]] void Usage(const char* message) {
  std::fprintf(stderr, "bench_enemies: %s (see the top of tools/bench/bench_enemies.cpp)\n", message);
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  bench::TakeWindowOption(argc, argv);
  if (argc > 1 && (std::string(argv[1]) == "--phase" || std::string(argv[1]) == "--mission")) {
    PhaseRun r;
    for (int i = 1; i < argc; i += 2) {
      if (i + 1 >= argc) Usage("a value is missing");
      const std::string a = argv[i];
      const char* v = argv[i + 1];
      if (a == "--phase") {
        if (std::sscanf(v, "%d:%d", &r.area, &r.phase) != 2 || r.area < 1 || r.area > 5 || r.phase < 1)
          Usage("--phase takes A:P");
      } else if (a == "--mission") {
        if (std::sscanf(v, "%d:%d", &r.mission, &r.character) != 2 || r.mission < 0 || r.mission > 47 ||
            r.character < 0 || r.character > 2)
          Usage("--mission takes N:C, N 0..47 and C 0..2");
        r.phase = 4;   // a mission's fight is the boss phase of its area
      } else if (a == "--player") {
        PresetPlayer p[2] = {{0, 0}, {0, 0}};
        char rest = 0;
        const int n = std::sscanf(v, "%d:%d,%d:%d%c", &p[0].character, &p[0].weapon, &p[1].character, &p[1].weapon,
                                  &rest);
        bool ok = n == 2 || n == 4;
        for (int k = 0; k < n / 2 && ok; ++k)
          ok = p[k].character >= 1 && p[k].character <= 3 && p[k].weapon >= 0 && p[k].weapon <= 9;
        if (!ok) Usage("--player takes C:W or C:W,C:W, C 1..3 and W 0..9");
        r.players[0] = p[0];
        r.players[1] = p[1];
      } else if (a == "--difficulty") {
        r.difficulty = std::atoi(v);
      } else if (a == "--frames") {
        r.frames = std::atoi(v);
      } else if (a == "--mode") {
        r.trace = !std::strcmp(v, "trace") || !std::strcmp(v, "both");
        r.gl = !std::strcmp(v, "gl") || !std::strcmp(v, "both");
        if (!r.trace && !r.gl) Usage("--mode takes trace, gl or both");
      } else if (a == "--save-replay") {
        r.saveReplay = v;
      } else if (a == "--replay") {
        r.replay = std::filesystem::absolute(v).string();
      } else {
        Usage("unknown option");
      }
    }
    if (!r.saveReplay.empty()) r.saveReplay = std::filesystem::absolute(r.saveReplay).string();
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
  const int status = RunSceneMode(frames, traceOnly);
  bench::RemoveFolder(folder);
  return status;
}
