// Benchmark: generating the stand-in set, and loading it headless the way
// start-up loads it (images, sound effects, music). Prints milliseconds.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/sound.h"
#include "tools/assetgen_core.h"
#include "tools/headless_loading.h"

namespace {
// Milliseconds since start on the steady clock, kept as a fraction so that short loads do not
// round down to zero.
double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

int main() {
  std::string folder, error;
  auto start = std::chrono::steady_clock::now();
  // Only generation is timed here. On failure the reason goes to stderr and the program exits 1.
  if (assetgen::GenerateAssetsInTempFolder("kv_bench_assets_", folder, error) < 0) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("generate stand-in set: %.0f ms\n", MsSince(start));

  if (chdir(folder.c_str()) != 0) return 1;
  // Default headless options, then the library is started. Loading begins only after both, and any
  // failure exits 1.
  HeadlessOptions options;
  HeadlessStart(options);
  if (StartDxLib() != 0) return 1;
  headless_loading::BeginLoading();
  // The clock restarts here, so the image figure leaves out generation and library start-up.
  start = std::chrono::steady_clock::now();
  LoadGraphics();
  const double images = MsSince(start);
  auto soundStart = std::chrono::steady_clock::now();
  LoadSoundEffects();
  LoadMusic();
  const double sounds = MsSince(soundStart);
  // FrameCounter is read after all loading is done, so it includes the frames shown while the
  // images loaded.
  std::printf("load images headless (with %d loading-screen frames): %.0f ms\n", FrameCounter, images);
  std::printf("load sound effects and music headless: %.0f ms\n", sounds);
  std::printf("load whole set headless: %.0f ms\n", images + sounds);
  EndDxLib();
  // Given an error_code, remove_all reports a failure there instead of throwing, and the error is
  // ignored.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
