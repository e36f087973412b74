// Benchmark: the enemy stress scene (tools/stress_scene.h): eight turrets
// keeping 700 and more bullets alive, with lasers and a gravity well, over
// the stand-in data set. Frames per second with the draw trace only on one
// core, and with the GL renderer (headless, llvmpipe); the heap allocations
// of the whole process per frame while the scene runs.
//
//   bench_enemies [frames] [trace]   measured frames after a warm-up of 60 (default 600);
//                                    "trace": the trace-only run alone (for profiling)
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/graphics.h"
#include "tools/assetgen_core.h"
#include "tools/bench_allocations.h"
#include "tools/headless_loading.h"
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

bool OnOneCore() {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(0, &set);
  return sched_setaffinity(0, sizeof set, &set) == 0;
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

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  if (frames < 1) return 2;
  std::string folder, error;
  if (assetgen::GenerateAssetsInTempFolder("kv_bench_enemies_", folder, error) < 0) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (chdir(folder.c_str()) != 0) return 1;
  const bool traceOnly = argc > 2 && std::string(argv[2]) == "trace";
  Figures gl;
  if (!traceOnly) {
    Run(true, 10);   // warms the renderer up
    gl = Run(true, frames);
  }
  const bool pinned = OnOneCore();
  const Figures trace = Run(false, frames);
  std::printf("enemy stress scene, %d frames after %d of warm-up\n", frames, WARM_UP);
  if (!traceOnly) Print("GL renderer (llvmpipe, headless):", gl);
  Print(pinned ? "draw trace only, one core:" : "draw trace only (not pinned):", trace);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
