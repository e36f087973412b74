// Benchmark: the program's start on the real clock, as a player starts it:
// the settings and records read, the library started (window, renderer,
// sound device), the loading screen paced at 60 frames per second while
// the pictures, sounds and music load, its closing pause, and the title's
// first frame presented and finished. The loading screen's frames are
// paced by the game on purpose; what counts is the time beyond that pacing
// (the frames' 1/60 s each after the first, and the closing pause): the
// work that makes a player wait longer than the loading screen itself.
// Each start runs in a child process of its own (nothing warmed up by an
// earlier one), on the stand-in set, with the default settings in a window
// (the first run's question answered so; a window's size is the largest
// whole multiple of 640x480 the desktop holds).
//
//   bench_startup [--runs N] [--full-screen]   starts per configuration (default 5)
//
// The window is a real one on the X display when DISPLAY is set, else
// SDL's offscreen one; the sound device is whatever SDL finds (its dummy
// when there is none).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "battle/game_screens.h"
#include "battle/object_dispatch.h"
#include "frontend/title_menu.h"
#include "platform/platform.h"
#include "program/startup.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/hiscore.h"
#include "tools/bench/bench_support.h"

namespace {

constexpr double LOADING_FRAME_MS = 1000.0 / 60;
constexpr double SETTLE_MS = 240;   // the loading screen's closing pause

double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// One start: {milliseconds to the first title frame, loading frames,
// milliseconds to the library's start}.
std::vector<double> OneStart() {
  const auto t0 = std::chrono::steady_clock::now();
  InitUpdateTable();
  FillGameScreens();
  if (LoadConfig() == -1 || LoadHiscore() == -1) return {};
  TotalTimeClock = GetTimeMilliseconds(0);
  if (InitSystem() == -1) return {};
  const int loadingFrames = FrameCounter + 1;   // the first one comes before the pictures' count starts
  RestartRequested = false;
  LastTitleChoice = 0;
  DemoCounter = 0;
  // The title draws its first frame and, seeing the window closing, leaves
  // before presenting it: presented here, and finished.
  PostQuitMessage(0);
  RunTitleMenu();
  FlipScreen();
  using GlFinish = void (*)();
  if (auto finish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"))) finish();
  const double total = MsSince(t0);
  EndDxLib();
  return {total, static_cast<double>(loadingFrames)};
}

// The library's start alone, with the settings' window: {milliseconds}.
std::vector<double> LibraryStart() {
  if (LoadConfig() == -1) return {};
  if (Config.windowed > 0) ChangeWindowMode(1);
  const auto t0 = std::chrono::steady_clock::now();
  if (StartDxLib() != 0) return {};
  const double ms = MsSince(t0);
  EndDxLib();
  return {ms};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  bool fullScreen = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--full-screen")) {
      fullScreen = true;
    } else {
      runs = 0;
    }
  }
  if (runs < 1) {
    std::fprintf(stderr, "bench_startup: [--runs N] [--full-screen], N 1 or more\n");
    return 2;
  }
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string folder;
  if (!bench::EnterStandInFolder("kv_bench_startup_", folder)) return 1;
  // The settings a first run makes, so that no start asks its question.
  std::memset(&Config, 0, sizeof Config);
  SetDefaultConfig();
  Config.windowed = fullScreen ? 0 : 1;
  if (SaveConfig() < 0) {
    std::fprintf(stderr, "bench_startup: cannot write the settings\n");
    return 1;
  }
  std::printf("start to the title's first frame, %d starts each (%s %s), medians:\n", runs,
              std::getenv("DISPLAY") ? "X" : "offscreen", fullScreen ? "full screen" : "window");
  int status = 0;
  for (bench::Cores cores : {bench::DEFAULT_THREADS, bench::ONE_CORE}) {
    std::vector<double> totals, beyond, libraries;
    int frames = 0;
    for (int i = 0; i < runs && status == 0; ++i) {
      const std::vector<double> start = bench::InChild(cores, OneStart);
      const std::vector<double> library = bench::InChild(cores, LibraryStart);
      if (start.size() != 2 || library.size() != 1) {
        status = 1;
        break;
      }
      frames = static_cast<int>(start[1]);
      const double paced = (frames - 1) * LOADING_FRAME_MS + SETTLE_MS;
      totals.push_back(start[0]);
      beyond.push_back(start[0] - paced);
      libraries.push_back(library[0]);
    }
    if (status != 0) break;
    std::printf("  %-26s %7.0f ms in all: %d loading frames paced over %.0f ms, %.0f ms beyond them "
                "(the library's start alone %.0f ms); %s\n",
                (bench::CoresName(cores) + ":").c_str(), Median(totals), frames,
                (frames - 1) * LOADING_FRAME_MS + SETTLE_MS, Median(beyond), Median(libraries),
                bench::LoadAverage().c_str());
  }
  bench::RemoveFolder(folder);
  if (status != 0) std::fprintf(stderr, "bench_startup: the program did not start\n");
  return status;
}
