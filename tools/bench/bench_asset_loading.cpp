// Benchmark: generating the stand-in set, and loading it headless the way
// start-up loads it (images, sound effects, music), with and without the
// library's loading thread reading the files ahead (as the game's start has
// it), on one core and with every core. Headless there is no pacing: what
// the loading thread saves here is the decoding it does beside the uploads.
// Each load runs in a child process set up before its renderer starts.
// Prints milliseconds. `bench_asset_loading --help` prints its use (USAGE below).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/sound.h"
#include "tools/bench/bench_support.h"
#include "tools/kvrun/arguments.h"
#include "tools/kvrun/headless_loading.h"

namespace {

constexpr char USAGE[] = R"(bench_asset_loading: generating the stand-in set and loading it headless

  bench_asset_loading [--help]

Prints the milliseconds the stand-in set takes to generate, then, on one core and with every
core, with the files read when loaded and read ahead by the library's loading thread, those of
the library's start and the images, of the sound effects and music, and in all.
Exit status: 0 done; 1 a load failed; 2 the command line is refused.
)";
double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// {images ms, sounds ms, loading-screen frames}
std::vector<double> Load(bool ahead) {
  HeadlessOptions options;
  options.keepPresentedFrames = false;
  HeadlessStart(options);
  const auto start = std::chrono::steady_clock::now();
  if (ahead) {
    PreloadGraphics();
    PreloadSounds();
  }
  if (StartDxLib() != 0) return {};
  headless_loading::BeginLoading();
  LoadGraphics();
  const double images = MsSince(start);
  const int frames = FrameCounter;
  const auto soundStart = std::chrono::steady_clock::now();
  LoadSoundEffects();
  LoadMusic();
  const double sounds = MsSince(soundStart);
  EndDxLib();
  return {images, sounds, static_cast<double>(frames)};
}
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help")) tool_arguments::PrintUsage(USAGE);
    tool_arguments::RefuseCommandLine("bench_asset_loading", std::string("unknown option ") + argv[i]);
  }
  std::string folder;
  auto start = std::chrono::steady_clock::now();
  if (!bench::EnterStandInFolder("kv_bench_assets_", folder)) return 1;
  std::printf("generate stand-in set: %.0f ms\n", MsSince(start));
  int status = 0;
  for (bench::Cores cores : {bench::ONE_CORE, bench::DEFAULT_THREADS}) {
    for (bool ahead : {false, true}) {
      const std::vector<double> f = bench::InChild(cores, [ahead] { return Load(ahead); });
      if (f.size() != 3) {
        status = 1;
        continue;
      }
      std::printf("%s, %s: the library's start and the images %.0f ms (%d loading-screen frames), "
                  "sound effects and music %.0f ms, in all %.0f ms\n",
                  bench::CoresName(cores).c_str(), ahead ? "read ahead" : "read when loaded", f[0],
                  static_cast<int>(f[2]), f[1], f[0] + f[1]);
    }
  }
  bench::RemoveFolder(folder);
  return status;
}
