// Benchmark: generating the stand-in set, and loading it headless the way
// start-up loads it (images, sound effects, music). Prints milliseconds.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/loading_screen.h"
#include "shell/sound.h"
#include "tools/assetgen_core.h"

namespace {
double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

int main() {
  char name[] = "/tmp/kv_bench_assets_XXXXXX";
  if (mkdtemp(name) == nullptr) return 1;
  const std::string folder = name;
  std::string error;
  auto start = std::chrono::steady_clock::now();
  if (assetgen::GenerateAssets(folder, error) < 0) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("generate stand-in set: %.0f ms\n", MsSince(start));

  if (chdir(folder.c_str()) != 0) return 1;
  HeadlessOptions options;
  HeadlessStart(options);
  if (StartDxLib() != 0) return 1;
  Config.seVolume = 90;
  Config.bgmVolume = 100;
  ColourWhite = GetColorValue(255, 255, 255);
  EdgeColour = GetColorValue(63, 0, 127);
  LoadingStep = 0;
  DrawLoadingScreen();
  start = std::chrono::steady_clock::now();
  LoadGraphics();
  const double images = MsSince(start);
  auto soundStart = std::chrono::steady_clock::now();
  LoadSoundEffects();
  LoadMusic();
  const double sounds = MsSince(soundStart);
  std::printf("load images headless (with %d loading-screen frames): %.0f ms\n", FrameCounter, images);
  std::printf("load sound effects and music headless: %.0f ms\n", sounds);
  std::printf("load whole set headless: %.0f ms\n", images + sounds);
  EndDxLib();
  std::system(("rm -rf '" + folder + "'").c_str());
  return 0;
}
