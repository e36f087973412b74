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
// `bench_enemies --help` prints its options (USAGE below).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/graphics.h"
#include "tools/bench/bench_support.h"   // the C library's allocator declarations ahead of the stand-ins
#include "tools/bench/bench_allocations.h"
#include "tools/kvrun/arguments.h"
#include "tools/kvrun/headless_loading.h"
#include "tools/kvrun/headless_session.h"
#include "tools/playtest/playtest_player.h"
#include "tools/bench/stress_scene.h"

namespace {

namespace ta = tool_arguments;

constexpr char USAGE[] = R"(bench_enemies: the enemy stress scene or a real area phase, without a renderer and on GL

  bench_enemies [FRAMES] [trace]
                        the stress scene (eight turrets keeping 700 and more bullets alive, lasers,
                        a gravity well): FRAMES measured frames after a warm-up of 60 (default 600);
                        "trace": the runs without a renderer alone (for profiling)
  bench_enemies --phase A:P [options]
                        a real area phase: a practice game of area A (1..5) played by the playtests'
                        good player is recorded, then played back, and every frame of phase P's
                        scripted part is measured (the frames before it are played without drawing,
                        but for a warm-up of 300 drawn frames)
  bench_enemies --mission N:C [options]
                        the same with the boss fight of demonic-challenge mission N (one the
                        challenge offers: 0..47 but 5 and 13) played with character C (0..2) by the
                        good player (the area bosses are missions 4, 12, 24)
Options of a phase or a mission:
  --difficulty D        0..3 (default 3, DEMONIC)
  --player C:W[,C:W]    the practice game's player: character 1..3, weapon 0..9 (default 1:0; area 4
                        picks its bosses by them); a second C:W: two players, both played by the good
                        player
  --frames N            at most N frames of the phase (1 or more; default: all of it)
  --mode trace|gl|both  which runs (default both; "trace": those without a renderer)
  --save-replay FILE    keep the recorded game
  --replay FILE         play FILE (made with --save-replay) instead of recording
Every form:
  --window WxH          the window GL frames are presented into (default 1280x960)
  --help                this text

Prints frames per second without a renderer on one core (with the draw trace and digests, and
without), and on the GL renderer on one core and with llvmpipe's default threads the frame-time
distribution, the fill, the allocations per frame (the game's and the driver's), the peak memory
and where the memory is at the end.
Exit status: 0 done; 1 a run failed (or the good player's game ended before the phase);
2 the command line or a file it names is refused.
)";

[[noreturn]] void Usage(const std::string& message) { ta::RefuseCommandLine("bench_enemies", message); }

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

// The benchmark a command line asks for.
struct CommandLine {
  bool phase = false;                // --phase or --mission: PhaseRun below, else the stress scene
  PhaseRun run;
  bool phaseOption = false;          // an option that goes with a phase only
  int sceneFrames = 600;
  bool sceneTrace = false;
  int positional = 0;                // [FRAMES] [trace] given
};

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine c;
  PhaseRun& r = c.run;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) Usage(a + " needs a value");
      return argv[++i];
    };
    auto refuse = [&a](const char* v, const char* takes) { Usage(a + " takes " + takes + ", not \"" + v + "\""); };
    if (a == "--help") {
      ta::PrintUsage(USAGE);
    } else if (a == "--phase") {
      const char* v = value();
      if (!ta::ReadPair(v, 1, 5, 1, INT32_MAX, r.area, r.phase)) refuse(v, "A:P, an area 1..5 and a phase 1 or more");
      c.phase = true;
    } else if (a == "--mission") {
      const char* v = value();
      if (!ta::ReadPair(v, 0, 47, 0, 2, r.mission, r.character) || !IsMissionNumber(r.mission))
        refuse(v, "N:C, a mission the challenge offers (0..47 but 5 and 13) and a character 0..2");
      r.phase = 4;   // a mission's fight is the boss phase of its area
      c.phase = true;
    } else if (a == "--player") {
      const char* v = value();
      const std::string text = v;
      const size_t comma = text.find(',');
      PresetPlayer p[2] = {{0, 0}, {0, 0}};
      bool ok = ta::ReadPair(text.substr(0, comma), 1, 3, 0, 9, p[0].character, p[0].weapon);
      if (comma != std::string::npos) ok = ok && ta::ReadPair(text.substr(comma + 1), 1, 3, 0, 9, p[1].character, p[1].weapon);
      if (!ok) refuse(v, "C:W or C:W,C:W, characters 1..3 and weapons 0..9");
      r.players[0] = p[0];
      r.players[1] = p[1];
      c.phaseOption = true;
    } else if (a == "--difficulty") {
      const char* v = value();
      if (!ta::ReadNumber(v, 0, 3, r.difficulty)) refuse(v, "0..3");
      c.phaseOption = true;
    } else if (a == "--frames") {
      const char* v = value();
      if (!ta::ReadNumber(v, 1, INT32_MAX, r.frames)) refuse(v, "a frame count of 1 or more");
      c.phaseOption = true;
    } else if (a == "--mode") {
      const char* v = value();
      r.trace = !std::strcmp(v, "trace") || !std::strcmp(v, "both");
      r.gl = !std::strcmp(v, "gl") || !std::strcmp(v, "both");
      if (!r.trace && !r.gl) refuse(v, "trace, gl or both");
      c.phaseOption = true;
    } else if (a == "--save-replay") {
      r.saveReplay = std::filesystem::absolute(value()).string();
      c.phaseOption = true;
    } else if (a == "--replay") {
      r.replay = std::filesystem::absolute(value()).string();
      c.phaseOption = true;
    } else if (a.size() > 1 && a[0] == '-') {
      Usage("unknown option " + a);
    } else if (c.positional == 0 && ta::ReadNumber(a, 1, INT32_MAX, c.sceneFrames)) {
      c.positional = 1;
    } else if (c.positional < 2 && a == "trace") {
      c.sceneTrace = true;
      c.positional = 2;
    } else {
      Usage("the stress scene takes [FRAMES] [trace], FRAMES 1 or more, not \"" + a + "\"");
    }
  }
  if (c.phase && c.positional > 0) Usage("[FRAMES] [trace] are the stress scene's: a phase takes --frames and --mode");
  if (!c.phase && c.phaseOption) Usage("--player, --difficulty, --frames, --mode and the replays go with --phase or --mission");
  if (!r.replay.empty()) {
    // The file is read as the playback reads it, before anything is recorded or timed.
    if (LoadReplayFile(r.replay.c_str(), false) < 0) {
      std::fprintf(stderr, "bench_enemies: the --replay file %s is refused: %s\n", r.replay.c_str(), ReplayLoadError);
      std::exit(2);
    }
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  bench::TakeWindowOption(argc, argv, "bench_enemies");
  const CommandLine c = ParseCommandLine(argc, argv);
  std::string folder;
  if (!bench::EnterStandInFolder("kv_bench_enemies_", folder)) return 1;
  const int status = c.phase ? RunPhase(c.run, folder) : RunSceneMode(c.sceneFrames, c.sceneTrace);
  bench::RemoveFolder(folder);
  return status;
}
